#include "ui/CommonButton.h"

#include "framework/EventController.h"

namespace Kelvo {

void CommonButton::SetEvent(std::string eventName) {
    m_EventName = std::move(eventName);
    if (!m_Button)
        m_Button = GetComponent<Button>();
    if (!m_Button)
        return;
    m_Button->onClick.RemoveAllListeners();
    const std::string name = m_EventName;
    m_Button->onClick.AddListener([name] { EventController::RaiseEvent(name, EventParam()); });
}

} // namespace Kelvo
