#pragma once
// The hub's configuration as shipped: assets/config/ServicesConfig.json, with the deployment
// settings that override its ids applied, checked before anything starts.
//
// Promises: every problem is reported, none is thrown; whether the program may run with them is the
// caller's decision (the program refuses outside development runs). Called by the program's start-up
// and by tests; it reads only the assets and the settings.
#include "services/ServicesConfig.h"

#include <string>
#include <vector>

namespace Kelvo {

// Fills `out` (left as it was when the file cannot be read) and answers its problems, each as
// "<file>: <field>: <problem>"; empty when the configuration is sound.
std::vector<std::string> LoadServicesConfig(ServicesConfig& out);

} // namespace Kelvo
