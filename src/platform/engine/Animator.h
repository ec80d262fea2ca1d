#pragma once
// An animation controller as game code drives it: named float parameters addressed by the hash of
// their name. Clip playback is left to the render back end.
#include "platform/engine/GameObject.h"

#include <string_view>
#include <unordered_map>

namespace Kelvo::Platform {

class Animator final : public Component {
public:
    // The same name always gives the same id, so ids can be computed once and kept.
    static int StringToHash(std::string_view name);

    void SetFloat(int id, float value) { m_Floats[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    // 0 for a parameter never set.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

private:
    std::unordered_map<int, float> m_Floats;
};

} // namespace Kelvo::Platform
