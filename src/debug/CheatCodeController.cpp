/*
 * Connects the testers' panel and the desktop shortcuts to the running game. BehaviourStart must
 * find the panel first; it then registers the fixed entries and becomes the sink for other
 * controllers' drop-downs, while the object entries are added from a callback when the panel
 * opens. Entries act by setting game switches or raising game events, and level jumps go through
 * NewGameAtLevel. Two surveys run as coroutines that walk the level list, and both hold
 * m_SurveyRunning so that the shortcuts cannot start a second one meanwhile.
 */
#include "debug/CheatCodeController.h"

#include "framework/Controllers.h"
#include "framework/EventController.h"
#include "framework/EventList.h"
#include "framework/ModuleController.h"
#include "generation/AutoLevelDesign.h"
#include "generation/GamePlayGroup.h"
#include "persistence/DataController.h"
#include "persistence/PlayerSecret.h"
#include "platform/storage/PlayerPrefs.h"
#include "puzzle/BaseGrid.h"
#include "puzzle/Game.h"
#include "puzzle/GameConfig.h"
#include "puzzle/GameHelper.h"
#include "puzzle/LevelObject.h"
#include "services/ServicesController.h"
#include "services/notification/NotificationController.h"

#include <algorithm>
#include <sstream>

namespace Kelvo {

using _KelvoModules::CheatCode;
using _KelvoModules::CheatCodeParam;
using _KelvoModules::InputParam;

namespace {

// The order matters: the picked index is cast straight to HintVersion, so a name's position stands
// for its enum value.
const std::vector<std::string> kHintVersionNames{"WCP", "WCF"};
// Indexed in the same way for LevelIntroType: picking "MoveUp" stores the value 2.
const std::vector<std::string> kLevelIntroNames{"None", "DropDown", "MoveUp", "FadeIn", "FadeInCloud"};

// Spaces at both ends are dropped before parsing, so " 12 " gives 12. Empty or all-blank text is
// refused without touching `out`.
bool ParseInt(const std::string& text, int& out) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return false;
    return Platform::detail::ParseNumber(std::string_view(text).substr(first, last - first + 1), out);
}

} // namespace

void CheatCodeController::LocateController() {
    Controllers::Add<CheatCodeController>(this);
}

bool CheatCodeController::IsActive() const {
    return gameObject()->activeSelf();
}

void CheatCodeController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::NONE)
        Debug::Log("event none");
}

void CheatCodeController::BehaviourStart() {
    CheatCode* panel = _KelvoModules::ModuleController::cheatCode.Get();
    if (!panel) {
        Debug::LogWarning("CheatCodeController: no tester panel under the module holder");
        return;
    }
    m_CheatCode = panel;
    RegisterEntries(*panel);
    // Attached last: SetSink hands over the drop-downs gathered so far at once, and AddDropdown
    // ignores them unless m_CheatCode is already set.
    DebugDropdowns::SetSink(this);
}

void CheatCodeController::OnDestroy() {
    // The registry is static and keeps a plain pointer, so it must let go of this object before
    // the object is gone.
    DebugDropdowns::SetSink(nullptr);
}

void CheatCodeController::AddDropdown(const DebugDropdown& dropdown) {
    CheatCode* panel = m_CheatCode.Get();
    if (!panel)
        return;
    const std::string text = dropdown.text;
    // The callback captures only the label. The entry may be replaced by a later Add, so Pick
    // looks it up by text at the moment of the choice and checks the index against its current
    // options.
    panel->AddCheatCodeButtonWithDropdown(
        text, [text](CheatCodeParam& p) { DebugDropdowns::Pick(text, p.dropdownParam.value); },
        dropdown.options, dropdown.value);
}

// A level out of range is pulled in, not refused: 0 becomes 1, and anything above kMaxLevel
// becomes kMaxLevel.
void CheatCodeController::NewGameAtLevel(int level) {
    // Chosen by hand: the next save may store it even below the stored level.
    level = std::clamp(level, 1, PlayerSecret::kMaxLevel);
    if (auto* data = Controllers::Get<DataController>())
        data->SetLevelByHand(level);
    else
        PlayerData()->level = level;
    // Raised last, so that listeners starting the new game find the level already set.
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
}

