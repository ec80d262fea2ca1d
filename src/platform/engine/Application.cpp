/*
 * Answers questions about the running program from values kept at file level, and passes frame
 * rate and quit requests on to the current engine when there is one. The editor flag and the data
 * path come from the environment on first use, unless a setter has supplied them before.
 */
#include "platform/engine/Application.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#ifndef PIPEFLOW_VERSION
#define PIPEFLOW_VERSION "0.0.0"
#endif

namespace Kelvo::Platform {
namespace {
std::optional<bool> g_Editor;
std::string g_DataPath;
// Answers only while no engine runs; otherwise the engine's own rate is reported.
int g_TargetFrameRate = -1;

// An empty variable counts as unset. With only HOME=/home/me set, the result is
// /home/me/.local/share/pipeflow.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return (std::filesystem::path(xdg) / "pipeflow").string();
    const char* home = std::getenv("HOME");
    if (home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "pipeflow").string();
    return (std::filesystem::temp_directory_path() / "pipeflow").string();
}
} // namespace

bool Application::isEditor() {
    if (!g_Editor) {
        const char* dev = std::getenv("PIPEFLOW_DEV");
        // Only the exact text "1" turns it on, and the answer is kept, so later changes to the
        // variable have no effect.
        g_Editor = dev && std::string(dev) == "1";
    }
    return *g_Editor;
}

void Application::SetEditor(bool editor) {
    g_Editor = editor;
}

const std::string& Application::version() {
    static const std::string v = PIPEFLOW_VERSION;
    return v;
}

const std::string& Application::identifier() {
    static const std::string id = "com.kelvo.pipeflow";
    return id;
}

const std::string& Application::productName() {
    static const std::string name = "Pipeflow";
    return name;
}

const std::string& Application::persistentDataPath() {
    if (g_DataPath.empty())
        g_DataPath = DefaultDataPath();
    // Runs on every call, so a folder removed meanwhile is made again. The error code keeps a
    // failure from throwing; the path is returned either way.
    std::error_code ec;
    std::filesystem::create_directories(g_DataPath, ec);
    return g_DataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    // An empty path brings the default back on the next read.
    g_DataPath = std::move(path);
}

int Application::targetFrameRate() {
    if (Engine* e = Engine::Current())
        return e->targetFrameRate();
    return g_TargetFrameRate;
}

void Application::SetTargetFrameRate(int fps) {
    g_TargetFrameRate = fps;
    if (Engine* e = Engine::Current())
        e->SetTargetFrameRate(fps);
}

namespace {
// A local static is built on first use, so it does not depend on the initialisation order of other
// statics.
Application::NoticeHandler& Notice() {
    static Application::NoticeHandler handler;
    return handler;
}
} // namespace

void Application::SetNoticeHandler(NoticeHandler handler) {
    Notice() = std::move(handler);
}

void Application::ShowNotice(const std::string& title, const std::string& text) {
    Debug::LogWarning(title + ": " + text);
    if (Notice())
        Notice()(title, text);
}

void Application::Quit() {
    if (Engine* e = Engine::Current())
        e->RequestQuit();
}

} // namespace Kelvo::Platform
