/*
 * Turns keys, long presses and secondary presses into moves on the board and clicks on the
 * interface. Update first catches up with a changed board, then, unless input is held elsewhere,
 * feeds touches, secondary presses and keys through in that order. Handle routes each key by what
 * is open: pause menu, rating popup, then the current screen. The cursor is kept as a cell, not a
 * tile pointer, and its tile is looked up on the current board at each use. LateUpdate then places
 * the frame from that cell and the visibility flag, so it shows the result of the same frame's
 * input.
 */
#include "ui/PlayerControls.h"

#include "ui/BoardCursor.h"
#include "ui/GameSettings.h"
#include "ui/PauseMenu.h"

#include "generation/GamePlayGroup.h"
#include "presentation/ArtMeshes.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/LevelObject.h"
#include "ui/Popups.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace Kelvo {

namespace {

constexpr int kCursorOrder = 20;

bool IsAny(KeyCode key, std::initializer_list<KeyCode> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The screen direction a key moves the cursor, or none.
std::optional<Vector2> DirectionOf(KeyCode key) {
    if (IsAny(key, {KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickUp}))
        return Vector2(0.0f, 1.0f);
    if (IsAny(key, {KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDown}))
        return Vector2(0.0f, -1.0f);
    if (IsAny(key, {KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickLeft}))
        return Vector2(-1.0f, 0.0f);
    if (IsAny(key, {KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickRight}))
        return Vector2(1.0f, 0.0f);
    return std::nullopt;
}

bool IsConfirm(KeyCode key) {
    return IsAny(key, {KeyCode::Space, KeyCode::Return, KeyCode::JoystickA});
}

// A press lands on the button only where a finger would reach it: active, taking presses, and the
// topmost thing under its middle.
bool Reachable(Button* button) {
    if (!button || !button->IsInteractable())
        return false;
    auto* rect = button->GetComponent<RectTransform>();
    Engine* engine = Engine::Current();
    if (!rect || !engine)
        return false;
    Graphic* hit = CanvasUiLayer::HitTest(engine->world(), rect->ScreenRect().center());
    // The hit may be a label or icon inside the button, so the climb through the parents accepts a
    // child too. With no hit, or with a popup's panel on top, the button is never met and the
    // result is false.
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == button->transform())
            return true;
    return false;
}

// Null counts as unreachable, so callers hand over button references without testing them first.
bool PressIfReachable(Button* button) {
    if (!Reachable(button))
        return false;
    button->Press();
    return true;
}

// A square frame around one cell, drawn over the tiles.
std::shared_ptr<Mesh> CursorMesh() {
    Art::MeshBuilder mb;
    // Four strips form the frame. For outer 0.52 and width 0.12, mid is 0.46 and each strip covers
    // 0.40 to 0.52 from the centre; the side strips stop at 0.40, where the other two begin, so
    // the corners are not drawn twice.
    const auto frame = [&mb](float outer, float width, float y, const Color& color) {
        const float mid = outer - width * 0.5f;
        Art::RoundedRect(mb, {0.0f, y, mid}, outer, width * 0.5f, 0.0f, color, 1);
        Art::RoundedRect(mb, {0.0f, y, -mid}, outer, width * 0.5f, 0.0f, color, 1);
        Art::RoundedRect(mb, {mid, y, 0.0f}, width * 0.5f, outer - width, 0.0f, color, 1);
        Art::RoundedRect(mb, {-mid, y, 0.0f}, width * 0.5f, outer - width, 0.0f, color, 1);
    };
    frame(0.52f, 0.12f, 0.0f, {0.1f, 0.12f, 0.16f, 1.0f});
    // The white line covers 0.43 to 0.49, in the middle of the dark band, leaving 0.03 of dark on
    // either side. It sits 0.01 higher so the two are not in the same plane.
    frame(0.49f, 0.06f, 0.01f, {1.0f, 1.0f, 1.0f, 1.0f});
    return mb.Build("BoardCursor");
}

} // namespace

