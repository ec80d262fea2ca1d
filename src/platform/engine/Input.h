#pragma once
// Input seam: mouse and touch as one touch list. Back ends fill it once per frame.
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

class IInputBackend {
public:
    virtual ~IInputBackend() = default;
    // Replaces touches with this frame's touch list.
    virtual void Poll(std::vector<Touch>& touches) = 0;
};

// Replays injected touches: a tap is one frame Began, the next frame Ended.
class NullInputBackend final : public IInputBackend {
public:
    void InjectTap(Vector2 screenPoint);
    void InjectTouches(std::vector<Touch> frame) { m_Frames.push_back(std::move(frame)); }
    void Poll(std::vector<Touch>& touches) override;
    bool idle() const { return m_Frames.empty(); }

private:
    std::deque<std::vector<Touch>> m_Frames;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(s_Touches.size()); }
    static const Touch& GetTouch(int index) { return s_Touches.at(static_cast<std::size_t>(index)); }
    static const std::vector<Touch>& touches() { return s_Touches; }
    static bool multiTouchEnabled() { return s_MultiTouch; }
    static void SetMultiTouchEnabled(bool on) { s_MultiTouch = on; }

private:
    friend class Engine;
    static inline std::vector<Touch> s_Touches;
    static inline bool s_MultiTouch = false;
};

} // namespace Kelvo::Platform
