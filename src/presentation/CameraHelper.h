#pragma once
// The scene's main camera as recorded at start-up by the event bus, with the size of its view in
// world units at that moment; and the same sizes worked out for any camera. Never moves a camera.
#include "platform/Platform.h"

namespace Kelvo {

class CameraHelper {
public:
    static inline Ref<Camera> MainCam;
    static inline float MainCamHeight = 0.0f;
    static inline float MainCamHalfHeight = 0.0f;
    static inline float MainCamWidth = 0.0f;
    static inline float MainCamHalfWidth = 0.0f;

    // Records the camera and its view: half height = orthographic size, width = height x aspect.
    // Null clears the record.
    static void SetMainCam(Camera* camera);
    // Null once the recorded camera is destroyed.
    static Camera* GetMainCam() { return MainCam.Get(); }
    static float GetCamHeight(const Camera& camera);
    static float GetCamWidth(const Camera& camera);
};

} // namespace Kelvo
