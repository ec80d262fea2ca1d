/*
 * Reads, changes and applies the player's choices over two stores: PlayerPrefs holds the three
 * display choices, while sound and vibration live in the pooled PlayerSecret and are saved through
 * DataController. A display setter changes the live state and stores it, and for motion or palette
 * it then reapplies the effect to what is loaded. The full intro timings and the water's own
 * colours are kept here as baselines, which makes both effects reversible.
 */
#include "ui/GameSettings.h"

#include "framework/Controllers.h"
#include "framework/Pool.h"
#include "generation/GamePlayGroup.h"
#include "persistence/DataController.h"
#include "persistence/PlayerSecret.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/Accessibility.h"
#include "presentation/ArtMeshes.h"
#include "puzzle/GameConfig.h"
#include "puzzle/LevelObject.h"
#include "puzzle/TileTemplates.h"

#include <memory>
#include <optional>

namespace Kelvo {

namespace {

// The intro timings as configured, before any shortening.
std::optional<LevelIntroConfig> g_FullIntro;
// The level's water material and its own colours, to give back when the palette is turned off.
std::weak_ptr<Material> g_Water;
Color g_WaterColor;
Color g_WaterShallow;
constexpr const char* kColor = "_Color";
constexpr const char* kShallow = "_DepthGradientShallow";

void Store(std::string_view key, bool on) {
    PlayerPrefs::SetInt(key, on ? 1 : 0);
    PlayerPrefs::Save();
}

// Scales the saved full timings, not the config's present ones, so that switching back and forth
// never compounds: a delayTime of 2 becomes 0.7 with reduced motion and returns to 2 without it.
// The baseline is taken on the first call with a config after Load.
void ApplyMotion(GameConfig* config) {
    if (!config)
        return;
    if (!g_FullIntro)
        g_FullIntro = config->levelIntroConfig;
    LevelIntroConfig intro = *g_FullIntro;
    if (Accessibility::reducedMotion) {
        const float k = GameSettings::kReducedIntroScale;
        intro.delayTime *= k;
        intro.dropDownTime *= k;
        intro.moveUpTime *= k;
        intro.fadeInTime *= k;
        intro.fadeInCloudTime *= k;
        intro.showCloudTime *= k;
    }
    config->levelIntroConfig = intro;
}

void SaveRecord() {
    if (auto* data = Controllers::Get<DataController>())
        data->SaveData();
}

} // namespace

void GameSettings::Load(GameConfig* config) {
    Screen::SetFullScreen(PlayerPrefs::GetInt(kFullScreenKey, 0) != 0);
    Accessibility::colorBlindPalette = PlayerPrefs::GetInt(kColorBlindKey, 0) != 0;
    Accessibility::reducedMotion = PlayerPrefs::GetInt(kReducedMotionKey, 0) != 0;
    // The config must still hold its full timings here, because the ApplyMotion call below adopts
    // them as the new baseline.
    g_FullIntro.reset();
    g_Water.reset();
    ApplyMotion(config);
}

void GameSettings::SetFullScreen(bool on) {
    Screen::SetFullScreen(on);
    Store(kFullScreenKey, on);
}

bool GameSettings::colorBlindPalette() {
    return Accessibility::colorBlindPalette;
}

void GameSettings::SetColorBlindPalette(bool on) {
    Accessibility::colorBlindPalette = on;
    Store(kColorBlindKey, on);
    ApplyPalette();
}

bool GameSettings::reducedMotion() {
    return Accessibility::reducedMotion;
}

void GameSettings::SetReducedMotion(bool on) {
    Accessibility::reducedMotion = on;
    Store(kReducedMotionKey, on);
    ApplyMotion(Pool::Get<GameConfig>());
}

// Reads as off while no record is pooled; the setter then changes and saves nothing. Vibration
// follows the same rule.
bool GameSettings::soundOn() {
    const PlayerSecret* record = Pool::Get<PlayerSecret>();
    return record && record->isSoundOn;
}

void GameSettings::SetSoundOn(bool on) {
    if (PlayerSecret* record = Pool::Get<PlayerSecret>()) {
        record->isSoundOn = on;
        SaveRecord();
    }
}

bool GameSettings::vibrateOn() {
    const PlayerSecret* record = Pool::Get<PlayerSecret>();
    return record && record->isVibrateOn;
}

void GameSettings::SetVibrateOn(bool on) {
    if (PlayerSecret* record = Pool::Get<PlayerSecret>()) {
        record->isVibrateOn = on;
        SaveRecord();
    }
}

void GameSettings::ApplyPalette() {
    auto* group = Pool::Get<GamePlayGroup>();
    if (!group)
        return;
    if (const std::shared_ptr<Material>& water = group->waterMat) {
        // Captures the colours only when the level brings another material. Capturing on every
        // call would read the safe colour back as the water's own, and turning the palette off
        // could not restore it. An expired weak pointer locks to null, so it counts as a change
        // too.
        if (g_Water.lock() != water) {
            g_Water = water;
            g_WaterColor = water->GetColor(kColor);
            g_WaterShallow = water->GetColor(kShallow);
        }
        const bool safe = Accessibility::colorBlindPalette;
        water->SetColor(kColor, safe ? Art::Palette::kSafeWater : g_WaterColor);
        water->SetColor(kShallow, safe ? Art::Palette::kSafeWater : g_WaterShallow);
    }
    if (LevelObject* board = group->curLevelObj.Get())
        TileTemplates::ApplyPalette(board->gameObject());
}

} // namespace Kelvo
