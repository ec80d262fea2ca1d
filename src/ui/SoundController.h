#pragma once
// Plays the game's clips on a pool of audio players under the main camera. The pool grows on demand;
// sounds start only when the game has sound switched on and the player allows it.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/engine/AudioSource.h"
#include "ui/SoundClips.h"

#include <string_view>
#include <vector>

namespace Kelvo {

class SoundController : public _BaseBehaviour, public IController, public IEventListener, public IEventStart {
public:
    void LocateController() override;
    bool IsActive() const override;
    // Listens to the bus without reacting: callers ask for their sounds directly.
    void OnEventRaise(std::string_view, const EventParam&) override {}
    // The background music, once; a player who has sound off at launch never hears it.
    void BehaviourStart() override;

    // Plays the clip on a free player.
    void PlaySound(const AudioInfo& info);
    // Plays the clip unless it is already playing: one clip never overlaps itself.
    void PlayOne(const AudioInfo& info);
    // The first player that is not playing, or a new one.
    AudioSource* GetSource();
    // Starts the player when the game's and the player's sound switches are both on.
    void Play(AudioSource* source);

    const std::vector<Ref<AudioSource>>& ListAudio() const { return m_ListAudio; }

private:
    AudioSource* CreateSource();

    std::vector<Ref<AudioSource>> m_ListAudio;
    bool m_MissingTemplateLogged = false;
};

} // namespace Kelvo
