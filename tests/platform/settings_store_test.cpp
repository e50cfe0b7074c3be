/*
 * Exercises a store of integer settings kept in an SQLite file, both through its own calls and
 * from outside with raw SQLite connections, file permissions, overwritten bytes and killed child
 * processes. The SettingsStoreFile tests work in a temporary folder and mostly prove a write by
 * opening the same file again; the SettingsStore tests use in-memory stores or, for the default
 * folder, environment variables. Tables of cases drive the longer tests. Order matters throughout:
 * bytes are captured before the act under test, an interfering connection lives just as long as
 * its lock is wanted, and a forked child opens its own store because an SQLite connection must not
 * cross a fork.
 */
#include "platform/settings/settings_store.h"

#include "platform/core/component.h"
#include "platform/world/world.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace fw {
namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Entries = std::vector<std::pair<std::string, int>>;

// A fresh folder of the test's own for its stores.
struct TempDir : TempFolder {
    TempDir() : TempFolder("settings") {}
};

// A file that is missing or cannot be read gives an empty string rather than an error, so a
// comparison of two reads proves something only if the first one found bytes.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the bytes are
// in the file before the caller opens it.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The same count and seed give the same bytes on every run, which keeps a failure on damaged input
// repeatable.
std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
    return bytes;
}

// A plain SQLite connection, for building foreign files and interfering with a store from outside.
using RawDb = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

// Runs the SQL and hands back the open connection. A transaction begun in the SQL, such as BEGIN
// EXCLUSIVE, holds its lock until the returned handle is destroyed; a caller that drops the result
// closes the connection at once. Failing SQL is recorded as a test failure but the handle is still
// returned.
RawDb rawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    RawDb raw(db, &sqlite3_close_v2);
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "raw SQL failed: " << (err ? err : "?") << " in " << sql;
        sqlite3_free(err);
    }
    return raw;
}

// Gives the message of the SettingsError that opening throws. A store that opens is closed again
// at once, and the placeholder text returned then makes a HasSubstr check fail with a readable
// reason.
std::string openError(const fs::path& file, bool readOnly = false) {
    try {
        if (readOnly) {
            SettingsStore::openReadOnly(file);
        } else {
            SettingsStore::open(file);
        }
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "<opened without error>";
}

// One call of the write observer. An empty value means a deletion, and an empty key with an empty
// value means that everything was deleted.
struct Event {
    std::string key;
    std::optional<int> value;
    bool operator==(const Event&) const = default;
};
// GoogleTest prints events through this when a comparison of event lists fails.
std::ostream& operator<<(std::ostream& os, const Event& e) {
    return os << "(" << e.key << ", " << (e.value ? std::to_string(*e.value) : "nullopt") << ")";
}

// The observer keeps a reference to events, so the vector must outlive the store's use of it. The
// key arrives as a view and is copied into a string, since the view need not stay valid after the
// call.
std::vector<Event>* recordInto(SettingsStore& store, std::vector<Event>& events) {
    store.setWriteObserver([&events](std::string_view key, std::optional<int> value) {
        events.push_back({std::string(key), value});
    });
    return &events;
}

TEST(SettingsStoreFile, EveryValueSurvivesReopen) {
    TempDir dir;
    const fs::path file =
        dir.path() / "profiles" / "p1" / SettingsStore::kFileName;  // folders don't exist yet
    // Eight writes to seven keys: both ends of the int range, a 0 that must not read as absent, an
    // overwrite, a key that would break SQL pasted together from strings, one with a zero byte in
    // the middle (the length 10 keeps std::string from stopping there) and one beyond ASCII.
    const std::vector<std::pair<std::string, int>> writes = {
        {"audio.music", 0},
        {"race.best_ms", INT_MAX},
        {"camera.offset", INT_MIN},
        {"audio.volume", 80},
        {"audio.volume", -5},  // overwrite
        {"it's'); DROP TABLE settings; --", 42},
        {std::string("nul\0inside", 10), 9},
        {"beast.ä", 1},
    };
    // The map keeps the last value per key, so audio.volume ends as -5, and it sorts keys
    // bytewise, which is the order entries() is held to below.
    std::map<std::string, int> expected;
    {
        auto store = SettingsStore::open(file);
        EXPECT_EQ(store->file(), file);
        for (const auto& [key, value] : writes) {
            store->setInt(key, value);
            expected[key] = value;
        }
    }
    auto reopened = SettingsStore::open(file);
    // The default 12345 is none of the written values, so a lost key cannot pass for a stored one.
    for (const auto& [key, value] : expected) EXPECT_EQ(reopened->getInt(key, 12345), value) << key;
    // Comparing the whole list also catches extra rows, which the lookups by key would miss.
    EXPECT_EQ(reopened->entries(), Entries(expected.begin(), expected.end()));
}

TEST(SettingsStoreFile, DeletesSurviveReopen) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    {
        auto store = SettingsStore::open(file);
        for (const char* key : {"a", "b", "c"}) store->setInt(key, 1);
        store->deleteKey("b");
    }
    // Each open here is a temporary that closes at the end of its statement, so every step sees
    // just what the one before left on disk.
    EXPECT_EQ(SettingsStore::open(file)->entries(), (Entries{{"a", 1}, {"c", 1}}));
    SettingsStore::open(file)->deleteAll();
    EXPECT_TRUE(SettingsStore::open(file)->entries().empty());
}

