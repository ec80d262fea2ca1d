/*
 * Sends reminders from the main thread to the user's service manager, and puts a fired reminder on
 * screen through the session bus. Calls on the desktop back end only queue a job under a mutex;
 * one worker thread takes jobs in order, builds an argument vector for each command and runs it as
 * a child process with a deadline. The worker never logs directly: its lines collect in the shared
 * state until Pump writes them out on the main thread. That state is held by shared pointer from
 * both sides, so the worker can finish after the back end is gone. Until another back end is
 * installed, a recording one takes the calls and starts nothing.
 */
#include "platform/notify/Notifications.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <gio/gio.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Kelvo::Platform {

// ---- recording ------------------------------------------------------------------------------------

void RecordingNotificationBackend::RegisterChannel(const std::string& id, const std::string& name,
                                                   const std::string& description) {
    calls.push_back({Call::Kind::RegisterChannel, id});
    channelName = name;
    channelDescription = description;
}

// The call history survives while the pending list is emptied: Schedule, CancelAll, Schedule
// leaves three entries in calls and one in scheduled.
void RecordingNotificationBackend::CancelAll() {
    calls.push_back({Call::Kind::CancelAll, {}});
    scheduled.clear();
}

void RecordingNotificationBackend::Schedule(const std::string& channelId, const std::string& title,
                                            const std::string& message, std::int64_t delaySeconds) {
    calls.push_back({Call::Kind::Schedule, message});
    scheduled.push_back({channelId, title, message, delaySeconds});
}

namespace {
// The slot is built on first use and Set never stores null, so Current can dereference it without
// a check.
std::unique_ptr<INotificationBackend>& CurrentSlot() {
    static std::unique_ptr<INotificationBackend> backend = std::make_unique<RecordingNotificationBackend>();
    return backend;
}
} // namespace

INotificationBackend& Notifications::Current() {
    return *CurrentSlot();
}

// Replacing the back end destroys the old one here, and the desktop one's destructor flushes, so
// this call can block for a while. References obtained earlier from Current dangle afterwards.
void Notifications::Set(std::unique_ptr<INotificationBackend> backend) {
    CurrentSlot() = backend ? std::move(backend) : std::make_unique<RecordingNotificationBackend>();
}

// ---- text -------------------------------------------------------------------------------------------

std::string SanitizeNotificationText(const std::string& text, std::size_t maxBytes) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The lead byte fixes the sequence length. Continuation bytes 0x80 to 0xBF, the always
        // overlong 0xC0 and 0xC1, and anything above 0xF4 keep length 0 and count as invalid.
        if (c < 0x80)
            length = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        // The size check comes first so that a sequence cut off at the end of the text is rejected
        // before its missing bytes are read.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0); // overlong, surrogates
        } else if (valid && length == 4) {
            // For four bytes, F0 followed by less than 0x90 is overlong, and F4 followed by 0x90
            // or more lies beyond U+10FFFF.
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            valid = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
        }
        std::string piece;
        // Only one byte is skipped after an error, so decoding resumes at the next byte: the
        // surrogate ED A0 80 yields three replacement characters, nine bytes from three.
        if (!valid) {
            piece = kReplacement;
            length = 1;
        } else if (length == 1 && c != '\n' && (c < 0x20 || c == 0x7F)) {
            piece = " ";
        } else {
            piece = text.substr(i, length);
        }
        // The limit counts output bytes and pieces are added whole. With 399 bytes written and a
        // limit of 400, a two-byte character ends the loop instead of being split.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        i += length;
    }
    return out;
}

// A single pass over the input means the ampersands it inserts are not escaped again. The result
// can be longer than the input, up to five bytes for one.
std::string EscapeNotificationMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// ---- commands ---------------------------------------------------------------------------------------

