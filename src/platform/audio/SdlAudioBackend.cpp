/*
 * Plays clips on SDL_mixer channels and drives vibration through haptic devices or game
 * controllers. Play converts a clip to the device's format on first use, starts it on a free
 * channel and returns a voice id. m_ChannelVoice records which voice holds each channel, so the
 * calls that take an id leave a channel alone once another voice has it. Without an audio device
 * voices have no channel and are timed by the clock, so callers still see them start and end.
 * Rumble devices are looked up when vibration is first requested.
 */
#include "platform/audio/SdlAudioBackend.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <string>

namespace Kelvo::Platform {

namespace {
// Starting size of the channel pool; PlayOnChannel doubles it when all channels are busy.
constexpr int kFirstChannels = 8;
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkSize = 1024;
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
        if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kChunkSize) != 0) {
            problem = Mix_GetError();
        } else if (Mix_QuerySpec(&m_Frequency, &m_Format, &m_Channels) == 0) {
            // Clips cannot be converted without knowing the device's actual format, so the device
            // is closed again and playback stays silent.
            problem = Mix_GetError();
            Mix_CloseAudio();
        } else {
            // The queried rate, format and channel count may differ from the constants requested;
            // ChunkFor converts to the queried ones.
            m_AudioOpen = true;
            m_ChannelCount = Mix_AllocateChannels(kFirstChannels);
            // 0 marks a channel that no voice holds, the same value Play returns on failure.
            m_ChannelVoice.assign(static_cast<std::size_t>(m_ChannelCount), 0);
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
    if (m_AudioOpen) {
        // Playback must stop before the chunks are freed, because the mixer reads their samples
        // directly, and the chunks must go before the mixer closes.
        Mix_HaltChannel(-1);
        for (auto& [key, cached] : m_Chunks)
            Mix_FreeChunk(cached.chunk);
        Mix_CloseAudio();
    }
    // SDL counts subsystem starts, so only those that succeeded in the constructor are given back.
    if (m_AudioInit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (m_ControllerInit)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_HapticInit)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// ---- sound ---------------------------------------------------------------------------------------

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    // The clip's address is the key and the converted sound is reused, so later changes to its
    // samples are not heard.
    if (const auto it = m_Chunks.find(clip.get()); it != m_Chunks.end())
        return it->second.chunk;
    if (clip->sampleRate <= 0)
        return nullptr;
    // Clips are mono 32-bit float; the stream changes rate, sample format and channel count in one
    // go.
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, m_Format,
                                                 static_cast<Uint8>(m_Channels), m_Frequency);
    if (!stream) {
        Debug::LogWarning("Audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
        return nullptr;
    }
    // Limited to the normal -1 to 1 range on a copy, which leaves the clip's own samples as they
    // are.
    std::vector<float> samples(clip->samples);
    for (float& s : samples)
        s = std::clamp(s, -1.0f, 1.0f);
    Cached cached;
    cached.clip = clip;
    const int bytes = static_cast<int>(samples.size() * sizeof(float));
    // The flush releases samples the stream holds back for resampling; without it the end of the
    // clip could be missing.
    if (SDL_AudioStreamPut(stream, samples.data(), bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        cached.data.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, cached.data.data(), static_cast<int>(cached.data.size()));
        // A failed read returns a negative count, which becomes 0 here and ends in the empty check
        // below.
        cached.data.resize(static_cast<std::size_t>(std::max(got, 0)));
    }
    SDL_FreeAudioStream(stream);
    if (cached.data.empty())
        return nullptr;
    // The mixer does not copy this data, so the buffer must stay unchanged for as long as the
    // chunk exists.
    cached.chunk = Mix_QuickLoad_RAW(cached.data.data(), static_cast<Uint32>(cached.data.size()));
    if (!cached.chunk)
        return nullptr;
    // The chunk points into the vector's buffer, which moving the vector keeps.
    return m_Chunks.emplace(clip.get(), std::move(cached)).first->second.chunk;
}