// A write is committed when setInt returns: a second store on the same file sees it at once, both ways.
TEST(SettingsStoreFile, WritesAreCommittedBeforeReturning) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    auto first = SettingsStore::open(file);
    first->setInt("laps", 3);
    auto second = SettingsStore::open(file);
    EXPECT_EQ(second->getInt("laps"), 3);
    second->setInt("laps", 5);
    second->deleteKey("unused");
    EXPECT_EQ(first->getInt("laps"), 5);
}

// Saving a value the store already holds leaves the file as it is, so it costs no flush to the disk.
TEST(SettingsStoreFile, AValueSavedAgainAsItStandsWritesNothing) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    const fs::path log = file.string() + "-wal";
    auto store = SettingsStore::open(file);
    store->setInt("laps", 3);
    // SQLite appends changed pages to the write-ahead log, so the log's size shows whether a save
    // wrote anything.
    const std::uintmax_t logged = fs::file_size(log);
    store->setInt("laps", 3);
    // A transaction whose saves change nothing must leave the log alone too.
    store->transaction([&] { store->setInt("laps", 3); });
    EXPECT_EQ(fs::file_size(log), logged);
    store->setInt("laps", 4);
    // Shows that the size does react to a real change; without this the equality above could hold
    // for a log that is not in use.
    EXPECT_GT(fs::file_size(log), logged);
    EXPECT_EQ(SettingsStore::open(file)->getInt("laps"), 4);
}

// What a store holds is committed before it closes, so closing it writes nothing more: the file and
// its log stay as they are, and the next open finds every value.
TEST(SettingsStoreFile, ClosingWritesNothing) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    const fs::path log = file.string() + "-wal";
    auto store = SettingsStore::open(file);
    for (int lap = 1; lap <= 3; ++lap) store->setInt("lap" + std::to_string(lap), lap);
    const std::string fileBefore = readBytes(file);
    const std::string logBefore = readBytes(log);
    // SQLite by default folds the log into the file and deletes it when the last connection
    // closes. That would change both: a deleted log reads back as an empty string and fails the
    // comparison.
    store.reset();
    EXPECT_TRUE(readBytes(file) == fileBefore) << "closing wrote to the file";
    EXPECT_TRUE(readBytes(log) == logBefore) << "closing wrote to the log";
    EXPECT_EQ(SettingsStore::open(file)->entries(), (Entries{{"lap1", 1}, {"lap2", 2}, {"lap3", 3}}));
}

// The log does not grow without end across launches: it is folded into the file as it fills.
TEST(SettingsStoreFile, TheLogStaysShortAcrossLaunches) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    constexpr std::uintmax_t kFrameBytes = 24 + 4096;  // a logged page and its header
    for (int launch = 0; launch < 12; ++launch) {
        auto store = SettingsStore::open(file);
        // The value is the launch number, so each of the 180 saves changes its key; a repeated
        // value would write nothing and the log would stay short for the wrong reason.
        for (int save = 0; save < 15; ++save) store->setInt("save" + std::to_string(save), launch);
    }
    // Every save logs at least one page, so 12 launches of 15 saves would leave at least 180
    // frames if nothing were folded in. The limit is 130 frames of 4120 bytes, or 535600 bytes.
    EXPECT_LT(fs::file_size(file.string() + "-wal"), 130 * kFrameBytes) << "180 saves, all still in the log";
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->entries().size(), 15u);
    EXPECT_EQ(store->getInt("save14"), 11);
}