std::vector<std::string> ReminderTimerCommand(const DesktopNotificationOptions& options, int index,
                                              const std::string& title, const std::string& message,
                                              std::int64_t delaySeconds) {
    // With the default prefix, index 3 gives the unit pipeflow-reminder-3. A zero or negative
    // delay is raised to 1, so the timer is always set for a moment still ahead.
    std::vector<std::string> argv = {
        "systemd-run",
        "--user",
        "--quiet",
        "--collect",
        "--no-ask-password",
        "--unit=" + options.unitPrefix + std::to_string(index),
        "--description=" + options.appName + " reminder",
        "--on-active=" + std::to_string(std::max<std::int64_t>(1, delaySeconds)) + "s",
        "--timer-property=AccuracySec=1s",
        // The texts travel in the environment: the manager expands "$" in command lines, not there.
        std::string("--setenv=") + kNotificationTitleEnv + "=" + SanitizeNotificationText(title),
        std::string("--setenv=") + kNotificationTextEnv + "=" + SanitizeNotificationText(message),
    };
    // The fired program is started by the service manager, not by this process, so the bus address
    // is passed along for SessionBusAddress to find there. An unset or empty variable adds
    // nothing.
    if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"); bus && *bus)
        argv.push_back(std::string("--setenv=DBUS_SESSION_BUS_ADDRESS=") +
                       SanitizeNotificationText(bus, 1024));
    // Ends systemd-run's own options; what follows is the program to start and its argument.
    argv.push_back("--");
    argv.push_back(options.showProgram);
    argv.push_back("--show-notification");
    return argv;
}

std::vector<std::vector<std::string>> CancelRemindersCommands(const DesktopNotificationOptions& options) {
    // No shell sees this asterisk; systemctl itself matches it against unit names. The prefix
    // therefore has to be specific to this game, since an empty one would match every timer and
    // service of the user.
    const std::string pattern = options.unitPrefix + "*";
    // Stopping comes first, then the failed state is cleared, so that units left behind as failed
    // do not keep names that the restarted numbering will use again.
    return {
        {"systemctl", "--user", "--quiet", "--no-ask-password", "stop", pattern + ".timer",
         pattern + ".service"},
        {"systemctl", "--user", "--quiet", "--no-ask-password", "reset-failed", pattern + ".timer",
         pattern + ".service"},
    };
}

namespace {

struct RunResult {
    bool started = false;
    bool timedOut = false;
    int status = -1;       // exit status when it ended normally
    std::string errorText; // the first line it wrote to stderr, or why it did not run
};

// Runs argv (found on PATH) without a shell: stdin and stdout from/to /dev/null, stderr captured.
// Killed when it runs past the time-out.
RunResult RunCommand(const std::vector<std::string>& argv, double timeoutSeconds) {
    RunResult result;
    int errPipe[2];
    // Both ends close on exec, so the child keeps only the copy made as descriptor 2 below, and
    // children spawned elsewhere do not inherit the pipe.
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        result.errorText = "cannot create a pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // The pointers refer into argv's strings, which outlive the spawn call; the closing null marks
    // the end of the array.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read below would never report end of file once
    // the child is done.
    close(errPipe[1]);
    if (rc != 0) {
        close(errPipe[0]);
        result.errorText = argv[0] + ": cannot run it";
        return result;
    }
    result.started = true;
    std::string err;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000));
    int status = 0;
    bool ended = false;
    bool pipeOpen = true;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The kill is followed by a blocking waitpid, which reaps the child so that no zombie
        // remains. Its status is not reported: result.status stays -1.
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        if (pipeOpen) {
            pollfd fd{errPipe[0], POLLIN, 0};
            // The wait is capped at 50 ms so that the child's exit is noticed even if it writes
            // nothing; with 20 ms left until the deadline it waits just 20.
            if (poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 50))) > 0) {
                char buf[512];
                const ssize_t n = read(errPipe[0], buf, sizeof buf);
                // Past about 4 KB the output is still read but dropped, so a chatty child does not
                // block on a full pipe. End of file or an error stops the polling, and the loop
                // then sleeps in short steps.
                if (n > 0 && err.size() < 4096)
                    err.append(buf, static_cast<std::size_t>(n));
                else if (n <= 0)
                    pipeOpen = false;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited < 0 && errno == ECHILD) {
            // Someone else reaped it (children ignored): the outcome is unknown.
            result.errorText = argv[0] + ": its exit status was lost";
            close(errPipe[0]);
            return result;
        }
        ended = waited == pid;
    }
    close(errPipe[0]);
    // Death by signal is mapped the way shells do it: SIGTERM, number 15, gives 143. Callers
    // therefore see a nonzero status for it.
    if (!result.timedOut)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errorText = err.substr(0, err.find('\n'));
    if (result.timedOut)
        result.errorText = argv[0] + ": no answer within the time-out";
    return result;
}

