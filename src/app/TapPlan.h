#pragma once
// For testers driving the real window from outside (a virtual X server and a click tool): keeps a
// small JSON file up to date with where to click to solve the current level and to go on.
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Kelvo {

class TapPlanWriter final : public Component {
public:
    std::string path;
    void Update() override;

private:
    std::string m_Last;
    std::string m_TapsKey;
    nlohmann::json m_Taps = nlohmann::json::array();
};

} // namespace Kelvo
