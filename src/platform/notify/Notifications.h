#pragma once
// Local reminders: the seam between the game's notification module and the desktop.
//
// Promises: CancelAll and Schedule return at once (a frame never waits on the desktop); calls take
// effect in the order they were made; CancelAll removes only reminders this game scheduled. Called
// by the game's notification adapter on the main thread; Pump runs once per frame (the engine) and
// Flush at quit. Never shows a dialog, never throws for a missing desktop: the desktop back end logs
// once and schedules nothing there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Platform {

class INotificationBackend {
public:
    virtual ~INotificationBackend() = default;
    // The channel reminders are posted on (the desktop has no channels; it is kept for the record).
    virtual void RegisterChannel(const std::string& id, const std::string& name,
                                 const std::string& description) = 0;
    // Removes every reminder this game has scheduled and not yet shown.
    virtual void CancelAll() = 0;
    // A reminder with this title and text, shown delaySeconds from now, whether or not the game
    // still runs then.
    virtual void Schedule(const std::string& channelId, const std::string& title, const std::string& message,
                          std::int64_t delaySeconds) = 0;
    // Main thread, once per frame: hands over what background work has to say to the log.
    virtual void Pump() {}
    // Waits up to timeoutSeconds for queued work to finish (at quit).
    virtual void Flush(double /*timeoutSeconds*/) {}
};

// Sends nothing; keeps every call and what would be scheduled now (tests, and runs without a desktop).
class RecordingNotificationBackend final : public INotificationBackend {
public:
    struct Reminder {
        std::string channelId;
        std::string title;
        std::string message;
        std::int64_t delaySeconds = 0;
        friend bool operator==(const Reminder&, const Reminder&) = default;
    };
    struct Call {
        enum class Kind { RegisterChannel, CancelAll, Schedule } kind;
        std::string text; // the channel id, or the reminder's message
    };

    void RegisterChannel(const std::string& id, const std::string& name,
                         const std::string& description) override;
    void CancelAll() override;
    void Schedule(const std::string& channelId, const std::string& title, const std::string& message,
                  std::int64_t delaySeconds) override;

    std::vector<Call> calls;
    std::vector<Reminder> scheduled; // emptied by CancelAll
    std::string channelName;
    std::string channelDescription;
};

struct DesktopNotificationOptions {
    std::string appName = "Pipeflow";
    // Absolute path of the program a reminder runs when it fires (this game with
    // --show-notification; empty: this program); the texts reach it through its environment, never
    // its command line.
    std::string showProgram;
    // Units are named <prefix><n>; cancelling stops <prefix>* and nothing else.
    std::string unitPrefix = "pipeflow-reminder-";
    double commandTimeoutSeconds = 5.0;
};

// The desktop: reminders become transient timers of the user's service manager (systemd-run --user),
// which run showProgram when they fire; the program shows the text through the session bus.
// All spawning happens on one background thread, with bounded time-outs.
std::unique_ptr<INotificationBackend> CreateDesktopNotificationBackend(DesktopNotificationOptions options);

// The back end the game uses; a recording one until the program installs another.
class Notifications {
public:
    static INotificationBackend& Current();
    static void Set(std::unique_ptr<INotificationBackend> backend);
    static void Pump() { Current().Pump(); }
};

// The environment variables a fired reminder's program reads its texts from.
inline constexpr const char* kNotificationTitleEnv = "PIPEFLOW_NOTIFICATION_TITLE";
inline constexpr const char* kNotificationTextEnv = "PIPEFLOW_NOTIFICATION_TEXT";

// Shows one notification now through the desktop's notification service on the session bus
// (blocking, at most timeoutSeconds). False with `error` set when there is no bus or no service.
bool ShowDesktopNotification(const std::string& appName, const std::string& title, const std::string& message,
                             double timeoutSeconds, std::string& error);

// Text made safe to hand to the service manager and the notification service: valid UTF-8 (bad bytes
// become U+FFFD), control characters except line breaks turned into spaces, at most maxBytes long
// (cut on a character boundary).
std::string SanitizeNotificationText(const std::string& text, std::size_t maxBytes = 400);

// The body as notification services that read markup expect it: &, < and > escaped.
std::string EscapeNotificationMarkup(const std::string& text);

// The argument vector that schedules reminder `index` (what the desktop back end spawns).
std::vector<std::string> ReminderTimerCommand(const DesktopNotificationOptions& options, int index,
                                              const std::string& title, const std::string& message,
                                              std::int64_t delaySeconds);
// The argument vectors that cancel every reminder of the game.
std::vector<std::vector<std::string>> CancelRemindersCommands(const DesktopNotificationOptions& options);

} // namespace Kelvo::Platform
