/*
 * Simulates playback against engine time: Play files a voice with its end time, and IsPlaying
 * compares that with the current time.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/Time.h"

#include <algorithm>

namespace Kelvo::Platform {

int NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip)
        return 0;
    const double now = Time::realtimeAsDouble();
    // Finished voices are removed only here, so IsPlaying must test the end time itself.
    std::erase_if(m_Voices, [now](const Voice& v) { return !v.loop && now >= v.end; });
    played.push_back({clip->name, volume, loop});
    const int id = m_Next++;
    // A clip of 22050 samples at 44100 Hz started at 10.0 ends at 10.5.
    m_Voices.push_back({id, loop, now + clip->length()});
    return id;
}

void NullAudioBackend::Stop(int voice) {
    std::erase_if(m_Voices, [voice](const Voice& v) { return v.id == voice; });
}

bool NullAudioBackend::IsPlaying(int voice) const {
    const double now = Time::realtimeAsDouble();
    return std::any_of(m_Voices.begin(), m_Voices.end(),
                       [voice, now](const Voice& v) { return v.id == voice && (v.loop || now < v.end); });
}

bool NullAudioBackend::Vibrate(float, int milliseconds) {
    vibrations.push_back(milliseconds);
    return false;
}

} // namespace Kelvo::Platform
