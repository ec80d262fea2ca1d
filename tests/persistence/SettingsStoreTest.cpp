/*
 * Exercises a SQLite-backed key-value store by writing through one instance, letting it go out of
 * scope and reading the same folder through a second, so that what the second sees came from disk.
 * The cases cover typed values, deletion, saving as the point where writes become durable, a save
 * that runs out of room, and database files that must be moved away. Raw SQLite calls and plain
 * file reads look at or damage the file from outside the store. The last tests cover the default
 * data folder, which depends on environment variables, and the static facade when no store has
 * been opened.
 */
#include "platform/storage/SettingsStore.h"
#include "TestSupport.h"
#include "platform/config/Settings.h"
#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <variant>

namespace Kelvo::Platform {
namespace {
namespace fs = std::filesystem;
using Testing::LogCapture;
using Testing::TempDir;

using Value = std::variant<int, float, std::string>;

// The type held by the variant picks the setter, so one table of mixed entries can drive the
// store's three typed setters.
void Put(SettingsStore& store, std::string_view key, const Value& value) {
    if (const int* i = std::get_if<int>(&value))
        store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value))
        store.SetFloat(key, *f);
    else
        store.SetString(key, std::get<std::string>(value));
}

// Reads `key` as the type of `like`, with a default no case uses.
Value ReadLike(const SettingsStore& store, std::string_view key, const Value& like) {
    // The getter matches the type that was written, and comparing variants checks the type before
    // the value, so a key stored under another type shows up as a mismatch.
    if (std::holds_alternative<int>(like))
        return store.GetInt(key, -12345);
    if (std::holds_alternative<float>(like))
        return store.GetFloat(key, -12345.0f);
    return store.GetString(key, "<default>");
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps each byte as it is on disk, which the page offsets below rely on. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Replaces the whole content. The stream is a temporary, so it is flushed and closed by the
    // end of the statement, before a store or SQLite opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<fs::path> SetAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Leaves out a write-ahead log bearing the same prefix, so one database that was set aside
        // counts as one file.
        if (name.starts_with("settings.db.corrupt-") && !name.ends_with("-wal"))
            found.push_back(entry.path());
    }
    return found;
}

// Edge values for each type, plus awkward keys. The explicit length 12 counts 6 + 1 + 5 characters
// in "before\0after"; without it the string would end at the NUL and the case would test nothing.
// The key with quotes and SQL in it must come back as plain text, and the empty string is a valid
// key.
const std::vector<std::pair<std::string, Value>> kEntries = {
    {"int.min", INT_MIN},
    {"int.max", INT_MAX},
    {"float.tenth", 0.1f},
    {"float.max", 3.4028235e38f},
    {"string.empty", std::string()},
    {"string.unicode", std::string("Grüße, 世界")},
    {"string.nul", std::string("before\0after", 12)},
    {"key'; DROP TABLE prefs; --", std::string("value with 'quotes'")},
    {std::string("key\0with nul", 12), 7},
    {"", std::string("empty key")},
};

TEST(SettingsStore, ValuesReadBackBeforeAndAfterSaveAndReopen) {
    TempDir dir;
    {
        SettingsStore store(dir.Path());
        for (const auto& [key, value] : kEntries)
            Put(store, key, value);
        // Nothing has been saved yet, so these reads must be answered from the pending writes.
        for (const auto& [key, value] : kEntries)
            EXPECT_EQ(ReadLike(store, key, value), value) << "pending: " << key;
        EXPECT_TRUE(store.Save());
    }
    SettingsStore reopened(dir.Path());
    for (const auto& [key, value] : kEntries) {
        EXPECT_TRUE(reopened.HasKey(key)) << key;
        EXPECT_EQ(ReadLike(reopened, key, value), value) << "reopened: " << key;
    }
    EXPECT_FALSE(reopened.HasKey("never.set"));
    EXPECT_EQ(reopened.GetInt("never.set", 9), 9);
}

TEST(SettingsStore, AKeyHoldsOneTypedValue) {
    TempDir dir;
    SettingsStore store(dir.Path());
    store.SetInt("k", 5);
    store.SetString("k", "five");
    // Setting a key under a new type replaces the old value, and a read under another type gives
    // the default instead of converting.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "five");
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetFloat("k"), 2.5f);
}

