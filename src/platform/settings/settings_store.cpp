#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/settings/failure_relay.h"

namespace fw {
namespace fs = std::filesystem;

namespace {

#ifdef __EMSCRIPTEN__
// The page calls back here when a copy of the store to its IndexedDB is over, with what failed or null.
extern "C" EMSCRIPTEN_KEEPALIVE void finwhirl_settings_kept(void* ticket, const char* failure) {
    FailureRelay::answer(ticket, failure);
}
#endif

// How long a read or save waits while another program holds the file's lock.
constexpr std::chrono::milliseconds kBusyTimeout{3000};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Returns a kept statement to its unbound, ready state when the call using it ends (also on throw).
class StmtUse {
public:
    explicit StmtUse(const StmtHandle& stmt) : stmt_(stmt.get()) {}
    ~StmtUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

// What an SQLite failure means for the player's settings file, in plain words.
const char* meaning(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
            return "is not a settings database";
        case SQLITE_CORRUPT:
            return "is damaged";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "cannot be opened";
        case SQLITE_IOERR:
            return "cannot be read or written (I/O error)";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "is locked by another program";
        case SQLITE_READONLY:
            return "is read-only";
        case SQLITE_FULL:
            return "cannot grow (disk full)";
        default:
            return "reported an error";
    }
}

// Looking at a store without a write-ahead log beside it needs no lock files: it is opened as
// immutable, so listing it leaves nothing behind. With a log there, the latest saves are in it (and
// the game may be running), and the store is read the ordinary way.
std::string lookingUri(const fs::path& file) {
    std::string uri = "file:";
    for (const char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            constexpr const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(c >> 4) & 0xf];
            uri += kHex[c & 0xf];
        } else {
            uri += c;
        }
    }
    std::error_code ec;
    const bool logBeside = fs::exists(fs::path(file.string() + "-wal"), ec);
    return uri + (logBeside ? "?mode=ro" : "?mode=ro&immutable=1");
}

// Flushes a file's bytes to the disk; the reason it could not, or nothing. A page's files live in
// memory and are kept by the page, so there is nothing to flush there.
std::string flushed(const fs::path& file) {
#ifdef __EMSCRIPTEN__
    (void)file;
    return {};
#else
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    const bool synced = ::fdatasync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? std::string() : std::strerror(error);
#endif
}

std::string quoteKey(std::string_view key) {
    return "'" + std::string(key) + "'";
}

void requireKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("SettingsStore: a settings key must not be empty");
}

}  // namespace

struct SettingsStore::Impl {
    fs::path file;
    std::string label;  // how messages name this store
    DbHandle db;
    StmtHandle get, set, erase, eraseAll, list;
    WriteObserver observer;
    FailureRelay failures;
    bool inTransaction = false;
    std::vector<std::pair<std::string, std::optional<int>>> uncommitted;  // writes of the open transaction

    [[noreturn]] void fail(std::string_view what) const {
        SettingsError failure(label + ": " + std::string(what));
        failures.report(failure.what());
        throw failure;
    }

    // action names what was being done, e.g. "saving" plus the key it was done to, if any.
    [[noreturn]] void failSqlite(std::string_view action, std::string_view key = {}) const {
        std::string what = std::string(meaning(sqlite3_errcode(db.get()))) + ": " + std::string(action);
        if (!key.empty()) what += " key " + quoteKey(key);
        fail(what + " failed (" + sqlite3_errmsg(db.get()) + ")");
    }

    // After each commit: in a browser, copies the page's files to its IndexedDB (asynchronously; a
    // copy that fails is reported to the failure observer, unless the store was closed meanwhile). On
    // the desktop the commit is on disk.
    void keep() const {
#ifdef __EMSCRIPTEN__
        if (file.empty()) return;
        const std::string failure = label + ": could not be kept in the browser's storage (";
        EM_ASM(
            {
                const ticket = $0;
                const failure = UTF8ToString($1);
                FS.syncfs(false, function(error) {
                    Module.ccall("finwhirl_settings_kept", null, [ "number", "string" ],
                                 [ ticket, error ? failure + error + ")" : null ]);
                });
            },
            failures.ticket(), failure.c_str());
#endif
    }

