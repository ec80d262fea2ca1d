/*
 * Checks how pointer and keyboard events turn into per-frame touches and key frames. Most tests
 * feed an SdlInputBackend by hand and treat every Poll or PollKeys call as one frame, so a run of
 * polls reads as a timeline. Polling advances that timeline, so adding or dropping a poll shifts
 * the expectations after it. The click test instead gives the backend to an Engine and follows a
 * world position through the camera to a window point, then back to a press on a component.
 */
#include "platform/Platform.h"
#include "platform/sdl/SdlInputBackend.h"

#include <gtest/gtest.h>

using namespace Kelvo::Platform;

namespace {

// Poll fills the caller's vector; a fresh one for each call keeps an earlier frame's touches out
// of the result.
std::vector<Touch> PollOnce(SdlInputBackend& in) {
    std::vector<Touch> touches;
    in.Poll(touches);
    return touches;
}

// Counts the callbacks instead of setting a flag, so a press delivered twice shows up as 2.
struct Pressable : Component {
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

} // namespace

TEST(SdlInput, WindowPointsBecomeDrawablePixelsWithYUpFromTheBottom) {
    // Same size: the centre of the pixel under the point, counted from the bottom.
    EXPECT_EQ(WindowToScreenPoint({10, 20}, {450, 800}, {450, 800}), Vector2(10.5f, 779.5f));
    // HiDPI, twice as many drawable pixels: the top-left window pixel covers drawable (0..2, 1598..1600).
    EXPECT_EQ(WindowToScreenPoint({0, 0}, {450, 800}, {900, 1600}), Vector2(1.0f, 1599.0f));
    // The last window pixel covers drawable columns 898..900, centre 899, and rows 1598..1600 from
    // the top, centre 1599, which is 1600 - 1599 = 1 from the bottom.
    EXPECT_EQ(WindowToScreenPoint({449, 799}, {450, 800}, {900, 1600}), Vector2(899.0f, 1.0f));
    // Normalized y also counts down from the top: 0.25 x 900 = 225 and (1 - 0.25) x 1600 = 1200,
    // with no half-pixel shift.
    EXPECT_EQ(NormalizedToScreenPoint({0.25f, 0.25f}, {900, 1600}), Vector2(225.0f, 1200.0f));
}

TEST(SdlInput, APressAndReleaseBetweenTwoFramesIsOneFrameBeganThenEnded) {
    SdlInputBackend in;
    in.PointerDown(SdlInputBackend::kMouse, {10, 20});
    // Released one pixel away from the press, so the test can tell which event each phase takes
    // its position from.
    in.PointerUp(SdlInputBackend::kMouse, {11, 20});
    auto first = PollOnce(in);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[0].position, Vector2(10, 20));
    auto second = PollOnce(in);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_EQ(second[0].position, Vector2(11, 20));
    EXPECT_TRUE(PollOnce(in).empty());
}