void PlayerControls::HoldKeys(bool hold) {
    // A count rather than a flag, so overlays can overlap: two holds and one release leave 1, and
    // keys stay ignored. A release without a hold stops at 0 and cannot cancel a later hold.
    s_Holders = std::max(0, s_Holders + (hold ? 1 : -1));
}

PlayerControls* PlayerControls::Find() {
    Engine* engine = Engine::Current();
    return engine ? engine->world().FindObjectOfType<PlayerControls>() : nullptr;
}

void PlayerControls::Awake() {
    GameObject* go = GameObject::Create("BoardCursor");
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->mesh = CursorMesh();
    auto material = std::make_shared<Material>("Standard");
    material->name = "BoardCursor";
    material->SetColor("_Color", Color{1.0f, 1.0f, 1.0f, 1.0f});
    renderer->SetSharedMaterial(std::move(material));
    renderer->sortingOrder = kCursorOrder;
    // Hidden until LateUpdate finds a reason to show it.
    go->SetActive(false);
    m_CursorObject = go;
}

LevelObject* PlayerControls::Board() const {
    auto* group = Pool::Get<GamePlayGroup>();
    return group ? group->curLevelObj.Get() : nullptr;
}

BaseGrid* PlayerControls::CursorTile() const {
    LevelObject* board = Board();
    return board ? board->GetGrid(m_Cursor) : nullptr;
}

// Compares instance ids, with 0 standing for no board, so the work below runs only when the board
// changes. A board without a source tile leaves the cursor on its previous cell.
void PlayerControls::FollowBoard() {
    LevelObject* board = Board();
    const int id = board ? board->GetInstanceID() : 0;
    if (id == m_BoardId)
        return;
    m_BoardId = id;
    if (GameSettings::colorBlindPalette())
        GameSettings::ApplyPalette();
    // A new board: the cursor starts on the source, where the water starts.
    if (board)
        if (BaseGrid* source = board->SourceGrid())
            m_Cursor = source->boardId;
}

bool PlayerControls::ToggleHandLock(BaseGrid* tile) {
    const Kelvo::Game* game = Pool::Get<Kelvo::Game>();
    if (!tile || !game || !game->IsInGame() || !tile->CanHandLock())
        return false;
    tile->SetHandLock(!tile->isHandLock);
    return true;
}

BaseGrid* PlayerControls::TileAt(Vector2 screenPoint) {
    Engine* engine = Engine::Current();
    Camera* cam = Camera::main();
    // A point over the interface never reaches the tiles behind it.
    if (!engine || !cam || engine->ui().IsPointerOverUi(screenPoint))
        return nullptr;
    const auto hit = Raycast(engine->world(), cam->ScreenPointToRay(screenPoint));
    return hit ? hit->collider->GetComponent<BaseGrid>() : nullptr;
}

void PlayerControls::TrackLongPress() {
    const auto& touches = Input::touches();
    if (touches.size() != 1) {
        // No touch or a second finger ends the press. When one of two fingers lifts, the other
        // stays ignored, because only a new Began phase clears done.
        m_Held.done = true;
        return;
    }
    const Touch& t = touches.front();
    if (t.phase == TouchPhase::Began) {
        // Unscaled time keeps the count independent of the game's time scale.
        m_Held = {t.fingerId, t.position, Time::unscaledTime(), false};
        return;
    }
    if (m_Held.done || t.fingerId != m_Held.fingerId)
        return;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ||
        glm::distance(t.position, m_Held.at) > kLongPressSlop) {
        // Drift is measured from where the finger landed: 12 pixels is still a press, 13 is a drag
        // and cannot become a press again.
        m_Held.done = true;
        return;
    }
    if (Time::unscaledTime() - m_Held.since >= kLongPress) {
        // Set before the toggle so that a finger kept down flips the mark once, not on every later
        // frame.
        m_Held.done = true;
        ToggleHandLock(TileAt(m_Held.at));
    }
}

