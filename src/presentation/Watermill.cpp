/*
 * Turns its object a little each frame, scaled by the smoothed frame time.
 */
#include "presentation/Watermill.h"

namespace Kelvo {

void Watermill::Update() {
    transform()->Rotate(rotationSpeed * Time::smoothDeltaTime());
}

} // namespace Kelvo
