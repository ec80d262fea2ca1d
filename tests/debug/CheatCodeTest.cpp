// The testers' panel on its own, headless: the corner tap rule, the password, entries and their
// texts, object fields, and what the panel draws and takes through the null drawing back end.
#include "framework/modules/CheatCode.h"
#include "framework/FrameworkTestSupport.h"
#include "platform/config/Settings.h"
#include "puzzle/Game.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
using namespace _KelvoModules;

namespace {

// Has a field of each listed type and two of types that get no entry. The starting values are
// checked as text later, so changing them means changing those expectations.
struct Record {
    bool flag = false;
    int count = 3;
    std::int64_t big = 7;
    float ratio = 0.5f;
    double precise = 1.25;
    short small = 2;                             // neither 32 nor 64 bits: not listed
    LevelIntroType intro = LevelIntroType::None; // enumerations are not listed
    static constexpr auto Fields() {
        return Platform::FieldList(KELVO_FIELD(Record, flag), KELVO_FIELD(Record, count),
                                   KELVO_FIELD(Record, big), KELVO_FIELD(Record, ratio),
                                   KELVO_FIELD(Record, precise), KELVO_FIELD(Record, small),
                                   KELVO_FIELD(Record, intro));
    }
};

// Drives a lone panel without the game scene. Tap points measure y upwards from the bottom edge,
// while the drawn items measure it downwards from the top.
class CheatCodeTest : public FrameworkTest {
protected:
    static constexpr float kW = 720.0f, kH = 1280.0f;
    const Vector2 topLeft{10.0f, kH - 10.0f}, topRight{kW - 10.0f, kH - 10.0f};
    const Vector2 botLeft{10.0f, 10.0f}, botRight{kW - 10.0f, 10.0f}, middle{kW / 2, kH / 2};

    // Development mode is off because in it the third corner tap already opens the panel, which
    // would upset the tests that count to eight. The overrides are cleared so that the default
    // password applies.
    CheatCodeTest() {
        Application::SetEditor(false);
        Settings::ClearOverrides();
        panel = GameObject::Create("CheatCode")->AddComponent<CheatCode>();
    }
    ~CheatCodeTest() override { Settings::ClearOverrides(); }

    // The cast is to a reference, so an engine with another back end throws std::bad_cast here and
    // no null is returned.
    NullGuiBackend& gui() { return dynamic_cast<NullGuiBackend&>(engine.gui()); }
    NullInputBackend& input() { return dynamic_cast<NullInputBackend&>(engine.input()); }
    // Calls the tap handler directly, so no frames are needed between taps.
    void Taps(Vector2 at, int n) {
        for (int i = 0; i < n; ++i)
            panel->OnTapReleased(at);
    }
    // Goes through the password, so the panel is also unlocked afterwards, unlike after setting
    // the last state directly. The assertion leaves just this helper on failure; the calling test
    // carries on.
    void Open() {
        panel->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
        panel->SetPasswordInput(CheatCode::kDefaultPassword);
        ASSERT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
    }
    // Copies the texts in list order, so later renames do not change a result already taken.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& p : panel->cheatCodeParamList())
            out.push_back(p->buttonText);
        return out;
    }

    Ref<CheatCode> panel;
};

// Tries all sixteen pairs of enabled and tapped corner. Eight taps open the password input in the
// four pairs where the two agree and leave the panel hidden in the other twelve.
TEST_F(CheatCodeTest, EachCornerCountsOnlyWhenItsBitIsSet) {
    const std::pair<PositionActivate, Vector2> corners[] = {{PositionActivate::TopLeft, topLeft},
                                                            {PositionActivate::TopRight, topRight},
                                                            {PositionActivate::BotLeft, botLeft},
                                                            {PositionActivate::BotRight, botRight}};
    for (const auto& [bit, enabledAt] : corners) {
        for (const auto& [otherBit, at] : corners) {
            // Each pair must start hidden, as the pair before may have left the password input
            // open.
            panel->SetCheatCodeState(ShowCheatCodeState::Hide);
            panel->positionActivate = static_cast<int>(bit);
            Taps(at, 8);
            const auto expected =
                otherBit == bit ? ShowCheatCodeState::ShowPasswordInput : ShowCheatCodeState::Hide;
            EXPECT_EQ(panel->showCheatCodeState(), expected)
                << "enabled " << static_cast<int>(bit) << ", tapped " << static_cast<int>(otherBit);
        }
    }
}

