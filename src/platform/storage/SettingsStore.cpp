#include "platform/storage/SettingsStore.h"

#include "platform/config/Settings.h"
#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <system_error>

namespace Kelvo::Platform {
namespace fs = std::filesystem;

namespace {

// A failed open, and whether the file itself is at fault (set it aside) or the situation is (no
// permission, another process holds a lock, the disk is full...), in which case the file is left alone.
struct OpenError {
    std::string message;
    bool fileAtFault = false;
};

bool FileAtFault(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // schema that does not fit, e.g. a foreign table of the same name
        return true;
    default:
        return false;
    }
}

// The store may still be read when it cannot be written.
bool MayOpenReadOnly(int code) {
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

// Bytes the write-ahead log may keep on the disk between saves.
constexpr sqlite3_int64 kJournalSizeLimit = 64 * 1024;

// Writes made since the last commit that reached the disk, replayed when a failed commit took them back.
struct PendingWrite {
    enum class Kind { Int, Float, Text, Erase } kind = Kind::Erase;
    sqlite3_int64 i = 0;
    double f = 0.0;
    std::string text;
};

std::string TimestampSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the database (and its write-ahead log, which belongs to it) to a free "<name>.corrupt-<time>"
// name; the shared-memory index is only a cache and is removed. Answers the new name, or empty.
fs::path SetAside(const fs::path& file) {
    // The connection must be closed by now, which the failing paths of Open see to before they
    // return.
    const std::string base = file.string() + ".corrupt-" + TimestampSuffix();
    fs::path aside = base;
    std::error_code ec;
    // The log's new name must be free too, or its rename would overwrite an earlier one. A second
    // file set aside within the same second gets the ending "-1".
    for (int n = 1; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    // The main file goes first: if that fails, nothing has been moved and the caller keeps its
    // original error.
    fs::rename(file, aside, ec);
    if (ec)
        return {};
    // A log left under the old name would sit beside the fresh database that is about to be
    // created there.
    const fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec))
        fs::rename(wal, aside.string() + "-wal", ec);
    fs::remove(file.string() + "-shm", ec);
    return aside;
}

} // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    fs::path file;
    bool readOnly = false;
    std::string problem; // why saves do not reach the disk; empty while they do
    // Writes since the last successful commit, in order; key order does not matter, the last one wins.
    std::map<std::string, PendingWrite, std::less<>> pending;
    bool pendingEraseAll = false;

    ~Impl() { Close(); }

    void Close() {
        // Statements go before the connection, because sqlite3_close_v2 keeps a connection alive
        // while any remain. Finalizing a null one does nothing, so a partly completed Open can be
        // closed as well.
        for (sqlite3_stmt* s : {get, put, erase, eraseAll})
            sqlite3_finalize(s);
        get = put = erase = eraseAll = nullptr;
        // Closing with the transaction still open rolls it back: unsaved writes are dropped.
        sqlite3_close_v2(db);
        db = nullptr;
    }

    std::optional<OpenError> Fail(int code) {
        // The message belongs to the connection and is copied before Close. Without a connection
        // the text comes from the code alone.
        OpenError e{db ? sqlite3_errmsg(db) : sqlite3_errstr(code), FileAtFault(code)};
        Close();
        return e;
    }

    // Single-row pragma; its text answer.
    std::optional<std::string> Pragma(const char* sql, int& code) {
        sqlite3_stmt* stmt = nullptr;
        code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        std::optional<std::string> answer;
        if (code == SQLITE_OK) {
            code = sqlite3_step(stmt);
            if (code == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(stmt, 0);
                answer = text ? reinterpret_cast<const char*>(text) : "";
                // Turned into OK so callers have one success value to test. With no row the code
                // stays SQLITE_DONE, which they treat as a failure.
                code = SQLITE_OK;
            }
        }
        // The answer was copied into a string above, since the column text does not outlive the
        // statement.
        sqlite3_finalize(stmt);
        return answer;
    }

    // Checked before anything is written, so a file that is set aside is exactly what was found. The
    // full check also reads every index: a damaged key index would otherwise hide the record.
    std::optional<OpenError> Check() {
        int code = SQLITE_OK;
        const auto check = Pragma("PRAGMA integrity_check(1)", code);
        if (code != SQLITE_OK)
            return Fail(code);
        if (check != "ok") {
            Close();
            return OpenError{"integrity check failed: " + check.value_or(""), true};
        }
        return std::nullopt;
    }

    // A store in memory holding a copy of `original`, for a file that can be read but not written.
    std::optional<OpenError> OpenCopyOf(const fs::path& original) {
        int code = sqlite3_open_v2(original.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        if (auto error = Check())
            return error;
        sqlite3* source = db;
        db = nullptr;
        if ((code = sqlite3_open(":memory:", &db)) == SQLITE_OK) {
            sqlite3_backup* copy = sqlite3_backup_init(db, "main", source, "main");
            code = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(db);
            sqlite3_backup_finish(copy);
            if (code == SQLITE_DONE)
                code = SQLITE_OK;
        }
        sqlite3_close_v2(source);
        if (code != SQLITE_OK)
            return Fail(code);
        readOnly = true;
        return Prepare(false);
    }

    // `failedCode`: the result code of a failed open, for telling unreadable from unwritable.
    std::optional<OpenError> Open(const char* path, bool persistent, int* failedCode = nullptr) {
        int code = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1)
            code = SQLITE_READONLY; // the file could only be opened for reading
        if (failedCode)
            *failedCode = code;
        if (code != SQLITE_OK)
            return Fail(code);
        sqlite3_busy_timeout(db, 2000);
        if (persistent)
            if (auto error = Check())
                return error;
        auto error = Prepare(persistent);
        if (error && failedCode)
            *failedCode = sqlite3_errcode(db) ? sqlite3_errcode(db) : SQLITE_IOERR;
        return error;
    }

    std::optional<OpenError> Prepare(bool persistent) {
        int code = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                                nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT value FROM prefs WHERE key = ?1"},
            {&put, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        for (const auto& [stmt, sql] : statements) {
            if ((code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) !=
                SQLITE_OK)
                return Fail(code);
        }
        if (persistent) {
            const auto mode = Pragma("PRAGMA journal_mode=WAL", code);
            if (code != SQLITE_OK)
                return Fail(code);
            if (mode != "wal") {
                Close();
                return OpenError{"cannot switch to write-ahead logging", false};
            }
            // FULL: a commit is on the disk when Save() returns, not just safe from a process crash.
            if ((code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
                return Fail(code);
            const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit);
            sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
            if (const int maxBytes = Settings::GetInt("storage.maxBytes", 0); maxBytes > 0) {
                const std::string pages =
                    "PRAGMA max_page_count=" + std::to_string(std::max(1, maxBytes / 4096));
                sqlite3_exec(db, pages.c_str(), nullptr, nullptr, nullptr);
            }
        }
        return std::nullopt;
    }

    void Report(std::string_view what) const {
        Debug::LogError("Settings store: " + std::string(what) + " failed: " + sqlite3_errmsg(db));
    }

    static bool Step(sqlite3_stmt* stmt) {
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return done;
    }

    static void BindKey(sqlite3_stmt* stmt, std::string_view key) {
        // SQLite makes its own copy, and the explicit length means the view needs no terminating
        // zero.
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    void Remember(std::string_view key, PendingWrite w) {
        auto it = pending.find(key);
        if (it == pending.end())
            pending.emplace(std::string(key), std::move(w));
        else
            it->second = std::move(w);
    }

    // The unsaved write of `key`; null when the database answers, or when `gone` (deleted since).
    const PendingWrite* FindPending(std::string_view key, bool& gone) const {
        gone = false;
        if (const auto it = pending.find(key); it != pending.end()) {
            gone = it->second.kind == PendingWrite::Kind::Erase;
            return gone ? nullptr : &it->second;
        }
        gone = pendingEraseAll;
        return nullptr;
    }

    // Every unsaved write in one transaction; false (rolled back) when any part of it fails.
    bool Commit() {
        bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok && pendingEraseAll)
            ok = Step(eraseAll);
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const auto& [key, w] = *it;
            sqlite3_stmt* stmt = w.kind == PendingWrite::Kind::Erase ? erase : put;
            BindKey(stmt, key);
            if (w.kind == PendingWrite::Kind::Int)
                sqlite3_bind_int64(stmt, 2, w.i);
            else if (w.kind == PendingWrite::Kind::Float)
                sqlite3_bind_double(stmt, 2, w.f);
            else if (w.kind == PendingWrite::Kind::Text)
                sqlite3_bind_text64(stmt, 2, w.text.data(), w.text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            ok = Step(stmt);
        }
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok && !sqlite3_get_autocommit(db)) {
            const std::string why = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            failure = why;
        } else if (!ok) {
            failure = sqlite3_errmsg(db);
        }
        return ok;
    }
    std::string failure;

    // Calls read(stmt) on the row of `key` when there is one.
    template <class Read> void Get(std::string_view key, Read&& read) const {
        // A missing key ends in SQLITE_DONE and read is not called, which is how the getters keep
        // their default.
        BindKey(get, key);
        const int code = sqlite3_step(get);
        if (code == SQLITE_ROW)
            read(get);
        else if (code != SQLITE_DONE)
            Report("reading a setting");
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
    }
};

