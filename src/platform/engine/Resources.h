#pragma once
// Resource seam: JSON data under the assets folder, and code-built templates registered by path.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace Kelvo::Platform {

class GameObject;

class Resources {
public:
    // Folder that holds levels/, levelsolutions/, config/ ... Defaults to the build's assets folder.
    static void SetRoot(std::string root);
    static const std::string& Root();
    // Text of assets/<path> (".json" appended when the path has no extension); nullopt if absent.
    static std::optional<std::string> LoadText(const std::string& path);
    static bool Exists(const std::string& path);
    static std::string FullPath(const std::string& path);

    // Templates: built once on first request, kept inactive and across scene loads.
    using TemplateFactory = std::function<GameObject*()>;
    static void RegisterTemplate(const std::string& path, TemplateFactory factory);
    static GameObject* LoadTemplate(const std::string& path);
    static bool HasTemplate(const std::string& path);
    // Forgets built templates (the engine that held them is gone); factories stay.
    static void ForgetBuiltTemplates();
};

} // namespace Kelvo::Platform
