#pragma once
// Code-built template of the sound controller's audio players.
namespace Kelvo::SoundTemplates {

inline constexpr const char* kAudioSource = "effects/AudioSource";

void RegisterAll();

} // namespace Kelvo::SoundTemplates
