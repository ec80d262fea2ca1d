// A process killed at an arbitrary moment loses at most the writes after its last completed Save(),
// and the record it leaves reads back whole.
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/PlayerSecret.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Kelvo {
namespace {
using Platform::PlayerPrefs;

// Saves the record with an ever larger level, reporting each level whose save completed. Never returns.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int report) {
    PlayerPrefs::Open(folder);
    JsonDotNetModule json;
    SecurePlayerPrefsModule secure(json);
    PlayerSecret record;
    for (int level = 2;; ++level) {
        record.level = level;
        record.listLevelShowHint->assign(200, level); // spans several pages per save
        secure.SetObject("PlayerData", record);
        secure.SetInt("SavedLevel", level); // same transaction: must always agree with the record
        if (!PlayerPrefs::Save())
            _exit(2);
        if (write(report, &level, sizeof level) != sizeof level)
            _exit(3);
    }
}

// Next reported level, or 0 once the writer is gone (or silent for far longer than any save takes).
int NextReport(int fd) {
    int level = 0;
    std::size_t got = 0;
    while (got < sizeof level) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0)
            return 0;
        const ssize_t n = read(fd, reinterpret_cast<char*>(&level) + got, sizeof level - got);
        if (n <= 0)
            return 0;
        got += static_cast<std::size_t>(n);
    }
    return level;
}

// Kills and reaps the writer however the test leaves.
struct Writer {
    pid_t pid = -1;
    int status = 0;
    void Kill() {
        if (pid <= 0)
            return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
    ~Writer() { Kill(); }
};

TEST(CrashSafety, KilledWriterLeavesItsLastCompletedSave) {
    Testing::TempDir dir;
    PlayerPrefs::Close(); // the child must not inherit an open connection
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Writer writer;
    writer.pid = fork();
    ASSERT_GE(writer.pid, 0);
    if (writer.pid == 0) {
        close(fds[0]);
        SaveForever(dir.Path(), fds[1]);
    }
    close(fds[1]);

    int lastCompleted = 0;
    for (int reports = 0; reports < 40; ++reports) {
        const int level = NextReport(fds[0]);
        ASSERT_GT(level, lastCompleted) << "the writer stopped early";
        lastCompleted = level;
    }
    writer.Kill();
    EXPECT_TRUE(WIFSIGNALED(writer.status) && WTERMSIG(writer.status) == SIGKILL);
    for (int level; (level = NextReport(fds[0])) != 0;)
        lastCompleted = level;
    close(fds[0]);

    Testing::LogCapture log;
    PlayerPrefs::Open(dir.Path());
    JsonDotNetModule json;
    SecurePlayerPrefsModule secure(json);
    const PlayerSecret record = secure.GetObject("PlayerData", PlayerSecret{});
    EXPECT_GE(record.level, lastCompleted);
    EXPECT_EQ(record.level, secure.GetInt("SavedLevel", -1));
    EXPECT_EQ(record.listLevelShowHint, std::vector<int>(200, record.level));
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().message;
    PlayerPrefs::Close();
}

} // namespace
} // namespace Kelvo
