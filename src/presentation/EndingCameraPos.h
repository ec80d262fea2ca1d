#pragma once
// Marks a level's ending view: the camera of this object gives position, rotation and view size.
#include "framework/BaseBehaviour.h"

namespace Kelvo {

class EndingCameraPos : public _BaseBehaviour {};

} // namespace Kelvo
