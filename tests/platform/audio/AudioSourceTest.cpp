// The scene's audio player on the null back end.
#include "platform/engine/AudioSource.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kelvo::Platform;

namespace {

TEST(AudioSourceTest, PlaysForItsClipsLengthACopyTakesTheSettingsButNotTheVoiceAndDestroyingStopsIt) {
    Engine engine;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "beep";
    clip->samples.assign(static_cast<std::size_t>(clip->sampleRate / 2), 0.1f); // half a second
    auto* source = GameObject::Create("Player")->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = 0.5f;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.StepSeconds(0.6f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    auto* copy = GameObject::Instantiate(source);
    EXPECT_EQ(copy->clip, clip);
    EXPECT_TRUE(copy->loop);
    EXPECT_EQ(copy->volume, 0.5f);
    EXPECT_FALSE(copy->isPlaying());

    auto& audio = dynamic_cast<NullAudioBackend&>(engine.audio());
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_EQ(audio.played.back().volume, 0.5f);
    EXPECT_TRUE(audio.played.back().loop);
    const int loopVoice = 2; // the null back end numbers voices from 1
    ASSERT_TRUE(audio.IsPlaying(loopVoice));
    GameObject::DestroyImmediate(source->gameObject());
    EXPECT_FALSE(audio.IsPlaying(loopVoice));

    // A back end swapped in later knows nothing of the voices of the one before.
    copy->Play();
    EXPECT_TRUE(copy->isPlaying());
    engine.SetAudio(std::make_unique<NullAudioBackend>());
    EXPECT_FALSE(copy->isPlaying());
}

} // namespace
