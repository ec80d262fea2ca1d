#pragma once
// The testers' hidden debug panel, a module under the ModuleController. Only its place for now; the
// panel itself is built with the debug tools.
#include "platform/Platform.h"

namespace _KelvoModules {

class CheatCode : public Kelvo::Platform::Component {};

} // namespace _KelvoModules
