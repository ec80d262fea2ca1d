// Keyboard play in the running game: the cursor shows on the first key, moves over tiles, turns the
// tile under it exactly as a tap does, and undo, next and a locked tile's shake go the same ways as
// their taps; a pointer press hides the cursor. Hand locks from a right click, L and a long press.
#include "ui/PlayerControls.h"
#include "framework/EventList.h"
#include "puzzle/BoardTestScene.h"
#include "ui/ScreenUI.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

class PlayerControlsTest : public BoardScene {
protected:
    void Key(KeyCode key, int frames = 2) {
        dynamic_cast<NullInputBackend&>(engine.input()).InjectKey(key);
        Step(frames);
    }
    // The key that leads from one tile to its neighbour as the board is shown (the fit may turn it).
    // WASD: in the development runs these tests make, the arrows are the testers' shortcuts.
    KeyCode Toward(Vector2Int from, Vector2Int to) {
        const Vector3 a = Camera::main()->WorldToScreenPoint(Tile(from.x, from.y)->transform()->position());
        const Vector3 b = Camera::main()->WorldToScreenPoint(Tile(to.x, to.y)->transform()->position());
        const float dx = b.x - a.x, dy = b.y - a.y;
        if (std::abs(dx) > std::abs(dy))
            return dx > 0 ? KeyCode::D : KeyCode::A;
        return dy > 0 ? KeyCode::W : KeyCode::S;
    }
    PlayerControls& Controls() { return *engine.world().FindObjectOfType<PlayerControls>(); }
    void Settle() {
        StepUntil([&] {
            for (const auto& t : Board().listGrid)
                if (t->isRotating)
                    return false;
            return true;
        });
    }
};

TEST_F(PlayerControlsTest, KeysMoveTurnUndoAndPressNextLikeTaps) {
    Start(RowBoard("Row", 4, {1, 2}));
    Step(30);
    EXPECT_FALSE(Controls().cursorVisible());
    const KeyCode along = Toward({0, 0}, {1, 0});
    Key(along);
    EXPECT_TRUE(Controls().cursorVisible());
    EXPECT_EQ(Controls().cursorCell(), (Vector2Int{0, 0})) << "the first key only shows the cursor";
    Key(along);
    EXPECT_EQ(Controls().cursorCell(), (Vector2Int{1, 0}));

    const float before = Tile(1, 0)->transform()->eulerAngles().y;
    Key(KeyCode::Return);
    EXPECT_TRUE(Tile(1, 0)->isRotating);
    Settle();
    EXPECT_NEAR(std::fmod(Tile(1, 0)->transform()->eulerAngles().y - before + 360.0f, 360.0f), 90.0f, 0.5f);
    EXPECT_EQ(Board().listMoveData.size(), 1u);
    EXPECT_EQ(log->Count(Events::ON_GRID_ROTATE), 1);

    const int undos = game().undoCount;
    Key(KeyCode::Z);
    Settle();
    EXPECT_EQ(Board().listMoveData.size(), 0u);
    EXPECT_EQ(game().undoCount, undos - 1);

    // Solve it with keys only: (1, 0) once more, then (2, 0).
    Key(KeyCode::Space);
    Settle();
    Key(along);
    EXPECT_EQ(Controls().cursorCell(), (Vector2Int{2, 0}));
    Key(KeyCode::Space);
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }));
    EXPECT_EQ(UI().currentScreen(), UIGroup::Screen::LevelWin);
    StepSeconds(1.0f);
    Key(KeyCode::Return);
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::NEW_GAME) > 1; }));
}

TEST_F(PlayerControlsTest, ALockedTileShakesAndAPointerPressHidesTheCursor) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    Key(Toward({0, 0}, {1, 0}));
    Key(Toward({0, 0}, {1, 0}));
    ASSERT_EQ(Controls().cursorCell(), (Vector2Int{1, 0}));
    Tile(1, 0)->SetLock(true);
    Key(KeyCode::Return);
    EXPECT_TRUE(Tile(1, 0)->isShaking);
    EXPECT_FALSE(Tile(1, 0)->isRotating);
    EXPECT_TRUE(Board().listMoveData.empty());

    dynamic_cast<NullInputBackend&>(engine.input()).InjectTap({1.0f, 1.0f});
    Step(2);
    EXPECT_FALSE(Controls().cursorVisible());
}

