/*
 * Keeps typed values by key in one SQLite table, using four prepared statements that belong to the
 * connection in `_db` and are replaced together with it. Opening tests the file header, then the
 * contents, and only then sets up the table and statements. A damaged file is moved aside for a
 * fresh one; a file that cannot be written is copied into memory, or an empty memory store takes
 * its place. Failures during later calls go through the same two fallbacks, and `_batchWrites`
 * remembers the writes of an open batch so that they can be replayed into the memory copy.
 */
#include "engine/platform/StoreDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// SQLite's own name for a private database in memory; every open of it starts empty.
constexpr const char* kInMemory = ":memory:";

struct TypeName {
    StoredType type;
    const char* name;
};

// The names stay readable for anyone opening the file with the sqlite3 shell.
constexpr TypeName kTypeNames[] = {
    {StoredType::Integer, "integer"}, {StoredType::Float, "float"},
    {StoredType::Double, "double"},   {StoredType::Bool, "bool"},
    {StoredType::String, "string"},   {StoredType::Blob, "data"},
};

// The result points to a string literal, which is why write() can bind it without a copy.
const char* nameOf(StoredType type) {
    for (const auto& entry : kTypeNames) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    assert(false && "every stored type has a name");
    return "";
}

// A name outside the table gives nullopt, which valueInRow passes on as no value at all.
std::optional<StoredType> typeNamed(const std::string& name) {
    for (const auto& entry : kTypeNames) {
        if (name == entry.name) {
            return entry.type;
        }
    }
    return std::nullopt;
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A path that stat cannot reach for another reason, such as a folder without search permission,
// counts as absent too.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// SQLite truncates a side journal it cannot use, so a file that is plainly no database is
// recognised before SQLite opens it and its journal is kept with it.
bool looksLikeDatabase(const std::string& path) {
    // Fifteen characters and the NUL make the 16 bytes that begin a SQLite file, so sizeof covers
    // the whole header.
    static constexpr char kHeader[] = "SQLite format 3";  // followed by its NUL
    char start[sizeof(kHeader)] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return true;  // absent: SQLite creates it, or reports why it cannot
    }
    const std::size_t got = std::fread(start, 1, sizeof(start), file);
    std::fclose(file);
    // An empty file passes because SQLite treats it as a new database. A file of 1 to 15 bytes is
    // refused: it has content but cannot hold the header.
    return got == 0 || (got == sizeof(start) && std::memcmp(start, kHeader, sizeof(start)) == 0);
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

// Keeps the damaged file and its journal side files under one new name, so nothing the player
// saved is destroyed. Returns the new name, or "" when the file could not be moved.
std::string moveAside(const std::string& path) {
    const std::string stem = path + ".damaged-" + timestamp();
    std::string aside = stem;
    // Two files moved aside within one second share a stem; the second gets "-2", the next "-3".
    // Without this, rename would replace the file kept earlier.
    for (int n = 2; exists(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        log("UserDefault: cannot move '%s' aside: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    // SQLite finds the journal by the database's name plus its suffix, so the side files must
    // follow the new name for the kept file to open with its latest writes.
    for (const char* side : {"-wal", "-shm"}) {
        if (exists(path + side)) {
            std::rename((path + side).c_str(), (aside + side).c_str());
        }
    }
    return aside;
}

// A file the store cannot write, though it may read it: a full disk, a read-only folder or
// mount, a file-size limit. Damage and a busy lock are not among them.
bool isUnwritable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// What the player is told, from what the system said last. Read at once after the failure.
std::string unwritableReason(sqlite3* db, int code) {
    // SQLite does not always keep the system's error for the connection; the last one is it.
    const int kept = db != nullptr ? sqlite3_system_errno(db) : 0;
    const int error = kept != 0 ? kept : errno;
    // A file-size limit (EFBIG) and a used-up quota (EDQUOT) are told as a full disk. Either
    // SQLite's code or the system's error is enough.
    if ((code & 0xff) == SQLITE_FULL || error == ENOSPC || error == EFBIG || error == EDQUOT) {
        return "the disk is full";
    }
    if ((code & 0xff) == SQLITE_READONLY || error == EROFS || error == EACCES || error == EPERM) {
        return "the data folder is read-only";
    }
    return "the data folder cannot be written";
}

// A file URI for SQLite: the characters that would end or escape the path are written as %XX.
std::string fileUri(const std::string& path, const char* query) {
    // For example, "/a#1.db" with "mode=ro" becomes "file:/a%231.db?mode=ro". A bare '#' would end
    // the path at "/a".
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

// Opens a store file for reading only and reads it through once. A WAL store in a folder that
// cannot be written has no shared-memory file to read with, so it is opened as immutable (no
// other program changes it while this one reads). Null, with the reason, when it cannot be read.
sqlite3* openForReading(const std::string& path, std::string& problem) {
    int code = SQLITE_OK;
    // The plain read-only mode comes first because it respects locks and changes by other
    // programs; immutable skips both and is only the second choice.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        code = sqlite3_open_v2(fileUri(path, query).c_str(), &db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (code == SQLITE_OK) {
            // Opening alone does not read the file, so this small query is what shows whether it
            // can be read.
            code =
                sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        if (code == SQLITE_OK) {
            return db;
        }
        // SQLite usually hands out a connection even when opening fails, so it is closed on either
        // kind of failure.
        sqlite3_close(db);
    }
    // The reason given is that of the last try, the immutable one.
    problem = sqlite3_errstr(code);
    return nullptr;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its size because the fetch may convert the value and change its
    // length. Passing the size keeps any NUL inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text != nullptr ? std::string(text, size) : std::string();
}

// Expects the type name in column 0 and the value in column 1, so each query that uses it must
// select them in that order. An unknown type name or a value stored in another form than its type
// needs gives nullopt, not a converted value.
std::optional<StoredValue> valueInRow(sqlite3_stmt* statement) {
    const auto type = typeNamed(columnText(statement, 0));
    if (!type) {
        return std::nullopt;
    }
    // The value column has no declared type, so SQLite keeps the form that was bound: 2.0 stays a
    // float and does not turn into an integer.
    const int storage = sqlite3_column_type(statement, 1);
    switch (*type) {
        case StoredType::Integer:
        case StoredType::Bool:
            if (storage != SQLITE_INTEGER) {
                return std::nullopt;
            }
            return StoredValue{*type, std::int64_t{sqlite3_column_int64(statement, 1)}};
        case StoredType::Float:
        case StoredType::Double:
            // SQLite stores a NaN as NULL, so one that was saved reads back as no value.
            if (storage != SQLITE_FLOAT) {
                return std::nullopt;
            }
            return StoredValue{*type, sqlite3_column_double(statement, 1)};
        case StoredType::String:
            if (storage != SQLITE_TEXT) {
                return std::nullopt;
            }
            return StoredValue{*type, columnText(statement, 1)};
        case StoredType::Blob: {
            if (storage != SQLITE_BLOB) {
                return std::nullopt;
            }
            const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
            std::vector<std::uint8_t> data;
            // SQLite gives a null pointer for a blob of no bytes, which then reads back as an
            // empty vector.
            if (bytes != nullptr) {
                data.assign(bytes, bytes + size);
            }
            return StoredValue{*type, std::move(data)};
        }
    }
    return std::nullopt;
}

// The form stored follows what the variant holds, not `stored.type`. The two must agree: an
// integer labelled String would be saved, but valueInRow would refuse it.
int bindValue(sqlite3_stmt* statement, int index, const StoredValue& stored) {
    struct Binder {
        sqlite3_stmt* statement;
        int index;
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(statement, index, v); }
        int operator()(double v) const { return sqlite3_bind_double(statement, index, v); }
        int operator()(const std::string& v) const {
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on how
            // long the caller's value lives.
            return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
        int operator()(const std::vector<std::uint8_t>& v) const {
            // An empty buffer has no pointer, which SQLite would store as NULL, not as a blob.
            if (v.empty()) {
                return sqlite3_bind_zeroblob(statement, index, 0);
            }
            return sqlite3_bind_blob64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, index}, stored.value);
}

// The key is parameter ?1 in each of the statements that take one.
void bindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Steps a statement once and leaves it ready for its next use.
int stepOnce(sqlite3_stmt* statement) {
    // The result is kept before the reset, which ends the statement's hold on the database;
    // clearing the bindings then releases the copied key and value.
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

}  // namespace

// When the file does not open, each case tries a fallback, so the object can still serve calls.
// `_unopenedReason` is filled in by _openFile before it returns Unavailable.
StoreDatabase::StoreDatabase(std::string path) : _path(std::move(path)) {
    std::string problem;
    switch (_openFile(_path, problem)) {
        case OpenResult::Opened:
            break;
        case OpenResult::Damaged:
            _startFresh(problem);
            break;
        case OpenResult::Unavailable:
            // A whole store in a folder this run may not write still shows what it holds.
            if (!exists(_path) || !_openCopyOfFile(problem, _unopenedReason)) {
                _openInMemory(problem);
            }
            break;
    }
}

std::optional<StoreDatabase::Entries> StoreDatabase::readOnly(const std::string& path,
                                                              std::string& problem) {
    // Needed first, because looksLikeDatabase lets an absent file pass.
    if (!exists(path)) {
        problem = "no store at '" + path + "'";
        return std::nullopt;
    }
    if (!looksLikeDatabase(path)) {
        problem = "'" + path + "' is not a database";
        return std::nullopt;
    }
    // A shell that never runs the constructor's set-up and recovery.
    StoreDatabase store;
    // The shell owns the connection from here on, so its destructor closes it on every return
    // below. The statement must be finalized before that, or the close would be refused.
    store._path = path;
    std::string reason;
    store._db = openForReading(path, reason);
    if (store._db == nullptr || store._checkContents(reason) != OpenResult::Opened) {
        problem = "'" + path + "' cannot be read: " + reason;
        return std::nullopt;
    }
    Entries entries;
    sqlite3_stmt* all = nullptr;
    // The key comes last so that type and value stay in columns 0 and 1, where valueInRow looks
    // for them.
    int code = sqlite3_prepare_v2(store._db, "SELECT type, value, key FROM entries ORDER BY key",
                                  -1, &all, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(all);
        // A file the game opened but never wrote to holds no table yet.
        const bool empty = std::string(sqlite3_errmsg(store._db)).find("no such table") == 0;
        // SQLite has no separate code for a missing table, only its general error, so the message
        // text has to tell.
        if (empty) {
            return entries;
        }
        problem = "'" + path + "' cannot be read: " + sqlite3_errmsg(store._db);
        return std::nullopt;
    }
    while ((code = sqlite3_step(all)) == SQLITE_ROW) {
        // A row that valueInRow refuses is left out and the listing goes on.
        if (auto value = valueInRow(all)) {
            entries.emplace_back(columnText(all, 2), std::move(*value));
        }
    }
    sqlite3_finalize(all);
    // A failure part of the way gives no list at all, so a caller cannot take a partial one for
    // the whole store.
    if (code != SQLITE_DONE) {
        problem = "'" + path + "' cannot be read: " + sqlite3_errstr(code);
        return std::nullopt;
    }
    return entries;
}

StoreDatabase::~StoreDatabase() {
    // A batch still open at this point is rolled back by SQLite as the connection closes.
    _close();
}

std::optional<StoredValue> StoreDatabase::read(const std::string& key) {
    // There are no statements when not even a memory store could be opened; each key then reads as
    // absent.
    if (_select == nullptr) {
        return std::nullopt;
    }
    bindKey(_select, key);
    const int code = sqlite3_step(_select);
    std::optional<StoredValue> value;
    if (code == SQLITE_ROW) {
        // The value is copied out before the reset below, which ends the life of SQLite's own
        // buffers.
        value = valueInRow(_select);
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        log("UserDefault: cannot read '%s': %s", key.c_str(), sqlite3_errstr(code));
        // After a recovery the result stays empty, which matches the store that has taken the
        // file's place.
        _recoverIfDamaged(code);
    }
    return value;
}

bool StoreDatabase::write(const std::string& key, const StoredValue& value) {
    // A write that finds the file damaged saves into the fresh store that replaces it.
    for (int attempt = 0; attempt < 2 && _upsert != nullptr; ++attempt) {
        bindKey(_upsert, key);
        sqlite3_bind_text(_upsert, 2, nameOf(value.type), -1, SQLITE_STATIC);
        bindValue(_upsert, 3, value);
        const int code = stepOnce(_upsert);
        if (code == SQLITE_DONE) {
            // Recorded only once saved, so a replay into memory repeats just the writes that had
            // succeeded.
            if (_batchDepth > 0) {
                _batchWrites.emplace_back(key, value);
            }
            _tellUnsaved();
            return true;
        }
        log("UserDefault: cannot save '%s': %s", key.c_str(), sqlite3_errstr(code));
        // Taken before the fallbacks, which close this connection and may change the system's last
        // error.
        const std::string why = unwritableReason(_db, code);
        // A true result means the store was replaced and the loop tries once more with the new
        // `_upsert`. A full disk, for example, fails the first try, and the second saves into the
        // memory copy. Other errors, such as a busy file, end here.
        if (!_recoverIfDamaged(code) && !_keepInMemoryIfUnwritable(code, why)) {
            return false;
        }
    }
    return false;
}

void StoreDatabase::setUnsavedHandler(std::function<void(const std::string& why)> handler) {
    _unsaved = std::move(handler);
}

void StoreDatabase::_tellUnsaved() {
    // The handler can run many times, as each later write to a memory store comes through here
    // again.
    if (isMemoryOnly() && _unsaved) {
        _unsaved(_unsavedReason);
    }
}

// Deleting a key that is not there still succeeds, since a DELETE that matches no row ends
// normally.
bool StoreDatabase::remove(const std::string& key) {
    if (_delete == nullptr) {
        return false;
    }
    bindKey(_delete, key);
    int code = stepOnce(_delete);
    if (code != SQLITE_DONE) {
        log("UserDefault: cannot delete '%s': %s", key.c_str(), sqlite3_errstr(code));
        const std::string why = unwritableReason(_db, code);
        // A store started after damage holds nothing to delete, so only a memory copy gets a
        // second try.
        if (_recoverIfDamaged(code) || !_keepInMemoryIfUnwritable(code, why)) {
            return false;
        }
        bindKey(_delete, key);
        code = stepOnce(_delete);
    }
    if (code == SQLITE_DONE && _batchDepth > 0) {
        // An empty value marks a removal, so the replay calls remove() for this key.
        _batchWrites.emplace_back(key, std::nullopt);
    }
    _tellUnsaved();
    return code == SQLITE_DONE;
}

std::vector<std::string> StoreDatabase::keys() {
    std::vector<std::string> keys;
    if (_listKeys == nullptr) {
        return keys;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(_listKeys)) == SQLITE_ROW) {
        keys.push_back(columnText(_listKeys, 0));
    }
    sqlite3_reset(_listKeys);
    // The keys gathered before a failure are still returned.
    if (code != SQLITE_DONE) {
        log("UserDefault: cannot list keys: %s", sqlite3_errstr(code));
        _recoverIfDamaged(code);
    }
    return keys;
}

void StoreDatabase::beginBatch() {
    if (_batchDepth == 0) {
        // endBatch can return without clearing the list, so leftovers go here; otherwise a later
        // fallback could replay writes from an earlier batch.
        _batchWrites.clear();
    }
    // Batches nest: only the outermost opens a transaction, but the depth rises even when none is
    // opened, so every endBatch has its match.
    if (_batchDepth++ == 0 && _db != nullptr && !isMemoryOnly()) {
        // IMMEDIATE takes the write lock now, so a clash with another program shows here and not
        // at the first write. If it fails, each write simply commits on its own.
        const int code = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            log("UserDefault: cannot group writes: %s", sqlite3_errstr(code));
        }
    }
}

void StoreDatabase::endBatch() {
    assert(_batchDepth > 0 && "every batch that ends has begun");
    // A store replaced while the batch ran saves each write on its own: nothing to commit.
    if (--_batchDepth > 0 || _db == nullptr || sqlite3_get_autocommit(_db) != 0) {
        return;
    }
    const int code = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        log("UserDefault: cannot save a group of writes: %s", sqlite3_errstr(code));
        const std::string why = unwritableReason(_db, code);
        // A failed COMMIT can leave the transaction open. If SQLite has already undone it, this
        // fails harmlessly and its result is ignored.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!_recoverIfDamaged(code)) {
            // The batch's writes are gone from the file after the rollback; this call replays them
            // from `_batchWrites`, so the list is cleared only afterwards.
            _keepInMemoryIfUnwritable(code, why);
        }
    }
    _batchWrites.clear();
}

