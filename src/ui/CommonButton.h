#pragma once
// A button that raises one named game event per click.
#include "platform/Platform.h"

#include <string>

namespace Kelvo {

class CommonButton final : public Component {
public:
    Ref<Button> m_Button;
    std::string m_EventName;

    void SetEvent(std::string eventName);
};

} // namespace Kelvo