void PlayerControls::Update() {
    // Must come before the keys, so that a key pressed on a new board's first frame starts from
    // that board's source.
    FollowBoard();
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began)
            m_CursorVisible = false;
    if (!Input::secondaryPresses().empty())
        m_CursorVisible = false;
    // A tool over the game (the testers' panel) has the input while it is open.
    Engine* engine = Engine::Current();
    if (keysHeld() || (engine && !engine->interfaceInputEnabled())) {
        // Drops a press in progress; otherwise it could complete as soon as the overlay closes,
        // with the time spent there counted in.
        m_Held.done = true;
        return;
    }
    TrackLongPress();
    for (const Vector2& p : Input::secondaryPresses())
        ToggleHandLock(TileAt(p));
    const std::vector<KeyCode> keys = Input::keysDown(); // a key may change the scene under us
    for (KeyCode key : keys)
        Handle(key);
}

void PlayerControls::Handle(KeyCode key) {
    UIGroup* ui = UI();
    if (!ui)
        return;
    // Tested first, so full screen can be switched with the pause menu or a popup open.
    if (key == KeyCode::F11) {
        GameSettings::SetFullScreen(!GameSettings::fullScreen());
        return;
    }
    // An open menu receives every remaining key, Escape included, so nothing below can act on the
    // board behind it.
    if (pauseMenu && pauseMenu->isOpen()) {
        pauseMenu->HandleKey(key);
        return;
    }
    if (key == KeyCode::Escape || key == KeyCode::JoystickStart) {
        // A popup over the board closes the way its close button does; otherwise the menu opens.
        if (PopupRating* popup = ui->popupRating(); popup && popup->gameObject()->activeInHierarchy()) {
            // Start is swallowed here: it neither closes the popup nor opens the menu over it.
            if (key == KeyCode::Escape)
                PressIfReachable(popup->btnClose.Get());
            return;
        }
        if (pauseMenu)
            pauseMenu->Open();
        return;
    }
    switch (ui->currentScreen()) {
    case UIGroup::Screen::InGame:
        HandleInGame(key);
        break;
    case UIGroup::Screen::LevelWin:
    case UIGroup::Screen::LevelWinCloud:
        if (IsConfirm(key)) {
            ScreenLevelWin* win = ui->currentScreen() == UIGroup::Screen::LevelWin
                                      ? ui->screenLevelWin.Get()
                                      : ui->screenLevelWinCloud.Get();
            if (win)
                PressIfReachable(win->btnNext.Get());
        }
        break;
    case UIGroup::Screen::LevelLose:
        if (IsConfirm(key) && ui->screenLevelLose)
            PressIfReachable(ui->screenLevelLose->btnRetry.Get());
        break;
    case UIGroup::Screen::None:
        break;
    }
}

// Shows the cursor and returns whether it was already visible. Callers act only on true, so the
// first key after a touch reveals the cell and changes nothing.
bool PlayerControls::ShowCursor() {
    const bool was = m_CursorVisible;
    m_CursorVisible = true;
    return was;
}

// Relies on Handle having checked that the interface exists.
void PlayerControls::HandleInGame(KeyCode key) {
    UIGroup* ui = UI();
    ScreenInGame* screen = ui->screenInGame.Get();
    if (!screen)
        return;
    // In development runs the plain arrows are the testers' level shortcuts; WASD still moves.
    const bool arrow =
        IsAny(key, {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow});
    // Returns before ShowCursor, so an arrow ignored here does not reveal the cursor either.
    if (arrow && Application::isEditor())
        return;
    if (const auto dir = DirectionOf(key)) {
        // The first key only shows where the cursor is.
        if (ShowCursor())
            MoveCursor(*dir);
        return;
    }
    if (IsConfirm(key)) {
        if (!ShowCursor())
            return;
        BaseGrid* tile = CursorTile();
        Camera* cam = Camera::main();
        Engine* engine = Engine::Current();
        if (!tile || !cam || !engine)
            return;
        // Where a tap on this tile would be refused (under a popup or a button), so is the key.
        const Vector3 p = cam->WorldToScreenPoint(tile->transform()->position());
        if (engine->ui().IsPointerOverUi({p.x, p.y}))
            return;
        tile->OnMouseDownHandle();
        return;
    }
    if (IsAny(key, {KeyCode::Z, KeyCode::Backspace, KeyCode::JoystickB})) { // Ctrl+Z is Z too
        if (ButtonFillByAds* undo = ui->btnUndo(); undo && undo->gameObject()->activeInHierarchy())
            PressIfReachable(undo->btn.Get());
        // The key is used up even when the button is hidden or covered.
        return;
    }
    if (IsAny(key, {KeyCode::H, KeyCode::JoystickY})) {
        if (ButtonRewardAds* hint = ui->btnHint(); hint && hint->gameObject()->activeInHierarchy())
            PressIfReachable(hint->btn.Get());
        return;
    }
    if (IsAny(key, {KeyCode::L, KeyCode::JoystickX})) {
        if (ShowCursor())
            ToggleHandLock(CursorTile());
        return;
    }
    if (key == KeyCode::R)
        PressIfReachable(screen->btnRestart.Get());
}