TEST(SdlInput, ADragMovesThenRestsThenEndsAndFocusLossCancels) {
    SdlInputBackend in;
    in.PointerDown(SdlInputBackend::kMouse, {5, 5});
    EXPECT_EQ(PollOnce(in).at(0).phase, TouchPhase::Began);
    in.PointerMove(SdlInputBackend::kMouse, {8, 5});
    auto moved = PollOnce(in);
    EXPECT_EQ(moved.at(0).phase, TouchPhase::Moved);
    EXPECT_EQ(moved.at(0).position, Vector2(8, 5));
    // Nothing moved since the last poll, so a finger that is still down rests instead of repeating
    // Moved.
    EXPECT_EQ(PollOnce(in).at(0).phase, TouchPhase::Stationary);
    in.PointerUp(SdlInputBackend::kMouse, {8, 5});
    EXPECT_EQ(PollOnce(in).at(0).phase, TouchPhase::Ended);

    // A second finger gets its own id; losing focus cancels both.
    in.PointerDown(7, {1, 1});
    in.PointerDown(9, {2, 2});
    // Both fingers must be reported as begun before CancelAll for the next poll to hold just their
    // two cancellations.
    auto two = PollOnce(in);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0].fingerId, two[1].fingerId);
    in.CancelAll();
    auto canceled = PollOnce(in);
    ASSERT_EQ(canceled.size(), 2u);
    EXPECT_EQ(canceled[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(canceled[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(PollOnce(in).empty());
}

TEST(SdlInput, AClickOnATilesWindowPointPressesThatTileOnce) {
    Engine engine({450, 800});
    engine.SetInput(std::make_unique<SdlInputBackend>());
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 10, 0});
    camGo->transform()->SetEulerAngles({90, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    auto* tileGo = GameObject::Create("tile");
    tileGo->transform()->SetPosition({2, 0, 3});
    tileGo->AddComponent<BoxCollider>();
    auto* tile = tileGo->AddComponent<Pressable>();

    // The window pixel whose centre lies over the tile: screen y counts up, window y down.
    const Vector3 sp = cam->WorldToScreenPoint({2, 0, 3});
    // Flooring picks the whole window pixel. If sp.y were 500.3, 299.7 floors to 299, and the
    // conversion gives back 800 - 299.5 = 500.5, still within half a pixel.
    const Vector2 windowPoint(std::floor(sp.x), std::floor(800.0f - sp.y));
    auto& in = dynamic_cast<SdlInputBackend&>(engine.input());
    const Vector2 screen = WindowToScreenPoint(windowPoint, {450, 800}, {450, 800});
    in.PointerDown(SdlInputBackend::kMouse, screen);
    in.PointerUp(SdlInputBackend::kMouse, screen);
    // Press and release are both queued before the first frame and come out over two; the third
    // would expose a repeated press.
    engine.StepFrames(3);
    EXPECT_EQ(tile->presses, 1);
}

namespace {

TEST(SdlInput, KeysAndTextTypedBetweenTwoFramesKeepTheirOrderOverLaterFrames) {
    SdlInputBackend in;
    // End, three Backspaces and "4", all before the next frame (fast typing, or a slow frame).
    in.KeyDown(KeyCode::End);
    in.KeyUp(KeyCode::End);
    for (int i = 0; i < 3; ++i) {
        in.KeyDown(KeyCode::Backspace);
        in.KeyUp(KeyCode::Backspace);
    }
    in.TextTyped("4");
    in.KeyDown(KeyCode::LeftControl); // held down past the frames
    struct Frame {
        std::vector<KeyCode> pressed;
        std::string text;
    };
    // One row per poll. A repeated key needs a frame of its own, text waits behind the keys typed
    // before it, and the empty last row shows that holding LeftControl does not press it again.
    const Frame expected[] = {{{KeyCode::End}, ""},
                              {{KeyCode::Backspace}, ""},
                              {{KeyCode::Backspace}, ""},
                              {{KeyCode::Backspace}, ""},
                              {{}, "4"},
                              {{KeyCode::LeftControl}, ""},
                              {{}, ""}};
    for (const Frame& f : expected) {
        KeyFrame keys;
        in.PollKeys(keys);
        EXPECT_EQ(keys.pressed, f.pressed);
        EXPECT_EQ(keys.text, f.text);
        // A key counts as held in the frame that presses it, even though its release was queued
        // before that frame.
        for (KeyCode k : f.pressed)
            EXPECT_NE(std::find(keys.held.begin(), keys.held.end(), k), keys.held.end());
    }
    KeyFrame keys;
    in.PollKeys(keys);
    EXPECT_EQ(keys.held, std::vector<KeyCode>{KeyCode::LeftControl});
    in.ReleaseKeys();
    // The same KeyFrame is passed again, so this also needs PollKeys to drop the old held list.
    in.PollKeys(keys);
    EXPECT_TRUE(keys.held.empty());
}

} // namespace
