/*
 * Holds plain public values and derives a few answers from them: whether play is open or won, how
 * long the level took, whether the intro moves the grid. The level's course is driven from
 * outside: GameController stamps the start and sets the state on a new game, then sets the final
 * state and stamps the end. FieldRangeProblem judges the value already stored in the member, so an
 * editor has to write first and ask afterwards, keeping the old value at hand to undo a refused
 * edit.
 */
#pragma once
// The state of the current run that is not saved: the level being played, its times, the undo
// allowance, and the feature switches and version numbers that select variants of the game.
#include "framework/IData.h"
#include "platform/reflect/Fields.h"

#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

namespace Kelvo {

// FieldRangeProblem compares the raw numbers with fixed bounds, so a value added to one of these
// enumerations needs its upper bound raised there too.
enum class GameState { Playing = 0, Win = 1, Lose = 2 };
enum class HintVersion { WCP = 0, WCF = 1 };
enum class LevelIntroType { None = 0, DropDown = 1, MoveUp = 2, FadeIn = 3, FadeInCloud = 4 };

class Game : public IData {
public:
    using DateTime = std::chrono::system_clock::time_point;

    bool isDebugReset = false;
    int emptyData = 0;
    // Starts at 0 and is not range checked, unlike the version numbers below that begin at 1.
    int abVersion = 0;
    float timeDelayFullAds = 0.0f;
    // Both times start at the clock's epoch, so TimeFinishLevel gives 0 before any level has
    // started.
    DateTime timeStartLevel{};
    DateTime timeEndLevel{};
    GameState gameState = GameState::Playing;
    // Not the same as IsWin: GameController sets it only after the win was counted and the save
    // raised, and clears it after the next level was started.
    bool isShowWin = false;
    int undoCount = 0;
    bool isHaveMoveModeLevel = false;
    bool isHaveWaterModeLevel = false;
    bool isRotateLastGridNotCountMove = false;
    float waterSpeed = 1.0f;
    bool isHaveHint = false;
    HintVersion hintVersionType = HintVersion::WCP;
    bool isHaveReskin = false;
    bool isHavePopupRating = false;
    bool isHaveAnimEnding = false;
    int levelDifficultyVer = 1;
    LevelIntroType levelIntro = LevelIntroType::None;
    bool isHaveDustRotate = false;
    bool isAutoLevel = false;
    bool isFreeMove = false;
    bool isHaveWaterWave = false;
    bool isHaveWaterFoam = false;
    bool isCreateBgLongPipe = false;
    bool isUseOneBg = false;
    int reskinVer = 1;
    int levelRotateVer = 1;
    bool isHaveNotification = false;
    bool isRandomWaterColor = false;
    bool isHaveFlyingBird = false;
    int hintVer = 1;
    bool isHaveSound = false;
    bool isHaveVibrate = false;
    int oneWayPipeVer = 1;
    int pipePairVer = 1;
    int fixedPipeVer = 1;
    bool isLockHintedPipe = false;

    bool IsInGame() const { return gameState == GameState::Playing; }
    bool IsWin() const { return gameState == GameState::Win; }
    bool IsIntroMoveGrid() const {
        return levelIntro == LevelIntroType::DropDown || levelIntro == LevelIntroType::MoveUp;
    }
    // Whole seconds the level took, truncated toward zero.
    int TimeFinishLevel() const {
        // A start at 10.0 s and an end at 71.9 s give 61. The result belongs to the current level
        // only after SetTimeEndLevel; during play the end time is still an earlier one and the
        // difference comes out negative.
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::seconds>(timeEndLevel - timeStartLevel).count());
    }

    void SetGameState(GameState state) { gameState = state; }
    void SetTimeStartLevel() { timeStartLevel = std::chrono::system_clock::now(); }
    void SetTimeEndLevel() { timeEndLevel = std::chrono::system_clock::now(); }
    void SetUndoCount(int count) { undoCount = count; }
    void AddUndoCount(int count) { undoCount += count; }
    // Needs undoCount above 0: there is no floor here, and a call at 0 leaves -1.
    void UseUndo() { --undoCount; }

