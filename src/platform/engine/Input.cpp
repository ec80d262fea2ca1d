/*
 * Replays injected input one queued frame per poll, and answers key queries from the frame held in
 * Input. Touches and keys wait in separate queues, so each advances only with its own poll.
 */
#include "platform/engine/Input.h"

#include <algorithm>

namespace Kelvo::Platform {

void NullInputBackend::InjectTap(Vector2 screenPoint) {
    // Two entries, so press and release arrive in separate polls.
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

void NullInputBackend::InjectKey(KeyCode key, std::vector<KeyCode> alsoHeld) {
    KeyFrame frame;
    frame.held = std::move(alsoHeld);
    // The key is listed as held too, so GetKey and GetKeyDown agree in that frame.
    frame.held.push_back(key);
    frame.pressed.push_back(key);
    m_KeyFrames.push_back(std::move(frame));
}

void NullInputBackend::InjectText(std::string text) {
    KeyFrame frame;
    frame.text = std::move(text);
    m_KeyFrames.push_back(std::move(frame));
}

void NullInputBackend::PollKeys(KeyFrame& keys) {
    // Reset first, so that an empty queue releases the keys of the previous frame.
    keys = {};
    if (m_KeyFrames.empty())
        return;
    keys = std::move(m_KeyFrames.front());
    m_KeyFrames.pop_front();
}

void NullInputBackend::PollSecondary(std::vector<Vector2>& presses) {
    presses = std::move(m_Secondary);
    // Clearing after the move makes sure each press is delivered once.
    m_Secondary.clear();
}

bool Input::GetKey(KeyCode key) {
    return std::find(s_Keys.held.begin(), s_Keys.held.end(), key) != s_Keys.held.end();
}

bool Input::GetKeyDown(KeyCode key) {
    return std::find(s_Keys.pressed.begin(), s_Keys.pressed.end(), key) != s_Keys.pressed.end();
}

} // namespace Kelvo::Platform