void PlayerControls::MoveCursor(Vector2 screenDir) {
    LevelObject* board = Board();
    Camera* cam = Camera::main();
    if (!board || !cam)
        return;
    std::vector<Vector2Int> cells;
    std::vector<Vector2> screen;
    // Empty cells are left out, so they are neither destinations nor neighbours for the axes.
    for (const auto& t : board->listGrid)
        if (t && t->shapeType != ShapeTypeEnum::Empty) {
            cells.push_back(t->boardId);
            const Vector3 p = cam->WorldToScreenPoint(t->transform()->position());
            screen.emplace_back(p.x, p.y);
        }
    // Where the board's own axes point on screen, from neighbouring tiles: a turned board turns
    // the keys with it.
    Vector2 axisX(0.0f), axisY(0.0f);
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const Vector2Int d = cells[j] - cells[i];
            // Each pair is visited in both orders, but only the +1 difference counts; adding the
            // -1 one as well would cancel the sum. Tiles (0,0) at pixel (100,100) and (1,0) at
            // (100,60) give axisX = (0,-40): the board's x runs down the screen.
            if (d == Vector2Int{1, 0})
                axisX += screen[j] - screen[i];
            else if (d == Vector2Int{0, 1})
                axisY += screen[j] - screen[i];
        }
    // The three fallbacks depend on their order. With no neighbours at all, axisX becomes (1,0)
    // here and the next step derives axisY = (0,1) from it.
    if (axisX == Vector2(0.0f) && axisY == Vector2(0.0f))
        axisX = {1.0f, 0.0f};
    // A single row has no vertical neighbours, so the missing axis is the known one turned a
    // quarter: (40,0) gives (0,40).
    if (axisY == Vector2(0.0f))
        axisY = {-axisX.y, axisX.x};
    // The opposite turn for a single column: (0,40) gives (40,0), keeping the same handedness.
    if (axisX == Vector2(0.0f))
        axisX = {axisY.y, -axisY.x};
    const Vector2Int dir = BoardCursor::DirectionFor(screenDir, axisX, axisY);
    m_Cursor = BoardCursor::Step(cells, m_Cursor, dir);
}

void PlayerControls::LateUpdate() {
    if (!m_CursorObject)
        return;
    UIGroup* ui = UI();
    BaseGrid* tile = CursorTile();
    // The visibility flag itself is left alone, so after the pause menu closes the frame returns
    // to the same cell.
    const bool show = m_CursorVisible && tile && ui && ui->currentScreen() == UIGroup::Screen::InGame &&
                      !(pauseMenu && pauseMenu->isOpen());
    if (show) {
        Transform* t = m_CursorObject->transform();
        t->SetPosition(tile->transform()->position() + Vector3(0.0f, 0.45f, 0.0f));
        // Takes the rotation of the tile's parent, not of the tile, so the frame stays square to
        // the board while the tile turns.
        t->SetRotation(tile->transform()->parent() ? tile->transform()->parent()->rotation() : Quaternion());
        // World scale, because the cursor object is not made a child of the tile or board.
        t->SetLocalScale(tile->transform()->lossyScale());
    }
    if (m_CursorObject->activeSelf() != show)
        m_CursorObject->SetActive(show);
}

} // namespace Kelvo
