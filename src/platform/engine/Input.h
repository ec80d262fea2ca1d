#pragma once
// Input seam: mouse and touch as one touch list, plus this frame's key and gamepad button presses
// and secondary (right-button) presses. Back ends fill them once per frame; the engine only hands
// them on, the game decides what a key does.
#include "platform/engine/Math.h"

#include <deque>
#include <vector>

namespace Kelvo::Platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f}; // screen pixels, y up from the bottom
    TouchPhase phase = TouchPhase::Began;
};

// Keys and gamepad buttons the game can bind; everything else arrives as nothing.
enum class Key {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Enter,
    Escape,
    Backspace,
    Z,
    H,
    R,
    L,
    F11,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    PadA,
    PadB,
    PadX,
    PadY,
    PadStart,
};

struct KeyPress {
    Key key = Key::Space;
    bool ctrl = false;
    bool operator==(const KeyPress&) const = default;
};

class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    // Replaces touches with this frame's touch list.
    virtual void Poll(std::vector<Touch>& touches) = 0;
    // Replaces keys and secondary presses (screen pixels, y up) with this frame's ones.
    virtual void PollButtons(std::vector<KeyPress>& keys, std::vector<Vector2>& secondaryPresses) {
        keys.clear();
        secondaryPresses.clear();
    }
};

// Replays injected touches: a tap is one frame Began, the next frame Ended.
class NullInputBackend final : public IInputBackend {
public:
    void InjectTap(Vector2 screenPoint);
    void InjectTouches(std::vector<Touch> frame) { m_Frames.push_back(std::move(frame)); }
    // Delivered with the next poll.
    void InjectKey(Key key, bool ctrl = false) { m_Keys.push_back({key, ctrl}); }
    void InjectSecondaryPress(Vector2 screenPoint) { m_Secondary.push_back(screenPoint); }
    void Poll(std::vector<Touch>& touches) override;
    void PollButtons(std::vector<KeyPress>& keys, std::vector<Vector2>& secondaryPresses) override;
    bool idle() const { return m_Frames.empty() && m_Keys.empty() && m_Secondary.empty(); }

private:
    std::deque<std::vector<Touch>> m_Frames;
    std::vector<KeyPress> m_Keys;
    std::vector<Vector2> m_Secondary;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(s_Touches.size()); }
    static const Touch& GetTouch(int index) { return s_Touches.at(static_cast<std::size_t>(index)); }
    static const std::vector<Touch>& touches() { return s_Touches; }
    static bool multiTouchEnabled() { return s_MultiTouch; }
    static void SetMultiTouchEnabled(bool on) { s_MultiTouch = on; }
    // Keys and gamepad buttons pressed since the last frame, in order (auto-repeat included).
    static const std::vector<KeyPress>& keys() { return s_Keys; }
    // Right-button presses since the last frame.
    static const std::vector<Vector2>& secondaryPresses() { return s_Secondary; }

private:
    friend class Engine;
    static inline std::vector<Touch> s_Touches;
    static inline std::vector<KeyPress> s_Keys;
    static inline std::vector<Vector2> s_Secondary;
    static inline bool s_MultiTouch = false;
};

} // namespace Kelvo::Platform
