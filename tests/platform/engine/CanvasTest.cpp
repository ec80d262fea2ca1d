/*
 * Checks a canvas from layout through drawing to taps, on a 360 x 640 screen. The fixture builds
 * objects in a fresh engine, and the scaler turns reference units into half as many pixels. Layout
 * is read back as screen rectangles, drawing as the list from BuildUiDrawList, and taps by
 * injecting them into a null input back end and stepping frames. A press goes to the interface
 * first and reaches a collider in the world only where no graphic takes it. The last test uses the
 * click event alone, without an engine.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

using namespace Kelvo::Platform;

namespace {

// Stands in the world under the interface, so its count shows whether a press got past the canvas.
struct Pressable : Component {
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

class CanvasTest : public ::testing::Test {
protected:
    // The screen size is static and would carry over into later tests, so TearDown sets 720 x 1280
    // again.
    void SetUp() override { Screen::SetSize(360, 640); }
    void TearDown() override { Screen::SetSize(720, 1280); }

    // A canvas laid out for 720 x 1280 reference pixels, so the 360 x 640 screen halves every size.
    GameObject* MakeCanvas() {
        auto* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        return go;
    }
    GameObject* MakeImage(const char* name, GameObject* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        auto* go = GameObject::Create(name, parent->transform());
        go->AddComponent<RectTransform>()->Place(anchor, pos, size);
        go->AddComponent<Image>();
        return go;
    }
    Engine engine;
};

TEST_F(CanvasTest, LayoutFollowsAnchorsPivotScaleAndTheScaler) {
    auto* canvas = MakeCanvas();
    auto* panel = GameObject::Create("Panel", canvas->transform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->Stretch();
    // The stretched panel is 720 - 40 by 1280 - 40 reference units, so 340 x 620 pixels starting
    // at (10, 10).
    panelRect->sizeDelta = {-40.0f, -40.0f}; // 20 reference pixels in from each side
    // Anchored to the panel's top right corner at pixel (350, 630); the offset of -50 becomes -25
    // on both axes, and the 100 x 60 size becomes 50 x 30.
    auto* corner = MakeImage("Corner", panel, {1.0f, 1.0f}, {-50.0f, -50.0f}, {100.0f, 60.0f});
    // Anchored to the middle of the bottom edge, so 100 units up puts its centre at (180, 50). Its
    // 200 x 100 size is halved to 100 x 50, then the local scale makes it 200 x 25 about that
    // centre.
    auto* scaled = MakeImage("Scaled", canvas, {0.5f, 0.0f}, {0.0f, 100.0f}, {200.0f, 100.0f});
    scaled->transform()->SetLocalScale({2.0f, 0.5f, 1.0f});

    const Rect p = panelRect->ScreenRect();
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
    EXPECT_FLOAT_EQ(p.width, 340.0f);
    EXPECT_FLOAT_EQ(p.height, 620.0f);
    const Rect c = corner->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(c.center().x, 350.0f - 25.0f);
    EXPECT_FLOAT_EQ(c.center().y, 630.0f - 25.0f);
    EXPECT_FLOAT_EQ(c.width, 50.0f);
    EXPECT_FLOAT_EQ(c.height, 30.0f);
    const Rect s = scaled->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(s.center().x, 180.0f);
    EXPECT_FLOAT_EQ(s.center().y, 50.0f);
    EXPECT_FLOAT_EQ(s.width, 200.0f);
    EXPECT_FLOAT_EQ(s.height, 25.0f);
}

TEST_F(CanvasTest, DrawListIsBackToFrontWithGroupAlphaAndSkipsInactive) {
    auto* back = MakeCanvas();
    // The canvas with the higher order is created first, so creation order alone would give the
    // wrong list.
    back->GetComponent<Canvas>()->sortingOrder = 5;
    auto* front = MakeCanvas();
    front->GetComponent<Canvas>()->sortingOrder = 1;
    MakeImage("Top", back, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* group = MakeImage("Faded", front, {0.5f, 0.5f}, {0, 0}, {10, 10});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A child of the faded group with no group of its own, so its alpha of 0.5 has to come from
    // the parent.
    auto* label = GameObject::Create("Label", group->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "LEVEL 3";
    MakeImage("Hidden", front, {0.5f, 0.5f}, {0, 0}, {10, 10})->SetActive(false);

    const auto items = BuildUiDrawList(engine.world());
    // Faded, its label, then Top; the inactive image adds nothing.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Shape);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_EQ(items[1].text, "LEVEL 3");
    EXPECT_FLOAT_EQ(items[1].fontSize, 18.0f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(items[2].color.a, 1.0f); // the sorting order 5 canvas last

    group->GetComponent<CanvasGroup>()->alpha = 0.0f;
    // At alpha 0 the group and its label are left out of the list instead of being listed as
    // transparent, so Top alone remains.
    EXPECT_EQ(BuildUiDrawList(engine.world()).size(), 1u);
}

// A camera over a tile whose screen point is covered by a button half the time.
TEST_F(CanvasTest, TapsClickTheTopmostButtonAndNeverReachTheWorldBelow) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // Looking straight down from above the origin puts the tile, which stays at the origin, under
    // the centre pixel (180, 320).
    camGo->transform()->SetPosition({0, 10, 0});
    camGo->transform()->SetEulerAngles({90, 0, 0});
    camGo->AddComponent<Camera>();
    auto* tileGo = GameObject::Create("tile");
    tileGo->AddComponent<BoxCollider>();
    auto* tile = tileGo->AddComponent<Pressable>();

    auto* canvas = MakeCanvas();
    auto* buttonGo = MakeImage("Button", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* button = buttonGo->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* icon = MakeImage("Icon", buttonGo, {0.5f, 0.5f}, {0, 0}, {40, 40}); // a child takes the hit
    auto* blocker = MakeImage("Blocker", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    blocker->SetActive(false);
    engine.SetInput(std::make_unique<NullInputBackend>());
    // Fetched after SetInput, so the reference is to the new back end and not the one it replaced.
    auto& input = static_cast<NullInputBackend&>(engine.input());
    const Vector2 centre{180.0f, 320.0f};

    // Frames must be stepped after the injection, since the tap is handled in the frame loop and
    // not by InjectTap.
    auto tap = [&](Vector2 at) {
        input.InjectTap(at);
        engine.StepFrames(2);
    };
    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tile->presses, 0);
    // The hit test returns the icon, yet the click was counted, so a press on a child is passed up
    // to the button that holds it.
    EXPECT_EQ(CanvasUiLayer::HitTest(engine.world(), centre), icon->GetComponent<Graphic>());

    button->interactable = false; // still over the interface: swallowed, no click
    tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(tile->presses, 0);

    button->interactable = true;
    // The blocker has no button, so as the topmost graphic it takes the press and the count stays
    // at 1.
    blocker->SetActive(true); // drawn later, so on top
    tap(centre);
    EXPECT_EQ(clicks, 1);

    // The blocker is still active and on top, but no longer takes hits, so the press falls through
    // to the button again.
    blocker->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    tap(centre);
    EXPECT_EQ(clicks, 2);

    canvas->SetActive(false);
    tap(centre);
    // Exactly 1: this is the first tap to reach the tile, and none of the earlier four got
    // through.
    EXPECT_EQ(tile->presses, 1);
}

TEST(ButtonClickedEventTest, ListenersMayRewireTheButtonWhileItClicks) {
    ButtonClickedEvent event;
    int first = 0;
    int second = 0;
    // Clearing the list from inside a listener removes the function that is still running, so
    // Invoke must not depend on the stored list while it calls.
    event.AddListener([&] {
        ++first;
        event.RemoveAllListeners();
        event.AddListener([&] { ++second; });
    });
    event.Invoke();
    EXPECT_EQ(first, 1);
    // A listener added during an Invoke waits for the next one; otherwise second would already be
    // 1.
    EXPECT_EQ(second, 0);
    event.Invoke();
    EXPECT_EQ(second, 1);
}

} // namespace
