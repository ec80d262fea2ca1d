/*
 * Reads facts about the machine from the system and the settings, and starts desktop programs for
 * links and mails. OpenUrl and ComposeMail build argument vectors and pass them to the current
 * launcher, which is Spawn unless replaced; Now asks a replaceable clock in the same way. A true
 * result means that the opener was started, not that it managed to show anything, since nobody
 * waits for its exit status.
 */
#include "platform/device/Device.h"

#include "platform/config/Settings.h"
#include "platform/engine/Log.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <fstream>

extern char** environ;

namespace Kelvo::Platform {
namespace {

// Openers exit quickly; they are reaped on later launches so none lingers as a zombie.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs. Its pid (just reaped) or -1
    // (nothing to wait for) both mean that the entry can go.
    std::erase_if(Children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Spawn(const std::vector<std::string>& args) {
    if (args.empty())
        return false;
    ReapFinished();
    // The pointers borrow from args, which outlives the spawn call. The array must end in a null
    // pointer, hence the one extra slot.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly, 0 on success; the pid is valid only then.
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return false;
    Children().push_back(pid);
    return true;
}

// Hands out a reference to a static built on first use, so SetLauncher and ResetLauncher can
// assign through it.
Device::Launcher& CurrentLauncher() {
    static Device::Launcher launcher = Spawn;
    return launcher;
}

Device::Clock& CurrentClock() {
    static Device::Clock clock = [] { return std::chrono::system_clock::now(); };
    return clock;
}

std::string Trimmed(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse match points one past the last non-space character: "  ab \n" ends up
    // as "ab". Text of spaces alone is already empty by now.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

} // namespace

std::string Device::model() {
    std::ifstream file("/sys/class/dmi/id/product_name");
    std::string name;
    // Only the first line counts, and a blank one is treated like an unreadable file.
    if (file && std::getline(file, name) && !Trimmed(name).empty())
        return Trimmed(name);
    return "Linux PC";
}

std::string Device::operatingSystem() {
    utsname info{};
    if (uname(&info) != 0)
        return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

std::string Device::advertisingIdentifier() {
    return Trimmed(Settings::GetString("device.advertisingId", ""));
}

bool Device::OpenUrl(const std::string& url) {
    if (CurrentLauncher()({"xdg-open", url}))
        return true;
    Debug::LogWarning("Cannot open the link: xdg-open is not available");
    return false;
}

bool Device::ComposeMail(const MailRequest& mail) {
    std::vector<std::string> argv{"xdg-email", "--utf8", "--subject", mail.subject, "--body", mail.body};
    if (!mail.attachmentPath.empty()) {
        argv.emplace_back("--attach");
        argv.push_back(mail.attachmentPath);
    }
    // The recipient is the positional argument and follows all the options.
    argv.push_back(mail.to);
    if (CurrentLauncher()(argv))
        return true;
    // Encoding each part keeps its text from splitting the link: the subject "A & B" becomes
    // "A%20%26%20B", so its '&' does not start a new field.
    const std::string link = "mailto:" + PercentEncode(mail.to) + "?subject=" + PercentEncode(mail.subject) +
                             "&body=" + PercentEncode(mail.body);
    if (CurrentLauncher()({"xdg-open", link}))
        return true;
    Debug::LogWarning("Cannot open the mail composer: neither xdg-email nor xdg-open is available");
    return false;
}

// The launcher must hold a callable: invoking an empty std::function throws.
void Device::SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

void Device::ResetLauncher() {
    CurrentLauncher() = Spawn;
}

std::chrono::system_clock::time_point Device::Now() {
    return CurrentClock()();
}

void Device::SetClock(Clock clock) {
    CurrentClock() = std::move(clock);
}

void Device::ResetClock() {
    CurrentClock() = [] { return std::chrono::system_clock::now(); };
}

std::string Device::PercentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so "é" in UTF-8 becomes "%C3%A9". The unsigned type keeps the table index in
    // range for bytes above 127.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace Kelvo::Platform
