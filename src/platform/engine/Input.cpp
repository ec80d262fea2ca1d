/*
 * Queues injected touches as frames and hands out one per poll, so a tap spans two polls; an empty
 * queue gives no touches.
 */
#include "platform/engine/Input.h"

namespace Kelvo::Platform {

void NullInputBackend::InjectTap(Vector2 screenPoint) {
    m_Frames.push_back({Touch{0, screenPoint, TouchPhase::Began}});
    m_Frames.push_back({Touch{0, screenPoint, TouchPhase::Ended}});
}

void NullInputBackend::Poll(std::vector<Touch>& touches) {
    touches.clear();
    if (m_Frames.empty())
        return;
    touches = std::move(m_Frames.front());
    m_Frames.pop_front();
}

} // namespace Kelvo::Platform
