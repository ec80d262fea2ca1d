#include "platform/engine/Audio.h"

#include <algorithm>

namespace Kelvo::Platform {

int NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip)
        return 0;
    played.push_back({clip->name, volume, loop});
    const int id = m_Next++;
    // One-shot voices end at once in the null back end; loops play until stopped.
    if (loop)
        m_Voices.push_back({id, loop});
    return id;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(m_Voices, [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudioBackend::IsPlaying(int voice) const {
    return std::any_of(m_Voices.begin(), m_Voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudioBackend::Vibrate(float, int milliseconds) {
    vibrations.push_back(milliseconds);
    return false;
}

} // namespace Kelvo::Platform
