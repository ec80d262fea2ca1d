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

void NullInputBackend::PollButtons(std::vector<KeyPress>& keys, std::vector<Vector2>& secondaryPresses) {
    keys = std::move(m_Keys);
    secondaryPresses = std::move(m_Secondary);
    m_Keys.clear();
    m_Secondary.clear();
}

} // namespace Kelvo::Platform
