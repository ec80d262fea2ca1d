// Sounds and haptics: the player pool, the switches that gate them, the synthesised clips, and the
// sounds of the running game (launch music, tile turns, flowing water).
#include "ui/SoundController.h"

#include "framework/EventList.h"
#include "persistence/DataController.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "puzzle/BoardTestScene.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "ui/SoundClips.h"
#include "ui/SoundTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

// One frame at 60 per second, so stepping 0.2 s takes about 12 frames.
constexpr float kDt = 1.0f / 60.0f;

// Counts the starts recorded by the backend, including sounds that have ended since. HoldersOf
// looks at the pool as it is now, and the tests use the two together to tell a replay from an
// overlap.
int Played(const NullAudioBackend& audio, std::string_view clip) {
    return static_cast<int>(
        std::count_if(audio.played.begin(), audio.played.end(),
                      [clip](const NullAudioBackend::Played& p) { return p.clip == clip; }));
}

// Players of the pool that hold the clip, and how many of those are playing.
struct Holders {
    // A player keeps its clip after the sound has ended, so this also counts idle players.
    int holding = 0;
    int playing = 0;
};
// Clips are compared by pointer, not by name, so pass the clip from the configuration in use. Null
// entries of the pool are skipped.
Holders HoldersOf(const SoundController& sound, const AudioClipPtr& clip) {
    Holders h;
    for (const auto& player : sound.ListAudio())
        if (player && player->clip == clip) {
            ++h.holding;
            h.playing += player->isPlaying() ? 1 : 0;
        }
    return h;
}

// ---- the pool, on a bare scene: a main camera and the bus with the sound controller -----------

class SoundControllerTest : public FrameworkTest {
protected:
    SoundControllerTest() { SoundTemplates::RegisterAll(); }
    // The check sits in the destructor so that it covers every test of the fixture without being
    // repeated: a logged line about a missing template fails the test that caused it.
    ~SoundControllerTest() override {
        for (const auto& line : log.lines)
            EXPECT_FALSE(line.starts_with("No audio source template")) << line;
    }

    void Launch(bool haveSound = true, bool soundOn = true) {
        // The switches and the clips must be in place before the controller is created, because it
        // decides at launch whether the music starts.
        Pool::Get<Kelvo::Game>()->isHaveSound = haveSound;
        Pool::Get<PlayerSecret>()->isSoundOn = soundOn;
        Pool::Get<GameConfig>()->soundConfig = SoundClips::DefaultConfig();
        world().BeginBatch();
        auto* cameraGo = GameObject::Create("Main Camera");
        cameraGo->SetTag("MainCamera");
        camera = cameraGo->AddComponent<Camera>();
        auto* bus = GameObject::Create("Bus");
        bus->AddComponent<EventController>();
        GameObject::Create("SoundController", bus->transform())->AddComponent<SoundController>();
        world().EndBatch();
        // The new components start during this step; the controller is looked up only after it.
        engine.Step(kDt);
        sound = Controllers::Get<SoundController>();
        ASSERT_NE(sound, nullptr);
    }
    // A cast to a reference throws on a different backend instead of giving null, so callers need
    // no check.
    NullAudioBackend& audio() { return dynamic_cast<NullAudioBackend&>(engine.audio()); }
    static const SoundConfig& Clips() { return Pool::Get<GameConfig>()->soundConfig; }

    // Both pointers are null until Launch has run; the objects belong to the world, not to the
    // fixture.
    Camera* camera = nullptr;
    SoundController* sound = nullptr;
};

