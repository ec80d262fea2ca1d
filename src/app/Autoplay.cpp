#include "app/Autoplay.h"

#include "framework/Controllers.h"
#include "framework/Pool.h"
#include "generation/GamePlayGroup.h"
#include "persistence/DataController.h"
#include "persistence/PlayerSecret.h"
#include "platform/Platform.h"
#include "platform/ads/AdNetwork.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelObject.h"
#include "services/ServicesController.h"
#include "services/consent/ConsentController.h"
#include "ui/Popups.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"
#include "ui/UIController.h"
#include "ui/UIGroup.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace Kelvo {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevelBuildFrames = 600;
constexpr int kTurnFrames = 120;
constexpr int kLevelEndFrames = 60 * 90;
constexpr int kConsentFrames = 60 * 60;

GamePlayGroup* Group() {
    return Pool::Get<GamePlayGroup>();
}

// The solved copy is required as well as the board, because the plan is made by comparing the two.
bool LevelReady() {
    GamePlayGroup* g = Group();
    return g && g->curLevelObj && g->levelSolution && Pool::Get<Game>()->IsInGame();
}

// Returns true once the tile is at rest or gone, and false when the camera, the tile or the null
// input backend is missing or the turn outlasts kTurnFrames. With another input backend the cast
// gives null, so no tap can be injected.
bool Tap(Engine& engine, BaseGrid* tile) {
    Camera* cam = Camera::main();
    auto* input = dynamic_cast<NullInputBackend*>(&engine.input());
    if (!cam || !input || !tile)
        return false;
    // The tile can be destroyed while frames are stepped, for example when the level ends, so the
    // wait tests the Ref and not the raw pointer.
    const Ref<BaseGrid> ref(tile);
    const Vector3 p = cam->WorldToScreenPoint(tile->transform()->position());
    input->InjectTap({p.x, p.y});
    // The press lands on the next frame; then the turn runs to its end.
    engine.StepFrames(2, kDt);
    return engine.StepUntil([&] { return !ref || !ref->isRotating; }, kTurnFrames, kDt);
}

// Waits until the button can take a press where a player would touch it, then taps it there.
bool TapButton(Engine& engine, Button* button) {
    auto* input = dynamic_cast<NullInputBackend*>(&engine.input());
    if (!button || !input)
        return false;
    const Ref<Button> ref(button);
    const auto reachable = [&] {
        if (!ref || !ref->IsInteractable())
            return false;
        auto* rect = ref->GetComponent<RectTransform>();
        if (!rect)
            return false;
        // The topmost graphic at the button's centre may be a label or icon inside it, so the walk
        // goes up the parents until it meets the button. If something else covers the centre, the
        // walk runs out at the root and the wait goes on.
        Graphic* hit = CanvasUiLayer::HitTest(engine.world(), rect->ScreenRect().center());
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == ref->transform())
                return true;
        return false;
    };
    if (!engine.StepUntil(reachable, kTurnFrames, kDt))
        return false;
    // The rectangle is read again here because the button may have moved while the wait was
    // stepping frames.
    input->InjectTap(ref->GetComponent<RectTransform>()->ScreenRect().center());
    engine.StepFrames(2, kDt);
    return true;
}

// The consent panel's accept button while the panel asks; null otherwise.
Button* ConsentAccept() {
    ConsentController* consent = Engine::Require().world().FindObjectOfType<ConsentController>();
    if (!consent || !consent->panelConsent || !consent->canvasConsent ||
        !consent->canvasConsent->activeSelf() || !consent->panelConsent->activeSelf())
        return nullptr;
    return consent->btnAccept.Get();
}

