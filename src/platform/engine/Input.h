#pragma once
// Input seam: mouse and touch as one touch list, plus the keyboard and gamepad buttons (keys held,
// keys pressed this frame in order, typed text), the mouse wheel and secondary (right-button)
// presses. Back ends fill it once per frame; the engine only hands it on, the game decides what a
// key does.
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
    W,
    A,
    S,
    D,
    Z,
    H,
    R,
    L,
    F11,
    // Gamepad buttons (a stick pushed past its threshold counts as the d-pad).
    JoystickUp,
    JoystickDown,
    JoystickLeft,
    JoystickRight,
    JoystickA,
    JoystickB,
    JoystickX,
    JoystickY,
    JoystickStart,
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
    // Replaces the secondary presses (screen pixels, y up) with this frame's ones.
    virtual void PollSecondary(std::vector<Vector2>& presses) { presses.clear(); }
};

// Replays injected touches: a tap is one frame Began, the next frame Ended.
class NullInputBackend final : public IInputBackend {
public:
    void InjectTap(Vector2 screenPoint);
    void InjectTouches(std::vector<Touch> frame) { m_Frames.push_back(std::move(frame)); }
    void Poll(std::vector<Touch>& touches) override;
    bool idle() const { return m_Frames.empty() && m_KeyFrames.empty() && m_Secondary.empty(); }

    // A key pressed in the next frame and released after it.
    void InjectKey(KeyCode key, std::vector<KeyCode> alsoHeld = {});
    // Text typed in the next frame.
    void InjectText(std::string text);
    void PollKeys(KeyFrame& keys) override;
    // A right-button press delivered with the next poll.
    void InjectSecondaryPress(Vector2 screenPoint) { m_Secondary.push_back(screenPoint); }
    void PollSecondary(std::vector<Vector2>& presses) override;

private:
    std::deque<std::vector<Touch>> m_Frames;
    std::deque<KeyFrame> m_KeyFrames;
    std::vector<Vector2> m_Secondary;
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
    // The keys that went down this frame, in order (auto-repeat of held keys included).
    static const std::vector<KeyCode>& keysDown() { return s_Keys.pressed; }
    // Right-button presses since the last frame.
    static const std::vector<Vector2>& secondaryPresses() { return s_Secondary; }

private:
    friend class Engine;
    static inline std::vector<Touch> s_Touches;
    static inline KeyFrame s_Keys;
    static inline std::vector<Vector2> s_Secondary;
    static inline bool s_MultiTouch = false;
};

} // namespace Kelvo::Platform
