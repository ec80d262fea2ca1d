/*
 * Turns a button click into a named game event, replacing any earlier click listeners.
 */
#include "ui/CommonButton.h"

#include "framework/EventController.h"

namespace Kelvo {

void SetEvent(const Ref<Button>& button, std::function<void()> onClick) {
    if (!button)
        return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(onClick));
}

void CommonButton::SetEvent(std::string eventName) {
    m_EventName = std::move(eventName);
    if (!m_Button)
        m_Button = GetComponent<Button>();
    // A copy is captured, so later changes to m_EventName leave the wired click alone.
    const std::string name = m_EventName;
    Kelvo::SetEvent(m_Button, [name] { EventController::RaiseEvent(name, EventParam()); });
}

} // namespace Kelvo
