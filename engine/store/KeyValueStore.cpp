#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/Debug.h"

namespace detail {

// An open store file with its statements, prepared once.
class StoreDatabase {
public:
    ~StoreDatabase() {
        for (sqlite3_stmt* s : {selectAll, upsert, deleteOne, deleteAll}) sqlite3_finalize(s);
        sqlite3_close(db);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
};

}  // namespace detail

namespace {

using Values = std::unordered_map<std::string, detail::StoreValue>;

enum class OpenStatus { Open, Unreadable, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
    std::unique_ptr<detail::StoreDatabase> database;
    Values values;
};

// IF NOT EXISTS: two games opening a fresh folder at once may both find it empty.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
// WAL: a commit is one append to the log, so a kill at any point after it returns keeps it,
// and FULL syncs that append so it survives losing power too, not just a killed process.
constexpr const char* kJournal = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL";

constexpr const char* kKindNames[] = {"int", "float", "string"};

// Only damage to the file itself counts; locks, I/O and permissions must never get it moved aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenResult Failure(bool unreadable, std::string reason) {
    OpenResult result;
    result.status = unreadable ? OpenStatus::Unreadable : OpenStatus::Failed;
    result.reason = std::move(reason);
    return result;
}

OpenResult Failure(sqlite3* db, int rc, bool unreadable) {
    return Failure(unreadable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// The store's file and those SQLite keeps beside it must each be absent or a regular file:
// a link, a folder or a device there is never opened, followed or moved.
std::string RefusedPath(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path path = file.string() + suffix;
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (ec) return fmt::format("cannot inspect '{}': {}", path.string(), ec.message());
        if (!std::filesystem::is_regular_file(status)) return fmt::format("'{}' is not a regular file", path.string());
    }
    return "";
}

std::string Text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real";
        case SQLITE_TEXT: return "a text";
        case SQLITE_BLOB: return "a blob";
        default: return "a null";
    }
}

// A row as the store writes it, or an explanation of what is wrong with it.
std::optional<detail::StoreValue> ReadValue(sqlite3_stmt* row, std::string& problem) {
    const std::string kind = Text(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        if (type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
            problem = fmt::format("int {} is out of range", v);
            return std::nullopt;
        }
    } else if (kind == "float") {
        if (type == SQLITE_FLOAT) {
            double v = sqlite3_column_double(row, 2);
            if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) return static_cast<float>(v);
            problem = fmt::format("float {} is out of range", v);
            return std::nullopt;
        }
    } else if (kind == "string") {
        if (type == SQLITE_TEXT) return Text(row, 2);
    } else {
        problem = fmt::format("unknown kind '{}'", kind);
        return std::nullopt;
    }
    problem = fmt::format("kind '{}' with {} value", kind, TypeName(type));
    return std::nullopt;
}