// The checks come before the set-up, so a database belonging to something else is refused before
// anything is written to it. Each failure closes the connection, leaving `_db` null for the
// caller's fallback.
StoreDatabase::OpenResult StoreDatabase::_openFile(const std::string& file, std::string& problem) {
    if (file != kInMemory && !looksLikeDatabase(file)) {
        problem = "not a database";
        return OpenResult::Damaged;
    }
    int code =
        sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        problem = sqlite3_errstr(code);
        _unopenedReason = unwritableReason(_db, code);
        _close();
        return OpenResult::Unavailable;
    }
    // Another copy of the program may hold the file for a moment; waiting beats failing.
    sqlite3_busy_timeout(_db, 2000);
    if (auto result = _checkContents(problem); result != OpenResult::Opened) {
        // Read while the connection is still open, since its error goes away with it.
        _unopenedReason = unwritableReason(_db, sqlite3_errcode(_db));
        _close();
        return result;
    }
    // WAL with full sync: every write is its own transaction and is on disk when it returns.
    constexpr const char* kSetup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS entries("
        "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);";
    // A memory database keeps its own journal mode without an error, so the same set-up serves
    // both kinds of store.
    code = sqlite3_exec(_db, kSetup, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK || !_prepareStatements()) {
        // When the set-up went through, the error is that of the statement that could not be
        // prepared.
        code = code != SQLITE_OK ? code : sqlite3_errcode(_db);
        problem = sqlite3_errstr(code);
        _unopenedReason = unwritableReason(_db, code);
        _close();
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Opened;
}

// Reads the whole file once, so a damaged page is found at start-up rather than mid-game, and
// refuses a database that belongs to something else.
StoreDatabase::OpenResult StoreDatabase::_checkContents(std::string& problem) {
    // Starts false, so a check that gives no row counts as damage.
    bool healthy = false;
    bool foreign = false;
    bool hasEntries = false;
    auto collect = [](void* flag, int, char** values, char**) {
        *static_cast<bool*>(flag) = values[0] != nullptr && std::strcmp(values[0], "ok") == 0;
        return 1;  // the first row says it all
    };
    int code = sqlite3_exec(_db, "PRAGMA quick_check", collect, &healthy, nullptr);
    // SQLITE_ABORT is only the callback's own stop after the first row.
    if (code != SQLITE_OK && code != SQLITE_ABORT) {
        problem = sqlite3_errstr(code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (!healthy) {
        problem = "integrity check failed";
        return OpenResult::Damaged;
    }
    struct Tables {
        bool* foreign;
        bool* hasEntries;
    } tables{&foreign, &hasEntries};
    auto noteTable = [](void* out, int, char** values, char**) {
        auto* seen = static_cast<Tables*>(out);
        // Names starting with "sqlite_" are reserved for SQLite's own tables and do not make the
        // file foreign. A new database has no tables, sets neither flag and passes.
        const std::string name = values[0] != nullptr ? values[0] : "";
        if (name == "entries") {
            *seen->hasEntries = true;
        } else if (name.rfind("sqlite_", 0) != 0) {
            *seen->foreign = true;
        }
        return 0;
    };
    code = sqlite3_exec(_db, "SELECT name FROM sqlite_master WHERE type='table'", noteTable,
                        &tables, nullptr);
    if (code == SQLITE_OK && hasEntries) {
        std::string columns;
        auto noteColumn = [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += std::string(values[1] ? values[1] : "") + ",";
            return 0;
        };
        // Each row describes one column, with its name in field 1, in table order. The joined
        // names must be exactly "key,type,value,"; an extra, missing or reordered column makes the
        // file foreign.
        code = sqlite3_exec(_db, "PRAGMA table_info(entries)", noteColumn, &columns, nullptr);
        foreign = foreign || columns != "key,type,value,";
    }
    if (code != SQLITE_OK) {
        problem = sqlite3_errstr(code);
        return isDamage(code) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    if (foreign) {
        problem = "not a store of this game";
        // Reported as damage so that opening moves the file aside whole and starts anew, while
        // readOnly() only reports it.
        return OpenResult::Damaged;
    }
    return OpenResult::Opened;
}

bool StoreDatabase::_prepareStatements() {
    struct Wanted {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Wanted wanted[] = {
        {&_select, "SELECT type, value FROM entries WHERE key = ?1"},
        {&_upsert, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)"},
        {&_delete, "DELETE FROM entries WHERE key = ?1"},
        {&_listKeys, "SELECT key FROM entries ORDER BY key"},
    };
    for (const auto& entry : wanted) {
        // Stops at the first failure and leaves the earlier statements in place; the callers then
        // run _close, which frees them.
        if (sqlite3_prepare_v2(_db, entry.sql, -1, entry.statement, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void StoreDatabase::_close() {
    // The statements go first: SQLite refuses to close a connection that still has any. Null
    // pointers are accepted, so closing twice does nothing more.
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_listKeys}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(_db);
    _db = nullptr;
}

void StoreDatabase::_startFresh(const std::string& reason) {
    // The connection must end before the rename, or it would go on working with the file under its
    // new name.
    _close();
    const std::string aside = moveAside(_path);
    // A file that cannot be moved is left where it is, and the run goes on in memory.
    if (aside.empty()) {
        _openInMemory(reason);
        return;
    }
    log("UserDefault: store '%s' is damaged (%s); kept as '%s', starting a fresh store",
        _path.c_str(), reason.c_str(), aside.c_str());
    std::string problem;
    if (_openFile(_path, problem) != OpenResult::Opened) {
        _openInMemory(problem);
    }
}

void StoreDatabase::_openInMemory(const std::string& reason) {
    _close();
    // A more exact reason given earlier is kept; this general one only fills the gap.
    if (_unsavedReason.empty()) {
        _unsavedReason = "the data folder cannot be written";
    }
    log("UserDefault: cannot open store '%s' (%s); values will last only this run", _path.c_str(),
        reason.c_str());
    std::string problem;
    if (_openFile(kInMemory, problem) != OpenResult::Opened) {
        log("UserDefault: no store at all (%s); every read gives its default", problem.c_str());
    }
}

bool StoreDatabase::_openCopyOfFile(const std::string& problemWriting, const std::string& why) {
    log("UserDefault: cannot open store '%s' for writing (%s)", _path.c_str(),
        problemWriting.c_str());
    std::string problem;
    sqlite3* source = openForReading(_path, problem);
    if (source == nullptr) {
        log("UserDefault: cannot read store '%s' (%s)", _path.c_str(), problem.c_str());
        return false;
    }
    // _checkContents works on `_db`, so the read-only connection takes its place for the check and
    // is swapped back whatever the result.
    std::swap(_db, source);
    std::string contents;
    const OpenResult checked = _checkContents(contents);
    std::swap(_db, source);
    if (checked != OpenResult::Opened) {
        sqlite3_close(source);
        log("UserDefault: cannot read store '%s' (%s)", _path.c_str(), contents.c_str());
        return false;
    }
    const bool copied = _copyIntoMemory(source, why);
    sqlite3_close(source);
    return copied;
}

// Builds the copy on a connection of its own and gives up the current store only when the copy is
// complete. The caller keeps and closes `source`.
bool StoreDatabase::_copyIntoMemory(sqlite3* source, const std::string& why) {
    sqlite3* memory = nullptr;
    int code = sqlite3_open_v2(kInMemory, &memory, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* copy = sqlite3_backup_init(memory, "main", source, "main");
        // A step of -1 copies all pages at once and ends with SQLITE_DONE. If the backup cannot
        // start, the error is kept on the destination connection.
        code = copy != nullptr ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
        code = code == SQLITE_DONE ? SQLITE_OK : code;
        // The backup must be finished even after a failed step, to release it; its own error
        // counts only when no earlier one is known.
        if (copy != nullptr && sqlite3_backup_finish(copy) != SQLITE_OK && code == SQLITE_OK) {
            code = sqlite3_errcode(memory);
        }
    }
    if (code != SQLITE_OK) {
        log("UserDefault: cannot copy store '%s' into memory: %s", _path.c_str(),
            sqlite3_errstr(code));
        sqlite3_close(memory);
        return false;
    }
    _close();
    _db = memory;
    // A store file that was never set up has no table to copy, so it is made here before the
    // statements need it.
    code = sqlite3_exec(_db,
                        "CREATE TABLE IF NOT EXISTS entries("
                        "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);",
                        nullptr, nullptr, nullptr);
    // The former store is already closed here, so after a failure there is none; both callers then
    // open an empty memory store.
    if (code != SQLITE_OK || !_prepareStatements()) {
        _close();
        return false;
    }
    _unsavedReason = why;
    log("UserDefault: store '%s' cannot be written (%s); what it holds shows, and this run's "
        "changes last only this run",
        _path.c_str(), why.c_str());
    return true;
}

bool StoreDatabase::_keepInMemoryIfUnwritable(int code, const std::string& why) {
    if (isMemoryOnly() || !isUnwritable(code) || _db == nullptr) {
        return false;
    }
    // Taken out of `_db` so that the _close inside _copyIntoMemory does not end the connection
    // being copied from.
    sqlite3* file = std::exchange(_db, nullptr);
    // The statements belong to the file's connection; it stays open until the copy is made.
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete, &_listKeys}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // A batch under way is undone in the file, which keeps what was saved before it; the copy
    // gets the batch's writes again.
    if (sqlite3_get_autocommit(file) == 0) {
        sqlite3_exec(file, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const bool copied = _copyIntoMemory(file, why);
    sqlite3_close(file);
    if (!copied) {
        _openInMemory(why);
    }
    // Moved out first, because write() and remove() add to `_batchWrites` while a batch is open.
    // Suppose a batch saved A and then B finds the disk full: the rollback drops A, this replay
    // puts A into the copy, and the second try in write() saves B.
    const auto writes = std::move(_batchWrites);
    _batchWrites.clear();
    for (const auto& [key, value] : writes) {
        value ? write(key, *value) : remove(key);
    }
    // True tells the caller that a store with fresh statements is there for its second try.
    return _db != nullptr;
}

bool StoreDatabase::_recoverIfDamaged(int code) {
    // SQLite gives a memory database no file name; with no file to move aside, the damage is left
    // to the caller as a plain failure.
    if (!isDamage(code) || sqlite3_db_filename(_db, "main") == nullptr ||
        *sqlite3_db_filename(_db, "main") == '\0') {
        return false;
    }
    _startFresh(sqlite3_errstr(code));
    // True means the store was replaced, perhaps by one in memory, and not that the failed call's
    // work was done.
    return true;
}

}  // namespace engine
