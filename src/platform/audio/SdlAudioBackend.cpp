#include "platform/audio/SdlAudioBackend.h"

#include "platform/engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace Kelvo::Platform {

namespace {
constexpr int kFirstChannels = 8;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkSize = 1024;

// Holds the device's callback out while the channels change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_Device(device) {
        if (m_Device)
            SDL_LockAudioDevice(m_Device);
    }
    ~DeviceLock() {
        if (m_Device)
            SDL_UnlockAudioDevice(m_Device);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_Device;
};
} // namespace

std::unique_ptr<IAudioBackend> CreateSdlAudioBackend() {
    return std::make_unique<SdlAudioBackend>();
}

SdlAudioBackend::SdlAudioBackend() {
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else {
        m_AudioInit = true;
        SDL_AudioSpec want{};
        want.freq = kDeviceRate;
        want.format = AUDIO_F32SYS;
        want.channels = kDeviceChannels;
        want.samples = kChunkSize;
        want.callback = &SdlAudioBackend::MixInto;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts to whatever the device takes; the callback always sees stereo floats.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0) {
            problem = SDL_GetError();
        } else {
            m_AudioOpen = true;
            m_Frequency = have.freq;
            m_ChannelCount = kFirstChannels;
            m_Mix.assign(static_cast<std::size_t>(m_ChannelCount), Channel{});
            m_ChannelVoice.assign(static_cast<std::size_t>(m_ChannelCount), 0);
            SDL_PauseAudioDevice(m_Device, 0);
        }
    }
    if (!m_AudioOpen)
        Debug::LogWarning("Audio: no audio device (" + problem + "); sounds play silently");
    // Either kind of rumble will do; a missing one only means no vibration.
    m_HapticInit = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    m_ControllerInit = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlAudioBackend::~SdlAudioBackend() {
    CloseRumble();
    if (m_Device)
        SDL_CloseAudioDevice(m_Device); // waits for a running callback
    if (m_AudioInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_ControllerInit)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_HapticInit)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// ---- sound ---------------------------------------------------------------------------------------

void SdlAudioBackend::MixInto(void* self, std::uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kDeviceChannels);
    std::fill(out, out + frames * kDeviceChannels, 0.0f);
    for (Channel& c : backend.m_Mix) {
        if (!c.playing || !c.samples || c.samples->empty())
            continue;
        const std::vector<float>& samples = *c.samples;
        for (std::size_t i = 0; i < frames; ++i) {
            if (c.position >= samples.size()) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                c.position = 0;
            }
            const float v = samples[c.position++] * c.volume;
            out[i * 2] += v;
            out[i * 2 + 1] += v;
        }
    }
    for (std::size_t i = 0; i < frames * kDeviceChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const std::vector<float>* SdlAudioBackend::SamplesFor(const std::shared_ptr<AudioClip>& clip) {
    if (const auto it = m_Chunks.find(clip.get()); it != m_Chunks.end())
        return &it->second.samples;
    if (clip->sampleRate <= 0)
        return nullptr;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, AUDIO_F32SYS, 1, m_Frequency);
    if (!stream) {
        Debug::LogWarning("Audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<float> samples(clip->samples);
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    Cached cached;
    cached.clip = clip;
    const int bytes = static_cast<int>(samples.size() * sizeof(float));
    if (SDL_AudioStreamPut(stream, samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        cached.samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, cached.samples.data(),
                                           static_cast<int>(cached.samples.size() * sizeof(float)));
        cached.samples.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float));
    }
    SDL_FreeAudioStream(stream);
    if (cached.samples.empty())
        return nullptr;
    // The channels point at the vector, which the map keeps in place.
    return &m_Chunks.emplace(clip.get(), std::move(cached)).first->second.samples;
}

int SdlAudioBackend::PlayOnChannel(const std::vector<float>& samples, float volume, bool loop) {
    const DeviceLock lock(m_Device);
    auto free = std::find_if(m_Mix.begin(), m_Mix.end(), [](const Channel& c) { return !c.playing; });
    if (free == m_Mix.end()) {
        // Every channel is busy: the pool of voices grows on demand.
        m_ChannelCount *= 2;
        m_Mix.resize(static_cast<std::size_t>(m_ChannelCount));
        m_ChannelVoice.resize(static_cast<std::size_t>(m_ChannelCount), 0);
        free = std::find_if(m_Mix.begin(), m_Mix.end(), [](const Channel& c) { return !c.playing; });
    }
    *free = Channel{&samples, 0, std::clamp(volume, 0.0f, 1.0f), loop, true};
    return static_cast<int>(free - m_Mix.begin());
}

int SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty())
        return 0;
    const Clock::time_point now = Clock::now();
    std::erase_if(m_Voices, [now](const auto& entry) {
        const Voice& v = entry.second;
        return v.channel < 0 && !v.loop && now >= v.end;
    });
    Voice voice;
    voice.loop = loop;
    voice.end =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clip->length()));
    if (m_AudioOpen) {
        const std::vector<float>* samples = SamplesFor(clip);
        if (!samples)
            return 0;
        const int channel = PlayOnChannel(*samples, volume, loop);
        int& owner = m_ChannelVoice[static_cast<std::size_t>(channel)];
        m_Voices.erase(owner);
        voice.channel = channel;
        owner = m_NextVoice;
    }
    const int id = m_NextVoice++;
    m_Voices.emplace(id, voice);
    return id;
}

const SdlAudioBackend::Voice* SdlAudioBackend::Find(int voice) const {
    const auto it = m_Voices.find(voice);
    return it == m_Voices.end() ? nullptr : &it->second;
}

void SdlAudioBackend::Stop(int voice) {
    const Voice* v = Find(voice);
    if (!v)
        return;
    if (v->channel >= 0 && m_ChannelVoice[static_cast<std::size_t>(v->channel)] == voice) {
        const DeviceLock lock(m_Device);
        m_Mix[static_cast<std::size_t>(v->channel)].playing = false;
        m_ChannelVoice[static_cast<std::size_t>(v->channel)] = 0;
    }
    m_Voices.erase(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v)
        return false;
    if (v->channel < 0)
        return v->loop || Clock::now() < v->end;
    if (m_ChannelVoice[static_cast<std::size_t>(v->channel)] != voice)
        return false;
    const DeviceLock lock(m_Device);
    return m_Mix[static_cast<std::size_t>(v->channel)].playing;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    const Voice* v = Find(voice);
    if (v && v->channel >= 0 && m_ChannelVoice[static_cast<std::size_t>(v->channel)] == voice) {
        const DeviceLock lock(m_Device);
        m_Mix[static_cast<std::size_t>(v->channel)].volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

// ---- haptics -------------------------------------------------------------------------------------

bool SdlAudioBackend::OpenRumble() {
    if (m_HapticInit)
        for (int i = 0; i < SDL_NumHaptics() && !m_Haptic; ++i) {
            SDL_Haptic* haptic = SDL_HapticOpen(i);
            if (!haptic)
                continue;
            if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
                m_Haptic = haptic;
            else
                SDL_HapticClose(haptic);
        }
    if (!m_Haptic && m_ControllerInit)
        for (int i = 0; i < SDL_NumJoysticks() && !m_Controller; ++i) {
            if (!SDL_IsGameController(i))
                continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (!controller)
                continue;
            if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
                m_Controller = controller;
            else
                SDL_GameControllerClose(controller);
        }
    return m_Haptic || m_Controller;
}

void SdlAudioBackend::CloseRumble() {
    if (m_Haptic)
        SDL_HapticClose(m_Haptic);
    if (m_Controller)
        SDL_GameControllerClose(m_Controller);
    m_Haptic = nullptr;
    m_Controller = nullptr;
}

bool SdlAudioBackend::Vibrate(float strength, int milliseconds) {
    if (milliseconds <= 0)
        return false;
    strength = std::clamp(strength, 0.0f, 1.0f);
    const auto length = static_cast<Uint32>(milliseconds);
    // A device unplugged since it was opened fails once; then the devices are looked up again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_Haptic && !m_Controller && !OpenRumble())
            break;
        if (m_Haptic && SDL_HapticRumblePlay(m_Haptic, strength, length) == 0)
            return true;
        const auto motor = static_cast<Uint16>(strength * 0xFFFF);
        if (m_Controller && SDL_GameControllerRumble(m_Controller, motor, motor, length) == 0)
            return true;
        CloseRumble();
    }
    if (!m_NoRumbleLogged) {
        m_NoRumbleLogged = true;
        Debug::Log("Haptics: no rumble device; vibration is off");
    }
    return false;
}

} // namespace Kelvo::Platform