void CheatCodeController::RegisterEntries(CheatCode& panel) {
    panel.AddCheatCodeButton("RESET Player Data!!!!!", [this](CheatCodeParam&) {
        Game()->isDebugReset = true;
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        Application::Quit();
    });
    panel.AddCheatCodeButton("RESET Player Data but same AB test", [this](CheatCodeParam&) {
        Game()->isDebugReset = true;
        // Only the player-data key is overwritten here, whereas the entry above deletes every
        // preference, so values under other keys are kept.
        if (ServicesController* services = Services()) {
            services->DataSecure().SetString(DataController::PLAYER_DATA_KEY, "");
            services->DataSecure().Save();
        }
        PlayerPrefs::Save();
        Application::Quit();
    });
    panel.AddCheatCodeButtonWithInput("Set Level",
                                      [this](CheatCodeParam& p) {
                                          int level = 0;
                                          // Only the lower bound is checked here; NewGameAtLevel
                                          // caps the upper one.
                                          if (!ParseInt(p.inputParams.at(0).value, level) || level < 1) {
                                              Debug::LogWarning(
                                                  "Set Level: expects a level number from 1, got '" +
                                                  p.inputParams.at(0).value + "'");
                                              // Puts the current level back in the field in place
                                              // of the refused text.
                                              p.inputParams.at(0).value = std::to_string(PlayerData()->level);
                                              return;
                                          }
                                          NewGameAtLevel(level);
                                      },
                                      {InputParam{"Level", std::to_string(PlayerData()->level)}});
    panel.AddCheatCodeButton("Set LEVEL_WIN", [](CheatCodeParam&) {
        EventController::RaiseEvent(EventList::GamePlay::LEVEL_WIN);
    });
    panel.AddCheatCodeButton("Set LEVEL_LOSE", [](CheatCodeParam&) {
        EventController::RaiseEvent(EventList::GamePlay::LEVEL_LOSE);
    });
    panel.AddCheatCodeButton("Auto Play Solve", [this](CheatCodeParam&) {
        if (GamePlayGroup* gamePlay = GamePlay(); gamePlay && gamePlay->curLevelObj)
            gamePlay->PlaySolution();
    });
    panel.AddCheatCodeButtonWithDropdown(
        "Hint Version",
        [this](CheatCodeParam& p) {
            Game()->hintVersionType = static_cast<HintVersion>(p.dropdownParam.value);
        },
        kHintVersionNames, static_cast<int>(Game()->hintVersionType));
    panel.AddCheatCodeButtonWithDropdown(
        "Level Intro",
        [this](CheatCodeParam& p) {
            Game()->levelIntro = static_cast<LevelIntroType>(p.dropdownParam.value);
        },
        kLevelIntroNames, static_cast<int>(Game()->levelIntro));
    // The label is plain text built at registration, so the callback has to rebuild it after each
    // flip. OnGUI reads the same flag to decide whether to draw the count.
    panel.AddCheatCodeButton(
        "Is show total grid: " + _KelvoModules::BoolText(m_IsShowTotalGrid), [this](CheatCodeParam& p) {
            m_IsShowTotalGrid = !m_IsShowTotalGrid;
            p.buttonText = "Is show total grid: " + _KelvoModules::BoolText(m_IsShowTotalGrid);
        });
    // The name is fetched on a press and then stays in the label, so after a level change it takes
    // another press to bring it up to date.
    panel.AddCheatCodeButton("Level data name", [this](CheatCodeParam& p) {
        if (GamePlayGroup* gamePlay = GamePlay(); gamePlay && gamePlay->curLevelConfig)
            p.buttonText = "Level data name: " + gamePlay->LevelData().name;
    });

    panel.AddCheatCodeButtonWithInput(
        "Send Test Notification",
        [](CheatCodeParam& p) {
            int seconds = 0;
            auto* notifications = Controllers::Get<_KelvoModules::NotificationController>();
            // Zero seconds is allowed, unlike level 0 in "Set Level"; negative numbers and text
            // that is not a number are refused.
            if (!ParseInt(p.inputParams.at(0).value, seconds) || seconds < 0) {
                Debug::LogWarning("Send Test Notification: expects whole seconds, got '" +
                                  p.inputParams.at(0).value + "'");
                return;
            }
            if (!notifications) {
                Debug::LogWarning("Send Test Notification: no notification controller");
                return;
            }
            notifications->SendTestNotification(seconds);
            Debug::Log("Send Test Notification: a test reminder " + std::to_string(seconds) +
                       " s after the game goes to the background");
        },
        {InputParam{"Second", "10"}});

    panel.onCheatCodeOpen.push_back([this] { AddObjectEntries(); });
}

