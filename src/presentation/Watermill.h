#pragma once
// A watermill wheel that turns without end.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

namespace Kelvo {

class Watermill : public _BaseBehaviour {
public:
    // Euler degrees per second about the object's own axes.
    Vector3 rotationSpeed{0.0f, 1.0f, 0.0f};

    void Update() override;
};

} // namespace Kelvo
