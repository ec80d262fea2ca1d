/*
 * Keeps one flock on the lock file through a process-wide descriptor: Acquire opens, locks and
 * writes its process id before storing the descriptor, and Release closes it, which drops the
 * lock. A refused Acquire reads the id in the file to word its error.
 */
#include "platform/storage/DataFolderLock.h"

#include "platform/engine/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace Kelvo::Platform {
namespace {
int g_Fd = -1;

// Reads at most 31 bytes; "4711\n" gives "4711", while an empty file or other text gives an empty
// string, so the message omits the process.
std::string ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return {};
    std::string pid(text, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}
} // namespace

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    // A flock belongs to one opening of the file, so a lock still held here would refuse the new
    // one.
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder the game may only read: lock what is there; with no lock file nobody can write here.
        fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Debug::LogWarning("Data folder " + folder.string() + " is read-only; playing without its lock");
            return true;
        }
    }
    if (fd < 0) {
        error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as pread and close may overwrite errno.
        const int code = errno;
        const std::string holder = ReadHolder(fd);
        close(fd);
        if (code == EWOULDBLOCK) {
            error = "the data folder " + folder.string() + " is in use by another Pipeflow game" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    "; close it first or choose another folder with --data-dir";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(code);
        }
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Without truncating, "123\n" over "45678\n" would leave "123\n8\n", which ReadHolder rejects.
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The process id is only for the message of a refused second game; the lock holds without it.
    }
    g_Fd = fd;
    return true;
}

void DataFolderLock::Release() {
    if (g_Fd >= 0) {
        close(g_Fd);
        // A repeated Release must not close a reused descriptor number.
        g_Fd = -1;
    }
}

} // namespace Kelvo::Platform