void CheatCodeController::AddObjectEntries() {
    CheatCode* panel = m_CheatCode.Get();
    if (!panel)
        return;
    // The level field follows the game, so it opens at the level being played.
    if (auto setLevel = panel->GetCheatCodeParam("Set Level"); setLevel && !setLevel->inputParams.empty())
        setLevel->inputParams[0].value = std::to_string(PlayerData()->level);
    panel->AddCheatCodeFromObject<AutoLevelDesign>("AutoLevel", [] { return Pool::Get<AutoLevelDesign>(); });
    panel->AddCheatCodeFromObject<Kelvo::Game>("Game", [] { return Pool::Get<Kelvo::Game>(); });
}

void CheatCodeController::Reskin() {
    Game()->isHaveReskin = !Game()->isHaveReskin;
    EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
}

void CheatCodeController::OnGUI() {
    if (!m_IsShowTotalGrid)
        return;
    GamePlayGroup* gamePlay = GamePlay();
    // LevelData is asked for only when a level configuration is present; between levels nothing is
    // drawn.
    if (!gamePlay || !gamePlay->curLevelConfig)
        return;
    Gui::Label({40.0f, 200.0f, 200.0f, 100.0f}, std::to_string(gamePlay->LevelData().TotalGrid()),
               GuiStyle::Label, 40.0f);
}

void CheatCodeController::BehaviourUpdate(float) {
    if (!Application::isEditor())
        return;
    CheatCode* panel = m_CheatCode.Get();
    // A panel on display takes the keys for itself, so the arrows pressed there do not also change
    // the level. A missing panel does not block the shortcuts; it only leaves F1 without effect.
    if (panel && panel->showCheatCodeState() != _KelvoModules::ShowCheatCodeState::Hide)
        return;
    if (Input::GetKeyDown(KeyCode::F1) && panel) {
        panel->SetCheatCodeState(_KelvoModules::ShowCheatCodeState::ShowCheatCode);
        return;
    }
    const bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (ctrl) {
        // This covers Ctrl+Down too, so the list comparison also has to wait until a survey is
        // over.
        if (m_SurveyRunning)
            return;
        if (Input::GetKeyDown(KeyCode::UpArrow)) {
            // Set before the coroutine starts and cleared by its last statement, so it stays true
            // across all the waits in between.
            m_SurveyRunning = true;
            StartCoroutine(LevelSurvey());
        } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
            CompareLevelLists();
        } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
            m_SurveyRunning = true;
            StartCoroutine(FixedTileSurvey());
        }
        // With Ctrl held the update ends here, so Ctrl+Left does not also run the plain Left
        // shortcut below.
        return;
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        // After a win the stored level is left as it is and only the new game starts; otherwise
        // the level is advanced first.
        if (!Game()->IsWin())
            PlayerData()->AddLevel();
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
    } else if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        // At level 1 the result is 1 again, so the key simply restarts it.
        NewGameAtLevel(std::max(1, PlayerData()->level - 1));
    } else if (Input::GetKeyDown(KeyCode::DownArrow)) {
        if (GamePlayGroup* gamePlay = GamePlay(); gamePlay && gamePlay->curLevelObj)
            gamePlay->PlaySolution();
    }
}

