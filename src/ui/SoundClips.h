#pragma once
// The game's four sounds, synthesised in code (no sound files), and the configuration that holds them.
#include "generation/BaseConfig.h"
#include "platform/engine/Audio.h"
#include "platform/reflect/Fields.h"

#include <memory>

namespace Kelvo {

using AudioClipPtr = std::shared_ptr<Platform::AudioClip>;

// A clip and whether it loops.
struct AudioInfo {
    AudioClipPtr clip;
    bool isLoop = false;
};

namespace SoundClips {
inline constexpr int kSampleRate = 44100;      // the effects
inline constexpr int kMusicSampleRate = 22050; // the music

// Each is made once per process and shared; the same seed gives the same samples every run.
// Soft pads and an arpeggio, eight seconds that loop without a seam.
AudioClipPtr Background();
// A short wooden click-clunk, about a tenth of a second.
AudioClipPtr RotatePipe();
// About a second of trickling, gurgling water.
AudioClipPtr WaterFlow();
// A rising arpeggio that rings into a chord, about a second and a half.
AudioClipPtr Win();
} // namespace SoundClips

// The clips of the four sounds; an unset clip plays nothing.
class SoundConfig : public BaseConfig {
public:
    AudioClipPtr background;
    AudioClipPtr rotatePipe;
    AudioClipPtr waterFlow;
    AudioClipPtr win;

    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(SoundConfig, background), KELVO_FIELD(SoundConfig, rotatePipe),
                                   KELVO_FIELD(SoundConfig, waterFlow), KELVO_FIELD(SoundConfig, win));
    }
};

namespace SoundClips {
// The game's own clips. Not a default of the record: only a game that plays sound pays for making them.
SoundConfig DefaultConfig();
} // namespace SoundClips

} // namespace Kelvo
