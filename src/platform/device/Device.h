#pragma once
// Facts about the device and the hand-offs to the desktop (browser, mail composer).
//
// Links and mails are handed to the desktop's openers as an argument vector, never through a shell,
// so no text of an address, subject or body is ever interpreted as a command.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Kelvo::Platform {

struct MailRequest {
    std::string to;
    std::string subject;
    std::string body;
    std::string attachmentPath; // empty: no attachment
};

class Device {
public:
    // Hardware model, e.g. the firmware's product name; "Linux PC" when it cannot be read.
    static std::string model();
    // Operating system name and release, e.g. "Linux 6.1.0-18-amd64".
    static std::string operatingSystem();

    // The advertising identifier; a desktop has none, so it comes from the setting
    // "device.advertisingId" (empty by default).
    static std::string advertisingIdentifier();

    // Opens an address in the desktop's browser (or the handler for its scheme).
    static bool OpenUrl(const std::string& url);
    // Opens the desktop's mail composer with the mail filled in; the attachment needs xdg-email,
    // a plain mailto: link is the fallback.
    static bool ComposeMail(const MailRequest& mail);

    // Starts a program from an argument vector (argv[0] is looked up on PATH) without waiting for it.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
    static void ResetLauncher();

    // The device's clock; tests put the device on another day.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static std::chrono::system_clock::time_point Now();
    static void SetClock(Clock clock);
    static void ResetClock();

    // RFC 3986 percent-encoding (spaces as "%20"), for mailto: links.
    static std::string PercentEncode(const std::string& text);
};

} // namespace Kelvo::Platform