// Starts each level in the list, measures its solution and writes three figures into the level's
// stored entry. The same figures are gathered as text columns, one row per measured level, and
// logged at the end. Each level takes at least 1.5 s of waiting, so 100 levels need about two and
// a half minutes.
Routine CheatCodeController::LevelSurvey() {
    ListLevelConfig& list = Config()->levelConfig;
    const int count = static_cast<int>(list.listLevelConfig.size());
    std::ostringstream minMove, solutionCount, moveCount;
    for (int level = 1; level <= count; ++level) {
        NewGameAtLevel(level);
        co_await WaitForSeconds(1.0f);
        // Fetched after the wait, not before it, because the board and the solution belong to the
        // game that has just been started.
        GamePlayGroup* gamePlay = GamePlay();
        if (gamePlay && gamePlay->curLevelObj && gamePlay->levelSolution) {
            try {
                // Worked out before the stored entry is touched, so a level whose figures throw
                // keeps its old ones, adds no row, and the walk goes on.
                const LevelConfig stats =
                    GameHelper::GetLevelConfig(*gamePlay->curLevelObj, *gamePlay->levelSolution);
                // Levels count from 1 and the list from 0: level 5 is entry 4.
                LevelConfig& stored = list.listLevelConfig[static_cast<std::size_t>(level - 1)];
                stored.minMove = stats.minMove;
                stored.gridSolutionCount = stats.gridSolutionCount;
                stored.gridMoveCount = stats.gridMoveCount;
                minMove << stats.minMove << "\n";
                solutionCount << stats.gridSolutionCount << "\n";
                moveCount << stats.gridMoveCount << "\n";
            } catch (const std::exception& e) {
                Debug::LogError("Level " + std::to_string(level) + ": " + e.what());
            }
        }
        co_await WaitForSeconds(0.5f);
        Debug::LogError(std::to_string(level + 1));
    }
    // The save comes once, after the last level, so a survey that is cut short does not reach it.
    list.SetDirtyAndSave();
    Debug::LogError(minMove.str());
    Debug::LogError(solutionCount.str());
    Debug::LogError(moveCount.str());
    m_SurveyRunning = false;
}

// Counts the locked tiles of each level and logs them as one column; it changes nothing in the
// level list. It needs only the board, not the solution, and waits 0.4 s per level, about 40 s for
// 100 levels.
Routine CheatCodeController::FixedTileSurvey() {
    const int count = static_cast<int>(Config()->levelConfig.listLevelConfig.size());
    std::ostringstream column;
    for (int level = 1; level <= count; ++level) {
        NewGameAtLevel(level);
        co_await WaitForSeconds(0.3f);
        int fixed = 0;
        if (GamePlayGroup* gamePlay = GamePlay(); gamePlay && gamePlay->curLevelObj)
            for (const auto& grid : gamePlay->curLevelObj->listGrid)
                if (grid && grid->isLock)
                    ++fixed;
        // A level without a board still gives a row, with 0, so row n is level n.
        column << fixed << "\n";
        co_await WaitForSeconds(0.1f);
    }
    Debug::LogError(column.str());
    m_SurveyRunning = false;
}

// Logs, for each level, the list positions chosen by GetLevelConfig and GetLevelConfigNormaly side
// by side. It runs 100 levels past the end of the list to show what both choose there: with 300
// entries it covers levels 1 to 400.
void CheatCodeController::CompareLevelLists() const {
    const ListLevelConfig& list = Pool::Get<GameConfig>()->levelConfig;
    const int count = static_cast<int>(list.listLevelConfig.size());
    // The position comes from the element's address, so `config` must refer to an entry inside
    // listLevelConfig itself; a copy would give a meaningless number. The first entry gives 1.
    const auto indexOf = [&](const LevelConfig& config) {
        return static_cast<int>(&config - list.listLevelConfig.data()) + 1;
    };
    std::ostringstream out;
    try {
        for (int level = 1; level <= count + 100; ++level)
            out << indexOf(list.GetLevelConfig(level)) << "\t" << indexOf(list.GetLevelConfigNormaly(level))
                << "\n";
    } catch (const std::exception& e) {
        // An exception ends the table early; its text is added after what was gathered so far, and
        // both are logged.
        out << e.what() << "\n";
    }
    Debug::LogError(out.str());
}

} // namespace Kelvo
