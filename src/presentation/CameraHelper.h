#pragma once
// The scene's main camera as recorded at start-up by the event bus.
#include "platform/Platform.h"

namespace Kelvo {

class CameraHelper {
public:
    static void SetMainCam(Camera* camera);
    // Null once the recorded camera is destroyed.
    static Camera* GetMainCam();
};

} // namespace Kelvo
