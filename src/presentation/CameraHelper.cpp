/*
 * Turns a camera's orthographic size and aspect into view sizes, stored once for the main camera
 * or worked out afresh for a given one.
 */
#include "presentation/CameraHelper.h"

namespace Kelvo {

void CameraHelper::SetMainCam(Camera* camera) {
    MainCam = camera;
    MainCamHalfHeight = camera ? camera->orthographicSize : 0.0f;
    MainCamHeight = 2.0f * MainCamHalfHeight;
    MainCamHalfWidth = camera ? camera->orthographicSize * camera->aspect() : 0.0f;
    MainCamWidth = 2.0f * MainCamHalfWidth;
}

float CameraHelper::GetCamHeight(const Camera& camera) {
    return 2.0f * camera.orthographicSize;
}

// Size 5 at aspect 0.5 gives a width of 5.
float CameraHelper::GetCamWidth(const Camera& camera) {
    return 2.0f * camera.orthographicSize * camera.aspect();
}

} // namespace Kelvo