// The session bus address without starting one: the environment's, or the user manager's socket.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat st {};
        // Only an existing socket is accepted. The path is escaped because D-Bus addresses give
        // characters such as commas a meaning of their own.
        if (stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            gchar* escaped = g_dbus_address_escape_value(path.c_str());
            std::string address = std::string("unix:path=") + escaped;
            g_free(escaped);
            return address;
        }
    }
    return {};
}

// Returns a private connection that the caller must close and unref, or null with error filled in.
GDBusConnection* ConnectSessionBus(std::string& error) {
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        error = "no session bus";
        return nullptr;
    }
    GError* gerror = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &gerror);
    if (!connection) {
        error = std::string("session bus: ") + (gerror ? gerror->message : "cannot connect");
        if (gerror)
            g_error_free(gerror);
    }
    return connection;
}

// Shared between the back end and its thread, which may outlive it when a command hangs at exit.
struct DesktopState {
    DesktopNotificationOptions options;
    // Guards jobs, busy, stop and log. The options are read without it, since they are set before
    // the thread starts and not changed afterwards.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    struct Job {
        bool cancel = false;
        int index = 0;
        std::string title;
        std::string message;
        std::int64_t delaySeconds = 0;
    };
    std::deque<Job> jobs;
    bool busy = false;
    bool stop = false;
    std::vector<std::pair<LogType, std::string>> log; // handed to the main thread by Pump
    // Worker only:
    bool probed = false;
    bool available = false;

    void Say(LogType type, std::string text) {
        {
            std::lock_guard lock(mutex);
            log.emplace_back(type, std::move(text));
        }
        Engine::Wake(); // a resting loop hands the lines on in its next frame
    }

    // Both the session bus (where the fired reminder shows) and the user manager (which keeps the
    // timers) must be there; asked once.
    bool Probe() {
        // Needs no lock because only the worker gets here. A negative answer is kept too, so later
        // jobs are dropped silently after the one warning.
        if (probed)
            return available;
        probed = true;
        std::string why;
        // The path must be absolute because the service manager launches it later, outside this
        // process's working directory.
        if (options.showProgram.empty() || options.showProgram.front() != '/') {
            why = "the game's own path is unknown";
        } else if (GDBusConnection* bus = ConnectSessionBus(why)) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
            const RunResult manager =
                RunCommand({"systemctl", "--user", "--no-ask-password", "show", "--property=Version"},
                           options.commandTimeoutSeconds);
            if (manager.started && !manager.timedOut && manager.status == 0)
                available = true;
            else
                why = "no user service manager" +
                      (manager.errorText.empty() ? "" : " (" + manager.errorText + ")");
        }
        if (!available)
            Say(LogType::Warning, "Notification: reminders are off on this machine: " + why);
        return available;
    }

    // Runs without the mutex held; Say locks it, so calling this under the lock would deadlock. A
    // job that fails is logged and not retried.
    void Run(const Job& job) {
        if (!Probe())
            return;
        if (job.cancel) {
            for (const auto& argv : CancelRemindersCommands(options))
                RunCommand(argv, options.commandTimeoutSeconds); // nothing to stop is fine too
            return;
        }
        const RunResult r =
            RunCommand(ReminderTimerCommand(options, job.index, job.title, job.message, job.delaySeconds),
                       options.commandTimeoutSeconds);
        if (!r.started || r.timedOut || r.status != 0)
            Say(LogType::Warning,
                "Notification: " + options.unitPrefix + std::to_string(job.index) +
                    " was not scheduled: " + (r.errorText.empty() ? "systemd-run failed" : r.errorText));
    }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // An empty queue after the wait means stop was set, and the thread ends.
            if (jobs.empty())
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            // Set before the lock is released, so Flush cannot mistake an empty queue for finished
            // work while this job is still running.
            busy = true;
            lock.unlock();
            Run(job);
            lock.lock();
            busy = false;
            if (jobs.empty())
                idle.notify_all();
        }
    }
};