// The first column of the first row as text; SQLITE_OK, or SQLite's code when the query failed.
int FirstValue(sqlite3* db, const char* sql, std::string& value) {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(query);
        if (rc == SQLITE_ROW) {
            value = Text(query, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(query);
    return rc;
}

// Switching to WAL needs the file to itself, and SQLite does not wait for that: another game
// opening the same fresh file at this moment is waited for here, as long as for a lock.
int SetJournal(sqlite3* db, std::chrono::milliseconds busyTimeout) {
    const auto deadline = std::chrono::steady_clock::now() + busyTimeout;
    for (;;) {
        const int rc = sqlite3_exec(db, kJournal, nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return rc;
        sqlite3_sleep(10);
    }
}

OpenResult OpenDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
    if (std::string refused = RefusedPath(file); !refused.empty()) return Failure(false, refused);
    auto database = std::make_unique<detail::StoreDatabase>();
    int rc = sqlite3_open_v2(file.c_str(), &database->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    sqlite3* db = database->db;
    if (rc != SQLITE_OK) return Failure(db, rc, false);
    // Another game on the same folder holds the lock only briefly: wait for it rather than fail.
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));

    // An empty database is a store not yet set up; anything else must hold our table.
    std::string objects;
    rc = FirstValue(db, "SELECT count(*) FROM sqlite_master", objects);
    // This query is always valid, so a plain SQLITE_ERROR here is the file's header (an
    // "unsupported file format"): damage too, or the store would never save again.
    if (rc != SQLITE_OK) return Failure(db, rc, IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR);
    // Reading the table scans neither its key index nor the free pages; damage there would
    // otherwise show only when a Save writes, and then at every Save of every run. The full
    // check, not the quick one: an index that disagrees with its rows lets a Save "work" and
    // the value vanish at the next open. The store is a few dozen rows.
    std::string verdict;
    rc = FirstValue(db, "PRAGMA integrity_check(1)", verdict);
    if (rc != SQLITE_OK) return Failure(db, rc, IsDamage(rc));
    if (verdict != "ok") return Failure(true, "damaged: " + verdict);
    if (objects == "0") {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, IsDamage(rc));
    }

    // Preparing checks the schema: a missing table or column, or no unique key, fails here.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {{&database->selectAll, kSelectAll},
                                                                 {&database->upsert, kUpsert},
                                                                 {&database->deleteOne, kDeleteOne},
                                                                 {&database->deleteAll, kDeleteAll}};
    for (auto [statement, sql] : statements) {
        rc = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        if (rc != SQLITE_OK) return Failure(db, rc, IsDamage(rc) || (rc & 0xff) == SQLITE_ERROR);
    }

    OpenResult result;
    while ((rc = sqlite3_step(database->selectAll)) == SQLITE_ROW) {
        // Types first: reading a column as text converts it, and its type is then undefined.
        const bool textKey = sqlite3_column_type(database->selectAll, 0) == SQLITE_TEXT;
        std::string problem;
        std::optional<detail::StoreValue> value = ReadValue(database->selectAll, problem);
        std::string key = Text(database->selectAll, 0);
        if (!textKey)
            problem = "the key is not text";
        else if (value)
            result.values.insert_or_assign(std::move(key), std::move(*value));
        if (!problem.empty())
            Debug::LogError(fmt::format("Store file '{}': key '{}' ignored, its stored value is bad ({})",
                                        file.string(), key, problem));
    }
    sqlite3_reset(database->selectAll);
    if (rc != SQLITE_DONE) return Failure(db, rc, IsDamage(rc));

    // Last, so a file we end up moving aside is left as we found it.
    rc = SetJournal(db, busyTimeout);
    if (rc != SQLITE_OK) return Failure(db, rc, IsDamage(rc));

    result.status = OpenStatus::Open;
    result.database = std::move(database);
    return result;
}

std::filesystem::path FreeBackupPath(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path candidate = file.string() + ".corrupt-" + std::to_string(n);
        std::error_code ec;   // a name we cannot inspect is tried anyway; the move then says why it failed
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

// Moves the file and its log/journal together, so the backup opens as it was and a stale log
// is never replayed into the fresh store.
std::error_code MoveAside(const std::filesystem::path& file, const std::filesystem::path& backup) {
    std::error_code ec;
    std::filesystem::rename(file, backup, ec);
    if (ec) return ec;
    for (const char* suffix : {"-wal", "-journal"}) {
        std::filesystem::path companion = file.string() + suffix;
        std::error_code ignored;
        if (std::filesystem::exists(companion, ignored))
            std::filesystem::rename(companion, backup.string() + suffix, ignored);
    }
    std::error_code ignored;
    std::filesystem::remove(file.string() + "-shm", ignored);
    return {};
}

template <class T>
const T* Lookup(const Values& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Runs one Save's writes: SQLITE_OK, or SQLite's code with `error` set when it refused any of them.
int Write(detail::StoreDatabase& database, bool clearAll,
          const std::map<std::string, std::optional<detail::StoreValue>>& pending, std::string& error) {
    sqlite3* db = database.db;
    auto run = [&](sqlite3_stmt* statement) {
        int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && clearAll) ok = run(database.deleteAll);
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            sqlite3_bind_text(database.deleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = run(database.deleteOne);
            continue;
        }
        const detail::StoreValue& value = *it->second;
        sqlite3_stmt* s = database.upsert;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kKindNames[value.index()], -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(s, 3, *i);
        else if (const float* f = std::get_if<float>(&value))
            sqlite3_bind_double(s, 3, *f);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        ok = run(s);
    }
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (sqlite3_stmt* s : {database.upsert, database.deleteOne}) sqlite3_clear_bindings(s);
    if (ok) return SQLITE_OK;
    const int code = sqlite3_errcode(db);
    error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path, std::chrono::milliseconds wait)
    : file(std::move(path)), busyTimeout(wait) {
    if (std::string error; !Open(error))
        Report(fmt::format("Could not open store file '{}' ({}); working in memory, and each Save tries again",
                           file.string(), error));
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(std::string& error) {
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = fmt::format("could not create its folder: {}", ec.message());
            return false;
        }
    }
    OpenResult result = OpenDatabase(file, busyTimeout);
    if (result.status == OpenStatus::Unreadable) {
        result.database.reset();  // closed before the move
        if (!ReplaceDamaged(result.reason, error)) return false;
        result = OpenDatabase(file, busyTimeout);
    }
    if (result.status != OpenStatus::Open) {
        error = result.reason;
        return false;
    }
    database = std::move(result.database);
    // Opened late, the file goes under what this run changed meanwhile: its own writes win.
    for (auto& [key, value] : result.values)
        if (!clearAll && !pending.contains(key)) values.emplace(key, std::move(value));
    return true;
}

