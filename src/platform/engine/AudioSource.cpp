/*
 * Plays one clip at a time by holding a voice number together with the back end that issued it,
 * and drops both whenever playback stops or fails to start.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace Kelvo::Platform {

IAudioBackend* AudioSource::LiveBackend() const {
    Engine* engine = Engine::Current();
    if (!engine || m_Voice == 0)
        return nullptr;
    IAudioBackend* current = &engine->audio();
    // After Engine::SetAudio the stored pointer no longer matches, so the old voice number is not
    // passed to a different back end.
    return current == m_Backend ? current : nullptr;
}

void AudioSource::Play() {
    Stop();
    if (!clip || clip->samples.empty())
        return;
    IAudioBackend& backend = Engine::Require().audio();
    m_Voice = backend.Play(clip, std::clamp(volume, 0.0f, 1.0f), loop);
    m_Backend = m_Voice != 0 ? &backend : nullptr;
}

void AudioSource::Stop() {
    if (IAudioBackend* backend = LiveBackend())
        backend->Stop(m_Voice);
    m_Voice = 0;
    m_Backend = nullptr;
}

bool AudioSource::isPlaying() const {
    const IAudioBackend* backend = LiveBackend();
    return backend && backend->IsPlaying(m_Voice);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (IAudioBackend* backend = LiveBackend())
        backend->SetVolume(m_Voice, volume);
}

} // namespace Kelvo::Platform
