// The SDL sound back end on SDL's dummy driver (plays into nothing, in real time), and without any
// usable driver, where it must keep working silently.
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace Kelvo::Platform;

namespace {

// Long enough that no one-shot can end while a test looks at it.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds = 10.0f) {
    // The clip is filled by hand, so no sound file is needed.
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 22050;
    // One value per sample instant: 10 seconds at 22050 per second gives 220500 samples.
    clip->samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(clip->sampleRate)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.2f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                           static_cast<float>(clip->sampleRate));
    return clip;
}

// Picks SDL's driver through the environment and gathers log messages in lines, then undoes both.
// The back end is a local of the test body, so it is gone before the destructor puts the driver
// and the log back.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    explicit SdlAudioBackendTest(const char* driver) {
        // Copied into a string because setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_Old = old;
        // Has to happen before a test builds its back end, since SDL reads the variable when it
        // starts audio.
        setenv("SDL_AUDIODRIVER", driver, 1);
        Debug::SetSink([](LogType, const std::string&) {});
        // The listener captures this, so the destructor must remove it before lines is destroyed.
        m_Listener = Debug::AddListener([this](LogType, const std::string& m) { lines.push_back(m); });
    }
    ~SdlAudioBackendTest() override {
        Debug::RemoveListener(m_Listener);
        Debug::ResetSink();
        // A variable that was unset is removed again, since an empty value is not the same as
        // none.
        if (m_Old)
            setenv("SDL_AUDIODRIVER", m_Old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    int Logged(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            n += l.starts_with(prefix) ? 1 : 0;
        return n;
    }

    // Loops play until stopped, one-shots play, stopping ends either, and a stopped voice stays stopped.
    static void PlaysLoopsAndStops(IAudioBackend& audio) {
        // Both drivers run this same sequence, so the voice bookkeeping has to hold with or
        // without an open device.
        const auto music = Tone("music");
        const auto click = Tone("click");
        const int loop = audio.Play(music, 0.5f, true);
        const int once = audio.Play(click, 1.0f, false);
        ASSERT_NE(loop, 0);
        ASSERT_NE(once, 0);
        EXPECT_NE(loop, once);
        EXPECT_TRUE(audio.IsPlaying(loop));
        EXPECT_TRUE(audio.IsPlaying(once));
        audio.SetVolume(loop, 0.25f);
        audio.Stop(once);
        EXPECT_FALSE(audio.IsPlaying(once));
        EXPECT_TRUE(audio.IsPlaying(loop));
        audio.Stop(loop);
        EXPECT_FALSE(audio.IsPlaying(loop));
        // 0 stands for no voice, which is why the ids above must differ from it.
        EXPECT_EQ(audio.Play(nullptr, 1.0f, false), 0);
        EXPECT_FALSE(audio.IsPlaying(12345));
        EXPECT_FALSE(audio.Vibrate(0.5f, 0));
    }

    std::vector<std::string> lines;

private:
    // Empty when the variable was not set before the test.
    std::optional<std::string> m_Old;
    int m_Listener = 0;
};

class SdlAudioDummyDriverTest : public SdlAudioBackendTest {
protected:
    SdlAudioDummyDriverTest() : SdlAudioBackendTest("dummy") {}
};

class SdlAudioNoDriverTest : public SdlAudioBackendTest {
protected:
    SdlAudioNoDriverTest() : SdlAudioBackendTest("no-such-driver") {}
};

TEST_F(SdlAudioDummyDriverTest, OpensTheDeviceAndPlaysLoopsAndStops) {
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.audioOpen());
    EXPECT_EQ(Logged("Audio: no audio device"), 0);
    PlaysLoopsAndStops(audio);
}

TEST_F(SdlAudioDummyDriverTest, MoreVoicesThanChannelsGrowTheMixerAndAClipIsConvertedOnce) {
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.audioOpen());
    // Read before anything plays; with 8 channels, for example, the loop below would start 11
    // voices.
    const int channels = audio.channelCount();
    const auto clip = Tone("one");
    std::vector<int> voices;
    for (int i = 0; i < channels + 3; ++i)
        voices.push_back(audio.Play(clip, 1.0f, true));
    EXPECT_GE(audio.channelCount(), channels + 3);
    // The voices share one clip, so one converted copy has to serve them all.
    EXPECT_EQ(audio.convertedClipCount(), 1u);
    for (const int v : voices)
        EXPECT_TRUE(audio.IsPlaying(v)) << v;
    for (const int v : voices)
        audio.Stop(v);
    for (const int v : voices)
        EXPECT_FALSE(audio.IsPlaying(v)) << v;
    EXPECT_EQ(Logged("Audio: cannot"), 0);
}

TEST_F(SdlAudioNoDriverTest, FailsSoftLoggingOnceAndStillTracksVoices) {
    // Built through the factory, which must still return a back end when no device opens; the cast
    // gives access to audioOpen().
    auto audio = CreateSdlAudioBackend();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->audioOpen());
    PlaysLoopsAndStops(*audio);
    // Still one message after several Play calls, so a missing device does not flood the log.
    EXPECT_EQ(Logged("Audio: no audio device"), 1);
}

} // namespace
