// The SQLite file under UserDefault: one table of typed values, one durable transaction per
// write, and recovery from a damaged file (moved aside, kept, and replaced by a fresh store).
// UserDefault is the interface the program uses; this class only knows SQLite.
//
//     engine::StoreDatabase db("/data/UserDefault.sqlite");
//     db.write("volume", {engine::StoredType::Float, 0.5});
//     if (auto value = db.read("volume")) { ... }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoredType { Integer, Float, Double, Bool, String, Blob };

struct StoredValue {
    StoredType type;
    // Integer and Bool hold the int64, Float and Double the double, String the string, Blob the
    // bytes.
    std::variant<std::int64_t, double, std::string, std::vector<std::uint8_t>> value;
};

class StoreDatabase {
  public:
    using Entries = std::vector<std::pair<std::string, StoredValue>>;

    explicit StoreDatabase(std::string path);
    // Every entry of an existing store file, by key, read without changing anything: no file
    // is created, moved aside or repaired. Nothing, with the reason in `problem`, when the file
    // is missing, damaged or not a store of this game.
    static std::optional<Entries> readOnly(const std::string& path, std::string& problem);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // Absent, or stored in a form this program did not write: nullopt.
    std::optional<StoredValue> read(const std::string& key);
    // Returns once the value is on disk; false (with a log line) if it could not be saved.
    bool write(const std::string& key, const StoredValue& value);
    bool remove(const std::string& key);
    std::vector<std::string> keys();
    // The writes between the outermost begin and its end share one durable transaction: they
    // reach the disk together when endBatch returns, and a crash before it keeps none of them.
    void beginBatch();
    void endBatch();
    const std::string& path() const { return _path; }

    // Called for every write that changes only this run's copy, with a reason for the player
    // ("the disk is full"): the file could not be written, or opened only for reading.
    void setUnsavedHandler(std::function<void(const std::string& why)> handler);
    // The store is a copy in memory for this run: nothing written reaches the file.
    bool isMemoryOnly() const { return !_unsavedReason.empty(); }

  private:
    enum class OpenResult { Opened, Damaged, Unavailable };

    StoreDatabase() = default;

    OpenResult _openFile(const std::string& file, std::string& problem);
    OpenResult _checkContents(std::string& problem);
    bool _prepareStatements();
    void _close();
    void _startFresh(const std::string& reason);
    void _openInMemory(const std::string& reason);
    // After a failed step: a damaged file is replaced; returns whether that happened.
    bool _recoverIfDamaged(int code);
    // A file that can be read but not written: this run goes on with a copy of it in memory,
    // so that what was saved shows and what is earned lasts the run. False when even reading
    // it fails.
    bool _copyIntoMemory(sqlite3* source, const std::string& why);
    bool _openCopyOfFile(const std::string& problemWriting, const std::string& why);
    // After a failed write: switches to a copy in memory when the file cannot take writes
    // (a full disk, a read-only folder), `why` telling the player; returns whether that
    // happened.
    bool _keepInMemoryIfUnwritable(int code, const std::string& why);
    void _tellUnsaved();

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _listKeys = nullptr;
    int _batchDepth = 0;
    // The writes of the batch under way (a removal has no value), to be made again in memory
    // when the file refuses the whole batch.
    std::vector<std::pair<std::string, std::optional<StoredValue>>> _batchWrites;
    std::string _unsavedReason;   // empty while writes reach the file
    std::string _unopenedReason;  // why the file last failed to open for writing, for the player
    std::function<void(const std::string&)> _unsaved;
};

}  // namespace engine