// Plays through a full-screen ad on screen the way a player does: waits for its close button (for a
// rewarded ad, until the reward is earned) and presses it. Answers the ad's kind, or "" for none.
std::string PlayThroughAd(Engine& engine) {
    const std::string format = AdNetwork::ShowingFormat();
    if (format.empty())
        return format;
    const auto closable = [] {
        return AdNetwork::ShowingFormat().empty() ||
               (AdNetwork::CloseButton() && AdNetwork::ShowingSecondsLeft() <= 0.0);
    };
    // Generous: the countdown is a deployment setting.
    engine.StepUntil(closable, 60 * 600, kDt);
    if (Button* close = AdNetwork::CloseButton())
        TapButton(engine, close);
    engine.StepUntil([] { return AdNetwork::ShowingFormat().empty(); }, kTurnFrames, kDt);
    return format;
}

// 0 while the game has not started (held at the consent screen).
int PlayerLevel() {
    const PlayerSecret* player = Pool::Get<PlayerSecret>();
    return player ? player->level : 0;
}

int StoredCount(const char* eventName) {
    auto* hub = Controllers::Get<ServicesController>();
    return hub ? hub->DataNormal().GetInt(std::string("EventCount.") + eventName, 0) : 0;
}

// Each entry of taps pairs a tile of the live board with the number of quarter turns it still
// needs. When playable is false, problem names the last tile found that blocks the solution.
struct Plan {
    std::vector<std::pair<Ref<BaseGrid>, int>> taps;
    int minMove = 0;
    bool playable = true;
    std::string problem;
};

// Walks the solved copy's watered tiles, finds the live tile with the same boardId and compares
// their y angles. Tiles off the water's path are left out, since their angle does not matter to
// the solution.
Plan MakePlan(LevelObject& board, LevelObject& solved) {
    Plan plan;
    plan.minMove = GameHelper::GetLevelConfig(board, solved).minMove;
    for (const auto& s : solved.listGridHaveWater) {
        if (!s)
            continue;
        BaseGrid* tile = board.GetGrid(s->boardId);
        if (!tile)
            continue;
        const int n = GameHelper::GetTapCount(tile->shapeType, tile->transform()->eulerAngles().y,
                                              s->transform()->eulerAngles().y);
        // Zero means the tile already fits, also when its angle differs but its shape looks the
        // same to GetTapCount.
        if (n == 0)
            continue;
        if (tile->isLock || tile->isSource || tile->isFinish) {
            plan.playable = false;
            plan.problem = "tile (" + std::to_string(tile->boardId.x) + ", " +
                           std::to_string(tile->boardId.y) + ") needs turning but cannot be turned";
            // The walk goes on after a blocked tile, so the other taps are still collected and
            // RunAutoplay can play them and report the problem beside the result.
            continue;
        }
        plan.taps.emplace_back(tile, n);
    }
    return plan;
}

// Tiles a player might turn by mistake: turnable ones, off the plan first.
std::vector<BaseGrid*> MistakeTiles(LevelObject& board, int count) {
    std::vector<BaseGrid*> out;
    for (const auto& t : board.listGrid) {
        if (static_cast<int>(out.size()) >= count)
            break;
        if (t && !t->isLock && !t->isSource && !t->isFinish && !IsFixedShape(t->shapeType))
            out.push_back(t.Get());
    }
    return out;
}

} // namespace

bool AcceptConsent(Engine& engine) {
    const auto settled = [] {
        ConsentController* consent = Engine::Require().world().FindObjectOfType<ConsentController>();
        return !consent || !consent->canvasConsent || !consent->canvasConsent->activeSelf();
    };
    // The panel may wait for the ad network's answer first.
    engine.StepUntil([&] { return settled() || ConsentAccept(); }, kConsentFrames, kDt);
    if (Button* accept = ConsentAccept())
        TapButton(engine, accept);
    return settled();
}

