// The game's entries in the testers' panel, in the whole game scene headless: each does what its text
// says, and while the panel is shown the board takes no taps.
#include "debug/CheatCodeController.h"
#include "debug/DebugDropdowns.h"
#include "framework/EventList.h"
#include "framework/ModuleController.h"
#include "framework/modules/NotificationBehaviour.h"
#include "generation/AutoLevelDesign.h"
#include "puzzle/BoardTestScene.h"
#include "services/notification/BaseNotification.h"
#include "services/notification/NotificationController.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
using namespace _KelvoModules;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

// Runs the panel inside a started board scene. The tests reach an entry in two ways: Run calls its
// action directly, while a queued press goes through the button the panel draws and so needs
// frames to be stepped.
class CheatCodeControllerTest : public BoardScene {
protected:
    // The drop-down registry is shared by the whole process. Clearing it before and after keeps
    // one test's entries out of the next panel, and drops actions that refer to a finished test's
    // locals.
    CheatCodeControllerTest() { DebugDropdowns::Clear(); }
    ~CheatCodeControllerTest() override { DebugDropdowns::Clear(); }
    // Sets the state directly, so no password is needed, and steps a frame so that the panel has
    // been drawn before a test queues a press.
    void Open() {
        Start(RowBoard("Row", 3, {1}));
        panel = ModuleController::cheatCode.Get();
        ASSERT_TRUE(panel);
        panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
        Step();
    }
    NullGuiBackend& gui() { return dynamic_cast<NullGuiBackend&>(engine.gui()); }
    // A missing entry is recorded as a failure and answered with an empty one, so the test carries
    // on without following a null. The reference outlives p, so it is good only while the panel
    // still holds the entry.
    CheatCodeParam& Entry(const std::string& text) {
        auto p = panel->GetCheatCodeParam(text);
        EXPECT_TRUE(p) << text;
        static CheatCodeParam none;
        return p ? *p : none;
    }
    // The action receives the entry itself because it may rewrite the entry's text or values.
    // After such a change the entry must be looked up by its new text.
    void Run(const std::string& text) {
        CheatCodeParam& e = Entry(text);
        if (e.action)
            e.action(e);
    }

    CheatCode* panel = nullptr;
};

TEST_F(CheatCodeControllerTest, SetLevelStartsTheTypedLevelAndTheBoardWaitsWhileThePanelIsShown) {
    Open();
    EXPECT_EQ(Entry("Set Level").inputParams.at(0).value, "1");
    BaseGrid* tile = Tile(1, 0);
    const float before = tile->transform()->eulerAngles().y;
    ASSERT_TRUE(Tap(tile));
    EXPECT_FLOAT_EQ(tile->transform()->eulerAngles().y, before) << "a tap reached the board under the panel";

    // Text that is no number must leave the level alone and put the current level back in the
    // field.
    Entry("Set Level").inputParams[0].value = "abc";
    gui().QueuePress("Set Level");
    Step(2);
    EXPECT_EQ(Player().level, 1);
    EXPECT_EQ(Entry("Set Level").inputParams[0].value, "1");
    // Counted beforehand, because starting the scene may already have raised this event; just the
    // one new game from the press below is expected.
    const int newGames = log->Count(Events::NEW_GAME);
    // The leading space must not stop the number from being read.
    Entry("Set Level").inputParams[0].value = " 5";
    gui().QueuePress("Set Level");
    Step(2);
    EXPECT_EQ(Player().level, 5);
    EXPECT_EQ(log->Count(Events::NEW_GAME), newGames + 1);

    gui().QueuePress("Close");
    Step(2);
    // The board belongs to the newly started level now, so wait until its tile exists and has
    // stopped turning. curLevelObj is tested first, so the tile is not asked for before there is a
    // level.
    ASSERT_TRUE(StepUntil([&] { return Group().curLevelObj && Tile(1, 0) && !Tile(1, 0)->isRotating; }));
    StepSeconds(2.0f);
    // Looked up again because the earlier pointer belongs to the level that was replaced.
    tile = Tile(1, 0);
    const float after = tile->transform()->eulerAngles().y;
    ASSERT_TRUE(Tap(tile));
    EXPECT_NE(tile->transform()->eulerAngles().y, after);
}