TEST_F(CheatCodeTest, SevenTopRightAndOneBottomLeftOpenThePasswordInputAndATapElsewhereStartsAgain) {
    Taps(topRight, 7);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
    // Both corners count by default and share one counter: seven here and one at the bottom left
    // make eight, which opens the input and sets the counter back to 0.
    EXPECT_EQ(panel->testIndex(), 7);
    Taps(botLeft, 1);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput);
    EXPECT_EQ(panel->testIndex(), 0);

    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    Taps(topRight, 6);
    Taps(middle, 1);
    EXPECT_EQ(panel->testIndex(), 0);
    Taps(topRight, 2); // the count starts again: two corner taps are not eight
    // Two and five make seven, one short; the six taps before the middle one no longer count. The
    // single tap below is the eighth.
    Taps(botLeft, 5);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
    Taps(botLeft, 1);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput);
}

TEST_F(CheatCodeTest, TheThirdTapOpensThePanelOnlyOnceUnlockedOrInDevelopmentRuns) {
    Taps(topRight, 3);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
    // The third tap is counted but opens nothing, because the panel is locked and this is not a
    // development run.
    EXPECT_EQ(panel->testIndex(), 3);

    // Three and five make eight, so the password input is open when the password is entered.
    Taps(topRight, 5);
    panel->SetPasswordInput(CheatCode::kDefaultPassword);
    ASSERT_TRUE(panel->haveInputPassword());
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    // Hiding does not lock the panel again, so three taps are now enough and no password is asked
    // for.
    Taps(topRight, 3);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    Taps(topRight, 8); // unlocked: the eighth tap (here the third of a new count) opens the panel
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);

    // A new panel was never unlocked, so only development mode can explain its opening on the
    // third tap.
    auto* fresh = GameObject::Create("Other")->AddComponent<CheatCode>();
    Application::SetEditor(true);
    for (int i = 0; i < 3; ++i)
        fresh->OnTapReleased(botLeft);
    EXPECT_EQ(fresh->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
}

TEST_F(CheatCodeTest, ThePasswordIsTrimmedAndLowerCasedAndComesFromTheSetting) {
    struct Case {
        std::string typed;
        bool unlocks;
    };
    // Spaces and tabs around the password and the case of its letters do not matter. A missing
    // last character, a space inside and an empty entry are refused.
    const Case cases[] = {{"wmf807263", true}, {"  WMF807263 ", true}, {"Wmf807263\t", true},
                          {"wmf80726", false}, {"wmf 807263", false},  {"", false}};
    for (const Case& c : cases) {
        // A new panel for each case, because one that has been unlocked stays unlocked and would
        // make the refused cases fail.
        auto* p = GameObject::Create("Panel")->AddComponent<CheatCode>();
        p->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
        p->SetPasswordInput(c.typed);
        EXPECT_EQ(p->haveInputPassword(), c.unlocks) << "'" << c.typed << "'";
        EXPECT_EQ(p->showCheatCodeState(),
                  c.unlocks ? ShowCheatCodeState::ShowCheatCode : ShowCheatCodeState::ShowPasswordInput);
    }

    // The setting replaces the default, which is then refused. Its capital letter still matches a
    // lower-case entry, so the configured text is lowered before comparing as well as the typed
    // one.
    Settings::Override(CheatCode::kPasswordSetting, "Tester42");
    auto* deployed = GameObject::Create("Deployed")->AddComponent<CheatCode>();
    deployed->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
    deployed->SetPasswordInput("wmf807263");
    EXPECT_FALSE(deployed->haveInputPassword());
    deployed->SetPasswordInput(" tester42");
    EXPECT_TRUE(deployed->haveInputPassword());
    // The password must not reach the log, neither as it was typed nor as it is configured.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("tester42"), std::string::npos) << line;
        EXPECT_EQ(line.find("Tester42"), std::string::npos) << line;
    }
}

TEST_F(CheatCodeTest, StateChangesCallTheirHandlersAndTakeTheGamesPresses) {
    std::vector<std::string> calls;
    panel->onCheatCodeOpen.push_back([&] { calls.push_back("open"); });
    panel->onCheatCodeClose.push_back([&] { calls.push_back("close"); });
    // The states are recorded by their numbers: 0 is hidden, 1 the password input and 2 the open
    // panel.
    panel->onCheatCodeStateChange.push_back(
        [&](ShowCheatCodeState s) { calls.push_back("state " + std::to_string(static_cast<int>(s))); });
    EXPECT_FALSE(panel->haveOpenedCheatCode);
    panel->SetCheatCodeState(ShowCheatCodeState::ShowPasswordInput);
    // The password input already takes the presses away from the game's own interface; they come
    // back when the panel is hidden.
    EXPECT_FALSE(engine.interfaceInputEnabled());
    EXPECT_TRUE(panel->haveOpenedCheatCode);
    panel->SetCheatCodeState(ShowCheatCodeState::ShowCheatCode);
    panel->SetCheatCodeState(ShowCheatCodeState::Hide);
    EXPECT_TRUE(engine.interfaceInputEnabled());
    // The state handler runs before the open or close handler. Open fires on leaving the hidden
    // state, so going on from 1 to 2 does not fire it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"state 1", "open", "state 2", "state 0", "close"}));
}

