#pragma once
// Audio and haptics on SDL2_mixer and SDL haptics. Opening fails soft: without an audio device the
// back end plays silently and still reports voices as playing for their clip's length.
#include "platform/engine/Audio.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _SDL_Haptic;
struct _SDL_GameController;

namespace Kelvo::Platform {

class SdlAudioBackend final : public IAudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    bool Vibrate(float strength, int milliseconds) override;

    // Whether a real device plays the sound (false: silent).
    bool audioOpen() const { return m_AudioOpen; }
    int channelCount() const { return m_ChannelCount; }
    std::size_t convertedClipCount() const { return m_Chunks.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Cached {
        std::shared_ptr<AudioClip> clip; // held, so the key's address is never reused
        std::vector<std::uint8_t> data;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel = -1; // -1: silent
        bool loop = false;
        Clock::time_point end;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int PlayOnChannel(Mix_Chunk* chunk, bool loop);
    const Voice* Find(int voice) const;
    bool OpenRumble();
    void CloseRumble();

    bool m_AudioInit = false;
    bool m_AudioOpen = false;
    int m_Frequency = 0;
    std::uint16_t m_Format = 0;
    int m_Channels = 0;
    int m_ChannelCount = 0;
    std::unordered_map<const AudioClip*, Cached> m_Chunks;
    std::unordered_map<int, Voice> m_Voices;
    std::vector<int> m_ChannelVoice; // voice id owning each mixer channel
    int m_NextVoice = 1;

    bool m_HapticInit = false;
    bool m_ControllerInit = false;
    bool m_NoRumbleLogged = false;
    _SDL_Haptic* m_Haptic = nullptr;
    _SDL_GameController* m_Controller = nullptr;
};

// The back end the window start-up installs (Engine::SetAudio).
std::unique_ptr<IAudioBackend> CreateSdlAudioBackend();

} // namespace Kelvo::Platform
