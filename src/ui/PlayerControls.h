#pragma once
// The game's keyboard and gamepad: every key binding lives here. It moves a cursor over the board's
// tiles and turns the tile under it through the same handler a tap reaches, presses the interface's
// own buttons (undo, hint, restart, next, retry) the way a click does, and shows the cursor only
// while keys are in use (a mouse or touch press hides it).
// Overlays that take keys while they are open (a testers' panel) call HoldKeys, and the controls
// ignore keys until they let go. The controls never change a rule of play: a key does exactly what
// the tap or button it stands for does.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <vector>

namespace Kelvo {

class BaseGrid;
class LevelObject;
class PauseMenu;

class PlayerControls final : public _BaseBehaviour {
public:
    // While one or more holders hold the keys, the controls ignore them.
    static void HoldKeys(bool hold);
    static bool keysHeld() { return s_Holders > 0; }
    // The scene's controls, or null.
    static PlayerControls* Find();

    Ref<PauseMenu> pauseMenu;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    bool cursorVisible() const { return m_CursorVisible; }
    Vector2Int cursorCell() const { return m_Cursor; }
    // The tile under the cursor on the current board, or null.
    BaseGrid* CursorTile() const;
    // Marks or unmarks a tile as locked by the player (only while playing, only a tile a tap could
    // turn). No move, no event: the mark is the player's note.
    static bool ToggleHandLock(BaseGrid* tile);
    // A press held this long without moving marks the tile under it.
    static constexpr float kLongPress = 0.5f;
    static constexpr float kLongPressSlop = 12.0f; // pixels

private:
    static inline int s_Holders = 0;

    void Handle(KeyCode key);
    void HandleInGame(KeyCode key);
    void MoveCursor(Vector2 screenDir);
    bool ShowCursor();
    void FollowBoard();
    LevelObject* Board() const;

    void TrackLongPress();
    static BaseGrid* TileAt(Vector2 screenPoint);

    struct Held {
        int fingerId = -1;
        Vector2 at{0.0f};
        float since = 0.0f;
        bool done = true;
    };
    Held m_Held;
    Ref<GameObject> m_CursorObject;
    Vector2Int m_Cursor{0, 0};
    bool m_CursorVisible = false;
    int m_BoardId = 0;
};

} // namespace Kelvo