    void exec(const char* sql, std::string_view action) const {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) failSqlite(action);
    }

    StmtHandle prepare(const char* sql, std::string_view action) const {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        StmtHandle handle(stmt);
        if (rc != SQLITE_OK) failSqlite(action);
        return handle;
    }

    // Steps once; SQLITE_ROW or SQLITE_DONE come back, anything else throws.
    int step(const StmtUse& use, std::string_view action, std::string_view key = {}) const {
        const int rc = sqlite3_step(use.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) failSqlite(action, key);
        return rc;
    }

    void run(const StmtUse& use, std::string_view action, std::string_view key = {}) const {
        while (step(use, action, key) == SQLITE_ROW) {
        }
    }

    void bindKey(const StmtUse& use, std::string_view key) const {
        const char* text = key.data() != nullptr ? key.data() : "";
        if (sqlite3_bind_text64(use.get(), 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
            failSqlite("binding", key);
        }
    }

    std::string columnKey(const StmtUse& use, int col) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), col));
        const int bytes = sqlite3_column_bytes(use.get(), col);
        return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
    }

    int columnInt(const StmtUse& use, int col, std::string_view key) const {
        // Type first: it is only meaningful before any conversion by the column_* getters.
        const bool isInteger = sqlite3_column_type(use.get(), col) == SQLITE_INTEGER;
        const sqlite3_int64 value = sqlite3_column_int64(use.get(), col);
        if (!isInteger || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            fail("key " + quoteKey(key) + " holds a value that is not a 32-bit integer");
        }
        return static_cast<int>(value);
    }

    void connect(const fs::path& path, bool readOnly = false) {
        sqlite3* raw = nullptr;
        const int flags =
            readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const std::string name = path.empty() ? ":memory:" : readOnly ? lookingUri(path) : path.string();
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        db.reset(raw);
        if (db == nullptr) fail("out of memory opening the settings store");
        if (rc != SQLITE_OK) failSqlite("opening");
        if (!readOnly && !path.empty() && sqlite3_db_readonly(db.get(), "main") == 1) {
            fail("is read-only: settings could not be saved");
        }
        sqlite3_busy_timeout(db.get(), static_cast<int>(kBusyTimeout.count()));
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    }

    // A file that is there but holds no settings table is somebody else's (or was never written):
    // it is reported and left exactly as it is.
    void refuseForeign(std::uintmax_t bytes) const {
        if (bytes == 0) fail("is empty (0 bytes), not a settings database; it was left as it is");
        fail("is not a Finwhirl settings file (it has no settings table); it was left as it is");
    }

    // Read-only checks of an existing file; nothing here writes, so a bad file stays as it was.
    void verifyIntegrity() const {
        StmtHandle check = prepare("PRAGMA quick_check(5)", "checking the file");
        StmtUse use(check);
        std::string problems;
        while (step(use, "checking the file") == SQLITE_ROW) {
            const std::string line = columnKey(use, 0);
            if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
        }
        if (!problems.empty()) fail("is damaged: " + problems);
    }

    // Returns false when the file has no settings table yet.
    bool verifyTableShape() const {
        StmtHandle kind =
            prepare("SELECT type FROM sqlite_master WHERE name = 'settings'", "reading the schema");
        StmtUse kindUse(kind);
        if (step(kindUse, "reading the schema") == SQLITE_DONE) return false;
        if (columnKey(kindUse, 0) != "table") fail("has a 'settings' object that is not a table");

        StmtHandle columns = prepare("SELECT lower(name), upper(type), pk FROM pragma_table_info('settings')",
                                     "reading the schema");
        StmtUse use(columns);
        std::string shape;
        while (step(use, "reading the schema") == SQLITE_ROW) {
            shape += columnKey(use, 0) + " " + columnKey(use, 1) + " " + columnKey(use, 2) + ",";
        }
        if (shape != "key TEXT 1,value INTEGER 0,") {
            fail(
                "has a 'settings' table of the wrong shape (expected columns key TEXT PRIMARY KEY, value "
                "INTEGER)");
        }
        return true;
    }

    void verifyValues() const {
        StmtHandle bad = prepare(
            "SELECT key FROM settings WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer'"
            " OR value NOT BETWEEN -2147483648 AND 2147483647 LIMIT 1",
            "checking values");
        StmtUse use(bad);
        if (step(use, "checking values") == SQLITE_ROW) {
            fail("has a row that is not a text key with a 32-bit integer value (key " +
                 quoteKey(columnKey(use, 0)) + ")");
        }
    }

    // A write-ahead log, synced when it is folded into the file rather than at every commit. A
    // commit is in the log, in the system's file cache, when the call returns: the game being killed
    // or crashing at any moment loses no save, and the next open reads it. Only a power cut or a
    // crash of the system itself can take the commits the system had not yet written out (they roll
    // back whole; the file is never damaged), and a save costs no disk flush. Closing leaves the log
    // as it is, and it is folded in (the log and then the file flushed) once it holds logPages
    // pages (a save writes one or two), so a launch reads a short log. In a browser the file is in
    // memory (a write-ahead log would need shared memory there) and each commit is copied to the
    // page's IndexedDB instead.
    void setUp() {
#ifdef __EMSCRIPTEN__
        exec("PRAGMA journal_mode=DELETE;", "configuring");
#else
        exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", "configuring");
        constexpr int logPages = 100;
        sqlite3_wal_autocheckpoint(db.get(), logPages);
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
#endif
        createTable();
        prepareQueries();
    }

    void createTable() const {
        exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
             "creating the settings table");
    }

    void prepareQueries() {
        const char* action = "preparing queries";
        get = prepare("SELECT value FROM settings WHERE key = ?1", action);
        // A value written again as it stands changes no page, so its commit has nothing to flush.
        set = prepare(
            "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"
            " WHERE value IS NOT ?2",
            action);
        erase = prepare("DELETE FROM settings WHERE key = ?1", action);
        eraseAll = prepare("DELETE FROM settings", action);
        list = prepare("SELECT key, value FROM settings ORDER BY key", action);
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->label = "settings file '" + file.string() + "'";

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::is_directory(status)) impl->fail("is a directory, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status)) impl->fail("is not a regular file");
    if (const fs::path dir = file.parent_path(); !dir.empty() && !fs::create_directories(dir, ec) && ec) {
        impl->fail("cannot create its folder '" + dir.string() + "': " + ec.message());
    }

    const bool existed = fs::exists(status);
    if (!existed) createFresh(*impl);
    const std::uintmax_t bytes = existed ? fs::file_size(file, ec) : 0;
    impl->connect(file);
    impl->verifyIntegrity();
    if (impl->verifyTableShape()) {
        impl->verifyValues();
    } else if (existed) {
        impl->refuseForeign(bytes);
    }
    impl->setUp();
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

// A new store is made whole under a temporary name and then linked into place, so a crash while it
// is made never leaves a half-made settings file behind. Nothing is at stake while it is made, so
// SQLite writes it unsynced and it is flushed once, whole, before it is linked; the first commit to the
// store then flushes the folder that holds the link.
void SettingsStore::createFresh(const Impl& store) {
    const fs::path fresh =
        store.file.parent_path() / (store.file.filename().string() + ".new-" + std::to_string(::getpid()));
    {
        Impl made;
        made.file = fresh;
        made.label = store.label;
        made.connect(fresh);
#ifdef __EMSCRIPTEN__
        made.exec("PRAGMA journal_mode=DELETE;", "configuring");
#else
        made.exec("PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;", "configuring");
#endif
        made.createTable();
    }
    if (const std::string problem = flushed(fresh); !problem.empty()) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        store.fail("cannot be created: " + problem);
    }
#ifdef __EMSCRIPTEN__
    // A page's files are its own, so nothing else can make the store meanwhile, and its file system
    // has no hard links: the new store is renamed into place.
    const bool linked = ::rename(fresh.c_str(), store.file.c_str()) == 0;
#else
    const bool linked = ::link(fresh.c_str(), store.file.c_str()) == 0 || errno == EEXIST;
#endif
    const int linkError = errno;
    std::error_code ignored;
    fs::remove(fresh, ignored);
    if (!linked) store.fail(std::string("cannot be created: ") + std::strerror(linkError));
}

