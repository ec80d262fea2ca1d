/*
 * Drives one level after another from events: BehaviourStart raises the first NEW_GAME, and
 * OnEventRaise then sets the shared Game state and hands over to the start or end steps. A turn
 * arrives as two events, the first recording the move and the second testing the board. On a win
 * the order matters: the state is set first because OnGameOver reads it to decide whether the
 * player's level goes up, and the next level is prepared only after that. Services may be absent,
 * in which case play goes on without tracking.
 */
#include "puzzle/GameController.h"

#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/EventList.h"
#include "framework/Pool.h"
#include "generation/GamePlayGroup.h"
#include "persistence/PlayerSecret.h"
#include "presentation/ConfettiGroup.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/LevelObject.h"
#include "services/ServicesController.h"
#include "services/analytics/TrackingEvents.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Kelvo {

void GameController::LocateController() {
    Controllers::Add<GameController>(this);
}

bool GameController::IsActive() const {
    return gameObject()->activeSelf();
}

void GameController::BehaviourStart() {
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME, EventParam());
    Input::SetMultiTouchEnabled(false);
}

// DoWaterWave runs on each update whatever the switch says; isHaveWaterWave only decides whether
// another frame is requested. Between levels there may be no group or board, and then nothing
// happens.
void GameController::BehaviourUpdate(float) {
    if (auto* group = GamePlay())
        if (LevelObject* board = group->curLevelObj.Get()) {
            board->DoWaterWave();
            if (Game()->isHaveWaterWave)
                if (auto* engine = Engine::Current())
                    engine->RequestAmbientFrame(); // the surface waves every frame
        }
}

void GameController::OnEventRaise(std::string_view gameEvent, const EventParam& param) {
    Kelvo::Game* game = Game();
    if (gameEvent == EventList::GamePlay::NEW_GAME) {
        // Set before the level is built, so whatever StartLevel runs already sees a level in play.
        game->SetGameState(GameState::Playing);
        OnNewGame();
        game->isShowWin = false;
    } else if (gameEvent == EventList::GamePlay::LEVEL_WIN) {
        game->SetGameState(GameState::Win);
        OnGameOver();
        game->isShowWin = true;
        // The next level is counted now: a generated one is made while the win screen shows.
        if (auto* group = GamePlay())
            group->PrepareNextLevel();
        if (auto* confetti = Pool::Get<ConfettiGroup>())
            confetti->ShowConfetti();
        // The event is gathered while the finished board is still the current one. Without a board
        // it still goes out, with 0 moves and two empty lists.
        if (auto* services = Services()) {
            std::vector<Vector2Int> moves;
            std::vector<Vector2Int> solution;
            int moveCount = 0;
            if (auto* group = GamePlay(); group && group->curLevelObj) {
                LevelObject* board = group->curLevelObj.Get();
                moveCount = board->moveCount;
                // Moves whose tile is gone are skipped, so the list can be shorter than moveCount.
                for (const MoveData& m : board->listMoveData)
                    if (m.grid)
                        moves.push_back(m.grid->boardId);
                for (const auto& g : board->listGridHaveWater)
                    if (g)
                        solution.push_back(g->boardId);
            }
            services->PushEvent(TrackingEvent::LevelWin(moveCount, std::move(moves), std::move(solution)));
        }
    } else if (gameEvent == EventList::GamePlay::LEVEL_LOSE) {
        game->SetGameState(GameState::Lose);
        OnGameOver();
        if (auto* services = Services())
            services->PushEvent(TrackingEvent::LevelLose());
    } else if (gameEvent == EventList::GamePlay::ON_GRID_ROTATE_DONE) {
        // A turn event without a board means the events came in the wrong order, so both turn
        // branches throw instead of skipping quietly as the win branch does.
        LevelObject* board = GamePlay()->curLevelObj.Get();
        if (!board)
            throw std::logic_error("A tile finished a turn while no board exists");
        board->OnTurnDone();
    } else if (gameEvent == EventList::GamePlay::ON_GRID_ROTATE) {
        LevelObject* board = GamePlay()->curLevelObj.Get();
        if (!board)
            throw std::logic_error("A tile started a turn while no board exists");
        BaseGrid* tile = param.p0.As<BaseGrid>();
        if (!tile)
            throw std::invalid_argument("GamePlay.ON_GRID_ROTATE needs the turned tile in p0");
        board->AddMoveData(tile);
        board->ClearHintEffect();
    }
}

// levelTracking must be copied before PushPlayLevelEvent, which reads it. It keeps the number this
// level was started with.
void GameController::OnNewGame() {
    Game()->SetTimeStartLevel();
    PlayerSecret* player = PlayerData();
    player->levelTracking = player->level;
    PushPlayLevelEvent();
    GamePlay()->StartLevel();
}

void GameController::OnGameOver() {
    Kelvo::Game* game = Game();
    game->SetTimeEndLevel();
    // A lost level leaves the player's level as it was, so the next NEW_GAME starts from the same
    // number.
    if (game->gameState == GameState::Win)
        PlayerData()->AddLevel();
    // Saved at once, before the rest of the listeners see the end of the level.
    EventController::RaiseEvent(EventList::SAVE_DATA, EventParam());
    if (auto* services = Services())
        services->PushEvent(TrackingEvent::GameOver());
}

// d is the power of ten with as many digits as the level. For 300 it is 100 and 300 % 100 is 0, so
// true; for 120 the rest is 20, so false. Levels 1 to 9 divide by 1 and always pass.
bool GameController::IsNumberedLevelEvent(int level) {
    const int n = static_cast<int>(std::to_string(level).size());
    const int d = static_cast<int>(std::floor(std::pow(10.0f, static_cast<float>(n - 1))));
    return d != 0 && level % d == 0;
}

void GameController::PushPlayLevelEvent() {
    PlayerSecret* player = PlayerData();
    ServicesController* services = Services();
    // Leaving here keeps levelFirstTime untouched, so the first-time event is still due when
    // services are there on a later start.
    if (!services)
        return;
    const int level = player->levelTracking;
    services->PushEvent(TrackingEvent::PlayLevel());
    if (level != player->levelFirstTime) {
        player->levelFirstTime = level;
        services->PushEvent(TrackingEvent::PlayLevelFirstTime());
        services->SetUserProperty("Level", std::to_string(level));
    }
    if (IsNumberedLevelEvent(level))
        services->PushEvent("play_level_" + std::to_string(level), 1.0f);
}

} // namespace Kelvo
