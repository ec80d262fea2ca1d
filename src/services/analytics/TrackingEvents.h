#pragma once
// The game's analytics events: each knows its name, value and parameters. The hub adds "count", "Dx"
// and "Dy" when it sends one.
#include "persistence/PlayerSecret.h"
#include "platform/engine/Math.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "services/analytics/AnalyticParams.h"

#include <string>
#include <vector>

namespace Kelvo::TrackingEvent {

class AnalyticEvent {
public:
    virtual ~AnalyticEvent() = default;
    virtual std::string Name() const { return "EVENT"; }
    virtual float GetValue() const { return 1.0f; }
    virtual AnalyticParams GetParams() const { return {}; }
};

// Gives its subclasses the shared records, from Pool unless set here.
class Game : public AnalyticEvent {
public:
    std::string Name() const override { return "GAME"; }

    ::Kelvo::Game& DataGame() const;
    PlayerSecret& DataPlayer() const;
    GameConfig& DataConfig() const;

    ::Kelvo::Game* m_DataGame = nullptr;
    PlayerSecret* m_DataPlayer = nullptr;
    GameConfig* m_DataConfig = nullptr;
};

// Adds "level": the level being played.
class Level : public Game {
public:
    std::string Name() const override { return "LEVEL"; }
    AnalyticParams GetParams() const override;
};

// Adds "show_times": how often the rating popup has been offered.
class RatingClick : public Level {
public:
    AnalyticParams GetParams() const override;
};

#define KELVO_TRACKING_EVENT(Class, Base, eventName)                                                         \
    class Class : public Base {                                                                              \
    public:                                                                                                  \
        std::string Name() const override { return eventName; }                                              \
    }

KELVO_TRACKING_EVENT(PlayLevel, Level, "play_level");
KELVO_TRACKING_EVENT(PlayLevelFirstTime, Level, "play_level_first_time");
KELVO_TRACKING_EVENT(LevelLose, Level, "lose");
KELVO_TRACKING_EVENT(ClickBtnRestart, Level, "click_btn_restart");
KELVO_TRACKING_EVENT(ClickBtnUndo, Level, "click_btn_undo");
KELVO_TRACKING_EVENT(RewardAdUndo, Level, "reward_ad_undo");
KELVO_TRACKING_EVENT(ClickTryAgain, Level, "click_btn_try_again");
KELVO_TRACKING_EVENT(ClickNext, Level, "click_btn_next");
KELVO_TRACKING_EVENT(RewardAdsHint, Level, "reward_ad_hint");
KELVO_TRACKING_EVENT(RotateHintedGrid, Level, "rotate_hinted_grid");
KELVO_TRACKING_EVENT(RatingClickClose, RatingClick, "click_rating_btn_close");
KELVO_TRACKING_EVENT(RatingClickLoveIt, RatingClick, "click_rating_btn_love_it");
KELVO_TRACKING_EVENT(RatingClickNoThank, RatingClick, "click_rating_btn_no_thank");
KELVO_TRACKING_EVENT(OpenCheat, AnalyticEvent, "open_cheat");
KELVO_TRACKING_EVENT(UnlockCheat, AnalyticEvent, "unlock_cheat");

#undef KELVO_TRACKING_EVENT

// Adds "time" (whole seconds the level took) and "isWin".
class GameOver : public Level {
public:
    std::string Name() const override { return "game_over"; }
    AnalyticParams GetParams() const override;
};

// Adds "move", "tactical" and "fail_ratio", from the board of the won level: the positions of the
// turned tiles in move order (repeats kept) and of the tiles carrying water at the win.
class LevelWin : public Level {
public:
    LevelWin(int moveCount, std::vector<Vector2Int> moves, std::vector<Vector2Int> solution)
        : m_MoveCount(moveCount), m_Moves(std::move(moves)), m_Solution(std::move(solution)) {}

    std::string Name() const override { return "win"; }
    AnalyticParams GetParams() const override;

    // "from_begin", "from_end" or "from_mix": the direction in which the first three distinct
    // solution tiles turned run along the solution.
    std::string Tactical() const;
    // Share of turns spent on tiles off the solution, to 3 decimal places.
    double FailRatio() const;

private:
    int m_MoveCount;
    std::vector<Vector2Int> m_Moves;
    std::vector<Vector2Int> m_Solution;
};

} // namespace Kelvo::TrackingEvent
