/*
 * Awake settles which object is the singleton before anything else, so a duplicate leaves without
 * touching the shared module references, the frame rate or the log filter. The survivor fills
 * those references from its own children.
 */
#include "framework/ModuleController.h"

#include "platform/storage/PlayerPrefs.h"

namespace _KelvoModules {

using namespace Kelvo::Platform;

Ref<ModuleController> ModuleController::instance;
Ref<CheatCode> ModuleController::cheatCode;
Ref<GoogleSheetToCSV> ModuleController::googleSheetToCsv;
Ref<NotificationBehaviour> ModuleController::notificationBehaviour;

void ModuleController::ResetStatics() {
    instance = nullptr;
    cheatCode = nullptr;
    googleSheetToCsv = nullptr;
    notificationBehaviour = nullptr;
}

void ModuleController::Awake() {
    if (instance && instance.Get() != this) {
        GameObject::DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject());

    cheatCode = GetComponentInChildren<CheatCode>(true);
    googleSheetToCsv = GetComponentInChildren<GoogleSheetToCSV>(true);
    notificationBehaviour = GetComponentInChildren<NotificationBehaviour>(true);

    Application::SetTargetFrameRate(60);
    // Full logging needs a stored 1 or the editor; outside the editor, a missing key or any other
    // number leaves the filter at Warning.
    const bool logEnabled =
        PlayerPrefs::HasKey(LOG_ENABLED_KEY) && PlayerPrefs::GetInt(LOG_ENABLED_KEY, 0) == 1;
    Debug::SetFilter(logEnabled || Application::isEditor() ? LogType::Log : LogType::Warning);
}

} // namespace _KelvoModules
