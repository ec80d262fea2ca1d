/*
 * Holds one camera reference for the whole program, shared by the static setter and getter.
 */
#include "presentation/CameraHelper.h"

namespace Kelvo {
namespace {
Ref<Camera> g_MainCam;
}

void CameraHelper::SetMainCam(Camera* camera) {
    g_MainCam = camera;
}

Camera* CameraHelper::GetMainCam() {
    return g_MainCam.Get();
}

} // namespace Kelvo