TEST_F(CheatCodeTest, AnEntryReplacesEntriesWithTheSameTextAndIsFoundAndRemovedByIt) {
    int first = 0, second = 0;
    // The panel starts with entries of its own, so sizes and positions are taken relative to this
    // count.
    const std::size_t own = panel->cheatCodeParamList().size();
    panel->AddCheatCodeButton("A", [&](CheatCodeParam&) { ++first; });
    panel->AddCheatCodeButtonWithInput("B", {}, {{"x", "1"}, {"y", "2"}});
    panel->AddCheatCodeButton("A", [&](CheatCodeParam&) { ++second; });
    auto dropdown = panel->AddCheatCodeButtonWithDropdown("C", {}, {"p", "q"}, 1);
    // Four were added, but the second "A" took the place of the first, which leaves three.
    ASSERT_EQ(panel->cheatCodeParamList().size(), own + 3);
    EXPECT_EQ(Texts().back(), "C");
    // A replaced entry loses its old place: the first "A" is removed and the new one goes to the
    // end, giving B, A, C.
    EXPECT_EQ(Texts()[own], "B");
    auto a = panel->GetCheatCodeParam("A");
    ASSERT_TRUE(a);
    a->action(*a);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(panel->GetCheatCodeParam("B")->type, CheatCodeType::ButtonWithInputText);
    EXPECT_EQ(panel->GetCheatCodeParam("B")->inputParams[1].value, "2");
    EXPECT_EQ(dropdown->dropdownParam.value, 1);
    panel->RemoveCheatCodeButtonByName("A");
    EXPECT_FALSE(panel->GetCheatCodeParam("A"));
    EXPECT_EQ(panel->cheatCodeParamList().size(), own + 2);
}

TEST_F(CheatCodeTest, ObjectFieldsBecomeEntriesThatEditTheObjectAndHideAsAClass) {
    Record record;
    // The entries read and write this record directly, so it must outlive their use.
    panel->AddCheatCodeFromObject("Rec", record);
    const std::vector<std::string> expected{"Toggle Rec Params", "Rec/flag: False", "Rec/count",
                                            "Rec/big",           "Rec/ratio",       "Rec/precise"};
    std::vector<std::string> texts = Texts();
    // Keeps the last six, since the panel's own entries come first: one toggle and the five fields
    // whose types are listed.
    texts.erase(texts.begin(), texts.end() - static_cast<long>(expected.size()));
    EXPECT_EQ(texts, expected);

    auto flag = panel->GetCheatCodeParam("Rec/flag: False");
    flag->action(*flag);
    EXPECT_TRUE(record.flag);
    // The action renames the same entry object, so the pointer taken earlier stays good while its
    // old text no longer finds it.
    EXPECT_EQ(flag->buttonText, "Rec/flag: True");

    auto count = panel->GetCheatCodeParam("Rec/count");
    EXPECT_EQ(count->inputParams.at(0).value, "3");
    count->inputParams[0].value = "12";
    count->action(*count);
    EXPECT_EQ(record.count, 12);
    // Text that does not convert leaves the field at 12 and puts "12" back in the input.
    count->inputParams[0].value = "twelve";
    count->action(*count);
    EXPECT_EQ(record.count, 12);
    EXPECT_EQ(count->inputParams[0].value, "12");
    auto ratio = panel->GetCheatCodeParam("Rec/ratio");
    ratio->inputParams[0].value = "0.75";
    ratio->action(*ratio);
    EXPECT_FLOAT_EQ(record.ratio, 0.75f);

    // Added again on the next opening: listed once, at its current value.
    panel->AddCheatCodeFromObject("Rec", record);
    const std::vector<std::string> again = Texts();
    EXPECT_EQ(std::count(again.begin(), again.end(), "Rec/flag: True"), 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), "Rec/count"), 1);

    auto toggle = panel->GetCheatCodeParam("Toggle Rec Params");
    // The first press takes the record's entries out of the list and the second adds them again at
    // the end, so "Rec/precise" is last once more. The toggle itself stays, with its state in its
    // text.
    toggle->action(*toggle);
    EXPECT_EQ(toggle->buttonText, "Toggle Rec Params: False");
    EXPECT_FALSE(panel->GetCheatCodeParam("Rec/count"));
    toggle->action(*toggle);
    EXPECT_EQ(toggle->buttonText, "Toggle Rec Params: True");
    EXPECT_EQ(Texts().back(), "Rec/precise");
}

