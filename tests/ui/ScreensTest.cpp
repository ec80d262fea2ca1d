// The overlay in the running game: the screen follows the game state with its effects, buttons are
// pressed where a player touches them, and the undo button spends its allowance.
#include "framework/EventList.h"
#include "puzzle/BoardTestScene.h"
#include "ui/CommonButton.h"
#include "ui/EffectUI.h"
#include "ui/Popups.h"
#include "ui/RewardButtons.h"
#include "ui/ScreenUI.h"

using namespace Kelvo;
using namespace Kelvo::Testing;
namespace Events = Kelvo::EventList::GamePlay;

namespace {

class ScreensTest : public BoardScene {
protected:
    // A finger on the centre of the button, as drawn now.
    void Press(Button* button) {
        // A failed assertion here returns from Press only; the test that called it goes on with
        // its next line.
        ASSERT_NE(button, nullptr);
        auto* input = dynamic_cast<NullInputBackend*>(&engine.input());
        // The tap goes in through the input backend at the button's current place on the screen,
        // so it travels the way a touch does instead of calling onClick directly.
        input->InjectTap(button->GetComponent<RectTransform>()->ScreenRect().center());
        // The engine has to run before the caller checks the result, since the tap is handled
        // while stepping.
        Step(2);
    }
    // A null screen counts as not shown.
    static bool Shown(const ScreenUI* s) { return s && s->gameObject()->activeSelf(); }
    static float Alpha(const ScreenUI* s) { return s->GetComponent<CanvasGroup>()->alpha; }
};

// The parameter is the value given to isHaveHint, so the same run is made once with the switch on
// and once with it off.
class ScreensHintTest : public ScreensTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreensHintTest, TheScreenFollowsTheGameStateAndNextIsPressedOnTheWinScreen) {
    const bool hint = GetParam();
    {
        Options options;
        options.set = {{"isHaveHint", hint ? "true" : "false"}};
        Start(RowBoard("Row", 3, {1}), options);
        UIGroup& ui = UI();
        Step(30);
        ASSERT_TRUE(Shown(ui.screenInGame.Get()));
        EXPECT_FALSE(Shown(ui.screenLevelWin.Get()));
        EXPECT_EQ(ui.screenInGame->txtLevel->text, "LEVEL 1");
        EXPECT_EQ(ui.btnHint()->gameObject()->activeSelf(), hint);
        // The two buttons exclude each other: the switch shows the hint and hides the undo, and
        // without it the undo is there instead.
        EXPECT_EQ(ui.btnUndo()->gameObject()->activeSelf(), !hint);

        // One turn of tile (1, 0) solves this row, so a single tap is enough to reach the win.
        ASSERT_TRUE(Tap(Tile(1, 0)));
        ASSERT_TRUE(StepUntil([&] { return log->Count(Events::LEVEL_WIN) > 0; }));
        // The win screen fades in over the board; the in-game screen has no hide effect and goes at once.
        ASSERT_TRUE(Shown(ui.screenLevelWin.Get()));
        // Checked as soon as the win is logged, while the fade is still under way; stepping
        // further first would let it finish.
        EXPECT_LT(Alpha(ui.screenLevelWin.Get()), 1.0f);
        EXPECT_FALSE(Shown(ui.screenInGame.Get()));
        EXPECT_FALSE(Shown(ui.screenLevelWinCloud.Get()));
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(Alpha(ui.screenLevelWin.Get()), 1.0f);

        Press(ui.screenLevelWin->btnNext.Get());
        // The count has to pass one because the launch has already raised the event for the first
        // level.
        ASSERT_TRUE(StepUntil([&] { return log->Count(Events::NEW_GAME) > 1; }));
        Step(30);
        EXPECT_TRUE(Shown(ui.screenInGame.Get()));
        EXPECT_FALSE(Shown(ui.screenLevelWin.Get()));
        EXPECT_EQ(ui.screenInGame->txtLevel->text, "LEVEL 2");
    }
}
INSTANTIATE_TEST_SUITE_P(HintSwitch, ScreensHintTest, ::testing::Bool());

TEST_F(ScreensTest, UndoSpendsTheAllowanceShownOnTheBadgeAndAtNoneLeavesTheBoardAlone) {
    Start(RowBoard("Row", 4, {1, 2}));
    UIGroup& ui = UI();
    Step(30);
    ButtonFillByAds* undo = ui.btnUndo();
    EXPECT_EQ(undo->txtCount->text, "3");
    ASSERT_TRUE(Tap(Tile(1, 0)));
    // The tap leaves one entry in the move list; the undo below must take it out again and lower
    // the allowance from 3 to 2.
    ASSERT_EQ(Board().listMoveData.size(), 1u);
    Press(undo->btn.Get());
    StepSeconds(0.5f);
    EXPECT_TRUE(Board().listMoveData.empty());
    EXPECT_EQ(game().undoCount, 2);
    EXPECT_EQ(undo->txtCount->text, "2");

    ASSERT_TRUE(Tap(Tile(1, 0)));
    game().SetUndoCount(0);
    // The count was set directly, so the button is told as well; state 0 swaps the number on the
    // badge for the ads icon.
    undo->SetState(0);
    EXPECT_TRUE(undo->adsIcon->activeSelf());
    EXPECT_FALSE(undo->countObj->activeSelf());
    // Taken after the tap, so the comparison at the end shows that the refused undo did not turn
    // the tile back.
    const Vector3 turned = Tile(1, 0)->transform()->eulerAngles();
    Press(undo->btn.Get());
    StepSeconds(0.5f);
    EXPECT_EQ(Board().listMoveData.size(), 1u);
    EXPECT_EQ(Tile(1, 0)->transform()->eulerAngles(), turned);
}

