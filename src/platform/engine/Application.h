#pragma once
// Facts about the running program that game code asks for.
#include <functional>
#include <string>

namespace Kelvo::Platform {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, IPhonePlayer };

class Application {
public:
    // The development environment: full logging and editor-only paths. Off in a shipped run;
    // switched on with PIPEFLOW_DEV=1 or by tests.
    static bool isEditor();
    static void SetEditor(bool editor);
    static RuntimePlatform platform() {
        return isEditor() ? RuntimePlatform::LinuxEditor : RuntimePlatform::LinuxPlayer;
    }

    static const std::string& version();
    static const std::string& identifier();
    static const std::string& productName();

    // Folder for the player's data (settings store, logs); created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static void Quit();

    // Tells the player something that matters beyond this level (progress that cannot be kept). The
    // window shows it in a message box; without a window it only goes to the log.
    using NoticeHandler = std::function<void(const std::string& title, const std::string& text)>;
    static void SetNoticeHandler(NoticeHandler handler);
    static void ShowNotice(const std::string& title, const std::string& text);
};

} // namespace Kelvo::Platform
