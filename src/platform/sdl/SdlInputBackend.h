#pragma once
// Mouse and touch fingers from the window as one touch list. The window's event pump feeds the
// pointer calls between frames; Poll hands one frame of phases to the engine.
#include "platform/engine/Input.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace Kelvo::Platform {

// A point in window coordinates (from the top-left, in window units) to screen pixels of the
// drawable (y up from the bottom), at the centre of the pixel under the point. The two sizes
// differ on HiDPI displays.
Vector2 WindowToScreenPoint(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize);
// A finger's normalised window position (0..1 from the top-left) to screen pixels.
Vector2 NormalizedToScreenPoint(Vector2 normalized, Vector2 drawableSize);

class SdlInputBackend final : public IInputBackend {
public:
    // Key of the mouse's left button; fingers use their device finger ids.
    static constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();

    void PointerDown(std::int64_t key, Vector2 screenPoint);
    void PointerMove(std::int64_t key, Vector2 screenPoint);
    void PointerUp(std::int64_t key, Vector2 screenPoint);
    // Focus loss: every held pointer ends as Canceled.
    void CancelAll();
    bool IsDown(std::int64_t key) const;

    // A press that began and ended between two polls is still one frame Began, then Ended.
    void Poll(std::vector<Touch>& touches) override;

    // Keyboard from the window's events, kept in order. A key pressed and released between two
    // polls is held for one frame. Events that one frame cannot order (a second key press, text
    // after a key, a key after text) wait for the next frame, so fast typing and editing keep their
    // order.
    void KeyDown(KeyCode key) { m_Events.push_back({KeyEvent::Down, key, {}}); }
    void KeyUp(KeyCode key) { m_Events.push_back({KeyEvent::Up, key, {}}); }
    void TextTyped(const std::string& utf8) { m_Events.push_back({KeyEvent::Text, KeyCode::None, utf8}); }
    void Wheel(float steps) { m_Wheel += steps; }
    // Focus loss: every key is let go.
    void ReleaseKeys();
    void PollKeys(KeyFrame& keys) override;
    void SecondaryPress(Vector2 screenPoint) { m_Secondary.push_back(screenPoint); }
    void PollSecondary(std::vector<Vector2>& presses) override;

private:
    struct Pointer {
        std::int64_t key = 0;
        int fingerId = 0;
        Vector2 pressedAt{0.0f};
        Vector2 position{0.0f};
        Vector2 reported{0.0f};
        bool beganReported = false;
        bool released = false;
        bool canceled = false;
        bool finished = false; // its last phase has been reported
    };
    Pointer* Live(std::int64_t key);
    int FreeFingerId() const;
    std::vector<Pointer> m_Pointers;
    struct KeyEvent {
        enum Kind { Down, Up, Text } kind;
        KeyCode key;
        std::string text;
    };
    std::deque<KeyEvent> m_Events;
    std::vector<KeyCode> m_Held;
    float m_Wheel = 0.0f;
    std::vector<Vector2> m_Secondary;
};

} // namespace Kelvo::Platform