TEST_F(SoundControllerTest, TwoQuickTurnsPlayOnTwoPlayersAtOnceAndFreedPlayersAreReusedInOrder) {
    Launch();
    ASSERT_EQ(sound->ListAudio().size(), 1u); // the music
    sound->PlaySound({Clips().rotatePipe, false});
    sound->PlaySound({Clips().rotatePipe, false});
    EXPECT_EQ(Played(audio(), "rotatePipe"), 2);
    EXPECT_EQ(HoldersOf(*sound, Clips().rotatePipe).playing, 2);
    // One player for the music and one for each of the two overlapping turns.
    ASSERT_EQ(sound->ListAudio().size(), 3u);
    for (const auto& player : sound->ListAudio())
        EXPECT_EQ(player->transform()->parent(), camera->transform());

    // The turn clip lasts at most 0.2 s, as the clip test checks, so both turns have ended here.
    engine.StepSeconds(0.2f, kDt);
    EXPECT_EQ(HoldersOf(*sound, Clips().rotatePipe).playing, 0);
    EXPECT_TRUE(sound->ListAudio()[0]->isPlaying()); // the music loops on
    // The first free player in creation order takes the next clip; the pool does not grow.
    sound->PlaySound({Clips().win, false});
    // Players 1 and 2 are both free at this point; the earlier one is taken and the other stays
    // idle.
    EXPECT_EQ(sound->ListAudio()[1]->clip, Clips().win);
    EXPECT_TRUE(sound->ListAudio()[1]->isPlaying());
    EXPECT_EQ(sound->ListAudio().size(), 3u);
}

TEST_F(SoundControllerTest, PlayOneNeverOverlapsTheSameClipAndKeepsToThePlayerThatHoldsIt) {
    Launch();
    sound->PlaySound({Clips().rotatePipe, false});
    // Lets the turn end, which leaves player 1 free but still holding rotatePipe.
    engine.StepSeconds(0.2f, kDt);
    // A free player holding another clip is not taken: the water gets its own.
    sound->PlayOne({Clips().waterFlow, false});
    // The first call is still sounding, so this one is dropped and the count stays at one.
    sound->PlayOne({Clips().waterFlow, false});
    EXPECT_EQ(Played(audio(), "waterFlow"), 1);
    EXPECT_EQ(sound->ListAudio().size(), 3u);
    EXPECT_EQ(sound->ListAudio()[2]->clip, Clips().waterFlow);

    // Waits out the whole clip; now PlayOne may start it again, and it does so on player 2, which
    // still holds it. Two starts with one holder show that no further player was taken.
    engine.StepSeconds(Clips().waterFlow->length() + 0.1f, kDt);
    sound->PlayOne({Clips().waterFlow, false});
    EXPECT_EQ(Played(audio(), "waterFlow"), 2);
    EXPECT_EQ(HoldersOf(*sound, Clips().waterFlow).holding, 1);
    EXPECT_EQ(HoldersOf(*sound, Clips().waterFlow).playing, 1);
    EXPECT_EQ(sound->ListAudio().size(), 3u);
}

TEST_F(SoundControllerTest, TurningSoundOffKeepsNewSoundsSilentAndLeavesPlayingOnesAlone) {
    Launch();
    sound->PlaySound({Clips().win, false});
    // The flag is changed with no call to the controller, so the test also shows that the
    // preference is read when a sound is requested.
    Pool::Get<PlayerSecret>()->isSoundOn = false;
    sound->PlaySound({Clips().rotatePipe, false});
    sound->PlayOne({Clips().waterFlow, false});
    // Neither count can be negative, so a sum of zero means that both are zero.
    EXPECT_EQ(Played(audio(), "rotatePipe") + Played(audio(), "waterFlow"), 0);
    EXPECT_TRUE(sound->ListAudio()[0]->isPlaying());
    EXPECT_EQ(HoldersOf(*sound, Clips().win).playing, 1);
    // A silent player counts as free.
    const std::size_t size = sound->ListAudio().size();
    // Player 0 has the music and player 1 the win clip, both still playing. Player 2 was added for
    // the silenced requests and never started, so it is the first free one.
    EXPECT_EQ(sound->GetSource(), sound->ListAudio()[2].Get());
    EXPECT_EQ(sound->ListAudio().size(), size);
}

TEST_F(SoundControllerTest, AnUnsetClipPlaysNothingAndDoesNotGrowThePool) {
    Launch();
    for (int i = 0; i < 3; ++i) {
        sound->PlaySound({nullptr, false});
        sound->PlayOne({nullptr, false});
    }
    EXPECT_EQ(audio().played.size(), 1u); // the music
    // The music holds one player and all six requests share a second one: an unset clip may take a
    // free player but leaves it free.
    EXPECT_EQ(sound->ListAudio().size(), 2u);
}

// ---- haptics ----------------------------------------------------------------------------------