std::unique_ptr<SettingsStore> SettingsStore::openReadOnly(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->label = "settings file '" + file.string() + "'";
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec)) && !fs::exists(file, ec))
        impl->fail("is a link to '" + fs::read_symlink(file, ec).string() + "', which does not exist");
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) impl->fail("does not exist");
    if (fs::is_directory(status)) impl->fail("is a directory, not a file");
    if (!fs::is_regular_file(status)) impl->fail("is not a regular file");
    const std::uintmax_t bytes = fs::file_size(file, ec);
    impl->connect(file, true);
    impl->verifyIntegrity();
    if (!impl->verifyTableShape()) impl->refuseForeign(bytes);
    impl->verifyValues();
    impl->prepareQueries();
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    auto impl = std::make_unique<Impl>();
    impl->label = "in-memory settings store";
    impl->connect({});
    impl->setUp();
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

fs::path SettingsStore::defaultDataDir() {
#ifdef __EMSCRIPTEN__
    return "/saves";  // the page mounts its IndexedDB there
#endif
    // Per the XDG base-directory rules a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "finwhirl";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "finwhirl";
    }
    throw SettingsError("no settings folder: neither XDG_DATA_HOME nor HOME is set");
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    StmtUse use(impl_->get);
    impl_->bindKey(use, key);
    if (impl_->step(use, "reading", key) == SQLITE_DONE) return fallback;
    return impl_->columnInt(use, 0, key);
}

