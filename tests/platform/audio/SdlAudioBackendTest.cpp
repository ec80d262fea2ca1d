// The SDL sound back end on SDL's dummy driver (plays into nothing, in real time), and without any
// usable driver, where it must keep working silently.
#include "platform/audio/SdlAudioBackend.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Kelvo::Platform;

namespace {

// Long enough that no one-shot can end while a test looks at it.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds = 10.0f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = 22050;
    clip->samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(clip->sampleRate)));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.2f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i) /
                                           static_cast<float>(clip->sampleRate));
    return clip;
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    explicit SdlAudioBackendTest(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_Old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
        Debug::SetSink([](LogType, const std::string&) {});
        m_Listener = Debug::AddListener([this](LogType, const std::string& m) { lines.push_back(m); });
    }
    ~SdlAudioBackendTest() override {
        Debug::RemoveListener(m_Listener);
        Debug::ResetSink();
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
        EXPECT_EQ(audio.Play(nullptr, 1.0f, false), 0);
        EXPECT_FALSE(audio.IsPlaying(12345));
        EXPECT_FALSE(audio.Vibrate(0.5f, 0));
    }

    std::vector<std::string> lines;

private:
    std::optional<std::string> m_Old;
    int m_Listener = 0;
};

class SdlAudioDummyDriverTest : public SdlAudioBackendTest {
protected:
    SdlAudioDummyDriverTest() : SdlAudioBackendTest("dummy") {}
};

// SDL's disk driver writes what the device would play (stereo floats) to a file, in real time.
class SdlAudioDiskDriverTest : public SdlAudioBackendTest {
protected:
    SdlAudioDiskDriverTest() : SdlAudioBackendTest("disk") { setenv("SDL_DISKAUDIOFILE", m_File.c_str(), 1); }
    ~SdlAudioDiskDriverTest() override {
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(m_File);
    }
    // The first `frames` stereo frames written, once they are there (at most a few seconds' wait);
    // fewer if they never come.
    std::vector<float> Written(std::size_t frames) const {
        const std::size_t bytes = frames * 2 * sizeof(float);
        std::error_code ec;
        for (int i = 0; i < 500 && std::filesystem::file_size(m_File, ec) < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_File, std::ios::binary);
        std::vector<float> out(frames * 2, 0.0f);
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(bytes));
        out.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
        return out;
    }

private:
    std::string m_File =
        (std::filesystem::temp_directory_path() / ("pipeflow-audio-" + std::to_string(::getpid()) + ".raw"))
            .string();
};

// Two voices add up in both ears at their volumes; nothing plays after a one-shot ends.
TEST_F(SdlAudioDiskDriverTest, MixesVoicesAtTheirVolumesIntoBothChannels) {
    SdlAudioBackend audio;
    ASSERT_TRUE(audio.audioOpen());
    auto flat = [](float level, float seconds) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "flat";
        clip->sampleRate = 44100;
        clip->samples.assign(static_cast<std::size_t>(seconds * 44100.0f), level);
        return clip;
    };
    audio.Play(flat(0.5f, 30.0f), 0.5f, true);  // 0.25 for as long as the test runs
    audio.Play(flat(0.4f, 0.05f), 1.0f, false); // 0.4 for the first 2205 frames
    const std::vector<float> out = Written(16384);
    ASSERT_EQ(out.size(), 16384u * 2);
    // Where both sound (a buffer may have gone out between the two starts), then the loop alone once
    // the one-shot is over.
    std::size_t both = 0;
    while (both < out.size() && std::abs(out[both] - 0.65f) > 1e-3f)
        ++both;
    ASSERT_LT(both + 2 * 4410, out.size()) << "the two voices never sounded together";
    EXPECT_NEAR(out[both + 1], 0.65f, 1e-3f);
    EXPECT_NEAR(out[both + 2 * 4000], 0.25f, 1e-3f);
    EXPECT_NEAR(out[both + 2 * 4000 + 1], 0.25f, 1e-3f);
}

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
    const int channels = audio.channelCount();
    const auto clip = Tone("one");
    std::vector<int> voices;
    for (int i = 0; i < channels + 3; ++i)
        voices.push_back(audio.Play(clip, 1.0f, true));
    EXPECT_GE(audio.channelCount(), channels + 3);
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
    auto audio = CreateSdlAudioBackend();
    auto* sdl = dynamic_cast<SdlAudioBackend*>(audio.get());
    ASSERT_NE(sdl, nullptr);
    EXPECT_FALSE(sdl->audioOpen());
    PlaysLoopsAndStops(*audio);
    EXPECT_EQ(Logged("Audio: no audio device"), 1);
}

} // namespace