int SdlAudioBackend::PlayOnChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    // The first -1 asks for any free channel; a loop count of -1 repeats endlessly and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel < 0 && Mix_Playing(-1) >= m_ChannelCount) {
        // Every channel is busy: the pool of voices grows on demand.
        m_ChannelCount = Mix_AllocateChannels(m_ChannelCount * 2);
        // New channels start without a voice: with 8 busy the pool grows to 16 and slots 8 to 15
        // hold 0.
        m_ChannelVoice.resize(static_cast<std::size_t>(m_ChannelCount), 0);
        channel = Mix_PlayChannel(-1, chunk, loops);
    }
    return channel;
}

int SdlAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip || clip->samples.empty())
        return 0;
    const Clock::time_point now = Clock::now();
    // Finished silent voices are dropped here, as they have no channel whose reuse would remove
    // them. Silent loops stay until they are stopped.
    std::erase_if(m_Voices, [now](const auto& entry) {
        const Voice& v = entry.second;
        return v.channel < 0 && !v.loop && now >= v.end;
    });
    Voice voice;
    voice.loop = loop;
    // Decides the end only for voices without a channel; for the others the mixer is asked.
    voice.end =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clip->length()));
    if (m_AudioOpen) {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk)
            return 0;
        const int channel = PlayOnChannel(chunk, loop);
        if (channel < 0 || channel >= m_ChannelCount) {
            Debug::LogWarning("Audio: cannot play " + clip->name + ": " + Mix_GetError());
            return 0;
        }
        // MIX_MAX_VOLUME is 128, so a volume of 0.5 becomes 64.
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        int& owner = m_ChannelVoice[static_cast<std::size_t>(channel)];
        // The channel was free, so its previous voice has ended. That entry must be erased before
        // owner, a reference into the table, takes the new id.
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
    // The channel is halted only while this voice still holds it, so a newer sound is not cut off.
    if (v->channel >= 0 && m_ChannelVoice[static_cast<std::size_t>(v->channel)] == voice) {
        Mix_HaltChannel(v->channel);
        m_ChannelVoice[static_cast<std::size_t>(v->channel)] = 0;
    }
    // v points into this map, so the entry is erased only after its last use.
    m_Voices.erase(voice);
}

bool SdlAudioBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v)
        return false;
    // Without a channel a loop counts as playing until stopped, and any other voice until its clip
    // length has passed.
    if (v->channel < 0)
        return v->loop || Clock::now() < v->end;
    return m_ChannelVoice[static_cast<std::size_t>(v->channel)] == voice && Mix_Playing(v->channel) != 0;
}

void SdlAudioBackend::SetVolume(int voice, float volume) {
    const Voice* v = Find(voice);
    // A silent voice has no channel and an unknown id finds nothing; both are ignored.
    if (v && v->channel >= 0 && m_ChannelVoice[static_cast<std::size_t>(v->channel)] == voice)
        Mix_Volume(v->channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ---- haptics -------------------------------------------------------------------------------------

bool SdlAudioBackend::OpenRumble() {
    // Haptic devices come first and controllers are tried only if none of them can rumble. Each
    // loop ends at the first usable device and closes those it rejects.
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
    // The null pointers make the next pass in Vibrate look for devices again.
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
        // Scales to the full 16-bit motor range, so 0.5 gives 32767; both motors run at the same
        // strength.
        const auto motor = static_cast<Uint16>(strength * 0xFFFF);
        if (m_Controller && SDL_GameControllerRumble(m_Controller, motor, motor, length) == 0)
            return true;
        // Reached only when no open device accepted the request; closing makes the second attempt
        // start from a fresh lookup.
        CloseRumble();
    }
    // Logged once per backend, since every later vibration on such a machine would repeat it.
    if (!m_NoRumbleLogged) {
        m_NoRumbleLogged = true;
        Debug::Log("Haptics: no rumble device; vibration is off");
    }
    return false;
}

} // namespace Kelvo::Platform
