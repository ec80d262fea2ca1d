#pragma once
// The player's key-value settings: typed int / float / string entries in one SQLite file.
//
// Writes are held by the store until Save() commits them all in one transaction, so a crash or a close
// without Save() loses only what was written since the last Save(), and never leaves a half-written
// state. Reads see pending writes. A key holds one typed value; setting a value of another type replaces
// it, and reading a key as a type it does not hold gives the default.
//
// Saving keeps the write-ahead log small: it is checkpointed and truncated after every commit. A commit
// that fails (a full disk) loses nothing already saved; its writes are kept and made again at the next
// Save(), and SaveProblem() says why until a save succeeds.
//
// Opening never fails: a missing file is created; a corrupt one (full integrity check) is renamed aside
// (with a timestamp suffix, logged) and a fresh store is used; one that can be read but not written (no
// permission, a read-only folder) stays where it is and is played from a copy in memory, with every
// Save() answering false; when no file can be used at all the store lives in memory for this run
// (logged). Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvo::Platform {

// The default data folder, $XDG_DATA_HOME/pipeflow or else $HOME/.local/share/pipeflow, created when
// missing. Empty when neither variable names an absolute folder or the folder cannot be created.
std::filesystem::path DefaultDataFolder();

class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.db";

    // The store in `folder`/settings.db; the folder is created when missing.
    explicit SettingsStore(const std::filesystem::path& folder);
    // A store that is never written to disk.
    static std::unique_ptr<SettingsStore> InMemory();

    // Discards writes made since the last Save().
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every write so far durable. False (logged once) when the commit failed or the store cannot be
    // written; the writes stay pending.
    bool Save();
    // Why writes do not reach the disk; empty while they do.
    const std::string& SaveProblem() const;

    // The database file; empty for a store in memory.
    const std::filesystem::path& FilePath() const;
    bool IsPersistent() const { return !FilePath().empty(); }

private:
    struct Impl;
    SettingsStore();
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Kelvo::Platform
