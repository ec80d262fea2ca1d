/*
 * Loads the hub's configuration into a copy of the caller's values, lays the deployment settings
 * over it and only then checks the merged result.
 */
#include "app/ServicesConfigFile.h"

#include "app/ConfigFiles.h"
#include "platform/engine/Resources.h"
#include "services/ServicesConfigCheck.h"

namespace Kelvo {

std::vector<std::string> LoadServicesConfig(ServicesConfig& out) {
    static const std::string kName = "ServicesConfig";
    const std::string path = Platform::Resources::FullPath("config/" + kName + ".json");
    std::vector<std::string> problems;
    ServicesConfig read = out;
    if (!Platform::Resources::LoadText("config/" + kName)) {
        problems.push_back(path + ": missing: the game has no A/B tests, ad ids or attribution ids");
        return problems;
    }
    if (!ConfigFiles::Load(kName, read, problems))
        return problems;
    ApplyServicesSettings(read);
    for (const auto& p : CheckServicesConfig(read))
        problems.push_back(path + ": " + p);
    // Check problems do not stop this: a configuration that fails only the checks is still handed
    // over.
    out = std::move(read);
    return problems;
}

} // namespace Kelvo