// Relative or empty paths in either variable are passed over. With only HOME=/home/user set the
// answer is /home/user/.local/share/pipeflow. An empty path means no folder could be determined or
// created.
fs::path DefaultDataFolder() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute())
        base = fs::path(home) / ".local" / "share";
    else
        return {};
    const fs::path folder = base / "pipeflow";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Cannot create the data folder " + folder.string() + ": " + ec.message());
        return {};
    }
    return folder;
}

SettingsStore::SettingsStore() : m_Impl(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(const fs::path& folder) : SettingsStore() {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / kFileName;
    int code = SQLITE_OK;
    auto error = ec && !fs::exists(file) ? std::optional<OpenError>({ec.message(), false})
                                         : m_Impl->Open(file.c_str(), true, &code);
    if (error && error->fileAtFault) {
        const fs::path aside = SetAside(file);
        if (!aside.empty()) {
            Debug::LogError("Settings store " + file.string() + " is corrupt (" + error->message +
                            "); moved it to " + aside.string() + " and started a fresh one");
            error = m_Impl->Open(file.c_str(), true, &code);
        }
    }
    if (error && MayOpenReadOnly(code) && fs::exists(file, ec)) {
        // Kept in place: play from what it holds; nothing of this run reaches the disk.
        const std::string why = error->message;
        error = m_Impl->OpenCopyOf(file);
        if (!error) {
            m_Impl->problem = "the settings store " + file.string() + " cannot be written (" + why + ")";
            Debug::LogError("Settings store " + file.string() + " cannot be written (" + why +
                            "); playing from what it holds, progress of this run will not be kept");
            m_Impl->file = file;
            return;
        }
    }
    if (error) {
        Debug::LogError("Settings store " + file.string() + " cannot be used (" + error->message +
                        "); settings of this run will not be kept");
        m_Impl->problem = "the settings store " + file.string() + " cannot be used (" + error->message + ")";
        if (m_Impl->Open(":memory:", false))
            std::abort(); // an in-memory database only fails when memory is exhausted
        m_Impl->readOnly = true;
        return;
    }
    m_Impl->file = file;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    if (store->m_Impl->Open(":memory:", false))
        std::abort();
    return store;
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::SetInt(std::string_view key, int value) {
    m_Impl->Remember(key, {PendingWrite::Kind::Int, value, 0.0, {}});
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    m_Impl->Remember(key, {PendingWrite::Kind::Float, 0, value, {}});
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_Impl->Remember(key, {PendingWrite::Kind::Text, 0, 0.0, std::string(value)});
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    bool gone = false;
    if (const PendingWrite* w = m_Impl->FindPending(key, gone))
        return w->kind == PendingWrite::Kind::Int ? static_cast<int>(w->i) : defaultValue;
    if (gone)
        return defaultValue;
    int result = defaultValue;
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER)
            return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= INT_MIN && v <= INT_MAX)
            result = static_cast<int>(v);
    });
    return result;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    bool gone = false;
    if (const PendingWrite* w = m_Impl->FindPending(key, gone))
        return w->kind == PendingWrite::Kind::Float ? static_cast<float>(w->f) : defaultValue;
    if (gone)
        return defaultValue;
    float result = defaultValue;
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT)
            result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    bool gone = false;
    if (const PendingWrite* w = m_Impl->FindPending(key, gone))
        return w->kind == PendingWrite::Kind::Text ? w->text : std::string(defaultValue);
    if (gone)
        return std::string(defaultValue);
    std::string result(defaultValue);
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT)
            return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

