#pragma once
// The design-time sheet downloader, a module under the ModuleController. Only its place for now; the
// download comes with the stage tables.
#include "platform/Platform.h"

namespace _KelvoModules {

class GoogleSheetToCSV : public Kelvo::Platform::Component {};

} // namespace _KelvoModules