TEST(SettingsStore, ReadsDeletesAndSortedEntries) {
    auto store = SettingsStore::inMemory();
    EXPECT_TRUE(store->file().empty());
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getInt("missing", -7), -7);
    EXPECT_FALSE(store->hasKey("missing"));

    const std::vector<std::string> keys = {"zeta", "alpha", "Alpha", "a.b", "beast.ä", "a", "b"};
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
    Entries expected;
    for (size_t i = 0; i < keys.size(); ++i) expected.emplace_back(keys[i], static_cast<int>(i));
    // The keys are distinct, so the pairs sort by key alone and bytewise: Alpha, a, a.b, alpha, b,
    // beast.ä, zeta. Capitals come before small letters, and a store that sorted by locale or
    // ignored case would fail here.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->entries(), expected);

    store->setInt("zero", 0);
    EXPECT_TRUE(store->hasKey("zero"));
    EXPECT_EQ(store->getInt("zero", 99), 0);  // a stored 0 is not "absent"

    store->deleteKey("alpha");
    EXPECT_FALSE(store->hasKey("alpha"));
    EXPECT_EQ(store->getInt("alpha", -1), -1);
    EXPECT_TRUE(store->hasKey("Alpha"));  // keys are case-sensitive
    store->deleteKey("never-set");        // deleting an absent key is fine

    store->deleteAll();
    EXPECT_TRUE(store->entries().empty());
    for (const auto& key : keys) EXPECT_FALSE(store->hasKey(key)) << key;
}

TEST(SettingsStore, EmptyKeyIsRejectedForWrites) {
    auto store = SettingsStore::inMemory();
    EXPECT_THROW(store->setInt("", 1), std::invalid_argument);
    EXPECT_THROW(store->deleteKey(""), std::invalid_argument);
    // Only writes refuse the empty key; a read treats it as a key that is not there and returns
    // the default.
    EXPECT_EQ(store->getInt("", 4), 4);
    EXPECT_TRUE(store->entries().empty());
}

TEST(SettingsStore, ObserverSeesEveryCommittedWrite) {
    auto store = SettingsStore::inMemory();
    std::vector<Event> events;
    recordInto(*store, events);
    store->setInt("volume", 3);
    store->setInt("volume", 3);  // an unchanged value is still a write
    // The three reads that follow must add no event, which the exact list below checks.
    store->getInt("volume");
    store->hasKey("volume");
    store->entries();
    store->deleteKey("volume");
    store->deleteAll();
    EXPECT_EQ(events, (std::vector<Event>{
                          {"volume", 3}, {"volume", 3}, {"volume", std::nullopt}, {"", std::nullopt}}));

    // A null observer switches reporting off: the count stays at four although the next write
    // succeeds.
    store->setWriteObserver(nullptr);
    store->setInt("volume", 4);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(store->getInt("volume"), 4);
}

// One file that opening must refuse, with a fragment of the message that tells this reason from
// the others.
struct RefusedFile {
    const char* name;
    std::function<fs::path(const fs::path& dir)>
        make;  // builds the bad file in dir, returns the path to open
    const char* says;
};

// The connection is dropped at once, so the file is complete and unlocked when the test opens it.
fs::path makeDbWithSql(const fs::path& dir, const std::string& sql) {
    const fs::path file = dir / SettingsStore::kFileName;
    rawExec(file, sql);
    return file;
}

