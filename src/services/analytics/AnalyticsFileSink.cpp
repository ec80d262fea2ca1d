/*
 * Appends lines to one file and shifts full files to numbered names. Append drives everything: it
 * opens the file on first use, rotates and reopens when the next line would pass the cap, then
 * writes and flushes. m_Size mirrors the length of the open file, so the cap is checked without
 * asking the disk each time.
 */
#include "services/analytics/AnalyticsFileSink.h"

#include "platform/config/Settings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace Kelvo {
using Platform::Debug;
namespace fs = std::filesystem;

AnalyticsFileOptions AnalyticsFileOptions::FromSettings() {
    AnalyticsFileOptions o;
    o.enabled = Platform::Settings::GetBool("analytics.file.enabled", o.enabled);
    const int maxBytes = Platform::Settings::GetInt("analytics.file.maxBytes", static_cast<int>(o.maxBytes));
    // Below a few lines a cap would rotate on every event.
    o.maxBytes = static_cast<std::uintmax_t>(std::max(maxBytes, 4096));
    // With 0 no older file is kept: Rotate then deletes the full file instead of renaming it.
    o.keepFiles = std::clamp(Platform::Settings::GetInt("analytics.file.keep", o.keepFiles), 0, 100);
    return o;
}

fs::path AnalyticsFileSink::Path() const {
    if (!m_Options.path.empty())
        return m_Options.path;
    return fs::path(Platform::Application::persistentDataPath()) / "analytics.jsonl";
}

bool AnalyticsFileSink::CheckWritable(std::string& problem) const {
    const fs::path folder = Path().parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Overwrites the error of create_directories, so what counts is whether the folder is there
    // now, not whether this call made it.
    const fs::file_status status = fs::status(folder, ec);
    if (ec || !fs::is_directory(status)) {
        problem =
            "the analytics folder " + folder.string() + " cannot be made" + (ec ? ": " + ec.message() : "");
        return false;
    }
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        problem = "the analytics folder " + folder.string() + " is read-only";
        return false;
    }
    return true;
}

bool AnalyticsFileSink::OpenForAppend() {
    const fs::path path = Path();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Binary mode keeps '\n' a single byte on every platform, which the size count in Append
    // relies on.
    m_Out.open(path, std::ios::binary | std::ios::app);
    // Lines left by earlier runs count towards the cap too.
    const auto size = fs::file_size(path, ec);
    m_Size = ec ? 0 : size;
    return m_Out.is_open();
}

void AnalyticsFileSink::Rotate() {
    m_Out.close();
    const fs::path path = Path();
    std::error_code ec;
    if (m_Options.keepFiles <= 0) {
        fs::remove(path, ec);
    } else {
        const auto numbered = [&](int n) { return fs::path(path.string() + "." + std::to_string(n)); };
        // Frees the last number, then the loop moves files from the highest number down so that
        // none lands on one still waiting. With keepFiles 3: .3 is removed, .2 becomes .3, .1
        // becomes .2, and the current file becomes .1.
        fs::remove(numbered(m_Options.keepFiles), ec);
        for (int n = m_Options.keepFiles - 1; n >= 1; --n)
            if (fs::exists(numbered(n), ec))
                fs::rename(numbered(n), numbered(n + 1), ec);
        fs::rename(path, numbered(1), ec);
    }
    m_Size = 0;
}

void AnalyticsFileSink::Append(const std::string& line) {
    if (!m_Options.enabled)
        return;
    if (!m_Out.is_open() && !OpenForAppend()) {
        if (!m_ReportedFailure)
            Debug::LogError("Analytics file " + Path().string() + " cannot be opened; events are not kept");
        m_ReportedFailure = true;
        return;
    }
    const std::uintmax_t bytes = line.size() + 1;
    // With a cap of 4096 and 4000 bytes written, a 95-character line still fits (4096 with its
    // line break), while one of 96 rotates first. An empty file takes a line of any length, since
    // rotating could not make it fit.
    if (m_Size > 0 && m_Size + bytes > m_Options.maxBytes) {
        Rotate();
        if (!OpenForAppend())
            return;
    }
    m_Out << line << '\n';
    m_Out.flush();
    // The flush before this makes a failed write, such as on a full disk, show up with the event
    // that caused it.
    if (!m_Out) {
        if (!m_ReportedFailure)
            Debug::LogError("Analytics file " + Path().string() + " cannot be written; events are not kept");
        m_ReportedFailure = true;
        m_Out.close(); // reopened, and tried again, with the next event
        return;
    }
    m_Size += bytes;
}

} // namespace Kelvo
