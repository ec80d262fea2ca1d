#pragma once
// Interface seam: the interface layer is drawn after the world and swallows presses over it.
#include "platform/engine/Math.h"

namespace Kelvo::Platform {

class IUiLayer {
public:
    virtual ~IUiLayer() = default;
    // Whether a screen point (pixels, y up) lies over an interactive interface element.
    virtual bool IsPointerOverUi(Vector2 screenPoint) const = 0;
    // A press that the interface handled (a button) is not passed to the world.
    virtual bool HandlePress(Vector2 screenPoint) = 0;
};

class NullUiLayer final : public IUiLayer {
public:
    bool IsPointerOverUi(Vector2) const override { return false; }
    bool HandlePress(Vector2) override { return false; }
};

} // namespace Kelvo::Platform
