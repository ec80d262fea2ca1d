/*
 * Checks two reward buttons by giving them bare game objects as icons and panels, setting a state
 * and reading which objects are active. No service hub is created, which decides what a click can
 * achieve.
 */
#include "ui/RewardButtons.h"
#include "framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelvo;

namespace {

class RewardButtonsTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* Mark(const char* name) { return GameObject::Create(name); }
};

TEST_F(RewardButtonsTest, UndoButtonShowsTheBadgeOnlyWhileUsesAreLeft) {
    auto* button = GameObject::Create("Undo")->AddComponent<ButtonFillByAds>();
    button->addIcon = Mark("Add");
    button->adsIcon = Mark("Ads");
    button->countObj = Mark("Count");
    // The text sits on the badge object itself, so hiding the badge hides the number too.
    button->txtCount = button->countObj->AddComponent<Text>();
    struct Case {
        int count;
        const char* text;
        bool marks;
    };
    // The switch lies between 1 and 0. A negative count is treated as none left, yet it is still
    // written to the hidden text as it is.
    for (const Case& c :
         {Case{3, "3", false}, Case{1, "1", false}, Case{0, "0", true}, Case{-1, "-1", true}}) {
        SCOPED_TRACE(c.count);
        button->SetState(c.count);
        EXPECT_EQ(button->m_Count, c.count);
        EXPECT_EQ(button->txtCount->text, c.text);
        EXPECT_EQ(button->addIcon->activeSelf(), c.marks);
        EXPECT_EQ(button->adsIcon->activeSelf(), c.marks);
        EXPECT_EQ(button->countObj->activeSelf(), !c.marks);
    }
}

TEST_F(RewardButtonsTest, HintButtonSwitchesLooksAndWithoutAHubAClickGrantsNothing) {
    auto* button = GameObject::Create("Hint")->AddComponent<ButtonRewardAds>();
    button->activePanel = Mark("On");
    button->deactivePanel = Mark("Off");
    int granted = 0;
    button->AddEventClick([&] { ++granted; });
    for (const bool active : {true, false}) {
        button->SetActive(active);
        EXPECT_EQ(button->activePanel->activeSelf(), active);
        EXPECT_EQ(button->deactivePanel->activeSelf(), !active);
        button->Click();
        // Two frames give a delayed reward time to arrive, so the zero checked after the loop
        // covers late grants as well, in both looks.
        engine.StepFrames(2, 0.02f);
    }
    EXPECT_EQ(granted, 0);
}

} // namespace
