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
    std::ostringstream text;
    try {
        text.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // The environment names a locale this system lacks; the classic one still gives a readable time.
    }
    text << std::put_time(&local, "%c");
    return text.str();
}

} // namespace Kelvo
