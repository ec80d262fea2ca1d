#pragma once
// Resource seam: JSON data under the assets folder, and code-built templates registered by path.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelvo::Platform {

class GameObject;
class Texture2D;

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
    // A template of a large family each member of which is used for a short while (a level's
    // scenery): only the kRecentTemplates most recently loaded of all such templates stay built; an
    // older one is destroyed at the end of the frame and built again when asked for. Keeping every
    // member would grow the inactive objects the world walks each frame with every new one used.
    static constexpr std::size_t kRecentTemplates = 8;
    static void RegisterRecentTemplate(const std::string& path, TemplateFactory factory);
    static GameObject* LoadTemplate(const std::string& path);
    static bool HasTemplate(const std::string& path);
    // Forgets built templates (the engine that held them is gone); factories stay.
    static void ForgetBuiltTemplates();

    // Raw bytes: the file assets/<path>.bytes (or <path> itself when it ends in ".bytes"); nullopt
    // when there is none. Other kinds of resource at the same path are not raw bytes.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path);

    // Images: a texture registered under the path, else the picture assets/<path> with ".png",
    // ".jpg" or ".jpeg" (or that extension given), decoded once and shared. Null when there is none
    // or it does not decode.
    using TextureFactory = std::function<std::shared_ptr<Texture2D>()>;
    static void RegisterTexture(const std::string& path, TextureFactory factory);
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
};

} // namespace Kelvo::Platform
