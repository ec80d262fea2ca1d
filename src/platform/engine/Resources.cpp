/*
 * Finds data under one root folder and keeps the templates and pictures loaded so far, all in a
 * single process-wide state. Text, bytes and pictures are read from files, each kind with its own
 * rule for the extension; templates come from factories registered by path, and a registered
 * texture factory goes ahead of any picture file. Built templates are held by weak handles, so one
 * whose object has died is simply built again. Text and bytes are read afresh on each call, while
 * decoded pictures are kept.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_set>

#ifndef PIPEFLOW_ASSETS_DIR
#define PIPEFLOW_ASSETS_DIR "assets"
#endif

namespace Kelvo::Platform {
namespace {
struct ResourceState {
    std::string root;
    std::unordered_map<std::string, Resources::TemplateFactory> factories;
    std::unordered_map<std::string, Ref<GameObject>> built;
    // Paths registered as recent templates, and those of them built, least recently loaded first.
    std::unordered_set<std::string> recent;
    std::deque<std::string> recentBuilt;
    std::unordered_map<std::string, Resources::TextureFactory> textureFactories;
    // Decoded pictures by full path; a failed decode is remembered as null.
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> decoded;
};
// An installed program finds its assets beside itself (bin/../share/pipeflow/assets), so the tree
// runs from any prefix; a build tree falls back to the sources' assets.
std::string DefaultRoot() {
#ifdef PIPEFLOW_INSTALLED_ASSETS
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path() / PIPEFLOW_INSTALLED_ASSETS;
        // The folder counts only if it contains config, so a program run from elsewhere falls
        // through to the path fixed at build time.
        if (std::filesystem::is_directory(installed / "config", ec))
            return installed.lexically_normal().string();
    }
#endif
    return PIPEFLOW_ASSETS_DIR;
}

ResourceState& State() {
    // Set up on first use. A non-empty PIPEFLOW_ASSETS wins over the default root; an empty one
    // counts as unset.
    static ResourceState s = [] {
        ResourceState st;
        const char* env = std::getenv("PIPEFLOW_ASSETS");
        st.root = env && *env ? env : DefaultRoot();
        return st;
    }();
    return s;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

void Resources::SetRoot(std::string root) {
    State().root = std::move(root);
}
const std::string& Resources::Root() {
    return State().root;
}

std::string Resources::FullPath(const std::string& path) {
    std::filesystem::path p = std::filesystem::path(State().root) / path;
    // "levels/1" becomes "levels/1.json", while a name with a dot in its last part, such as
    // "a.txt", is kept as it is.
    if (!p.has_extension())
        p += ".json";
    return p.string();
}

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(path), ec);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    std::ifstream in(FullPath(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
void DropRecent(ResourceState& s, const std::string& path) {
    std::erase(s.recentBuilt, path);
}

// Marks `path` as the most recently loaded recent template and lets go of the oldest past the limit.
void TouchRecent(ResourceState& s, const std::string& path) {
    // Taking the path out before adding it at the back keeps it in the list once, so the list's
    // length is the number of recent templates built.
    DropRecent(s, path);
    s.recentBuilt.push_back(path);
    while (s.recentBuilt.size() > Resources::kRecentTemplates) {
        const auto it = s.built.find(s.recentBuilt.front());
        if (it != s.built.end()) {
            if (GameObject* go = it->second.Get())
                GameObject::Destroy(go);
            // Destruction waits for the end of the frame, so the object still reads as alive until
            // then. Dropping the handle now keeps a load in the same frame from returning it.
            s.built.erase(it);
        }
        // Popped even when no handle was found, as the loop ends only when the list shrinks. With
        // a limit of 8, the ninth path pushes out the front one.
        s.recentBuilt.pop_front();
    }
}
} // namespace

// Registering a path again replaces its factory and forgets the built object, so the next load
// runs the new factory. It also makes the path an ordinary template.
void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    auto& s = State();
    s.factories[path] = std::move(factory);
    s.built.erase(path);
    s.recent.erase(path);
    DropRecent(s, path);
}

void Resources::RegisterRecentTemplate(const std::string& path, TemplateFactory factory) {
    RegisterTemplate(path, std::move(factory));
    // Must follow RegisterTemplate, which takes the path out of this set.
    State().recent.insert(path);
}

bool Resources::HasTemplate(const std::string& path) {
    return State().factories.contains(path);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    auto& s = State();
    // A handle whose object was destroyed reads null here, and the code goes on to build the
    // template again.
    if (auto it = s.built.find(path); it != s.built.end())
        if (GameObject* go = it->second.Get()) {
            if (s.recent.contains(path))
                TouchRecent(s, path);
            return go;
        }
    auto f = s.factories.find(path);
    if (f == s.factories.end())
        return nullptr;
    World& world = Engine::Require().world();
    // Built inside a batch and parked under the inactive holder, so a template never wakes.
    world.BeginBatch();
    GameObject* go = f->second();
    if (go)
        go->transform()->SetParent(world.TemplateRoot(), false);
    // The batch is closed before the null check, so a factory that builds nothing does not leave
    // it open.
    world.EndBatch();
    if (!go) {
        Debug::LogError("Template factory for '" + path + "' built nothing");
        return nullptr;
    }
    s.built[path] = go;
    // The handle has to be stored before this call, which looks up handles to evict. The path just
    // loaded sits at the back and is not evicted itself.
    if (s.recent.contains(path))
        TouchRecent(s, path);
    return go;
}

// The handles and the load order are cleared together, since the order lists only built templates.
// The set of recent paths stays, so the limit applies again once they are rebuilt.
void Resources::ForgetBuiltTemplates() {
    State().built.clear();
    State().recentBuilt.clear();
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    const std::filesystem::path root(State().root);
    return ReadFile(root / (EndsWith(path, ".bytes") ? path : path + ".bytes"));
}

void Resources::RegisterTexture(const std::string& path, TextureFactory factory) {
    State().textureFactories[path] = std::move(factory);
}

std::shared_ptr<Texture2D> Resources::LoadTexture(const std::string& path) {
    if (path.empty())
        return nullptr;
    auto& s = State();
    // A registered factory runs on each load and its result is not kept here; sharing one texture
    // is up to the factory.
    if (auto f = s.textureFactories.find(path); f != s.textureFactories.end())
        return f->second();
    const std::filesystem::path base = std::filesystem::path(s.root) / path;
    std::vector<std::filesystem::path> candidates;
    if (EndsWith(path, ".png") || EndsWith(path, ".jpg") || EndsWith(path, ".jpeg"))
        candidates.push_back(base);
    else
        for (const char* ext : {".png", ".jpg", ".jpeg"})
            candidates.push_back(base.string() + ext);
    for (const auto& file : candidates) {
        const std::string key = file.string();
        // The key is the full path, so changing the root does not bring back pictures of the old
        // one, and "x" and "x.png" share one texture, named after whichever path was loaded first.
        if (auto it = s.decoded.find(key); it != s.decoded.end())
            return it->second;
        const auto bytes = ReadFile(file);
        if (!bytes)
            continue;
        auto texture = ImageCodec::Decode(*bytes);
        if (texture)
            texture->name = path;
        else
            Debug::LogError("Image '" + key + "' does not decode");
        // Null is stored as well, so a broken picture is decoded and logged once. The first file
        // that exists settles the result: a broken .png is not replaced by a .jpg beside it.
        // Missing files are not remembered and may turn up later.
        s.decoded[key] = texture;
        return texture;
    }
    return nullptr;
}

} // namespace Kelvo::Platform
