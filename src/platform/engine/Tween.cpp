#include "platform/engine/Tween.h"

namespace Kelvo::Platform {
TweenManager::~TweenManager() = default;
void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}
} // namespace Kelvo::Platform