TEST(SettingsStore, DeleteKeyAndDeleteAll) {
    TempDir dir;
    {
        SettingsStore store(dir.Path());
        for (const char* key : {"a", "b", "c"})
            store.SetInt(key, 1);
        // "b" has not been saved at this point, so this deletes a key that exists only as a
        // pending write.
        store.DeleteKey("b");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.Save());
        // "a" and "c" are on disk by now, so the deletion must hide saved keys at once, before the
        // next save removes them.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_TRUE(store.Save());
    }
    EXPECT_FALSE(SettingsStore(dir.Path()).HasKey("a"));
}

TEST(SettingsStore, OnlySavedWritesOutliveTheStore) {
    TempDir dir;
    {
        SettingsStore store(dir.Path());
        store.SetInt("saved", 1);
        store.SetInt("kept", 1);
        EXPECT_TRUE(store.Save());
        // An overwrite, a new key and a deletion, one of each kind of change, are left unsaved.
        // The store's destruction must drop all three, so the reopened store shows the state of
        // the save above.
        store.SetInt("saved", 2);
        store.SetInt("unsaved", 3);
        store.DeleteKey("kept");
    }
    SettingsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_TRUE(reopened.HasKey("kept"));
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST(SettingsStore, UsesOneWriteAheadLoggedFileInTheGivenFolder) {
    TempDir dir;
    // Neither level is created here, so the store has to make the whole path itself.
    const fs::path folder = dir.Path() / "nested" / "data";
    {
        SettingsStore store(folder);
        EXPECT_EQ(store.FilePath(), folder / "settings.db");
        store.SetInt("x", 1);
        EXPECT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file, so a separate read-only connection can see it
    // after the store has closed.
    ASSERT_EQ(sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement, so it has to be compared before the statement is
    // finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SettingsStore, TheWriteAheadLogIsEmptiedAfterEverySave) {
    TempDir dir;
    SettingsStore store(dir.Path());
    for (int i = 0; i < 50; ++i) {
        store.SetString("key" + std::to_string(i), std::string(2000, 'v'));
        ASSERT_TRUE(store.Save());
    }
    // Read while the store is still open, because SQLite normally deletes the log when the last
    // connection closes. The 50 saves carried 100,000 bytes of values, so an empty log means its
    // content was moved into the database.
    EXPECT_EQ(fs::file_size(dir.Path() / "settings.db-wal"), 0u);
}

// A disk that fills up: the store may not grow past a few pages.
TEST(SettingsStore, AFailedSaveLosesNothingAndIsMadeAgainAtTheNextSave) {
    TempDir dir;
    {
        SettingsStore store(dir.Path());
        store.SetString("PlayerData", "level 7");
        ASSERT_TRUE(store.Save());
    }
    // Allows four pages, 16,384 bytes, while the 40,000-character value below needs nearly ten. It
    // is set before the second store is opened; the first one ran without it.
    Settings::Override("storage.maxBytes", std::to_string(4 * 4096));
    {
        LogCapture log;
        SettingsStore store(dir.Path());
        store.SetString("PlayerData", "level 8");
        store.SetString("big", std::string(40000, 'x')); // does not fit
        EXPECT_FALSE(store.Save());
        // Fails a second time so that the count below can show that a repeated failure adds no
        // further error.
        EXPECT_FALSE(store.Save());
        EXPECT_NE(store.SaveProblem().find("full"), std::string::npos) << store.SaveProblem();
        EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                                [](const auto& e) { return e.type == LogType::Error; }),
                  1)
            << "a failing save is logged once, not at every save point";
        EXPECT_EQ(store.GetString("PlayerData"), "level 8"); // reads still see the pending writes
        // "level 8" is short, but it was saved together with the value that does not fit. A save
        // is all or nothing, so a second store still finds "level 7".
        EXPECT_EQ(SettingsStore(dir.Path()).GetString("PlayerData"), "level 7"); // the saved one is whole

        // Only "big" is set again. "level 8" reaches the disk with this save because the failed
        // ones kept it pending.
        store.SetString("big", "small again");
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(store.SaveProblem().empty());
    }
    // Overrides are static state, so the size limit would otherwise carry over to stores opened
    // later in the process.
    Settings::ClearOverrides();
    SettingsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetString("PlayerData"), "level 8");
    EXPECT_EQ(reopened.GetString("big"), "small again");
}

// Each case spoils the database file in its own way; the store must set it aside and start afresh.
struct Spoiler {
    const char* name;
    // Receives the path the store will use, where no file exists yet; a case that needs a real
    // database builds one first.
    void (*spoil)(const fs::path& file);
};