TEST_F(SoundControllerTest, HapticSignalsNeedTheGameSwitchAndThePlayersPreference) {
    struct Case {
        bool haveVibrate;
        bool vibrateOn;
    };
    // All four combinations of the two switches; only the first may vibrate.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << c.haveVibrate << c.vibrateOn);
        // The backend lives through the whole loop, so the record is emptied to count the signals
        // of this case alone.
        audio().vibrations.clear();
        Pool::Get<Kelvo::Game>()->isHaveVibrate = c.haveVibrate;
        PlayerSecret& player = *Pool::Get<PlayerSecret>();
        player.isVibrateOn = c.vibrateOn;
        player.Vibrate(HapticTypes::Success);
        player.Vibrate(HapticTypes::Failure);
        if (!(c.haveVibrate && c.vibrateOn)) {
            EXPECT_TRUE(audio().vibrations.empty());
            continue;
        }
        // Has to stop the test on a wrong count, since the last check reads both entries by index.
        // They stand in the order of the calls: success first, then failure.
        ASSERT_EQ(audio().vibrations.size(), 2u);
        // Short taps: felt, never a buzz.
        for (const int ms : audio().vibrations) {
            EXPECT_GT(ms, 0);
            EXPECT_LE(ms, 300);
        }
        EXPECT_LT(audio().vibrations[0], audio().vibrations[1]); // the failure is the longer one
    }
}

// ---- the clips --------------------------------------------------------------------------------

TEST(SoundClipsTest, TheFourClipsAreAudibleInRangeAndOfTheirLengths) {
    struct Case {
        AudioClipPtr clip;
        const char* name;
        float minSeconds;
        float maxSeconds;
    };
    const SoundConfig config = SoundClips::DefaultConfig();
    for (const Case& c :
         {Case{config.background, "background", 4.0f, 12.0f},
          Case{config.rotatePipe, "rotatePipe", 0.05f, 0.2f}, Case{config.waterFlow, "waterFlow", 0.7f, 1.5f},
          Case{config.win, "win", 1.0f, 2.0f}}) {
        SCOPED_TRACE(c.name);
        // Stops here on an unset clip, because the lines below read through the pointer.
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->name, c.name);
        ASSERT_FALSE(c.clip->samples.empty());
        EXPECT_GE(c.clip->length(), c.minSeconds);
        EXPECT_LE(c.clip->length(), c.maxSeconds);
        float peak = 0.0f;
        for (const float s : c.clip->samples) {
            // Checked for each sample, since std::max(peak, NaN) returns peak and a NaN would pass
            // the range check unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f);
        // A clip of near silence would meet the upper limit alone, so the peak needs a lower limit
        // as well.
        EXPECT_GT(peak, 0.1f);
    }
    // The one-shots end in silence, so they never click off.
    for (const auto& clip : {config.rotatePipe, config.waterFlow, config.win})
        EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << clip->name;
    // The music is quiet beside the effects.
    float musicPeak = 0.0f;
    for (const float s : config.background->samples)
        musicPeak = std::max(musicPeak, std::abs(s));
    EXPECT_LE(musicPeak, 0.4f);
}

TEST(SoundClipsTest, TheMusicLoopsWithoutASeam) {
    const auto& s = SoundClips::Background()->samples;
    // With more than two samples there is at least one step inside the clip besides the one across
    // the loop point.
    ASSERT_GT(s.size(), 2u);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // Across the loop point the wave moves no more than it does anywhere inside the clip.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // The comparison above is relative and would also pass if the clip had one large jump inside,
    // so the step at the loop point gets a fixed limit too.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.02f);
}

TEST(SoundClipsTest, TheConfigurationListsItsClipsInOrderAndTheDefaultSharesOneCopyOfEach) {
    std::vector<std::string> names;
    const SoundConfig config = SoundClips::DefaultConfig();
    // Each clip's name must equal the name of the field that holds it, so two swapped clips would
    // be noticed here.
    Platform::ForEachField(config, [&](std::string_view name, const auto& clip) {
        names.emplace_back(name);
        EXPECT_EQ(clip->name, name);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"background", "rotatePipe", "waterFlow", "win"}));
    // Pointer equality: a second call hands out the same clip object. HoldersOf and PlayOne's
    // reuse of players depend on clips being recognisable this way.
    EXPECT_EQ(config.waterFlow, SoundClips::DefaultConfig().waterFlow);
}