// The accepted shape of the table. The cases with a bad value need it so that opening gets past
// the check of the columns and reaches the check of the rows.
const std::string kGoodTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// The cases run from files that are no database, through databases with damaged pages, a wrong
// table or wrong values, to paths where no file can be opened. Each gets a fresh folder, so all
// can use the same file name.
const RefusedFile kRefusedFiles[] = {
    {"random bytes",
     [](const fs::path& dir) {
         writeBytes(dir / "settings.db", randomBytes(8192, 1));
         return dir / "settings.db";
     },
     "is not a settings database"},
    {"text file",
     [](const fs::path& dir) {
         writeBytes(dir / "settings.db", "volume=3\n");
         return dir / "settings.db";
     },
     "is not a settings database"},
    {"valid file with pages overwritten",
     [](const fs::path& dir) {
         const fs::path file = dir / "settings.db";
         {
             // The inner block closes the store before its file is rewritten from outside.
             auto store = SettingsStore::open(file);
             for (int i = 0; i < 400; ++i)
                 store->setInt("race.track" + std::to_string(i) + ".best_lap_ms", i);
         }
         // Closing a store leaves its last pages in the log. Without this step intact copies there
         // could hide the damage done to the file.
         rawExec(file, "PRAGMA wal_checkpoint(TRUNCATE);");  // the log's pages into the file, to damage
         std::string bytes = readBytes(file);
         const size_t page = 4096;
         EXPECT_GT(bytes.size(), 4 * page);
         // The first page stays as it was, so the file still has a valid header and a readable
         // table definition; only the pages behind it are noise. That leads to the message about
         // damage instead of the one for a file that is no database.
         bytes.replace(page, bytes.size() - page, randomBytes(bytes.size() - page, 2));
         writeBytes(file, bytes);
         return file;
     },
     "is damaged"},
    {"table with other columns",
     [](const fs::path& dir) {
         return makeDbWithSql(dir, "CREATE TABLE settings(name TEXT PRIMARY KEY, value INTEGER);");
     },
     "wrong shape"},
    {"table with text values",
     [](const fs::path& dir) {
         return makeDbWithSql(dir,
                              "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);");
     },
     "wrong shape"},
    {"settings is a view",
     [](const fs::path& dir) {
         return makeDbWithSql(dir,
                              "CREATE TABLE t(key TEXT PRIMARY KEY, value INTEGER);"
                              "CREATE VIEW settings AS SELECT * FROM t;");
     },
     "not a table"},
    {"non-integer value",
     [](const fs::path& dir) {
         // SQLite lets an INTEGER column hold text that does not look like a number, so the column
         // type alone does not rule this row out.
         return makeDbWithSql(dir, kGoodTable + "INSERT INTO settings VALUES('volume', 'loud');");
     },
     "32-bit integer"},
    {"value beyond 32 bits",
     [](const fs::path& dir) {
         // This is 2 to the power 32. Cut to 32 bits it would read as 0, so it has to be refused
         // rather than narrowed.
         return makeDbWithSql(dir, kGoodTable + "INSERT INTO settings VALUES('volume', 4294967296);");
     },
     "32-bit integer"},
    {"another program's database",
     [](const fs::path& dir) {
         return makeDbWithSql(dir,
                              "CREATE TABLE scores(name TEXT, points INTEGER);"
                              "INSERT INTO scores VALUES('ann', 12);");
     },
     "has no settings table"},
    {"empty file",
     [](const fs::path& dir) {
         // SQLite itself takes an empty file for a new database, so without a check of its own the
         // store would open it as one with no settings.
         writeBytes(dir / "settings.db", "");
         return dir / "settings.db";
     },
     "is empty (0 bytes)"},
    {"directory in its place",
     [](const fs::path& dir) {
         fs::create_directories(dir / "settings.db");
         return dir / "settings.db";
     },
     "is a directory"},
    {"folder path runs through a file",
     [](const fs::path& dir) {
         // A regular file stands where a folder is needed, so the folder cannot be made.
         writeBytes(dir / "blocker", "x");
         return dir / "blocker" / "settings.db";
     },
     "cannot create its folder"},
};

