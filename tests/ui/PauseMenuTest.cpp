// The pause menu and the settings screen in the running game, worked with keys: Esc opens the menu
// over the board, Quit writes the record before the program ends, and each setting is stored the
// moment it changes (the record's own choices in the record, the others in their own entries).
#include "ui/PauseMenu.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/Accessibility.h"
#include "presentation/ArtMeshes.h"
#include "puzzle/BoardTestScene.h"
#include "ui/GameSettings.h"
#include "ui/PlayerControls.h"

using namespace Kelvo;
using namespace Kelvo::Testing;

namespace {

class PauseMenuTest : public BoardScene {
protected:
    void Key(KeyCode key) {
        dynamic_cast<NullInputBackend&>(engine.input()).InjectKey(key);
        Step(2);
    }
    PauseMenu& Menu() { return *engine.world().FindObjectOfType<PlayerControls>()->pauseMenu; }
    GameObject* Child(BaseGrid* tile, const char* name) {
        for (Transform* t : tile->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == name)
                return t->gameObject();
        return nullptr;
    }
};

TEST_F(PauseMenuTest, EscOpensTheMenuOverTheBoardAndQuitWritesTheRecord) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    Key(KeyCode::Escape);
    ASSERT_TRUE(Menu().isOpen());
    EXPECT_FALSE(engine.quitRequested()) << "Esc no longer quits at once";
    // The keys work the menu, not the board.
    Key(KeyCode::D);
    EXPECT_FALSE(engine.world().FindObjectOfType<PlayerControls>()->cursorVisible());

    Key(KeyCode::Escape);
    EXPECT_FALSE(Menu().isOpen()) << "Esc again resumes";
    Key(KeyCode::Escape);

    Player().isVibrateOn = true;  // changed in memory only
    const auto before = Stored(); // none yet on a new store
    ASSERT_FALSE(before && before->isVibrateOn);
    Key(KeyCode::W); // from Resume round to Quit
    EXPECT_EQ(Menu().selected(), static_cast<int>(PauseMenu::Item::Quit));
    Key(KeyCode::Return);
    EXPECT_TRUE(engine.quitRequested());
    const auto after = Stored();
    ASSERT_TRUE(after.has_value()) << "Quit writes the record";
    EXPECT_TRUE(after->isVibrateOn);
}

TEST_F(PauseMenuTest, EverySettingIsStoredWhenItChanges) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    const float fullIntro = Pool::Get<GameConfig>()->levelIntroConfig.fadeInTime;
    Key(KeyCode::Escape);
    Key(KeyCode::S);
    Key(KeyCode::Return);
    ASSERT_TRUE(Menu().settingsShown());

    Key(KeyCode::Return); // sound
    EXPECT_TRUE(Stored()->isSoundOn);
    Key(KeyCode::S);
    Key(KeyCode::Return); // vibration
    EXPECT_TRUE(Stored()->isVibrateOn);
    Key(KeyCode::S);
    Key(KeyCode::Return); // full screen
    EXPECT_TRUE(Screen::fullScreen());
    Key(KeyCode::F11);
    EXPECT_FALSE(Screen::fullScreen()) << "F11 turns it back";
    Key(KeyCode::F11);
    EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kFullScreenKey), 1);

    BaseGrid* source = Board().SourceGrid();
    ASSERT_TRUE(Child(source, "SourcePlate")->activeSelf());
    Key(KeyCode::S);
    Key(KeyCode::Return); // colour-blind palette, on the board at once
    EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kColorBlindKey), 1);
    EXPECT_FALSE(Child(source, "SourcePlate")->activeSelf());
    EXPECT_TRUE(Child(source, "SafeSourcePlate")->activeSelf());
    EXPECT_EQ(Group().waterMat->GetColor("_Color"), Art::Palette::kSafeWater);

    Key(KeyCode::S);
    Key(KeyCode::Return); // reduced motion
    EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kReducedMotionKey), 1);
    EXPECT_FLOAT_EQ(Pool::Get<GameConfig>()->levelIntroConfig.fadeInTime,
                    fullIntro * GameSettings::kReducedIntroScale);

    // A new start reads them back.
    Screen::SetFullScreen(false);
    Accessibility::colorBlindPalette = Accessibility::reducedMotion = false;
    GameSettings::Load(Pool::Get<GameConfig>());
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_TRUE(Accessibility::colorBlindPalette);
    EXPECT_TRUE(Accessibility::reducedMotion);
    EXPECT_EQ(Menu().settingLabels[0]->text, "SOUND: ON");
}

} // namespace
