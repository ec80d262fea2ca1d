/*
 * Reads text files below a root folder and builds templates on demand from registered factories.
 * Both share one state object, created on first use. LoadTemplate returns the built object while
 * it lives and otherwise runs the factory again, which needs a current engine to hold the result.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef PIPEFLOW_ASSETS_DIR
#define PIPEFLOW_ASSETS_DIR "assets"
#endif

namespace Kelvo::Platform {
namespace {
struct ResourceState {
    std::string root;
    std::unordered_map<std::string, Resources::TemplateFactory> factories;
    std::unordered_map<std::string, Ref<GameObject>> built;
};
ResourceState& State() {
    static ResourceState s = [] {
        ResourceState st;
        const char* env = std::getenv("PIPEFLOW_ASSETS");
        // The environment variable is read once, at first use; an empty value counts as unset.
        // SetRoot can still replace the folder later.
        st.root = env && *env ? env : PIPEFLOW_ASSETS_DIR;
        return st;
    }();
    return s;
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
    // "levels/12" becomes "levels/12.json", but any dot inside the last name counts as an
    // extension, so "levels/1.5" stays as it is.
    if (!p.has_extension())
        p += ".json";
    return p.string();
}

bool Resources::Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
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

void Resources::RegisterTemplate(const std::string& path, TemplateFactory factory) {
    State().factories[path] = std::move(factory);
    // Drops only the handle, so the next load runs the new factory; an object already built is not
    // destroyed here.
    State().built.erase(path);
}

bool Resources::HasTemplate(const std::string& path) {
    return State().factories.contains(path);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    auto& s = State();
    if (auto it = s.built.find(path); it != s.built.end())
        if (GameObject* go = it->second.Get())
            return go;
    auto f = s.factories.find(path);
    if (f == s.factories.end())
        return nullptr;
    World& world = Engine::Require().world();
    // Built inside a batch and parked under the inactive holder, so a template never wakes.
    world.BeginBatch();
    GameObject* go = f->second();
    if (go)
        go->transform()->SetParent(world.TemplateRoot(), false);
    world.EndBatch();
    if (!go) {
        Debug::LogError("Template factory for '" + path + "' built nothing");
        return nullptr;
    }
    s.built[path] = go;
    return go;
}

void Resources::ForgetBuiltTemplates() {
    State().built.clear();
}

} // namespace Kelvo::Platform