TEST_F(PlayerControlsTest, AHandLockStopsTapsCostsNoMoveAndGoesWithTheLevel) {
    Start(RowBoard("Row", 4, {1, 2}));
    Step(30);
    auto& input = dynamic_cast<NullInputBackend&>(engine.input());
    const auto screenOf = [](BaseGrid* t) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(t->transform()->position());
        return Vector2(p.x, p.y);
    };
    BaseGrid* tile = Tile(1, 0);
    const float yaw = tile->transform()->eulerAngles().y;
    input.InjectSecondaryPress(screenOf(tile));
    Step(2);
    ASSERT_TRUE(tile->isHandLock);
    EXPECT_TRUE(tile->handLockMesh->gameObject()->activeInHierarchy());
    EXPECT_FALSE(tile->ivyMesh->enabled()) << "its own marker, not the padlock";

    Tap(tile);
    Key(Toward({0, 0}, {1, 0}));
    Key(Toward({0, 0}, {1, 0}));
    ASSERT_EQ(Controls().cursorCell(), (Vector2Int{1, 0}));
    Key(KeyCode::Space);
    Step(30);
    EXPECT_FLOAT_EQ(tile->transform()->eulerAngles().y, yaw);
    EXPECT_FALSE(tile->isShaking);
    EXPECT_TRUE(Board().listMoveData.empty());
    EXPECT_EQ(log->Count(Events::ON_GRID_ROTATE), 0);

    Key(KeyCode::L); // off again from the keyboard
    EXPECT_FALSE(tile->isHandLock);
    Key(KeyCode::L);
    EXPECT_TRUE(tile->isHandLock);
    input.InjectSecondaryPress(screenOf(Board().SourceGrid()));
    Step(2);
    EXPECT_FALSE(Board().SourceGrid()->isHandLock) << "only a tile a tap could turn";

    // A long press marks too (the press's own tap has turned the tile first).
    BaseGrid* other = Tile(2, 0);
    const Vector2 at = screenOf(other);
    input.InjectTouches({Touch{0, at, TouchPhase::Began}});
    for (int i = 0; i < 40; ++i)
        input.InjectTouches({Touch{0, at, TouchPhase::Stationary}});
    input.InjectTouches({Touch{0, at, TouchPhase::Ended}});
    Step(45);
    EXPECT_TRUE(other->isHandLock);
    EXPECT_EQ(Board().listMoveData.size(), 1u);

    const int board = Board().GetInstanceID();
    Key(KeyCode::R); // restart: a new board, no marks
    ASSERT_TRUE(StepUntil([&] { return Group().curLevelObj && Board().GetInstanceID() != board; }));
    Step(30);
    for (const auto& t : Board().listGrid)
        EXPECT_FALSE(t->isHandLock);
}

TEST_F(PlayerControlsTest, GamepadButtonsDoWhatTheirKeysDo) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    const KeyCode key = Toward({0, 0}, {1, 0});
    const KeyCode pad = key == KeyCode::D   ? KeyCode::JoystickRight
                        : key == KeyCode::A ? KeyCode::JoystickLeft
                        : key == KeyCode::W ? KeyCode::JoystickUp
                                            : KeyCode::JoystickDown;
    Key(pad);
    Key(pad);
    ASSERT_EQ(Controls().cursorCell(), (Vector2Int{1, 0}));
    Key(KeyCode::JoystickX);
    EXPECT_TRUE(Tile(1, 0)->isHandLock);
    Key(KeyCode::JoystickX);
    Key(KeyCode::JoystickA);
    ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }));
    EXPECT_EQ(Board().listMoveData.size(), 1u);
}

TEST_F(PlayerControlsTest, HeldKeysAreLeftToTheirHolder) {
    Start(RowBoard("Row", 3, {1}));
    Step(30);
    PlayerControls::HoldKeys(true);
    Key(KeyCode::D);
    EXPECT_FALSE(Controls().cursorVisible());
    PlayerControls::HoldKeys(false);
    Key(KeyCode::D);
    EXPECT_TRUE(Controls().cursorVisible());
}

} // namespace
