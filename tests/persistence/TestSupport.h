/*
 * Provides a scratch folder and a log recorder whose lifetimes do the work. Constructing one sets
 * it up and leaving the scope undoes it, even when an ASSERT ends the test early. Neither can be
 * copied, because a second destructor would delete the folder or remove the listener again.
 */
#pragma once
// Small helpers shared by the persistence tests: a scratch folder and a log capture.
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Kelvo::Testing {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pipeflow-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real folder name afterwards.
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        m_Path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// Collects the log while alive and keeps expected errors off the console.
class LogCapture {
public:
    struct Entry {
        Platform::LogType type;
        std::string message;
    };
    LogCapture() {
        // The listener keeps `this`, so the object must stay at its address until the destructor
        // removes it.
        m_Handle = Platform::Debug::AddListener([this](Platform::LogType type, const std::string& message) {
            entries.push_back({type, message});
        });
        // An empty sink silences the console, while listeners still receive each message.
        Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
    }
    ~LogCapture() {
        Platform::Debug::RemoveListener(m_Handle);
        Platform::Debug::ResetSink();
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(Platform::LogType type, const std::string& part) const {
        for (const auto& e : entries) {
            if (e.type == type && e.message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    std::vector<Entry> entries;

private:
    int m_Handle = 0;
};

} // namespace Kelvo::Testing
