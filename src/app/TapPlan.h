#pragma once
// For testers driving the real window from outside (a virtual X server and a click tool): keeps a
// small JSON file up to date with where to click to solve the current level and to go on.
#include "platform/Platform.h"

#include <string>

namespace Kelvo {

class TapPlanWriter final : public Component {
public:
    std::string path;
    void Update() override;

private:
    std::string m_Last;
};

} // namespace Kelvo