TEST(SettingsStoreFile, BadFileIsReportedByNameAndLeftUntouched) {
    for (const RefusedFile& c : kRefusedFiles) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = c.make(dir.path());
        // The directory and the path through a file have no bytes to compare, so they get only the
        // checks on the message.
        const bool isFile = fs::is_regular_file(file);
        const std::string before = isFile ? readBytes(file) : "";

        const std::string error = openError(file);
        EXPECT_THAT(error, HasSubstr(file.string()));
        EXPECT_THAT(error, HasSubstr(c.says));
        if (isFile) {
            // Opening read-only must refuse the file for the same reason, and the comparison after
            // it covers both attempts.
            EXPECT_THAT(openError(file, true), HasSubstr(c.says)) << "opened for looking only";
            EXPECT_TRUE(readBytes(file) == before) << "file was modified";
        }
    }
}

TEST(SettingsStoreFile, LookingOnlyListsAReadOnlyStoreAndNamesADanglingLink) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    SettingsStore::open(file)->setInt("TotalScore", 1199);
    const std::string before = readBytes(file);
    // With write permission gone, listing has to work without changing the file, unlike a normal
    // open, which refuses a read-only file.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(SettingsStore::openReadOnly(file)->entries(), (Entries{{"TotalScore", 1199}}));
    EXPECT_TRUE(readBytes(file) == before);

    const fs::path link = dir.path() / "linked.db";
    fs::create_symlink(dir.path() / "gone" / "settings.db", link);
    // The expected text has no closing quote because the link's target goes on after the folder
    // with the file name.
    EXPECT_THAT(openError(link, true), HasSubstr("is a link to '" + (dir.path() / "gone").string()));
    // A failed look must not create the folder the link points to.
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

TEST(SettingsStore, ATransactionStoresEveryKeyOrNone) {
    auto store = SettingsStore::inMemory();
    std::vector<Event> events;
    recordInto(*store, events);
    store->transaction([&] {
        store->setInt("Level", 3);
        // The inner transaction joins the outer one: when it returns nothing is committed yet, so
        // the observer must still be silent. Both events arrive in order of writing once the outer
        // one ends.
        store->transaction([&] { store->setInt("TotalScore", 4000); });
        EXPECT_TRUE(events.empty()) << "observers hear of writes only once they are committed";
    });
    EXPECT_EQ(events, (std::vector<Event>{{"Level", 3}, {"TotalScore", 4000}}));

    events.clear();
    // An exception from the body undoes the writes made so far and reaches the caller. Level goes
    // back from 4 to 3, and the observer hears nothing of the 4.
    EXPECT_THROW(store->transaction([&] {
        store->setInt("Level", 4);
        throw SettingsError("the disk is full");
    }),
                 SettingsError);
    EXPECT_EQ(store->getInt("Level"), 3);
    EXPECT_TRUE(events.empty());
}

TEST(SettingsStoreFile, FileWithoutPermissionIsReported) {
    const struct {
        fs::perms perms;
        const char* says;
    } cases[] = {{fs::perms::none, "cannot be opened"}, {fs::perms::owner_read, "is read-only"}};
    int checked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        TempDir dir;
        const fs::path file = dir.path() / SettingsStore::kFileName;
        SettingsStore::open(file)->setInt("volume", 3);
        const std::string before = readBytes(file);
        fs::permissions(file, c.perms);
        if (::access(file.c_str(), R_OK | W_OK) == 0) continue;  // privileged user: permissions don't bite

        const std::string error = openError(file);
        EXPECT_THAT(error, HasSubstr(file.string()));
        EXPECT_THAT(error, HasSubstr(c.says));
        // Permission is given back first, because the bytes could not be read without it.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(readBytes(file) == before);
        ++checked;
    }
    // Skips only if neither case could be tested; a single checked case is enough for a result.
    if (checked == 0) GTEST_SKIP() << "running with permission to read and write any file";
}

// One write that must fail, with the obstacle that makes it fail.
struct FailingWrite {
    const char* name;
    std::function<RawDb(const fs::path&)> interfere;  // the returned connection is held during the write
    std::function<void(SettingsStore&)> write;
};

