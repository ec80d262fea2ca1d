#pragma once
// The analytics file: one JSON line per event and per user property, appended to a file in the data
// folder and flushed at once, so a tester or an analyst can follow a run while it plays.
//
// Promises: a line is never split across files; the file is rotated before a line would take it
// past the size cap, keeping a fixed number of older files, so a long run never fills the disk; a
// write error is logged once and never stops the game. Written only by the analytics SDK's desktop
// stand-in; it never reads what it wrote.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Kelvo {

struct AnalyticsFileOptions {
    bool enabled = true;
    std::filesystem::path path;                 // empty: "analytics.jsonl" in the data folder
    std::uintmax_t maxBytes = 4u * 1024 * 1024; // one file's cap
    int keepFiles = 3;                          // rotated files kept: <path>.1 (newest) ... <path>.N

    // From the deployment settings "analytics.file.enabled", "analytics.file.maxBytes" and
    // "analytics.file.keep".
    static AnalyticsFileOptions FromSettings();
};

class AnalyticsFileSink {
public:
    explicit AnalyticsFileSink(AnalyticsFileOptions options) : m_Options(std::move(options)) {}

    bool Enabled() const { return m_Options.enabled; }
    std::filesystem::path Path() const;
    // Whether the file's folder exists (it is made when missing) and can be written; `problem` says
    // why not.
    bool CheckWritable(std::string& problem) const;
    // Appends one line (no line break inside) and flushes it.
    void Append(const std::string& line);

private:
    bool OpenForAppend();
    void Rotate();

    AnalyticsFileOptions m_Options;
    std::ofstream m_Out;
    std::uintmax_t m_Size = 0;
    bool m_ReportedFailure = false;
};

} // namespace Kelvo
