// The player record across real restarts: each run of the program is a child process with its own
// engine and scene over the same data folder.
#include "DataControllerScene.h"
#include "TestSupport.h"
#include "persistence/JsonDotNetModule.h"
#include "persistence/SecurePlayerPrefsModule.h"
#include "platform/storage/PlayerPrefs.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace Kelvo {
namespace {
using Platform::PlayerPrefs;
using Testing::GameRun;

// A child process running `body` over the data folder; it reports ints through a pipe.
class Child {
public:
    // The child branch always leaves through _exit, so it never returns into the copy of the test
    // runner it got from fork(). Only the parent gets past the if and keeps the read end.
    Child(const std::filesystem::path& folder, const std::function<void(GameRun&, int report)>& body) {
        PlayerPrefs::Close(); // the child must not inherit an open connection
        int fds[2];
        if (pipe(fds) != 0) {
            // pid and m_Read stay -1 here, so the destructor has nothing to kill or close.
            ADD_FAILURE() << "pipe";
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Platform::Debug::SetSink([](Platform::LogType, const std::string&) {});
            // An exception must not unwind into the inherited test code; exit code 3 makes it
            // visible to ExitedCleanly().
            try {
                PlayerPrefs::Open(folder);
                GameRun run;
                body(run, fds[1]);
            } catch (...) {
                _exit(3);
            }
            // The run has already been destroyed at the end of the try block. _exit then skips
            // exit handlers and the flushing of output buffers copied from the parent.
            _exit(0);
        }
        // With a write end still open in the parent, read() would never report end of file after
        // the child's death.
        close(fds[1]);
        m_Read = fds[0];
    }
    ~Child() {
        Kill();
        if (m_Read >= 0)
            close(m_Read);
    }
    // A copy would signal the same process and close the same descriptor a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The next reported int; nullopt once the child is gone (or silent far longer than a save takes).
    std::optional<int> Next() {
        int value = 0;
        std::size_t got = 0;
        // A read may deliver fewer bytes than an int holds, so the pieces are gathered; a value
        // cut off by the child's end is discarded.
        while (got < sizeof value) {
            pollfd p{m_Read, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0)
                return std::nullopt;
            const ssize_t n = read(m_Read, reinterpret_cast<char*>(&value) + got, sizeof value - got);
            if (n <= 0)
                return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        return value;
    }
    int Wait() {
        if (pid > 0)
            waitpid(pid, &status, 0);
        // Once reaped, the number may be given to another process, so it is forgotten. Later calls
        // skip the wait and return the stored status, which also lets the destructor run after an
        // explicit Wait() or Kill().
        pid = -1;
        return status;
    }
    void Kill() {
        if (pid > 0)
            kill(pid, SIGKILL);
        Wait();
    }

    pid_t pid = -1;
    int status = 0;

private:
    int m_Read = -1;
};

// Runs in the child, where a failed write shows up as exit code 4.
void Report(int fd, int value) {
    if (write(fd, &value, sizeof value) != sizeof value)
        _exit(4);
}

bool ExitedCleanly(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DataControllerProcess, TheReachedLevelSurvivesARestartOfTheProgram) {
    Testing::TempDir dir;
    {
        Child first(dir.Path(), [](GameRun& run, int report) {
            Report(report, run.Player().level);
            run.Player().level = 7;
            run.Player().isSoundOn = true;
            run.Raise("SAVE_DATA");
        });
        EXPECT_EQ(first.Next(), 1);
        EXPECT_TRUE(ExitedCleanly(first.Wait()));
    }
    Child second(dir.Path(), [](GameRun& run, int report) {
        Report(report, run.Player().level);
        Report(report, run.Player().isSoundOn ? 1 : 0);
    });
    EXPECT_EQ(second.Next(), 7);
    EXPECT_EQ(second.Next(), 1);
    EXPECT_TRUE(ExitedCleanly(second.Wait()));
}

TEST(DataControllerProcess, AProgramKilledWhileSavingLeavesItsLastCompletedSave) {
    Testing::TempDir dir;
    int lastCompleted = 0;
    {
        Child writer(dir.Path(), [](GameRun& run, int report) {
            for (int level = 2;; ++level) {
                run.Player().level = level;
                run.Player().listLevelShowHint->assign(200, level); // several pages per save
                run.Raise("SAVE_DATA");
                // Sent after the raise has returned, so a reported level is one whose save has
                // been through.
                Report(report, level);
            }
        });
        for (int reports = 0; reports < 40; ++reports) {
            const auto level = writer.Next();
            ASSERT_TRUE(level && *level > lastCompleted) << "the writer stopped early";
            lastCompleted = *level;
        }
        writer.Kill();
        EXPECT_TRUE(WIFSIGNALED(writer.status) && WTERMSIG(writer.status) == SIGKILL);
        // Reports written before the kill stay in the pipe; draining them finds the highest level
        // reported.
        while (const auto level = writer.Next())
            lastCompleted = *level;
    }

    Testing::LogCapture log;
    PlayerPrefs::Open(dir.Path());
    {
        GameRun run;
        // The record may be ahead of the reports, because the kill can fall between a save and its
        // report.
        EXPECT_GE(run.Player().level, lastCompleted);
        // All 200 entries must carry the record's own level, so a mixture of two saves would be
        // noticed.
        EXPECT_EQ(run.Player().listLevelShowHint, std::vector<int>(200, run.Player().level));
    }
    for (const auto& e : log.entries)
        EXPECT_NE(e.type, Platform::LogType::Error) << e.message;
    PlayerPrefs::Close();
}

} // namespace
} // namespace Kelvo
