#pragma once
// A button that raises one named game event per click.
#include "platform/Platform.h"

#include <functional>
#include <string>

namespace Kelvo {

// Wiring a button first drops whatever it did before; a missing button is skipped.
void SetEvent(const Ref<Button>& button, std::function<void()> onClick);

class CommonButton final : public Component {
public:
    Ref<Button> m_Button;
    std::string m_EventName;

    void SetEvent(std::string eventName);
};

} // namespace Kelvo
