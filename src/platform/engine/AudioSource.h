#pragma once
// A scene component that plays one clip at a time through the engine's audio back end.
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"

#include <memory>

namespace Kelvo::Platform {

class AudioSource final : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f; // 0..1

    AudioSource() = default;
    // A copy takes the settings, never the original's voice.
    AudioSource(const AudioSource& o) : Component(o), clip(o.clip), loop(o.loop), volume(o.volume) {}

    // Starts the clip from its beginning, cutting off what this source was playing.
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float value);

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    // The back end that holds the voice: one swapped in later knows nothing of it.
    IAudioBackend* LiveBackend() const;

    IAudioBackend* m_Backend = nullptr;
    int m_Voice = 0;
};

} // namespace Kelvo::Platform
