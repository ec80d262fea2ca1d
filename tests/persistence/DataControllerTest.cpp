// The player record through the data controller: loaded when the program starts, written at level
// ends, pause and quit, and a damaged stored record never stops the game.
#include "DataControllerScene.h"
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"
#include "puzzle/Game.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace Kelvo {
namespace {
using Platform::PlayerPrefs;
using Platform::SettingsStore;
using Testing::GameRun;

// The store is set up once per test and outlives the games that Restart creates, as saved settings
// outlive a program. Tests reach it behind the game's back through their own modules; json must be
// declared before secure, which is built from it.
class DataControllerTest : public ::testing::Test {
protected:
    DataControllerTest() { PlayerPrefs::SetStore(SettingsStore::InMemory()); }
    ~DataControllerTest() override { PlayerPrefs::Close(); }

    // Ends the previous run before starting the next, so this fixture never holds two games at
    // once. References from an earlier call dangle afterwards.
    GameRun& Restart() {
        run.reset();
        return run.emplace();
    }
    // Empty if nothing is stored or the text makes no record, since the fallback "" cannot be read
    // as one either.
    std::optional<PlayerSecret> Stored() {
        return json.FromJson<PlayerSecret>(secure.GetString(DataController::PLAYER_DATA_KEY, ""));
    }
    bool LoggedLine(const std::string& line) const {
        return std::any_of(log.entries.begin(), log.entries.end(),
                           [&](const auto& e) { return e.message == line; });
    }

    Testing::LogCapture log;
    JsonDotNetModule json;
    SecurePlayerPrefsModule secure{json};
    std::optional<GameRun> run;
};

TEST_F(DataControllerTest, AFirstStartIsANewPlayerAndTheFirstLevelEndStoresTheWholeRecord) {
    GameRun& game = Restart();
    const PlayerSecret& player = game.Player();
    EXPECT_EQ(player.level, 1);
    EXPECT_EQ(player.levelTracking, 1);
    EXPECT_FALSE(player.isSoundOn);
    EXPECT_FALSE(player.isVibrateOn);
    EXPECT_EQ(player.listLevelShowHint, std::vector<int>{});
    EXPECT_EQ(player.lastVersion, Application::version());
    EXPECT_EQ(Pool::Get<GameConfig>(), game.config.get());
    EXPECT_TRUE(LoggedLine("Application.version " + Application::version()));
    EXPECT_TRUE(LoggedLine("emptyConfig : 5"));
    EXPECT_EQ(std::count(game.heard->events.begin(), game.heard->events.end(), "NONE"), 1);
    // Starting writes no record; the first one appears with the SAVE_DATA event below.
    // DataControllerSaveTest relies on this when it looks for the mere presence of the key.
    EXPECT_FALSE(Stored());

    game.Player().level = 3;
    game.Raise("SAVE_DATA");
    const auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->level, 3);
    EXPECT_EQ(stored->lastVersion, Application::version());
    ASSERT_TRUE(stored->lastPlayTime);
    EXPECT_TRUE(ParseLocalDateTime(*stored->lastPlayTime));
}

TEST_F(DataControllerTest, ASaveNeverLowersTheStoredLevelUnlessTheLevelWasChosenByHand) {
    GameRun& game = Restart();
    // Another run has moved the stored record on to level 40 meanwhile.
    PlayerSecret ahead;
    ahead.level = 40;
    secure.SetObject(DataController::PLAYER_DATA_KEY, ahead);
    game.Player().level = 12;
    game.Raise("SAVE_DATA");
    // The stored 40 wins over the 12 in memory, and the player takes it on too, so both sides
    // agree after the save.
    EXPECT_EQ(Stored()->level, 40);
    EXPECT_EQ(game.Player().level, 40);

    // Choosing a level by hand lifts that rule: 5 replaces the stored 40.
    game.data->SetLevelByHand(5);
    game.Raise("SAVE_DATA");
    EXPECT_EQ(Stored()->level, 5);
}

TEST_F(DataControllerTest, AStoredLevelOutsideItsRangeIsBoundedAndTheRestOfTheRecordKept) {
    const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {2147483647, PlayerSecret::kMaxLevel}, {7, 7}};
    // Values below 1 are raised to 1 and the largest int is cut to kMaxLevel, while 7 passes
    // unchanged. The sound setting is true, unlike a new player's, to show that the record was not
    // replaced as a whole.
    for (const auto& [stored, loaded] : cases) {
        PlayerSecret record;
        record.level = stored;
        record.isSoundOn = true;
        secure.SetObject(DataController::PLAYER_DATA_KEY, record);
        GameRun& game = Restart();
        EXPECT_EQ(game.Player().level, loaded) << stored;
        EXPECT_TRUE(game.Player().isSoundOn) << stored;
    }
}

