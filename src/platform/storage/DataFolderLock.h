#pragma once
// One game per data folder: an advisory lock on "<folder>/pipeflow.lock", taken once at start by the
// game program and held until the process ends (the system drops it even when the process dies).
// A second process on the same folder is refused at once instead of waiting or sharing the store;
// the lock file holds the holder's process id for the message. Never blocks, never removes the file.
#include <filesystem>
#include <string>

namespace Kelvo::Platform {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "pipeflow.lock";

    // Takes the lock for `folder` (created when missing). On failure `error` says why, naming the folder
    // and, when known, the process that holds it.
    static bool Acquire(const std::filesystem::path& folder, std::string& error);
    // Lets go of the lock (for tests; the program keeps it for its whole life).
    static void Release();
};

} // namespace Kelvo::Platform