bool KeyValueStore::ReplaceDamaged(const std::string& reason, std::string& error) {
    database.reset();
    std::filesystem::path backup = FreeBackupPath(file);
    if (std::error_code ec = MoveAside(file, backup)) {
        error = fmt::format("it is unreadable ({}) and could not be moved to '{}': {}", reason, backup.string(),
                            ec.message());
        return false;
    }
    Debug::LogError(fmt::format("Store file '{}' is unreadable ({}); kept it as '{}' and started a fresh store",
                                file.string(), reason, backup.string()));
    return true;
}

void KeyValueStore::Report(const std::string& line) {
    if (reported) return;
    reported = true;
    Debug::LogError(line);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const int* v = Lookup<int>(values, key);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    const float* v = Lookup<float>(values, key);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = Lookup<std::string>(values, key);
    return v ? *v : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Put(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void KeyValueStore::Put(const std::string& key, detail::StoreValue value) {
    values.insert_or_assign(key, value);
    pending.insert_or_assign(key, std::move(value));
}

bool KeyValueStore::HasKey(const std::string& key) const { return values.contains(key); }

void KeyValueStore::DeleteKey(const std::string& key) {
    // Recorded even when unknown here: the file may hold a row that was ignored as bad.
    values.erase(key);
    pending.insert_or_assign(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    values.clear();
    pending.clear();
    clearAll = true;
}

void KeyValueStore::Save() {
    if (!HasUnsavedChanges()) return;
    std::string error;
    if (!database && !Open(error)) return SaveFailed(error);
    Tell(SavePhase::Writing);
    int rc = Write(*database, clearAll, pending, error);
    if (IsDamage(rc)) {
        // Damage the open did not see: the file is kept aside as at an open, and a fresh one
        // gets everything this run holds.
        const std::string reason = error;
        if (!ReplaceDamaged(reason, error) || !Open(error)) return SaveFailed(error);
        for (const auto& [key, value] : values) pending.insert_or_assign(key, value);
        Tell(SavePhase::Writing);
        rc = Write(*database, clearAll, pending, error);
    }
    if (rc != SQLITE_OK) return SaveFailed(error);
    Tell(SavePhase::Written);
    pending.clear();
    clearAll = false;
    if (failedSaves > 0)
        Debug::Log(fmt::format("Store file '{}' saved after {} failed save(s)", file.string(), failedSaves));
    failedSaves = 0;
    reported = false;
}

void KeyValueStore::SaveFailed(const std::string& error) {
    ++failedSaves;
    Report(fmt::format("Could not save store file '{}' ({}); kept {} pending change(s), and each Save tries again "
                       "(further failures are only counted)",
                       file.string(), error, pending.size() + (clearAll ? 1 : 0)));
}

int KeyValueStore::FailedSaves() const { return failedSaves; }

bool KeyValueStore::HasUnsavedChanges() const { return clearAll || !pending.empty(); }

const std::filesystem::path& KeyValueStore::File() const { return file; }

void KeyValueStore::WatchSaves(SaveWatcher w) { watcher = std::move(w); }

void KeyValueStore::Tell(SavePhase phase) const {
    if (watcher) watcher(phase, StoreWrites{clearAll, pending});
}
