#pragma once
// Audio seam: clips are sample buffers made in code; back ends play them.
#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Platform {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples; // mono
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Starts a voice; returns its id (0 when nothing plays).
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Haptic feedback of a given strength (0..1) and length; false when the device has none.
    virtual bool Vibrate(float strength, int milliseconds) = 0;
};

// Plays nothing; records what would have played. A voice counts as playing for its clip's length of
// unscaled engine time (loops until stopped), so stepped tests see sounds overlap as they would.
class NullAudioBackend final : public IAudioBackend {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };
    int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int, float) override {}
    bool Vibrate(float strength, int milliseconds) override;

    std::vector<Played> played;
    std::vector<int> vibrations;

private:
    struct Voice {
        int id;
        bool loop;
        double end; // unscaled engine time
    };
    std::vector<Voice> m_Voices;
    int m_Next = 1;
};

} // namespace Kelvo::Platform
