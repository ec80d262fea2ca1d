#include "presentation/Watermill.h"

namespace Kelvo {

void Watermill::Update() {
    if (!Time::ambientRunning())
        return; // scenery: it stands still while the board is left alone
    transform()->Rotate(rotationSpeed * Time::smoothDeltaTime());
    if (auto* engine = Engine::Current())
        engine->RequestAmbientFrame(); // it turns for as long as it stands
}

} // namespace Kelvo