TEST_F(CheatCodeControllerTest, TheGamesEntriesDoWhatTheySay) {
    Open();
    Run("Set LEVEL_LOSE");
    EXPECT_EQ(log->Count(Events::LEVEL_LOSE), 1);
    Run("Set LEVEL_WIN");
    EXPECT_EQ(log->Count(Events::LEVEL_WIN), 1);

    CheatCodeParam& hint = Entry("Hint Version");
    EXPECT_EQ(hint.dropdownParam.options, (std::vector<std::string>{"WCP", "WCF"}));
    // The value is an index into the options: 1 picks "WCF", the second one.
    hint.dropdownParam.value = 1;
    hint.action(hint);
    EXPECT_EQ(game().hintVersionType, HintVersion::WCF);
    CheatCodeParam& intro = Entry("Level Intro");
    ASSERT_EQ(intro.dropdownParam.options.size(), 5u);
    // Five options have the indexes 0 to 4, so 4 is the last.
    intro.dropdownParam.value = 4;
    intro.action(intro);
    EXPECT_EQ(game().levelIntro, LevelIntroType::FadeInCloud);

    // The entry's text carries its state. Pressing it turns "False" into "True", so the next
    // lookup has to use the new text.
    Run("Is show total grid: False");
    EXPECT_TRUE(Entry("Is show total grid: True").action);
    Step();
    const GuiItem* count = gui().Find(GuiItem::Kind::Label, std::to_string(Group().LevelData().TotalGrid()));
    ASSERT_TRUE(count);
    EXPECT_FLOAT_EQ(count->fontSize, 40.0f);
    EXPECT_FLOAT_EQ(count->rect.y, 200.0f);

    Run("Level data name");
    EXPECT_TRUE(panel->GetCheatCodeParam("Level data name: Row"));

    Run("Send Test Notification");
    EXPECT_EQ(NotificationController::Behaviour()->Notification()->m_CheatCodeShowNotificationTime, 10);
}

TEST_F(CheatCodeControllerTest, OpeningListsTheSwitchesAndSettingsAndTheSearchFindsOneIntro) {
    Open();
    EXPECT_TRUE(panel->GetCheatCodeParam("Toggle Game Params"));
    EXPECT_TRUE(panel->GetCheatCodeParam("Toggle AutoLevel Params"));
    Run("Game/isFreeMove: False");
    EXPECT_TRUE(game().isFreeMove);
    CheatCodeParam& ratio = Entry("AutoLevel/shuffleRatio");
    ratio.inputParams.at(0).value = "0.25";
    // The input is text; the action converts it and writes it to the shared AutoLevelDesign
    // record.
    ratio.action(ratio);
    EXPECT_FLOAT_EQ(Pool::Get<AutoLevelDesign>()->shuffleRatio, 0.25f);

    // Reopened: each field is listed once.
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    int freeMove = 0;
    // Matched by the start of the text, since the press above changed its ending from "False" to
    // "True".
    for (const auto& p : panel->cheatCodeParamList())
        freeMove += p->buttonText.starts_with("Game/isFreeMove") ? 1 : 0;
    EXPECT_EQ(freeMove, 1);

    for (const char* search : {"intro", "INTRO", "Intro"}) {
        panel->SetSearchString(search);
        const auto found = panel->VisibleEntries();
        // One match although Game has a levelIntro field too: enumeration fields get no entry,
        // which leaves the "Level Intro" drop-down.
        ASSERT_EQ(found.size(), 1u) << search;
        EXPECT_EQ(found[0]->buttonText, "Level Intro");
    }
    // At least one, since this test shows the panel twice.
    EXPECT_GE(Logged("AnalyticMockEvent unlock_cheat"), 1);
}