// ---- in the running game ----------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    bool haveSound;
    bool soundOn;
};
// GoogleTest finds this function by argument lookup and prints the case by its name in failure
// messages.
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

// The whole game. The player's preference comes from the stored record, the game's switch from the
// command line.
class SoundGameScene : public BoardScene {
protected:
    SoundGameScene() { SoundTemplates::RegisterAll(); }
    void Launch(const LaunchCase& c) {
        JsonDotNetModule json;
        SecurePlayerPrefsModule store{json};
        PlayerSecret stored;
        stored.isSoundOn = c.soundOn;
        // The record has to be stored before Start, because the game reads the player's preference
        // while launching.
        store.SetString(DataController::PLAYER_DATA_KEY, json.ToJson(stored));
        Options options;
        options.set = {{"isHaveSound", c.haveSound ? "true" : "false"}};
        Start(RowBoard("Sound", 3, {1}), options,
              [](GameConfig& config) { config.soundConfig = SoundClips::DefaultConfig(); });
    }
    NullAudioBackend& audio() { return dynamic_cast<NullAudioBackend&>(engine.audio()); }
    // Reads the controller without a null check, so it may be called only after Launch.
    static SoundController& Sound() { return *Controllers::Get<SoundController>(); }
    static const SoundConfig& Clips() { return Pool::Get<GameConfig>()->soundConfig; }
};

class SoundAtLaunchTest : public SoundGameScene, public testing::WithParamInterface<LaunchCase> {};

TEST_P(SoundAtLaunchTest, MusicStartsAtLaunchOnlyWhenBothSwitchesAreOnAndNothingRestartsItLater) {
    const LaunchCase& c = GetParam();
    Launch(c);
    ASSERT_NE(Controllers::Get<SoundController>(), nullptr);
    EXPECT_EQ(Player().isSoundOn, c.soundOn);
    const bool music = c.haveSound && c.soundOn;
    // The number of starts and the number of playing sources are checked separately: the first
    // would show a restart, the second music that stopped.
    EXPECT_EQ(Played(audio(), "background"), music ? 1 : 0);
    EXPECT_EQ(HoldersOf(Sound(), Clips().background).playing, music ? 1 : 0);

    // Turning both switches on after the launch must not start the music late. The count stays 1
    // for BothOn and 0 for the other three cases.
    game().isHaveSound = true;
    Player().isSoundOn = true;
    StepSeconds(1.0f);
    EXPECT_EQ(Played(audio(), "background"), music ? 1 : 0);
    // Sound works from now on; only the music stays as it was.
    ASSERT_TRUE(Tap(Tile(1, 0)));
    // Holds in all four cases, since a turn checks the switches at the moment it sounds.
    EXPECT_EQ(Played(audio(), "rotatePipe"), 1);
}

// The generator at the end puts the case name into the test name; GoogleTest needs these names to
// be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Switches, SoundAtLaunchTest,
                         testing::Values(LaunchCase{"BothOn", true, true},
                                         LaunchCase{"PlayerOff", true, false},
                                         LaunchCase{"GameOff", false, true},
                                         LaunchCase{"BothOff", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

using SoundInGameTest = SoundGameScene;

TEST_F(SoundInGameTest, EachTurnSoundsAndWaterRunningThroughManyEndsSoundsOnOnePlayerAtATime) {
    Launch({"BothOn", true, true});
    ASSERT_TRUE(Tap(Tile(1, 0)));
    EXPECT_EQ(Played(audio(), "rotatePipe"), 1);
    // The water now runs through every end to the finish; its sound never doubles up.
    int mostAtOnce = 0;
    // The condition looks at the pool each time it is evaluated, so the maximum covers the whole
    // run of the water and not just its end.
    ASSERT_TRUE(StepUntil([&] {
        mostAtOnce = std::max(mostAtOnce, HoldersOf(Sound(), Clips().waterFlow).playing);
        return log->Count(EventList::GamePlay::LEVEL_WIN) > 0;
    }));
    EXPECT_GE(Played(audio(), "waterFlow"), 1);
    // Exactly one: a higher value would be an overlap, and zero would mean that the water was not
    // heard at any check.
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(HoldersOf(Sound(), Clips().waterFlow).holding, 1);
}

} // namespace