std::vector<Vector2> SolutionTapPoints(LevelObject& board, LevelObject& solved) {
    std::vector<Vector2> points;
    Camera* cam = Camera::main();
    const Plan plan = MakePlan(board, solved);
    if (!cam || !plan.playable)
        return points;
    // A tile that needs three quarter turns yields the same point three times in a row, so the
    // length of the list is the number of clicks.
    for (const auto& [tile, n] : plan.taps) {
        const Vector3 p = cam->WorldToScreenPoint(tile->transform()->position());
        for (int k = 0; k < n; ++k)
            points.emplace_back(p.x, p.y);
    }
    return points;
}

AutoplaySummary RunAutoplay(Engine& engine, int levels, int mistakes, int waste, std::ostream& out) {
    AutoplaySummary summary;
    const auto runStart = std::chrono::steady_clock::now();
    AcceptConsent(engine);
    for (int i = 0; i < levels; ++i) {
        const auto start = std::chrono::steady_clock::now();
        nlohmann::ordered_json line;
        nlohmann::json ads = nlohmann::json::array();
        // A rating popup offered before the level is closed the way a player closes it.
        const auto popup = [] {
            UIGroup* g = Pool::Get<UIGroup>();
            PopupRating* p = g ? g->popupRating() : nullptr;
            return p && p->gameObject()->activeSelf() ? p : nullptr;
        };
        engine.StepUntil([&] { return LevelReady() || popup(); }, kLevelBuildFrames, kDt);
        bool ratingClosed = false;
        if (PopupRating* p = popup()) {
            ratingClosed = true;
            TapButton(engine, p->btnClose.Get());
            engine.StepUntil([&] { return !popup(); }, kLevelBuildFrames, kDt); // it shuts over the board
        }
        if (!engine.StepUntil(LevelReady, kLevelBuildFrames, kDt)) {
            line["level"] = PlayerLevel();
            line["result"] = "no-level";
            out << line.dump() << std::endl;
            ++summary.failed;
            break;
        }
        GamePlayGroup* group = Group();
        LevelObject* board = group->curLevelObj.Get();
        const Ref<LevelObject> boardRef(board);
        const int level = Pool::Get<PlayerSecret>()->level;
        line["level"] = level;
        line["design"] = group->LevelData().name;
        line["generated"] = group->IsGeneratedLevel();

        Plan plan = MakePlan(*board, *group->levelSolution);
        int taps = 0;
        // Wrong taps first, taken back with the undo button.
        UIGroup* uiGroup = Pool::Get<UIGroup>();
        ButtonRewardAds* hintButton = uiGroup ? uiGroup->btnHint() : nullptr;
        const bool hintOffered = hintButton && hintButton->gameObject()->activeInHierarchy();
        ButtonFillByAds* undoButton = uiGroup ? uiGroup->btnUndo() : nullptr;
        for (BaseGrid* t : MistakeTiles(*board, mistakes))
            if (Tap(engine, t))
                ++taps;
        for (int m = 0; m < mistakes && undoButton && boardRef; ++m) {
            const Ref<BaseGrid> undone =
                boardRef->listMoveData.empty() ? Ref<BaseGrid>() : boardRef->LastMoveData().grid;
            const int allowance = Pool::Get<Game>()->undoCount;
            // With none left the press asks for a rewarded ad; a player gives one a moment to load.
            if (allowance <= 0)
                engine.StepUntil(
                    [] {
                        auto* hub = Controllers::Get<ServicesController>();
                        return !hub || hub->IsRewardLoaded();
                    },
                    kLevelBuildFrames, kDt);
            TapButton(engine, undoButton->btn.Get());
            // With no undo left the button offers a rewarded ad; a refill takes no move back, so
            // the player presses undo again.
            if (const std::string shown = PlayThroughAd(engine); !shown.empty()) {
                ads.push_back(shown);
                engine.StepFrames(2, kDt);
                if (Pool::Get<Game>()->undoCount > allowance)
                    TapButton(engine, undoButton->btn.Get());
            }
            // The turn back must end before the plan's taps, or a tap on that tile is ignored.
            engine.StepFrames(1, kDt);
            engine.StepUntil([&] { return !boardRef || !undone || !undone->isRotating; }, kTurnFrames, kDt);
        }
        // Wasted taps are not taken back: they spend the moves of a limited-steps level.
        const std::vector<BaseGrid*> wasteTiles = MistakeTiles(*board, 1);
        for (int w = 0; w < waste && !wasteTiles.empty() && boardRef && Pool::Get<Game>()->IsInGame(); ++w)
            if (Tap(engine, wasteTiles.front()))
                ++taps;
        for (auto& [tile, n] : plan.taps)
            for (int k = 0; k < n && tile && boardRef && Pool::Get<Game>()->IsInGame(); ++k)
                if (Tap(engine, tile.Get()))
                    ++taps;

        const auto ended = [&] {
            const auto s = uiGroup ? uiGroup->currentScreen() : UIGroup::Screen::None;
            return s == UIGroup::Screen::LevelWin || s == UIGroup::Screen::LevelWinCloud ||
                   s == UIGroup::Screen::LevelLose;
        };
        const bool done = engine.StepUntil(ended, kLevelEndFrames, kDt);
        std::string result = "timeout";
        if (done)
            result = uiGroup->currentScreen() == UIGroup::Screen::LevelLose ? "lose" : "win";
        line["taps"] = taps;
        line["minMove"] = plan.minMove;
        line["result"] = result;
        line["hint"] = hintOffered;
        if (ratingClosed)
            line["ratingClosed"] = true;
        if (!plan.playable)
            line["problem"] = plan.problem;
        const auto finish = [&] {
            line["ads"] = ads;
            line["ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
            out << line.dump() << std::endl;
        };
        ++summary.played;
        if (result == "win")
            ++summary.won;
        else if (result == "lose")
            ++summary.lost;
        else
            ++summary.failed;
        if (!done || !uiGroup) {
            finish();
            break;
        }
        // Next (or try again) goes through the between-levels step to a new level.
        Button* way = nullptr;
        if (result == "lose")
            way = uiGroup->screenLevelLose ? uiGroup->screenLevelLose->btnRetry.Get() : nullptr;
        else if (uiGroup->currentScreen() == UIGroup::Screen::LevelWinCloud)
            way = uiGroup->screenLevelWinCloud ? uiGroup->screenLevelWinCloud->btnNext.Get() : nullptr;
        else
            way = uiGroup->screenLevelWin ? uiGroup->screenLevelWin->btnNext.Get() : nullptr;
        if (!TapButton(engine, way)) {
            finish();
            out << R"({"problem":"the button to go on cannot be pressed"})" << std::endl;
            ++summary.failed;
            break;
        }
        // The between-levels step may show an interstitial before the next level is built.
        for (;;) {
            engine.StepUntil([&] { return !boardRef || !AdNetwork::ShowingFormat().empty(); },
                             kLevelBuildFrames, kDt);
            const std::string shown = PlayThroughAd(engine);
            if (shown.empty())
                break;
            ads.push_back(shown);
        }
        finish();
    }
    nlohmann::ordered_json total;
    total["summary"] = true;
    total["played"] = summary.played;
    total["won"] = summary.won;
    total["lost"] = summary.lost;
    total["failed"] = summary.failed;
    total["level"] = PlayerLevel();
    if (auto* data = Controllers::Get<DataController>(); data && !data->SaveProblem().empty()) {
        summary.saveProblem = data->SaveProblem();
        total["saved"] = false;
        total["problem"] = summary.saveProblem;
    }
    // What the analytics counters hold for the ads shown on this install, to set against the lines.
    total["adCounters"] = {{"show_full_ad", StoredCount("show_full_ad")},
                           {"show_reward_ad", StoredCount("show_reward_ad")}};
    total["ms"] =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - runStart)
            .count();
    out << total.dump() << std::endl;
    return summary;
}

} // namespace Kelvo
