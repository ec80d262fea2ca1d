/*
 * Keeps key and value settings in one SQLite table, either in a file or in memory. Setters and
 * deletions join a transaction that the first write opens and Save commits; getters use the same
 * connection, so they already see unsaved values. Opening checks the file first: a damaged one is
 * renamed and replaced, and if no file can be used the store continues in memory. Callers
 * therefore have a working store after construction, and failures appear in the log.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>

namespace Kelvo::Platform {
namespace fs = std::filesystem;

namespace {

// A failed open, and whether the file itself is at fault (set it aside) or the situation is (another
// process holds a lock, the disk is full...), in which case the file is left alone.
struct OpenError {
    std::string message;
    bool fileAtFault = false;
};

bool FileAtFault(int code) {
    // The low byte is the primary result code; extended codes add detail above it. For example 267
    // & 0xff is 11, SQLITE_CORRUPT. Codes such as busy or disk full reach the default and leave
    // the file in place.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // schema that does not fit, e.g. a foreign table of the same name
        return true;
    default:
        return false;
    }
}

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

// Owns the connection and its prepared statements. Close returns these to null, so Open can be
// called again on the same object after a failure.
struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    fs::path file;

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

    std::optional<OpenError> Open(const char* path, bool persistent) {
        int code = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        // Waits up to two seconds for another connection's lock before giving up with a busy
        // error.
        sqlite3_busy_timeout(db, 2000);
        // Checked before anything is written, so a file that is set aside is exactly what was found.
        if (persistent) {
            const auto check = Pragma("PRAGMA quick_check", code);
            if (code != SQLITE_OK)
                return Fail(code);
            if (check != "ok") {
                // The query itself succeeded, so Fail would find neither an error code nor a
                // useful message; the result is built by hand.
                Close();
                return OpenError{"integrity check failed: " + check.value_or(""), true};
            }
        }
        // The value column has no declared type, so SQLite keeps each value in the type it was
        // bound with. The getters depend on that when they check the type.
        code = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)",
                            nullptr, nullptr, nullptr);
        if (code != SQLITE_OK)
            return Fail(code);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT value FROM prefs WHERE key = ?1"},
            {&put, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
            {&erase, "DELETE FROM prefs WHERE key = ?1"},
            {&eraseAll, "DELETE FROM prefs"},
        };
        // Preparing needs the table to exist. It also exposes a prefs table with other columns,
        // which fails here with SQLITE_ERROR and counts as the file's fault.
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
        }
        return std::nullopt;
    }

    void Report(std::string_view what) const {
        Debug::LogError("Settings store: " + std::string(what) + " failed: " + sqlite3_errmsg(db));
    }

    // Writes join the open transaction, started by the first write after a Save().
    bool BeginWrite() {
        // Autocommit is off exactly while a transaction is open.
        if (!sqlite3_get_autocommit(db))
            return true;
        // IMMEDIATE takes the write lock now, so a conflict with another writer is reported here
        // and not halfway through the writes. The lock is held until the transaction ends.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        Report("starting a write");
        return false;
    }

    static void BindKey(sqlite3_stmt* stmt, std::string_view key) {
        // SQLite makes its own copy, and the explicit length means the view needs no terminating
        // zero.
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    // Runs a write statement whose parameters are bound; resets it for the next use.
    void Run(sqlite3_stmt* stmt, std::string_view what) {
        if (sqlite3_step(stmt) != SQLITE_DONE)
            Report(what);
        // Needed after a failed step too, since a statement cannot be bound again until it has
        // been reset.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Binds the key as parameter 1 and leaves parameter 2 to the callback. If no transaction can
    // be started the write is dropped, with the reason already logged.
    template <class Bind> void Put(std::string_view key, Bind&& bindValue) {
        if (!BeginWrite())
            return;
        BindKey(put, key);
        bindValue(put);
        Run(put, "writing a setting");
    }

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
    // A folder that cannot be created says nothing against the file, so this goes straight to the
    // in-memory fallback.
    auto error = ec ? std::optional<OpenError>({ec.message(), false}) : m_Impl->Open(file.c_str(), true);
    if (error && error->fileAtFault) {
        const fs::path aside = SetAside(file);
        if (!aside.empty()) {
            Debug::LogError("Settings store " + file.string() + " is unreadable (" + error->message +
                            "); moved it to " + aside.string() + " and started a fresh one");
            // Tried once more only. Its result replaces the first error, so a second failure falls
            // through to the memory store below.
            error = m_Impl->Open(file.c_str(), true);
        }
    }
    if (error) {
        Debug::LogError("Settings store " + file.string() + " cannot be used (" + error->message +
                        "); settings of this run will not be kept");
        if (m_Impl->Open(":memory:", false))
            std::abort(); // an in-memory database only fails when memory is exhausted
        // The file path stays empty, which is how FilePath shows that nothing is being kept on
        // disk.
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
    m_Impl->Put(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // Widening to double is exact, so an ordinary float reads back as the same value.
    m_Impl->Put(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_Impl->Put(key, [value](sqlite3_stmt* s) {
        sqlite3_bind_text64(s, 2, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    });
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        // No conversion between types: a key written as text or float gives the default. So does
        // an integer outside the range of int, such as 3000000000.
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER)
            return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= INT_MIN && v <= INT_MAX)
            result = static_cast<int>(v);
    });
    return result;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        // A value written with SetInt is stored as an integer and gives the default here.
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT)
            result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    m_Impl->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT)
            return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length comes from SQLite and not from the terminator, so text with embedded zero
        // characters is kept whole.
        result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    return result;
}

bool SettingsStore::HasKey(std::string_view key) const {
    bool found = false;
    // A row of whatever type counts, so HasKey can be true while a getter of another type returns
    // its default.
    m_Impl->Get(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

void SettingsStore::DeleteKey(std::string_view key) {
    // Like a setter, a deletion is undone if the store closes before Save.
    if (!m_Impl->BeginWrite())
        return;
    Impl::BindKey(m_Impl->erase, key);
    m_Impl->Run(m_Impl->erase, "deleting a setting");
}

void SettingsStore::DeleteAll() {
    if (m_Impl->BeginWrite())
        m_Impl->Run(m_Impl->eraseAll, "deleting all settings");
}

bool SettingsStore::Save() {
    // With no open transaction there is nothing unsaved, and that counts as success. If a commit
    // fails and leaves the transaction open, a later Save tries again.
    if (sqlite3_get_autocommit(m_Impl->db))
        return true;
    if (sqlite3_exec(m_Impl->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    m_Impl->Report("saving");
    return false;
}

const fs::path& SettingsStore::FilePath() const {
    return m_Impl->file;
}

} // namespace Kelvo::Platform