const Spoiler kSpoilers[] = {
    {"not a database", [](const fs::path& file) { WriteFile(file, "this is not a database\n"); }},
    {"damaged table page",
     [](const fs::path& file) {
         {
             // The inner scope closes the store before the file is read back and changed by hand.
             SettingsStore store(file.parent_path());
             for (int i = 0; i < 200; ++i)
                 store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             ASSERT_TRUE(store.Save());
         }
         std::string bytes = ReadFile(file);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4096 to 12287, which are pages 2 and 3. Page 1 with the file header
         // stays intact, so the file still looks like a database.
         std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\xab');
         WriteFile(file, bytes);
     }},
    {"damaged key index", // quick_check passes this one; the record would then not be found
     [](const fs::path& file) {
         {
             SettingsStore store(file.parent_path());
             for (int i = 0; i < 200; ++i)
                 store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             ASSERT_TRUE(store.Save());
         }
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         sqlite3_stmt* stmt = nullptr;
         // Page numbers depend on how SQLite laid out the file, so the index's root page is looked
         // up in the schema.
         sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &stmt,
                            nullptr);
         ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
         const int page = sqlite3_column_int(stmt, 0);
         sqlite3_finalize(stmt);
         sqlite3_close(db);
         std::string bytes = ReadFile(file);
         // Pages count from 1, so page n ends at byte n * 4096 - 1. For page 3 this gives 12286,
         // the last byte but one.
         const std::size_t last = static_cast<std::size_t>(page) * 4096u - 2u; // inside the last key
         ASSERT_GT(bytes.size(), last);
         // Flipping a single bit keeps the file's size and page layout, so only the content of the
         // index entry is wrong.
         bytes[last] = static_cast<char>(bytes[last] ^ 0x01);
         WriteFile(file, bytes);
     }},
    {"foreign table of the same name",
     [](const fs::path& file) {
         // This file is sound SQLite; only the columns of its table differ, so an integrity check
         // alone would not reject it.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
     }},
};

class SpoiledStore : public testing::TestWithParam<Spoiler> {};

TEST_P(SpoiledStore, IsSetAsideAndAFreshOneIsUsed) {
    TempDir dir;
    const fs::path file = dir.Path() / "settings.db";
    GetParam().spoil(file);
    // Taken before the store opens, as the reference for the set-aside copy.
    const std::string spoiled = ReadFile(file);
    {
        LogCapture log;
        SettingsStore store(dir.Path());
        EXPECT_TRUE(log.Contains(LogType::Error, "moved it to"));
        EXPECT_EQ(store.FilePath(), file);
        // Two of the cases saved "key0" before the damage, so its absence shows that nothing was
        // carried over.
        EXPECT_FALSE(store.HasKey("key0"));
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
    }
    const auto aside = SetAsideFiles(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(ReadFile(aside[0]) == spoiled) << "the set-aside file differs from the spoiled one";
    EXPECT_EQ(SettingsStore(dir.Path()).GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpoiledStore, testing::ValuesIn(kSpoilers), [](const auto& p) {
    std::string name = p.param.name;
    // Test names may not contain spaces, so "damaged key index" becomes "damaged_key_index".
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// Saves both environment variables before each test and restores them afterwards, so that a test
// may change them freely.
class DataFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // Copies the text, since a later setenv may invalidate the pointer. An empty optional
            // records a variable that was unset, which differs from one set to an empty string.
            m_Saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : m_Saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    TempDir m_Dir;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Saved;
};

TEST_F(DataFolder, FollowsXdgDataHomeThenHomeAndIsCreated) {
    const std::string xdg = (m_Dir.Path() / "xdg").string();
    const std::string home = (m_Dir.Path() / "home").string();
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // An XDG_DATA_HOME that is unset, empty or relative falls back to the folder under HOME; only
    // the absolute path is used.
    const Case cases[] = {
        {xdg, fs::path(xdg) / "pipeflow"},
        {std::nullopt, fs::path(home) / ".local/share/pipeflow"},
        {"", fs::path(home) / ".local/share/pipeflow"},
        {"relative/dir", fs::path(home) / ".local/share/pipeflow"},
    };
    for (const auto& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", home);
        EXPECT_EQ(DefaultDataFolder(), c.expected) << c.xdg.value_or("<unset>");
        // The test creates none of these folders, so the call above must have done it.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(PlayerPrefsFacade, WithoutAnOpenedStoreKeepsNothingOnDisk) {
    // Starts without an opened store, whatever ran earlier in the process.
    PlayerPrefs::Close();
    LogCapture log;
    PlayerPrefs::SetInt("x", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 3);
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    EXPECT_TRUE(log.Contains(LogType::Warning, "before a store was opened"));
    PlayerPrefs::Close();
}

} // namespace
} // namespace Kelvo::Platform