    // What is wrong with the value of the named field, empty when it is in its range: speeds and delays
    // finite (speeds above 0), versions at least 1, enumerations one of their values. Editors (the
    // command line, the tester panel) refuse a value this finds wrong.
    std::string FieldRangeProblem(std::string_view name) const {
        // Shared by the seven version fields, so they all have the same lower bound and message;
        // there is no upper bound.
        const auto version = [&](int v) { return v >= 1 ? std::string() : "must be at least 1"; };
        // Fields are matched by the spelling of the member, so renaming a member means changing
        // its string here too, or its value passes unchecked. The finite test also refuses
        // infinity, which would pass the comparison alone.
        if (name == "waterSpeed")
            return std::isfinite(waterSpeed) && waterSpeed > 0.0f ? "" : "must be a finite number above 0";
        // Zero is allowed here, unlike for waterSpeed, and is also the default.
        if (name == "timeDelayFullAds")
            return std::isfinite(timeDelayFullAds) && timeDelayFullAds >= 0.0f
                       ? ""
                       : "must be a finite number of 0 or more";
        // The enumeration is stored as an int and can hold a number that names no state, such as 7
        // after a cast, hence the test on the raw value.
        if (name == "gameState")
            return static_cast<int>(gameState) >= 0 && static_cast<int>(gameState) <= 2 ? ""
                                                                                        : "must be 0, 1 or 2";
        if (name == "hintVersionType")
            return static_cast<int>(hintVersionType) >= 0 && static_cast<int>(hintVersionType) <= 1
                       ? ""
                       : "must be 0 or 1";
        if (name == "levelIntro")
            return static_cast<int>(levelIntro) >= 0 && static_cast<int>(levelIntro) <= 4 ? ""
                                                                                          : "must be 0 to 4";
        if (name == "levelDifficultyVer")
            return version(levelDifficultyVer);
        if (name == "reskinVer")
            return version(reskinVer);
        if (name == "levelRotateVer")
            return version(levelRotateVer);
        if (name == "hintVer")
            return version(hintVer);
        if (name == "oneWayPipeVer")
            return version(oneWayPipeVer);
        if (name == "pipePairVer")
            return version(pipePairVer);
        if (name == "fixedPipeVer")
            return version(fixedPipeVer);
        // Reached for switches, counters and unknown names alike, so an empty answer does not
        // prove that the field exists.
        return {};
    }

    // The switches and values a tester may list and edit (the times are not edited by hand).
    static constexpr auto Fields() {
        return Platform::FieldList(
            KELVO_FIELD(Game, isDebugReset), KELVO_FIELD(Game, emptyData), KELVO_FIELD(Game, abVersion),
            KELVO_FIELD(Game, timeDelayFullAds), KELVO_FIELD(Game, gameState), KELVO_FIELD(Game, isShowWin),
            KELVO_FIELD(Game, undoCount), KELVO_FIELD(Game, isHaveMoveModeLevel),
            KELVO_FIELD(Game, isHaveWaterModeLevel), KELVO_FIELD(Game, isRotateLastGridNotCountMove),
            KELVO_FIELD(Game, waterSpeed), KELVO_FIELD(Game, isHaveHint), KELVO_FIELD(Game, hintVersionType),
            KELVO_FIELD(Game, isHaveReskin), KELVO_FIELD(Game, isHavePopupRating),
            KELVO_FIELD(Game, isHaveAnimEnding), KELVO_FIELD(Game, levelDifficultyVer),
            KELVO_FIELD(Game, levelIntro), KELVO_FIELD(Game, isHaveDustRotate),
            KELVO_FIELD(Game, isAutoLevel), KELVO_FIELD(Game, isFreeMove), KELVO_FIELD(Game, isHaveWaterWave),
            KELVO_FIELD(Game, isHaveWaterFoam), KELVO_FIELD(Game, isCreateBgLongPipe),
            KELVO_FIELD(Game, isUseOneBg), KELVO_FIELD(Game, reskinVer), KELVO_FIELD(Game, levelRotateVer),
            KELVO_FIELD(Game, isHaveNotification), KELVO_FIELD(Game, isRandomWaterColor),
            KELVO_FIELD(Game, isHaveFlyingBird), KELVO_FIELD(Game, hintVer), KELVO_FIELD(Game, isHaveSound),
            KELVO_FIELD(Game, isHaveVibrate), KELVO_FIELD(Game, oneWayPipeVer),
            KELVO_FIELD(Game, pipePairVer), KELVO_FIELD(Game, fixedPipeVer),
            KELVO_FIELD(Game, isLockHintedPipe));
    }
};

} // namespace Kelvo
