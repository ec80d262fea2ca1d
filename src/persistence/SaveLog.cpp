#include "persistence/SaveLog.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace Kelvo {

std::string SaveLog::CurrentDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Made once: building the user's locale reads the system's locale files, and every captured
    // log line asks for the time.
    static const std::locale userLocale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            // The environment names a locale this system lacks; the classic one still gives a readable time.
            return std::locale::classic();
        }
    }();
    std::ostringstream text;
    text.imbue(userLocale);
    text << std::put_time(&local, "%c");
    return text.str();
}

} // namespace Kelvo
