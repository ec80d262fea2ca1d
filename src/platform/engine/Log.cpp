/*
 * Sends each message either to the calling thread's capture list or to the filtered sink and then
 * the listeners. Filter, sink and listeners sit in one shared state, while capture is set per
 * thread. A captured message skips all three until it is written again.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace Kelvo::Platform {
namespace {
struct LogState {
    LogType filter = LogType::Log;
    // Each listener is stored with its handle, because std::function objects cannot be compared
    // for removal.
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextHandle = 1;
    std::function<void(LogType, const std::string&)> sink;
    bool dispatching = false;
};
// Built on first use, so logging works even from another file's static initialisation.
LogState& State() {
    static LogState s;
    return s;
}
void DefaultSink(LogType type, const std::string& message) {
    std::fprintf(stderr, "[%s] %s\n", Debug::TypeName(type), message.c_str());
}
} // namespace

const char* Debug::TypeName(LogType type) {
    switch (type) {
    case LogType::Error:
        return "Error";
    case LogType::Assert:
        return "Assert";
    case LogType::Warning:
        return "Warning";
    case LogType::Log:
        return "Log";
    case LogType::Exception:
        return "Exception";
    }
    return "Log";
}

void Debug::SetFilter(LogType filter) {
    State().filter = filter;
}
LogType Debug::Filter() {
    return State().filter;
}

bool Debug::PassesFilter(LogType type) {
    // Exception has the highest number, so the comparison below would hold it back. At the Warning
    // filter (2), Error (0) and Assert (1) pass and Log (3) does not.
    if (type == LogType::Exception)
        return true;
    const LogType f = State().filter;
    if (f == LogType::Exception)
        return true;
    return static_cast<int>(type) <= static_cast<int>(f);
}

namespace {
thread_local Debug::Captured* t_Capture = nullptr;
} // namespace

// The list is not owned: it must outlive the capture, and passing null ends the capture.
void Debug::CaptureThread(Captured* into) {
    t_Capture = into;
}

void Debug::Write(LogType type, std::string_view message) {
    // Taken before the lock, since the capture pointer belongs to this thread alone.
    if (t_Capture) {
        t_Capture->emplace_back(type, std::string(message));
        return;
    }
    LogState& s = State();
    // Start-up work on a worker may log while the main thread does; a listener may log in turn.
    static std::recursive_mutex mutex;
    const std::lock_guard lock(mutex);
    const std::string text(message);
    if (PassesFilter(type)) {
        if (s.sink)
            s.sink(type, text);
        else
            DefaultSink(type, text);
    }
    // A listener that logs must not recurse into the listeners.
    if (s.dispatching)
        return;
    // Set while the lock is held, so only a nested Write on this same thread finds it true. The
    // nested message still reaches the sink.
    s.dispatching = true;
    // Iterating a copy also means that a listener removed during this round still gets the current
    // message.
    const auto listeners = s.listeners; // a listener may remove itself
    for (const auto& [handle, fn] : listeners)
        fn(type, text);
    s.dispatching = false;
}

int Debug::AddListener(Listener listener) {
    LogState& s = State();
    // Handles count up from 1 and are not handed out again after removal.
    const int h = s.nextHandle++;
    s.listeners.emplace_back(h, std::move(listener));
    return h;
}

void Debug::RemoveListener(int handle) {
    auto& l = State().listeners;
    std::erase_if(l, [handle](const auto& p) { return p.first == handle; });
}

void Debug::SetSink(std::function<void(LogType, const std::string&)> sink) {
    State().sink = std::move(sink);
}
void Debug::ResetSink() {
    // An empty sink makes Write fall back to DefaultSink.
    State().sink = nullptr;
}

} // namespace Kelvo::Platform
