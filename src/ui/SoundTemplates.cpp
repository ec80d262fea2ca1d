#include "ui/SoundTemplates.h"

#include "platform/Platform.h"
#include "platform/engine/AudioSource.h"

namespace Kelvo::SoundTemplates {

namespace {
// A player with no clip yet: the controller gives each play its clip and loop flag.
GameObject* BuildAudioSource() {
    auto* root = GameObject::Create("AudioSource");
    auto* source = root->AddComponent<AudioSource>();
    source->volume = 1.0f;
    source->loop = false;
    return root;
}
} // namespace

void RegisterAll() {
    Resources::RegisterTemplate(kAudioSource, BuildAudioSource);
}

} // namespace Kelvo::SoundTemplates
