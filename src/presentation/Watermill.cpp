#include "presentation/Watermill.h"

namespace Kelvo {

void Watermill::Update() {
    transform()->Rotate(rotationSpeed * Time::smoothDeltaTime());
    if (auto* engine = Engine::Current())
        engine->RequestFrame(); // it turns for as long as it stands
}

} // namespace Kelvo