TEST_F(DataControllerTest, ASaveTakesOnAStoredLevelAheadOnlyWithinItsRange) {
    // What another run (or a damaged record) left in the store while this run played level 12.
    const std::pair<int, int> cases[] = {
        {2147483647, PlayerSecret::kMaxLevel}, {40, 40}, {0, 12}, {-2147483647 - 1, 12}};
    // A level ahead is taken on, cut to kMaxLevel if need be; 0 and the smallest int are behind 12
    // and are ignored. The latter is written as a subtraction because 2147483648 does not fit an
    // int.
    for (const auto& [stored, saved] : cases) {
        GameRun& game = Restart();
        PlayerSecret other;
        other.level = stored;
        // Must come after Restart: a record put there earlier would be loaded and bounded by the
        // start, and the save would not meet the raw value.
        secure.SetObject(DataController::PLAYER_DATA_KEY, other);
        game.Player().level = 12;
        game.Raise("SAVE_DATA");
        EXPECT_EQ(game.Player().level, saved) << stored;
        EXPECT_EQ(Stored()->level, saved) << stored;
    }
}

struct WrongField {
    const char* name;
    const char* field;
    const char* value; // JSON of the wrong kind for the field
};
// GoogleTest finds this function by its name and argument type, and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const WrongField& c, std::ostream* os) {
    *os << c.name;
}

class WrongFieldTest : public DataControllerTest, public ::testing::WithParamInterface<WrongField> {};

// FromJson refuses a whole record for one wrong field, but loading at the start is more lenient
// and replaces just the field that cannot be read.
TEST_P(WrongFieldTest, AWronglyTypedFieldFallsBackToItsDefaultAndTheRestOfTheRecordIsKept) {
    const WrongField& c = GetParam();
    PlayerSecret record;
    // The values set here are unlike the defaults, so that a field lost by mistake would show.
    record.lastPlayTime = "12/24/2026 10:00:00";
    record.gold = 50;
    record.level = 12;
    record.levelTracking = 11;
    record.levelFirstTime = 3;
    record.listLevelShowHint = std::vector<int>{4, 9};
    record.isClickedRate = record.isSoundOn = record.isVibrateOn = true;
    // The record is edited as a JSON tree because PlayerSecret itself cannot hold a value of the
    // wrong type.
    JsonTree stored = JsonFields::ToTree(record);
    stored[c.field] = JsonTree::parse(c.value);
    secure.SetString(DataController::PLAYER_DATA_KEY, json.Write(stored));

    GameRun& game = Restart();
    JsonTree expected = JsonFields::ToTree(record);
    // For "level":"7" this expects the default 1, not a 7 converted from the text.
    expected[c.field] = JsonFields::ToTree(PlayerSecret{})[c.field];
    expected["lastVersion"] = Application::version(); // every start records the running version
    EXPECT_EQ(JsonFields::ToTree(game.Player()), expected);
    EXPECT_TRUE(log.Contains(Platform::LogType::Warning,
                             std::string("PlayerData: field ") + c.field + " is unreadable"));
    // The record is written back in its usual form, the fallen-back field with its default.
    game.Raise("SAVE_DATA");
    EXPECT_EQ(secure.GetString(DataController::PLAYER_DATA_KEY, ""), json.ToJson(game.Player()));
}

// [4,"9"] loses the whole list, not just the bad element, and 9999999999 is a whole number but too
// large for an int. The case names become parts of test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fields, WrongFieldTest,
                         ::testing::Values(WrongField{"LevelAsText", "level", R"("7")"},
                                           WrongField{"GoldAsFraction", "gold", "1.5"},
                                           WrongField{"LevelTrackingAsBool", "levelTracking", "true"},
                                           WrongField{"LevelFirstTimeOutOfRange", "levelFirstTime",
                                                      "9999999999"},
                                           WrongField{"HintListWithText", "listLevelShowHint", R"([4,"9"])"},
                                           WrongField{"HintListAsNumber", "listLevelShowHint", "5"},
                                           WrongField{"SoundAsNumber", "isSoundOn", "1"},
                                           WrongField{"VibrateAsNull", "isVibrateOn", "null"},
                                           WrongField{"PlayTimeAsNumber", "lastPlayTime", "42"}),
                         [](const auto& p) { return std::string(p.param.name); });

// fire runs on a started game, after isDebugReset has been set to debugReset; saves tells whether
// a record must then exist.
struct Trigger {
    const char* name;
    std::function<void(GameRun&)> fire;
    bool debugReset;
    bool saves;
};
void PrintTo(const Trigger& c, std::ostream* os) {
    *os << c.name;
}