TEST_F(CheatCodeTest, TheSearchKeepsEntriesContainingItInAnyCase) {
    panel->AddCheatCodeButton("Level Intro", {});
    panel->AddCheatCodeButton("Set Level", {});
    panel->SetSearchString("LEVEL");
    std::vector<std::string> found;
    for (const auto& p : panel->VisibleEntries())
        found.push_back(p->buttonText);
    // Results keep the order of the list. None of the panel's own entries may contain "level", or
    // this exact list would no longer hold.
    EXPECT_EQ(found, (std::vector<std::string>{"Level Intro", "Set Level"}));
    panel->SetSearchString("intro");
    ASSERT_EQ(panel->VisibleEntries().size(), 1u);
    panel->SetSearchString("");
    EXPECT_EQ(panel->VisibleEntries().size(), panel->cheatCodeParamList().size());
}

TEST_F(CheatCodeTest, ThePanelDrawsItsRowsAndRunsThePressedEntry) {
    int pressed = 0;
    // The action renames its entry, which shows both that it ran and that it was handed the
    // panel's entry and not a copy.
    panel->AddCheatCodeButton("Press Me", [&](CheatCodeParam& p) {
        ++pressed;
        p.buttonText = "Pressed";
    });
    panel->AddCheatCodeButtonWithDropdown("Pick", {}, {"one", "two", "three"}, 0);
    Open();
    engine.Step(1.0f / 60.0f);
    const float bh = CheatCode::ButtonSize.y;
    // Whole-number division: 720 / 27 gives 26, so a button is 10 * 26 = 260 wide.
    EXPECT_EQ(CheatCode::FontSize, 720 / 27);
    EXPECT_FLOAT_EQ(CheatCode::ButtonSize.x, 10.0f * static_cast<float>(720 / 27));
    ASSERT_TRUE(gui().HasButton("Close"));
    const GuiItem* first = gui().Find(GuiItem::Kind::Button, panel->cheatCodeParamList()[0]->buttonText);
    const GuiItem* mine = gui().Find(GuiItem::Kind::Button, "Press Me");
    ASSERT_TRUE(first && mine);
    // The rows start a tenth of the way down: 0.1 * 1280 = 128.
    EXPECT_FLOAT_EQ(first->rect.y, 0.1f * kH);
    // "Press Me" is the last entry but one, so its index, which is also the number of rows above
    // it, is the size less 2. Each row takes 1.2 button heights.
    const auto row = static_cast<float>(panel->cheatCodeParamList().size() - 2);
    EXPECT_NEAR(mine->rect.y - first->rect.y, 1.2f * bh * row, 0.01f);
    EXPECT_NEAR(mine->rect.x + mine->rect.width / 2, kW / 2, 0.01f);

    gui().QueuePress("Press Me");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(panel->GetCheatCodeParam("Pressed"));

    gui().QueuePress("one"); // the drop-down's head shows the picked option and opens the list
    // The press is handled in one frame, and the second draws the opened list in full.
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(gui().HasButton("Close"));
    const GuiItem* option = gui().Find(GuiItem::Kind::Button, "three");
    ASSERT_TRUE(option);
    gui().QueuePress("three");
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(panel->GetCheatCodeParam("Pick")->dropdownParam.value, 2);
    // The list has closed again, so the unpicked option is gone; "three" remains because the head
    // now shows it.
    EXPECT_FALSE(gui().HasButton("two"));
    EXPECT_TRUE(gui().HasButton("three"));

    gui().QueuePress("Close");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
    // The frame that handled the press may still hold items drawn before it; the next one must
    // draw nothing.
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(gui().items().empty());
}