bool SettingsStore::HasKey(std::string_view key) const {
    bool gone = false;
    if (m_Impl->FindPending(key, gone))
        return true;
    if (gone)
        return false;
    bool found = false;
    m_Impl->Get(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void SettingsStore::DeleteKey(std::string_view key) {
    m_Impl->Remember(key, {});
}

void SettingsStore::DeleteAll() {
    m_Impl->pending.clear();
    m_Impl->pendingEraseAll = true;
}

bool SettingsStore::Save() {
    Impl& m = *m_Impl;
    if (m.readOnly)
        return false;
    if (m.pending.empty() && !m.pendingEraseAll)
        return true;
    if (m.Commit()) {
        m.pending.clear();
        m.pendingEraseAll = false;
        if (!m.problem.empty())
            Debug::Log("Settings store: saving works again");
        m.problem.clear();
        // The log goes back to nothing once its pages are in the database, so a small disk is never
        // filled by a log that only grows; a checkpoint that cannot run now runs after a later save.
        if (IsPersistent())
            sqlite3_wal_checkpoint_v2(m.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        return true;
    }
    // Nothing half-done stays behind; the writes are kept here, read back from here, and made again at
    // the next save. Logged once until saving works again, not at every save point.
    if (m.problem.empty())
        Debug::LogError("Settings store: saving failed: " + m.failure);
    m.problem = "progress cannot be saved to " + m.file.string() + ": " + m.failure;
    return false;
}

const std::string& SettingsStore::SaveProblem() const {
    return m_Impl->problem;
}

const fs::path& SettingsStore::FilePath() const {
    return m_Impl->file;
}

} // namespace Kelvo::Platform
