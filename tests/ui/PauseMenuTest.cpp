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
    void Key(Platform::Key key) {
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
    Key(Platform::Key::Escape);
    ASSERT_TRUE(Menu().isOpen());
    EXPECT_FALSE(engine.quitRequested()) << "Esc no longer quits at once";
    // The keys work the menu, not the board.
    Key(Platform::Key::Right);
    EXPECT_FALSE(engine.world().FindObjectOfType<PlayerControls>()->cursorVisible());

    Key(Platform::Key::Escape);
    EXPECT_FALSE(Menu().isOpen()) << "Esc again resumes";
    Key(Platform::Key::Escape);

    Player().isVibrateOn = true; // changed in memory only
    ASSERT_FALSE(Stored()->isVibrateOn);
    Key(Platform::Key::Up); // from Resume round to Quit
    EXPECT_EQ(Menu().selected(), static_cast<int>(PauseMenu::Item::Quit));
    Key(Platform::Key::Enter);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(Stored()->isVibrateOn);
}

TEST_F(PauseMenuTest, EverySettingIsStoredWhenItChanges) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    const float fullIntro = Pool::Get<GameConfig>()->levelIntroConfig.fadeInTime;
    Key(Platform::Key::Escape);
    Key(Platform::Key::Down);
    Key(Platform::Key::Enter);
    ASSERT_TRUE(Menu().settingsShown());

    Key(Platform::Key::Enter); // sound
    EXPECT_TRUE(Stored()->isSoundOn);
    Key(Platform::Key::Down);
    Key(Platform::Key::Enter); // vibration
    EXPECT_TRUE(Stored()->isVibrateOn);
    Key(Platform::Key::Down);
    Key(Platform::Key::Enter); // full screen
    EXPECT_TRUE(Screen::fullScreen());
    Key(Platform::Key::F11);
    EXPECT_FALSE(Screen::fullScreen()) << "F11 turns it back";
    Key(Platform::Key::F11);
    EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kFullScreenKey), 1);

    BaseGrid* source = Board().SourceGrid();
    ASSERT_TRUE(Child(source, "SourcePlate")->activeSelf());
    Key(Platform::Key::Down);
    Key(Platform::Key::Enter); // colour-blind palette, on the board at once
    EXPECT_EQ(PlayerPrefs::GetInt(GameSettings::kColorBlindKey), 1);
    EXPECT_FALSE(Child(source, "SourcePlate")->activeSelf());
    EXPECT_TRUE(Child(source, "SafeSourcePlate")->activeSelf());
    EXPECT_EQ(Group().waterMat->GetColor("_Color"), Art::Palette::kSafeWater);

    Key(Platform::Key::Down);
    Key(Platform::Key::Enter); // reduced motion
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
