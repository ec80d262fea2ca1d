/*
 * Turns window events that arrive between frames into one frame's touches and keys. The pointer
 * calls only update records in m_Pointers; Poll later walks them, gives each one phase and drops
 * those whose last phase is out. Key and text events queue in m_Events until PollKeys takes as
 * many as one frame can hold, and the rest wait. Nothing here locks, so feeding and polling belong
 * on one thread.
 */
#include "platform/sdl/SdlInputBackend.h"

#include <algorithm>

namespace Kelvo::Platform {

// The half unit aims at the pixel's centre. With an 800x600 window on a 1600x1200 drawable, (10,
// 20) gives x = 10.5 * 2 = 21 and y = 1200 - 20.5 * 2 = 1159. An empty window falls back to a
// scale of 1 instead of dividing by zero.
Vector2 WindowToScreenPoint(Vector2 windowPoint, Vector2 windowSize, Vector2 drawableSize) {
    const float sx = windowSize.x > 0.0f ? drawableSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0.0f ? drawableSize.y / windowSize.y : 1.0f;
    return {(windowPoint.x + 0.5f) * sx, drawableSize.y - (windowPoint.y + 0.5f) * sy};
}

Vector2 NormalizedToScreenPoint(Vector2 normalized, Vector2 drawableSize) {
    return {normalized.x * drawableSize.x, (1.0f - normalized.y) * drawableSize.y};
}

// Finds the newest press of a key that is still down, since a released one can remain until Poll
// reports its end. The result points into m_Pointers, so adding or erasing a record invalidates
// it.
SdlInputBackend::Pointer* SdlInputBackend::Live(std::int64_t key) {
    for (auto it = m_Pointers.rbegin(); it != m_Pointers.rend(); ++it)
        if (it->key == key && !it->released && !it->canceled)
            return &*it;
    return nullptr;
}

bool SdlInputBackend::IsDown(std::int64_t key) const {
    return std::any_of(m_Pointers.begin(), m_Pointers.end(),
                       [key](const Pointer& p) { return p.key == key && !p.released && !p.canceled; });
}

// Smallest id no record uses, counting released ones still to be reported: with 0 and 2 taken it
// gives 1.
int SdlInputBackend::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(m_Pointers.begin(), m_Pointers.end(),
                         [id](const Pointer& p) { return p.fingerId == id; }))
            return id;
}

void SdlInputBackend::PointerDown(std::int64_t key, Vector2 screenPoint) {
    if (Pointer* old = Live(key)) // a release we never saw
        old->released = true;
    Pointer p;
    p.key = key;
    p.fingerId = FreeFingerId();
    p.pressedAt = screenPoint;
    p.position = screenPoint;
    m_Pointers.push_back(p);
}

void SdlInputBackend::PointerMove(std::int64_t key, Vector2 screenPoint) {
    if (Pointer* p = Live(key))
        p->position = screenPoint;
}

void SdlInputBackend::PointerUp(std::int64_t key, Vector2 screenPoint) {
    if (Pointer* p = Live(key)) {
        p->position = screenPoint;
        p->released = true;
    }
}

void SdlInputBackend::CancelAll() {
    // Presses the game never saw begin are dropped; the others end as Canceled.
    std::erase_if(m_Pointers, [](const Pointer& p) { return !p.beganReported; });
    for (Pointer& p : m_Pointers)
        p.canceled = true;
}

void SdlInputBackend::PollSecondary(std::vector<Vector2>& presses) {
    presses = std::move(m_Secondary);
    m_Secondary.clear();
}

void SdlInputBackend::Poll(std::vector<Touch>& touches) {
    touches.clear();
    for (Pointer& p : m_Pointers) {
        TouchPhase phase = TouchPhase::Stationary;
        Vector2 at = p.position;
        if (!p.beganReported) {
            // Where the press went down, even if it has moved or been released since.
            phase = TouchPhase::Began;
            p.beganReported = true;
            at = p.pressedAt;
        } else if (p.canceled) {
            phase = TouchPhase::Canceled;
            p.finished = true;
        } else if (p.released) {
            phase = TouchPhase::Ended;
            p.finished = true;
        } else if (p.position != p.reported) {
            phase = TouchPhase::Moved;
        }
        // After a Began this is the press point, so a pointer that moved meanwhile still differs
        // from it and reports Moved on the next poll.
        p.reported = at;
        touches.push_back(Touch{p.fingerId, at, phase});
    }
    std::erase_if(m_Pointers, [](const Pointer& p) { return p.finished; });
}

void SdlInputBackend::ReleaseKeys() {
    m_Held.clear();
    std::erase_if(m_Events, [](const KeyEvent& e) { return e.kind != KeyEvent::Text; });
}

void SdlInputBackend::PollKeys(KeyFrame& keys) {
    keys = {};
    while (!m_Events.empty()) {
        const KeyEvent& e = m_Events.front();
        if (e.kind == KeyEvent::Down) {
            // One press a frame: a frame cannot tell the order of two presses.
            if (!keys.text.empty() || !keys.pressed.empty())
                break;
            if (std::find(m_Held.begin(), m_Held.end(), e.key) == m_Held.end())
                m_Held.push_back(e.key);
            keys.pressed.push_back(e.key);
        } else if (e.kind == KeyEvent::Up) {
            std::erase(m_Held, e.key);
        } else {
            if (!keys.pressed.empty())
                break;
            keys.text += e.text;
        }
        m_Events.pop_front();
    }
    // A key that went down and up within this poll has already left m_Held, so the loop below adds
    // it back to this frame's copy only.
    keys.held = m_Held;
    for (KeyCode k : keys.pressed)
        if (std::find(keys.held.begin(), keys.held.end(), k) == keys.held.end())
            keys.held.push_back(k);
    keys.wheel = m_Wheel;
    m_Wheel = 0.0f;
}

} // namespace Kelvo::Platform
