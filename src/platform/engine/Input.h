#pragma once
// Input seam: mouse and touch as one touch list, plus the keyboard (keys held, keys pressed this
// frame, typed text) and the mouse wheel. Back ends fill it once per frame.
#include "platform/engine/Math.h"

#include <deque>
#include <string>
#include <vector>

namespace Kelvo::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f}; // screen pixels, y up from the bottom
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    Return,
    Backspace,
    Delete,
    Escape,
    Tab,
    Home,
    End,
    Space,
    F1,
    Count
};

// One frame of keyboard: every key down at some point of the frame (a key pressed and released
// between two frames still counts as held for one frame), the keys that went down, the text typed
// (UTF-8) and the wheel's turn (positive: away from the player).
struct KeyFrame {
    std::vector<KeyCode> held;
    std::vector<KeyCode> pressed;
    std::string text;
    float wheel = 0.0f;
};

class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    // Replaces touches with this frame's touch list.
    virtual void Poll(std::vector<Touch>& touches) = 0;
    // Replaces keys with this frame's keyboard; a back end without a keyboard leaves it empty.
    virtual void PollKeys(KeyFrame& keys) { keys = {}; }
};

// Replays injected touches: a tap is one frame Began, the next frame Ended.
class NullInputBackend final : public IInputBackend {
public:
    void InjectTap(Vector2 screenPoint);
    void InjectTouches(std::vector<Touch> frame) { m_Frames.push_back(std::move(frame)); }
    void Poll(std::vector<Touch>& touches) override;
    bool idle() const { return m_Frames.empty() && m_KeyFrames.empty(); }

    // A key pressed in the next frame and released after it.
    void InjectKey(KeyCode key, std::vector<KeyCode> alsoHeld = {});
    // Text typed in the next frame.
    void InjectText(std::string text);
    void PollKeys(KeyFrame& keys) override;

private:
    std::deque<std::vector<Touch>> m_Frames;
    std::deque<KeyFrame> m_KeyFrames;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(s_Touches.size()); }
    static const Touch& GetTouch(int index) { return s_Touches.at(static_cast<std::size_t>(index)); }
    static const std::vector<Touch>& touches() { return s_Touches; }
    static bool multiTouchEnabled() { return s_MultiTouch; }
    static void SetMultiTouchEnabled(bool on) { s_MultiTouch = on; }

    // Keyboard of this frame.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static const std::string& inputString() { return s_Keys.text; }
    static float mouseWheel() { return s_Keys.wheel; }

private:
    friend class Engine;
    static inline std::vector<Touch> s_Touches;
    static inline KeyFrame s_Keys;
    static inline bool s_MultiTouch = false;
};

} // namespace Kelvo::Platform
