/*
 * Each update builds one JSON plan from the live scene and hands it to Write, which touches the
 * file only when the text has changed. The consent, ad and banner parts come first because they
 * apply even before the game's objects exist; in that state a short plan is written and the rest
 * is skipped. Tap points are kept between updates under a key of board, move count and view. A
 * button's place is null while the button cannot be pressed.
 */
#include "app/TapPlan.h"

#include "app/Autoplay.h"
#include "framework/Pool.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "platform/ads/AdNetwork.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/LevelObject.h"
#include "services/consent/ConsentController.h"
#include "ui/PlayerControls.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"
#include "ui/UIGroup.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace Kelvo {

namespace {
// Window pixels are counted from the top.
nlohmann::json Point(Vector2 p) {
    // Screen y grows upwards, so it is turned over: with a height of 800, y = 200 becomes 600.
    // Fractions are cut off.
    return nlohmann::json::array({static_cast<int>(p.x), static_cast<int>(Screen::height() - p.y)});
}

nlohmann::json ButtonPoint(const Ref<Button>& b) {
    if (!b || !b->IsInteractable())
        return nullptr;
    auto* rect = b->GetComponent<RectTransform>();
    return rect ? Point(rect->ScreenRect().center()) : nullptr;
}

// The consent screen: whether it is up, and where its buttons are while the panel asks.
nlohmann::json ConsentPart(bool& everShown) {
    nlohmann::json part;
    auto* consent = Engine::Require().world().FindObjectOfType<ConsentController>();
    const bool shown = consent && consent->canvasConsent && consent->canvasConsent->activeSelf();
    const bool asking = shown && consent->panelConsent && consent->panelConsent->activeSelf();
    // The caller passes m_ConsentSeen by reference, so once the screen has been up this stays true
    // after it closes.
    everShown = everShown || shown;
    part["shown"] = shown;
    part["everShown"] = everShown; // in this run
    part["accept"] = asking ? ButtonPoint(consent->btnAccept) : nullptr;
    part["privacy"] = asking ? ButtonPoint(consent->btnConsentURL) : nullptr;
    return part;
}

// The full-screen ad on screen, if any: its kind, the seconds its countdown still runs and its close
// button once it can be pressed.
nlohmann::json AdPart() {
    const std::string format = AdNetwork::ShowingFormat();
    if (format.empty())
        return nullptr;
    nlohmann::json part;
    part["format"] = format;
    // Rounded up, so 0.2 s left still reads 1 and a reader does not see 0 while time remains.
    part["left"] = static_cast<int>(std::ceil(AdNetwork::ShowingSecondsLeft()));
    part["close"] = ButtonPoint(Ref<Button>(AdNetwork::CloseButton()));
    return part;
}
} // namespace

void TapPlanWriter::Update() {
    auto* group = Pool::Get<GamePlayGroup>();
    auto* ui = Pool::Get<UIGroup>();
    auto* game = Pool::Get<Kelvo::Game>();
    nlohmann::json plan;
    plan["consent"] = ConsentPart(m_ConsentSeen);
    plan["ad"] = AdPart();
    plan["banner"] = AdNetwork::ShownBannerHeight() > 0.0f;
    if (!group || !ui || !game || !Pool::Get<PlayerSecret>()) {
        // Held at the consent screen: the game has not started.
        plan["ready"] = false;
        plan["state"] = "none";
        plan["level"] = 0;
        plan["taps"] = nlohmann::json::array();
        plan["next"] = nullptr;
        Write(plan);
        return;
    }
    plan["level"] = Pool::Get<PlayerSecret>() ? Pool::Get<PlayerSecret>()->level : 0;
    plan["screen"] = {Screen::width(), Screen::height()};
    const auto screen = ui->currentScreen();
    // Any screen not named here falls through to "win", which is how both win screens get the same
    // state.
    plan["state"] = screen == UIGroup::Screen::InGame      ? "playing"
                    : screen == UIGroup::Screen::LevelLose ? "lose"
                    : screen == UIGroup::Screen::None      ? "none"
                                                           : "win";
    LevelObject* board = group->curLevelObj.Get();
    bool turning = false;
    if (board)
        for (const auto& t : board->listGrid)
            turning = turning || (t && t->isRotating);
    // One rotating tile is enough to make this false, so no tap points are offered while a turn is
    // under way.
    const bool ready = board && group->levelSolution && game->IsInGame() && !turning;
    plan["ready"] = ready;
    // Working the plan out surveys the board, so only when the board or the view of it changed.
    ViewKey key;
    // While not ready the key keeps its defaults. That differs from a ready board's key, so the
    // points are cleared when a turn begins and worked out again when it ends, even if the move
    // count and the view are the same.
    if (ready) {
        const Camera* cam = Camera::main();
        const Vector3 at = cam ? cam->transform()->position() : Vector3(0.0f);
        key = {board->GetInstanceID(),
               board->listMoveData.size(),
               cam ? cam->orthographicSize : 0.0f,
               at.x,
               at.z,
               Screen::width(),
               Screen::height()};
    }
    if (key != m_TapsKey) {
        m_TapsKey = key;
        m_Taps = nlohmann::json::array();
        if (ready)
            for (const Vector2& p : SolutionTapPoints(*board, *group->levelSolution))
                m_Taps.push_back(Point(p));
    }
    plan["taps"] = m_Taps;
    plan["moves"] = board ? board->listMoveData.size() : 0;
    // Where the keyboard cursor stands, while it shows.
    plan["cursor"] = nullptr;
    if (auto* controls = PlayerControls::Find();
        controls && controls->cursorVisible() && screen == UIGroup::Screen::InGame)
        if (BaseGrid* tile = controls->CursorTile(); tile && Camera::main()) {
            const Vector3 p = Camera::main()->WorldToScreenPoint(tile->transform()->position());
            plan["cursor"] = Point({p.x, p.y});
        }
    const bool win = screen == UIGroup::Screen::LevelWin || screen == UIGroup::Screen::LevelWinCloud;
    const ScreenLevelWin* winScreen =
        screen == UIGroup::Screen::LevelWinCloud ? ui->screenLevelWinCloud.Get() : ui->screenLevelWin.Get();
    // A win screen that is still fading in has an alpha below 1; "next" stays null until it is
    // fully shown.
    const bool settled = winScreen && winScreen->GetComponent<CanvasGroup>() &&
                         winScreen->GetComponent<CanvasGroup>()->alpha >= 1.0f;
    plan["next"] = win && settled ? ButtonPoint(winScreen->btnNext) : nullptr;
    ButtonFillByAds* undo = ui->btnUndo();
    // The count is given on every screen once the game runs, the button's place only during play.
    plan["undo"] = {{"count", game->undoCount},
                    {"button", undo && ui->currentScreen() == UIGroup::Screen::InGame ? ButtonPoint(undo->btn)
                                                                                      : nlohmann::json()}};
    Write(plan);
}

void TapPlanWriter::Write(const nlohmann::json& plan) {
    const std::string text = plan.dump();
    if (text == m_Last)
        return;
    m_Last = text;
    // Readers never see half a file.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << text << '\n';
        if (!out)
            return;
    }
    // The stream's scope has ended, so the temporary file is closed before it takes the real name.
    std::rename(tmp.c_str(), path.c_str());
}

} // namespace Kelvo