class DataControllerSaveTest : public DataControllerTest, public ::testing::WithParamInterface<Trigger> {};

TEST_P(DataControllerSaveTest, SavesAtLevelEndsPausesAndQuitUnlessTheDebugPanelReset) {
    GameRun& game = Restart();
    Pool::Get<Kelvo::Game>()->isDebugReset = GetParam().debugReset;
    GetParam().fire(game);
    EXPECT_EQ(secure.HasKey(DataController::PLAYER_DATA_KEY), GetParam().saves);
}

const auto kLevelEnd = [](GameRun& g) { g.Raise("SAVE_DATA"); };
const auto kPause = [](GameRun& g) { g.engine.NotifyPause(true); };
const auto kQuit = [](GameRun& g) { g.engine.NotifyQuit(); };
// Paused while the reset flag was up, so that only the return to the game can save.
const auto kResume = [](GameRun& g) {
    // Without the raised flag the pause would itself save, and the key would be there whatever the
    // return did.
    Pool::Get<Kelvo::Game>()->isDebugReset = true;
    g.engine.NotifyPause(true);
    Pool::Get<Kelvo::Game>()->isDebugReset = false;
    g.engine.NotifyPause(false);
};

// Resume expects no record although the flag is down at the end: coming back does not save. For
// the other triggers the raised flag alone turns saving off.
INSTANTIATE_TEST_SUITE_P(Triggers, DataControllerSaveTest,
                         ::testing::Values(Trigger{"LevelEnd", kLevelEnd, false, true},
                                           Trigger{"Pause", kPause, false, true},
                                           Trigger{"Quit", kQuit, false, true},
                                           Trigger{"Resume", kResume, false, false},
                                           Trigger{"LevelEndAfterReset", kLevelEnd, true, false},
                                           Trigger{"PauseAfterReset", kPause, true, false},
                                           Trigger{"QuitAfterReset", kQuit, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// apply gets the encrypted entry text and returns what is put in its place.
struct Damage {
    const char* name;
    std::function<std::string(const std::string& stored)> apply;
};
void PrintTo(const Damage& c, std::ostream* os) {
    *os << c.name;
}

class DamagedRecordTest : public DataControllerTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecordTest, ADamagedRecordStartsANewPlayerWithoutACrash) {
    GameRun& first = Restart();
    first.Player().level = 12;
    first.Raise("SAVE_DATA");
    const std::string entry = secure.EntryName(DataController::PLAYER_DATA_KEY);
    // The damage goes through PlayerPrefs under the real entry name, because secure.SetString
    // would encrypt the damaged text and so make it decryptable again.
    PlayerPrefs::SetString(entry, GetParam().apply(PlayerPrefs::GetString(entry)));

    GameRun& second = Restart();
    EXPECT_EQ(second.Player().level, 1);
    EXPECT_EQ(second.Player().lastVersion, Application::version());
    second.Raise("SAVE_DATA");
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->level, 1);
}

// The record is well formed, so if it were read despite the different pass phrase, the level would
// come out as 12 and not 1. The argument is unused but needed to fit Damage::apply.
std::string OtherKeyRecord(const std::string&) {
    JsonDotNetModule json;
    SecurePrefsSettings other;
    other.valuePassPhrase = "another pass phrase";
    PlayerSecret record;
    record.level = 12;
    return SecurePlayerPrefsModule(json, other).EncryptValue(json.ToJson(record));
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRecordTest,
    ::testing::Values(Damage{"OneCharacterChanged",
                             [](const std::string& s) {
                                 // Putting in A, or B where an A stood, ensures a real change and
                                 // stays within the Base64 alphabet, so decoding alone does not
                                 // reveal it.
                                 std::string changed = s;
                                 changed[s.size() / 2] = s[s.size() / 2] == 'A' ? 'B' : 'A';
                                 return changed;
                             }},
                      Damage{"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
                      Damage{"TruncatedToWholeBlocks", [](const std::string& s) { return s.substr(0, 64); }},
                      Damage{"EncryptedWithAnotherKey", OtherKeyRecord},
                      Damage{"NotARecord",
                             [](const std::string&) {
                                 // Encrypted with the normal settings, so decryption succeeds and
                                 // the array has to be refused as a record.
                                 JsonDotNetModule json;
                                 return SecurePlayerPrefsModule(json).EncryptValue("[\"level\",12]");
                             }},
                      Damage{"NotJson",
                             [](const std::string&) {
                                 JsonDotNetModule json;
                                 return SecurePlayerPrefsModule(json).EncryptValue("level=12");
                             }},
                      Damage{"NotBase64",
                             [](const std::string&) { return std::string("%%% not base64 %%%"); }},
                      Damage{"Empty", [](const std::string&) { return std::string(); }}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace Kelvo