class DesktopNotificationBackend final : public INotificationBackend {
public:
    explicit DesktopNotificationBackend(DesktopNotificationOptions options)
        : m_State(std::make_shared<DesktopState>()) {
        m_State->options = std::move(options);
        if (m_State->options.showProgram.empty()) {
            char path[4096];
            // readlink adds no terminator, hence the explicit length. If it fails the path stays
            // empty, and Probe turns reminders off.
            const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
            if (n > 0)
                m_State->options.showProgram.assign(path, static_cast<std::size_t>(n));
        }
        // The lambda captures its own shared pointer rather than this, which is what allows the
        // destructor to detach the thread.
        m_Thread = std::thread([state = m_State] { state->Loop(); });
    }

    // Waits up to twice the command time-out, 10 seconds by default, then discards jobs not yet
    // started. A job already taken by the worker carries on.
    ~DesktopNotificationBackend() override {
        Flush(m_State->options.commandTimeoutSeconds * 2);
        {
            std::lock_guard lock(m_State->mutex);
            m_State->stop = true;
            m_State->jobs.clear();
        }
        m_State->wake.notify_all();
        // A command stuck past its time-out is killed by the thread itself; it holds its own state.
        m_Thread.detach();
    }

    void RegisterChannel(const std::string&, const std::string&, const std::string&) override {}

    void CancelAll() override {
        // Numbering can restart because the queue keeps order: the cancel job runs before any
        // reminder pushed later, so the old units are stopped before their names return.
        m_NextIndex = 1;
        Push({true, 0, {}, {}, 0});
    }

    void Schedule(const std::string&, const std::string& title, const std::string& message,
                  std::int64_t delaySeconds) override {
        Push({false, m_NextIndex++, title, message, delaySeconds});
    }

    void Pump() override {
        std::vector<std::pair<LogType, std::string>> lines;
        {
            std::lock_guard lock(m_State->mutex);
            // Swapping the lines out keeps the lock short and lets the worker go on queuing while
            // they are written.
            lines.swap(m_State->log);
        }
        for (const auto& [type, text] : lines)
            Debug::Write(type, text);
    }

    void Flush(double timeoutSeconds) override {
        {
            std::unique_lock lock(m_State->mutex);
            // The predicate needs busy as well as the empty queue, and giving up at the time-out
            // is not reported to the caller.
            m_State->idle.wait_for(lock, std::chrono::milliseconds(static_cast<int>(timeoutSeconds * 1000)),
                                   [&] { return m_State->jobs.empty() && !m_State->busy; });
        }
        Pump();
    }

private:
    void Push(DesktopState::Job job) {
        {
            std::lock_guard lock(m_State->mutex);
            m_State->jobs.push_back(std::move(job));
        }
        m_State->wake.notify_one();
    }

    std::shared_ptr<DesktopState> m_State;
    std::thread m_Thread;
    int m_NextIndex = 1;
};

} // namespace

std::unique_ptr<INotificationBackend> CreateDesktopNotificationBackend(DesktopNotificationOptions options) {
    return std::make_unique<DesktopNotificationBackend>(std::move(options));
}

bool ShowDesktopNotification(const std::string& appName, const std::string& title, const std::string& message,
                             double timeoutSeconds, std::string& error) {
    GDBusConnection* bus = ConnectSessionBus(error);
    if (!bus)
        return false;
    const std::string summary = SanitizeNotificationText(title);
    // Cutting before escaping keeps the length limit from splitting an entity in half.
    const std::string body = EscapeNotificationMarkup(SanitizeNotificationText(message));
    // g_variant_new consumes both builders, and the call takes over the floating tuple, so neither
    // needs freeing here.
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));
    GError* gerror = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify",
        g_variant_new("(susssasa{sv}i)", SanitizeNotificationText(appName).c_str(), 0u, "", summary.c_str(),
                      body.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, static_cast<int>(timeoutSeconds * 1000), nullptr,
        &gerror);
    const bool ok = reply != nullptr;
    if (reply)
        g_variant_unref(reply);
    if (gerror) {
        error = std::string("notification service: ") + gerror->message;
        g_error_free(gerror);
    }
    // Reached on success and failure alike, since the connection belongs to this call.
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return ok;
}

} // namespace Kelvo::Platform