TEST_F(CheatCodeTest, ThePasswordInputIsMaskedAndClosesOnATapBelowIt) {
    Taps(topRight, 8);
    engine.Step(1.0f / 60.0f);
    const GuiItem* field = nullptr;
    const GuiItem* outside = nullptr;
    // The pointers lead into this frame's items, so they must not be used after the next step.
    for (const GuiItem& item : gui().items()) {
        if (item.kind == GuiItem::Kind::TextField)
            field = &item;
        if (item.kind == GuiItem::Kind::Button && item.style == GuiStyle::Invisible)
            outside = &item;
    }
    ASSERT_TRUE(field && outside);
    // The field spans the middle half of the width, from 180 to 540, and the invisible button that
    // closes it starts at y = 320, a quarter of the way down.
    EXPECT_FLOAT_EQ(field->rect.x, kW / 4);
    EXPECT_FLOAT_EQ(field->rect.width, kW / 2);
    EXPECT_FLOAT_EQ(outside->rect.y, kH / 4);
    const std::string fieldId = field->id; // the items go with the next frame
    gui().QueueTyping(fieldId, "wmf");
    engine.Step(1.0f / 60.0f);
    // Three typed characters are drawn as three stars. Matching the id proves that this is the
    // same field and not another one.
    const GuiItem* typed = gui().Find(GuiItem::Kind::TextField, "***");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->id, fieldId);

    // The press lands on the invisible button and closes the input. Nothing was unlocked, so it
    // takes eight taps again to bring it back.
    gui().QueuePress("");
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);

    Taps(topRight, 8);
    engine.Step(1.0f / 60.0f);
    gui().QueueTyping("cheat.password", "WMF807263");
    // The password is checked as it is typed; no confirming press is needed.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowCheatCode);
}

TEST_F(CheatCodeTest, ReleasesInTheCornersOpenItAndEscapeClosesIt) {
    panel->positionActivate = static_cast<int>(PositionActivate::BotRight);
    // Unlike Taps, this goes through the engine's input, so the taps need frames to be delivered:
    // sixteen leave two for each of the eight.
    for (int i = 0; i < 8; ++i)
        input().InjectTap(botRight);
    engine.StepFrames(16, 1.0f / 60.0f);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::ShowPasswordInput);
    input().InjectKey(KeyCode::Escape);
    engine.StepFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
}

TEST_F(CheatCodeTest, TheOwnEntriesSwitchTheToolsTheLogAndTheTimeScale) {
    auto fps = panel->GetCheatCodeParam("Show FPS");
    ASSERT_TRUE(fps);
    fps->action(*fps);
    EXPECT_TRUE(panel->isShowFps());
    // The text names what the next press will do, so it changes once the display is on.
    EXPECT_EQ(fps->buttonText, "Hide FPS");

    // Starts from a stricter filter, so that the change to LogType::Log can be seen.
    Debug::SetFilter(LogType::Warning);
    auto debugLog = panel->GetCheatCodeParam("Toggle Debug Log");
    debugLog->action(*debugLog);
    EXPECT_EQ(Debug::Filter(), LogType::Log);
    EXPECT_EQ(debugLog->buttonText, "Debug Log: enabled");
    // The fallback of -1 is neither of the stored values, so a key that was never written fails
    // both checks.
    EXPECT_EQ(PlayerPrefs::GetInt(ModuleController::LOG_ENABLED_KEY, -1), 1);
    debugLog->action(*debugLog);
    EXPECT_EQ(debugLog->buttonText, "Debug Log: disabled");
    EXPECT_EQ(PlayerPrefs::GetInt(ModuleController::LOG_ENABLED_KEY, -1), 0);

    auto scale = panel->GetCheatCodeParam("Time Scale");
    EXPECT_EQ(scale->inputParams.at(0).value, "2");
    // Runs with the offered value untouched: the field starts at "2", which becomes the time
    // scale.
    scale->action(*scale);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
    // A word is refused and the scale stays at 2.
    scale->inputParams[0].value = "fast";
    scale->action(*scale);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);

    // The text ends in the stored level, 0 at first, and the press both stores 1 and renames the
    // entry.
    auto verbose = panel->GetCheatCodeParam("Mavero Verbose Log: 0");
    ASSERT_TRUE(verbose);
    verbose->action(*verbose);
    EXPECT_EQ(verbose->buttonText, "Mavero Verbose Log: 1");
    EXPECT_EQ(PlayerPrefs::GetInt("MAVERO_VERBOSE_LOGGING", 0), 1);

    Open();
    gui().QueuePress("Show Log Viewer");
    engine.StepFrames(2, 1.0f / 60.0f);
    EXPECT_TRUE(panel->isShowLogViewer());
    // Opening the log viewer hides the panel, yet the viewer goes on being drawn with a close
    // button of its own.
    EXPECT_EQ(panel->showCheatCodeState(), ShowCheatCodeState::Hide);
    EXPECT_TRUE(gui().HasButton("Close Log Viewer"));
}

} // namespace