TEST(EffectUITest, AShowDuringARunningHideStaysShownAndNoEffectSwitchesAtOnce) {
    Engine engine;
    auto* go = GameObject::Create("Screen");
    // One component for each action on the same object; DoShowHide has an effect to run in both
    // directions.
    for (auto action : {EffectUI::ActionType::SHOW, EffectUI::ActionType::HIDE}) {
        auto* e = go->AddComponent<EffectUI>();
        e->action = action;
        e->effect = EffectUI::EffectType::GROUP_CANVAS_FADE;
    }
    EffectUI::DoShowHide(go, false);
    engine.StepSeconds(0.1f);
    // A tenth of a second into the hide the object is still active, because it is switched off
    // only when the fade has ended.
    EXPECT_TRUE(go->activeSelf());
    EffectUI::DoShowHide(go, true);
    // Long enough for the interrupted hide to have ended too; if the show did not cancel it, the
    // object would be switched off by now.
    engine.StepSeconds(1.0f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->GetComponent<CanvasGroup>()->alpha, 1.0f);

    // Without an EffectUI component there is nothing to wait for, so the state is right without a
    // single engine step.
    auto* plain = GameObject::Create("Plain");
    EffectUI::DoShowHide(plain, false);
    EXPECT_FALSE(plain->activeSelf());
    EffectUI::DoShowHide(plain, true);
    EXPECT_TRUE(plain->activeSelf());
}

} // namespace

namespace {

TEST_F(ScreensTest, TheFlashIntroCoversTheBoardInWhiteAndTheCoverFadesAway) {
    Options options;
    options.set = {{"levelIntro", "3"}};
    Start(RowBoard("Row", 3, {1}), options);
    Image* cover = UI().screenInGame->fadeIn.Get();
    ASSERT_TRUE(cover->gameObject()->activeSelf());
    EXPECT_EQ(cover->color.r, 1.0f);
    // Not compared with 1, which leaves room for a fade that has already begun.
    EXPECT_GT(cover->color.a, 0.9f);
    EXPECT_FALSE(cover->raycastTarget); // the board stays playable under it
    // The wait is taken from the configuration, so the test keeps up with a changed fade time; the
    // extra 0.1 s covers the last frames.
    StepSeconds(Pool::Get<GameConfig>()->levelIntroConfig.fadeInTime + 0.1f);
    EXPECT_FALSE(cover->gameObject()->activeSelf());
}

} // namespace

namespace {

// Level 20 offers the rating popup before the level is built; any of its three buttons closes it
// and the level is built then. Only love-it and no-thanks end the offers.
enum class RatingAnswer { Close, LoveIt, NoThank };
class RatingPopupTest : public ScreensTest, public ::testing::WithParamInterface<RatingAnswer> {};

TEST_P(RatingPopupTest, TheLevelWaitsForThePopupAndOnlyAnAnswerEndsTheOffers) {
    Options options;
    options.level = 20;
    options.set = {{"isHavePopupRating", "true"}};
    Start(RowBoard("Row", 3, {1}), options, {}, false);
    Step(30);
    PopupRating* popup = UI().popups->popupRating.Get();
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    // No level object exists yet while the popup is open, which shows that building waits for the
    // answer.
    EXPECT_FALSE(Group().curLevelObj);
    StepSeconds(1.0f);
    const Ref<Button> button = GetParam() == RatingAnswer::Close    ? popup->btnClose
                               : GetParam() == RatingAnswer::LoveIt ? popup->btnLoveIt
                                                                    : popup->btnNoThank;
    Press(button.Get());
    ASSERT_TRUE(StepUntil([&] { return Group().curLevelObj && Group().levelSolution; }));
    StepSeconds(1.0f);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Close leaves the flag unset; the other two buttons set it.
    EXPECT_EQ(Player().isClickedRate, GetParam() != RatingAnswer::Close);
    // Level 40 is another level with an offer, so the answer here depends only on which button was
    // pressed at level 20.
    Player().level = 40;
    EXPECT_EQ(Player().IsShowPopupRating(), GetParam() == RatingAnswer::Close);
}
INSTANTIATE_TEST_SUITE_P(Answers, RatingPopupTest,
                         ::testing::Values(RatingAnswer::Close, RatingAnswer::LoveIt, RatingAnswer::NoThank));

} // namespace

namespace {

TEST_F(ScreensTest, ACommonButtonRaisesItsEventAndNothingElseItDidBefore) {
    Start(RowBoard("Row", 3, {1}));
    auto* go = GameObject::Create("Common", UI().canvas->transform());
    go->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    go->AddComponent<Image>();
    auto* common = go->AddComponent<CommonButton>();
    int before = 0;
    // Added before SetEvent on purpose: the listener stands for whatever the button did earlier,
    // and SetEvent must drop it.
    go->AddComponent<Button>()->onClick.AddListener([&] { ++before; });
    common->SetEvent("Test.PING");
    Press(go->GetComponent<Button>());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(log->Count("Test.PING"), 1);
}

} // namespace
