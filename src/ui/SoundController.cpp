/*
 * Plays clips through a pool of audio sources that CreateSource fills and nothing here shrinks.
 * PlaySound takes an idle source, while PlayOne goes back to the source that already holds the
 * clip. Both set the clip and loop flag first and then call Play, where the game's and the
 * player's sound switches are checked.
 */
#include "ui/SoundController.h"

#include "persistence/PlayerSecret.h"
#include "presentation/CameraHelper.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"

namespace Kelvo {

void SoundController::LocateController() {
    Controllers::Add<SoundController>(this);
}

bool SoundController::IsActive() const {
    return gameObject()->activeSelf();
}

void SoundController::BehaviourStart() {
    PlaySound({Config()->soundConfig.background, true});
}

void SoundController::PlaySound(const AudioInfo& info) {
    AudioSource* source = GetSource();
    source->clip = info.clip;
    source->loop = info.isLoop;
    Play(source);
}

// Searches by clip, not by idleness, so a clip that no source holds gets a new source even when
// others are idle.
void SoundController::PlayOne(const AudioInfo& info) {
    AudioSource* source = nullptr;
    for (const auto& player : m_ListAudio)
        if (player && player->clip == info.clip) {
            source = player.Get();
            break;
        }
    if (!source)
        source = CreateSource();
    // A clip still sounding is left to run on, with its loop flag unchanged; a source that has
    // finished is started again.
    if (source->isPlaying())
        return;
    source->clip = info.clip;
    source->loop = info.isLoop;
    Play(source);
}

AudioSource* SoundController::GetSource() {
    for (const auto& player : m_ListAudio)
        if (player && !player->isPlaying())
            return player.Get();
    return CreateSource();
}

// With a switch off, the source keeps the clip it was given but stays idle, so GetSource can hand
// it out again.
void SoundController::Play(AudioSource* source) {
    if (source && Game()->isHaveSound && PlayerData()->isSoundOn)
        source->Play();
}

AudioSource* SoundController::CreateSource() {
    // Under the listener, so sounds are heard from where the camera is.
    Camera* camera = CameraHelper::GetMainCam();
    if (!camera)
        camera = Camera::main();
    Transform* parent = camera ? camera->transform() : transform();
    const std::string& path = Config()->prefabConfig.audioPrefab;
    AudioSource* source = nullptr;
    if (GameObject* prefab = Resources::LoadTemplate(path)) {
        GameObject* go = GameObject::Instantiate(prefab, parent);
        go->SetActive(true);
        source = go->GetComponent<AudioSource>();
    } else if (!m_MissingTemplateLogged) {
        // The flag limits the warning to once per controller, though each later creation tries the
        // template again.
        m_MissingTemplateLogged = true;
        Debug::LogWarning("No audio source template (" + path + "); using a bare player");
    }
    // Without a usable template a bare player keeps the sounds going.
    if (!source)
        source = GameObject::Create("AudioSource", parent)->AddComponent<AudioSource>();
    m_ListAudio.emplace_back(source);
    return source;
}

} // namespace Kelvo
