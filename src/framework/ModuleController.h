#pragma once
// Second singleton of the framework: the holder of the reusable modules (debug panel, sheet
// downloader, notifications). The first one lives for the whole process; later ones destroy
// themselves at once.
#include "framework/modules/CheatCode.h"
#include "framework/modules/GoogleSheetToCSV.h"
#include "framework/modules/NotificationBehaviour.h"
#include "platform/Platform.h"

#include <string_view>

namespace _KelvoModules {

class ModuleController : public Kelvo::Platform::Component {
public:
    // Int in the settings store: 1 when the debug panel switched full logging on.
    static constexpr std::string_view LOG_ENABLED_KEY = "LOG_ENABLED";

    static Kelvo::Platform::Ref<ModuleController> instance;
    static Kelvo::Platform::Ref<CheatCode> cheatCode;
    static Kelvo::Platform::Ref<GoogleSheetToCSV> googleSheetToCsv;
    static Kelvo::Platform::Ref<NotificationBehaviour> notificationBehaviour;

    // Forgets the instance and its modules (tests).
    static void ResetStatics();

    void Awake() override;
};

} // namespace _KelvoModules