bool SettingsStore::hasKey(std::string_view key) const {
    StmtUse use(impl_->get);
    impl_->bindKey(use, key);
    return impl_->step(use, "reading", key) == SQLITE_ROW;
}

void SettingsStore::setInt(std::string_view key, int value) {
    requireKey(key);
    {
        StmtUse use(impl_->set);
        impl_->bindKey(use, key);
        sqlite3_bind_int(use.get(), 2, value);
        impl_->run(use, "saving", key);
    }
    notify(key, value);
}

void SettingsStore::deleteKey(std::string_view key) {
    requireKey(key);
    {
        StmtUse use(impl_->erase);
        impl_->bindKey(use, key);
        impl_->run(use, "deleting", key);
    }
    notify(key, std::nullopt);
}

void SettingsStore::deleteAll() {
    {
        StmtUse use(impl_->eraseAll);
        impl_->run(use, "deleting all keys");
    }
    notify("", std::nullopt);
}

std::vector<std::pair<std::string, int>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, int>> out;
    StmtUse use(impl_->list);
    while (impl_->step(use, "listing keys") == SQLITE_ROW) {
        std::string key = impl_->columnKey(use, 0);
        const int value = impl_->columnInt(use, 1, key);
        out.emplace_back(std::move(key), value);
    }
    return out;
}

void SettingsStore::transaction(const std::function<void()>& writes) {
    if (impl_->inTransaction) return writes();
    impl_->exec("BEGIN IMMEDIATE", "starting a transaction");
    impl_->inTransaction = true;
    try {
        writes();
        impl_->exec("COMMIT", "committing");
    } catch (...) {
        // Nothing of a failed transaction stays: the file holds what it held before.
        sqlite3_exec(impl_->db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        impl_->inTransaction = false;
        impl_->uncommitted.clear();
        throw;
    }
    impl_->inTransaction = false;
    impl_->keep();
    for (const auto& [key, value] : std::exchange(impl_->uncommitted, {}))
        if (impl_->observer) impl_->observer(key, value);
}

void SettingsStore::setBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(impl_->db.get(), static_cast<int>(timeout.count()));
}

const fs::path& SettingsStore::file() const {
    return impl_->file;
}

void SettingsStore::setWriteObserver(WriteObserver observer) {
    impl_->observer = std::move(observer);
}

void SettingsStore::setFailureObserver(FailureObserver observer) {
    impl_->failures.setObserver(std::move(observer));
}

void SettingsStore::notify(std::string_view key, std::optional<int> value) const {
    if (impl_->inTransaction) {
        impl_->uncommitted.emplace_back(key, value);
        return;
    }
    impl_->keep();
    if (impl_->observer) impl_->observer(key, value);
}

}  // namespace fw