// There are two kinds of obstacle. A trigger is part of the database and stays after its
// connection closes, until it is dropped; an exclusive lock lasts only while the returned
// connection is open. The saves use 9 where the store holds 3, because saving the same value again
// would write nothing and so could not fail.
const FailingWrite kFailingWrites[] = {
    {"save refused by the database",
     [](const fs::path& f) {
         return rawExec(
             f, "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     [](SettingsStore& s) { s.setInt("volume", 9); }},
    {"delete refused by the database",
     [](const fs::path& f) {
         return rawExec(
             f, "CREATE TRIGGER refuse BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     [](SettingsStore& s) { s.deleteKey("volume"); }},
    {"delete-all refused by the database",
     [](const fs::path& f) {
         return rawExec(
             f, "CREATE TRIGGER refuse BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     [](SettingsStore& s) { s.deleteAll(); }},
    {"file locked by another program", [](const fs::path& f) { return rawExec(f, "BEGIN EXCLUSIVE;"); },
     [](SettingsStore& s) { s.setInt("volume", 9); }},
    {"second save of a transaction refused",
     [](const fs::path& f) {
         // The condition lets the save of volume through and refuses coins, so the test sees
         // whether the first save is undone with the second.
         return rawExec(f,
                        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'coins' "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     [](SettingsStore& s) {
         s.transaction([&] {
             s.setInt("volume", 9);
             s.setInt("coins", 1000);
         });
     }},
    {"transaction on a file locked by another program",
     [](const fs::path& f) { return rawExec(f, "BEGIN EXCLUSIVE;"); },
     [](SettingsStore& s) { s.transaction([&] { s.setInt("volume", 9); }); }},
};

TEST(SettingsStoreFile, FailedWriteThrowsAndChangesNothing) {
    for (const FailingWrite& c : kFailingWrites) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / SettingsStore::kFileName;
        auto store = SettingsStore::open(file);
        // The cases with a lock wait this long before they fail, so a short limit keeps the test
        // quick.
        store->setBusyTimeout(std::chrono::milliseconds(50));
        store->setInt("volume", 3);
        std::vector<Event> events;
        recordInto(*store, events);
        std::vector<std::string> failures;
        store->setFailureObserver([&](std::string_view failure) { failures.emplace_back(failure); });
        {
            // The connection closes at the end of this block, which releases a lock before the
            // checks below read and write the store.
            RawDb other = c.interfere(file);
            try {
                c.write(*store);
                ADD_FAILURE() << "write reported success";
            } catch (const SettingsError& e) {
                EXPECT_THAT(e.what(), HasSubstr(file.string()));
                // The failure observer gets one call with the same text as the exception, also
                // when the write sits inside a transaction.
                EXPECT_EQ(failures, std::vector<std::string>{e.what()}) << "heard once, as thrown";
            }
        }
        // The cases with a lock made no trigger, hence IF EXISTS.
        rawExec(file, "DROP TRIGGER IF EXISTS refuse;");
        EXPECT_EQ(store->getInt("coins", -1), -1);
        EXPECT_TRUE(events.empty());
        // The observer list and the value are checked together: the failed write is neither
        // reported nor visible through the store that tried it.
        EXPECT_EQ(store->getInt("volume"), 3);
        store->setInt("volume", 4);  // the store still works once the obstacle is gone
        EXPECT_EQ(SettingsStore::open(file)->getInt("volume"), 4);
    }
}

// A child process saves a counter and its mirror in one transaction, as fast as it can, telling the
// parent each value once the call returned; the parent kills it at a random moment. After every kill
// the store opens intact, holds every value the child was told was saved, and never one key without
// the other.
TEST(SettingsStoreFile, KilledWhileSavingLosesNothing) {
    constexpr int kKills = 100;
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    // The fixed seed repeats the delays, from 1000 to 20999 microseconds, but where the child
    // stands when the kill arrives still varies with scheduling.
    std::mt19937 random(20261224);
    // The highest value any child has reported, kept across rounds, so a later kill must not lose
    // an earlier save either.
    int acknowledged = 0;
    for (int round = 0; round < kKills; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // No store is open in the parent at this point: the one opened at the end of a round is
        // destroyed with that round.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            auto store = SettingsStore::open(file);
            // Goes on from the last value on disk, so the counter only rises over the rounds. The
            // loop has no end of its own; the child leaves through the kill or a failed write, and
            // does not return into the test.
            for (int counter = store->getInt("counter") + 1;; ++counter) {
                store->transaction([&] {
                    store->setInt("counter", counter);
                    store->setInt("mirror", -counter);
                });
                // Sent only after the transaction returned, so a value in the pipe is a promise
                // that it was saved. A write this small to a pipe is not split, so the parent does
                // not read half a number.
                if (::write(pipeEnds[1], &counter, sizeof counter) != sizeof counter) ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        ::usleep(static_cast<useconds_t>(1000 + random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int value = 0;
        // The child is dead and the parent has closed its own writing end, so the loop drains what
        // is left and then meets the end of the pipe instead of waiting.
        while (::read(pipeEnds[0], &value, sizeof value) == sizeof value)
            acknowledged = std::max(acknowledged, value);
        ::close(pipeEnds[0]);

        auto store = SettingsStore::open(file);
        const int counter = store->getInt("counter");
        // At least, not equal: a kill between the commit and the report leaves a saved value the
        // parent was not told of.
        ASSERT_GE(counter, acknowledged) << "a save the child was told of is lost, kill " << round;
        // This holds as well if no child has saved yet, since both keys then read as 0.
        ASSERT_EQ(store->getInt("mirror"), -counter) << "half a transaction, kill " << round;
    }
    // Guards against a run in which every child died before its first save and the checks above
    // proved nothing.
    EXPECT_GT(acknowledged, 0);
}

// Whether the store's log was started again from its top at least once (its header counts the times).
bool logRestarted(const fs::path& log) {
    // Bytes 12 to 15 of the log's header hold the count, which is 0 until the log is first
    // restarted. Comparing with zero bytes needs no care for byte order, and a missing or shorter
    // log counts as not restarted.
    const std::string header = readBytes(log).substr(0, 16);
    return header.size() == 16 && header.substr(12, 4) != std::string(4, '\0');
}

// A commit reaches the disk when the system writes its file cache out, not before the call returns;
// a save is then in the log in that cache. The game killed (or leaving without closing its store) just
// after a save loses nothing, the store opens clean and no half-made file is left, from the first save
// of a new store to one made just after the log was folded into the file.
TEST(SettingsStoreFile, ASaveJustBeforeTheGameIsKilledIsFound) {
    // One history of the store before the fatal save, with what it should leave behind.
    struct Case {
        const char* name;
        bool storeThere;   // saved in by an earlier launch
        int savesBefore;   // made by the killed launch before the last one
        bool logRestarts;  // those fill the log, which is folded in and started again
    };
    const Case cases[] = {
        {"the first save of a new store", false, 0, false},
        {"a save on a store an earlier launch left", true, 0, false},
        {"a save just after the log was folded in", true, 120, true},
    };
    struct Ending {
        const char* name;
        // Must not return. Neither way runs destructors, so the store is not closed.
        void (*die)();
    };
    const Ending endings[] = {
        {"killed", [] { ::raise(SIGKILL); }},
        {"left without closing the store", [] { ::_exit(0); }},
    };
    for (const Case& c : cases) {
        for (const Ending& ending : endings) {
            SCOPED_TRACE(std::string(c.name) + ", " + ending.name);
            TempDir dir;
            const fs::path file = dir.path() / SettingsStore::kFileName;
            // The temporary store is closed before the fork, so the child inherits no connection.
            if (c.storeThere) SettingsStore::open(file)->setInt("coins", 5);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // An exception must not carry the child back into the test runner, where it would
                // go on as a second copy of the tests. It ends with code 3 instead, which the
                // parent takes as a failed save.
                try {
                    auto store = SettingsStore::open(file);
                    for (int save = 0; save < c.savesBefore; ++save)
                        store->setInt("save" + std::to_string(save), save);
                    store->setInt("Level", 7);
                    ending.die();  // with the store still open
                } catch (...) {
                }
                ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // A killed child has no exit code and one that left by itself has 0, so 3 stands only
            // for a child that did not get through its saves.
            ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the child could not save";
            // Looked at before anything opens the store again, since opening or saving could
            // change the log. It also proves that the 120 saves did reach the restart this case is
            // about.
            EXPECT_EQ(logRestarted(file.string() + "-wal"), c.logRestarts);

            std::vector<std::string> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
                files.push_back(entry.path().filename().string());
            std::sort(files.begin(), files.end());
            // The database, its shared memory index and its log are all there may be; a temporary
            // file left from creating the store would show up here.
            EXPECT_EQ(files, (std::vector<std::string>{"settings.db", "settings.db-shm", "settings.db-wal"}));

            std::string check;
            sqlite3* raw = nullptr;
            // A raw read-only connection judges the file before the store opens it, so nothing the
            // store does on opening can influence the result.
            ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_exec(
                raw, "PRAGMA integrity_check",
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) += values[0] ? values[0] : "?";
                    // Zero asks for the next row. An intact database gives the single row ok,
                    // while problems come as other rows and are joined into the text.
                    return 0;
                },
                &check, nullptr);
            sqlite3_close_v2(raw);
            EXPECT_EQ(check, "ok");

            auto store = SettingsStore::open(file);
            EXPECT_EQ(store->getInt("Level"), 7);
            EXPECT_EQ(store->getInt("coins", -1), c.storeThere ? 5 : -1);
            // Level, then coins if the store was there, then the earlier saves: 1 + 1 + 120 = 122
            // for the last case. An exact count shows that none of the earlier saves was lost.
            EXPECT_EQ(store->entries().size(), 1u + (c.storeThere ? 1u : 0u) + c.savesBefore);
        }
    }
}

// Saves the level at Start and every frame, as game code does.
class LevelSaver : public Component {
public:
    int frames = 0;
    void Start() override { world().settings().setInt("Level", 1); }
    // The number rises with each frame, also when the save throws, so frames counts the attempts
    // and not the successes.
    void Update() override { world().settings().setInt("Level", ++frames); }
};

TEST(SettingsStoreFile, ALockedStoreInPlayIsReportedAndPlayGoesOn) {
    TempDir dir;
    const fs::path file = dir.path() / SettingsStore::kFileName;
    auto store = SettingsStore::open(file);
    // Each save in play can wait this long for the lock, so the limit is kept low.
    store->setBusyTimeout(std::chrono::milliseconds(20));
    // The world takes over the store, and the local pointer is null from here on.
    World world(std::move(store));
    LevelSaver& saver = world.createObject("Saver").addComponent<LevelSaver>();
    {
        // The lock covers the whole run, so the saves in Start and Update fail; the errors must
        // end up in the log and not leave run().
        RawDb other = rawExec(file, "BEGIN EXCLUSIVE;");
        EXPECT_NO_THROW(world.run(0.1f, 30.0f));
    }
    const auto& lines = world.log().entries();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().level, LogLevel::Error);
    EXPECT_THAT(lines.front().message, HasSubstr("Progress could not be saved or read: settings file '" +
                                                 file.string() + "': is locked by another program"));
    const auto notices = world.notices().shown();
    ASSERT_EQ(notices.size(), 1u) << "one notice for the frames of failed saves";
    EXPECT_EQ(notices.front()->message, lines.back().message) << "the screen says what the log says";
    world.step(1.0f / 30.0f);  // the lock is gone: saving works again
    // Read through a second store, so the value is known to be in the file and not just in memory.
    // It equals the full count of frames because the next save carries the newest number, whatever
    // failed before.
    EXPECT_EQ(SettingsStore::open(file)->getInt("Level"), saver.frames);
}

// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied, because the pointer from getenv may not survive the setenv below.
    // The name is kept as a bare pointer and must outlive the object, as the literals used here
    // do.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value removes the variable, which is a different case from setting it to an empty
        // string.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left empty.
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsStore, DefaultDataDirFollowsXdgThenHome) {
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over and the folder
    // comes from HOME with .local/share added.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/ren", "/xdg/data/finwhirl"},
        {nullptr, "/home/ren", "/home/ren/.local/share/finwhirl"},
        {"", "/home/ren", "/home/ren/.local/share/finwhirl"},
        {"relative/data", "/home/ren", "/home/ren/.local/share/finwhirl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both variables are set anew for each case and restored at the end of it, so no case sees
        // the values of another.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultDataDir(), fs::path(c.expected));
    }
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // With neither variable set there is no folder to derive, and the call throws instead of
    // making up a path.
    EXPECT_THROW(SettingsStore::defaultDataDir(), SettingsError);
}

}  // namespace
}  // namespace fw
