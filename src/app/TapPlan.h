#pragma once
// For testers driving the real window from outside (a virtual X server and a click tool): keeps a
// small JSON file up to date with where to click to solve the current level and to go on, and with
// the consent screen, the ad on screen and the undo button.
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Kelvo {

class TapPlanWriter final : public Component {
public:
    std::string path;
    void Update() override;

private:
    void Write(const nlohmann::json& plan);
    std::string m_Last;
    bool m_ConsentSeen = false;
    // What the tap points depend on: the board, the moves made on it, and the view of it.
    struct ViewKey {
        int board = 0;
        std::size_t moves = 0;
        float cameraSize = 0.0f;
        float cameraX = 0.0f;
        float cameraZ = 0.0f;
        int width = 0;
        int height = 0;
        bool operator==(const ViewKey&) const = default;
    };
    ViewKey m_TapsKey;
    nlohmann::json m_Taps = nlohmann::json::array();
};

} // namespace Kelvo