TEST_F(CheatCodeControllerTest, DropDownsOfOtherControllersAreListedAndATestersPickRunsTheirAction) {
    // As the A/B controller registers "AB Test Version": before the panel exists, and again with the
    // new choice from its own action.
    std::vector<int> picks;
    const std::vector<std::string> groups{"Test_v0", "Test_v1", "Test_v2"};
    // Held in a std::function because the action registers itself again. It captures itself and
    // the picks by reference, so both must live until the last press.
    std::function<void(int)> action = [&](int k) {
        picks.push_back(k);
        DebugDropdowns::Add({"AB Test Version", groups, k, action});
    };
    DebugDropdowns::Add({"AB Test Version", groups, 1, action});
    Open();
    auto entry = panel->GetCheatCodeParam("AB Test Version");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dropdownParam.options, groups);
    EXPECT_EQ(entry->dropdownParam.value, 1);

    gui().QueuePress("Test_v1"); // the head opens the list
    Step(2);
    gui().QueuePress("Test_v2");
    Step(2);
    // Exactly one pick: opening the list must not run the action.
    EXPECT_EQ(picks, std::vector<int>{2});
    EXPECT_EQ(DebugDropdowns::Find("AB Test Version")->value, 2);
    int listed = 0;
    for (const auto& p : panel->cheatCodeParamList())
        listed += p->buttonText == "AB Test Version" ? 1 : 0;
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(panel->GetCheatCodeParam("AB Test Version")->dropdownParam.value, 2);
}

class CheatCodeResetTest : public CheatCodeControllerTest, public ::testing::WithParamInterface<bool> {};

// The parameter tells which reset runs: true keeps the test groups, false clears them as well.
TEST_P(CheatCodeResetTest, WipesTheStoreOrOnlyThePlayerRecordAndQuitsWithoutSaving) {
    const bool keepTests = GetParam();
    PlayerPrefs::SetInt("SomeTestGroup", 2);
    Open();
    Player().level = 7;
    // Pausing writes the record. Without a stored level 7 the check after the reset would prove
    // nothing.
    engine.NotifyPause(true); // the record is in the store now
    engine.NotifyPause(false);
    ASSERT_TRUE(Stored());
    Run(keepTests ? "RESET Player Data but same AB test" : "RESET Player Data!!!!!");
    EXPECT_TRUE(game().isDebugReset);
    EXPECT_TRUE(engine.quitRequested());
    engine.NotifyQuit();
    EXPECT_EQ(PlayerPrefs::HasKey("SomeTestGroup"), keepTests);
    // Either no record or a fresh one passes; what must not return is the level 7 still held in
    // memory.
    EXPECT_FALSE(Stored() && Stored()->level == 7) << "the record was saved at quit";
}

INSTANTIATE_TEST_SUITE_P(BothResets, CheatCodeResetTest, ::testing::Bool());

TEST_F(CheatCodeControllerTest, TheDesktopKeysJumpBetweenLevelsInDevelopmentRuns) {
    Start(RowBoard("Row", 3, {1}));
    auto& input = dynamic_cast<NullInputBackend&>(engine.input());
    input.InjectKey(KeyCode::RightArrow);
    Step(2);
    EXPECT_EQ(Player().level, 2);
    // Two presses from level 2: the first goes to 1 and the second must stay there, as 1 is the
    // lowest level.
    input.InjectKey(KeyCode::LeftArrow);
    input.InjectKey(KeyCode::LeftArrow);
    Step(3);
    EXPECT_EQ(Player().level, 1);
    input.InjectKey(KeyCode::F1);
    Step(2);
    EXPECT_EQ(ModuleController::cheatCode->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
    input.InjectKey(KeyCode::RightArrow); // the panel has the keys now
    Step(2);
    EXPECT_EQ(Player().level, 1);

    ModuleController::cheatCode->SetCheatCodeState(ShowCheatCodeState::Hide);
    // The panel is hidden again, so it no longer holds back the key; the arrow must now fail
    // because this is not a development run.
    Application::SetEditor(false);
    input.InjectKey(KeyCode::RightArrow);
    Step(2);
    EXPECT_EQ(Player().level, 1);
}

} // namespace
