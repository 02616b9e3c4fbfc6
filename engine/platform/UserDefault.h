// The persistent key/value store: typed values under text keys, kept in one SQLite file in the
// writable directory. Every set is on disk when it returns, so a crash right after it loses
// nothing; a damaged file is kept aside and a fresh store started. Main thread only.
// The protection layer installs a subclass that extends the text read and write.
//
//     auto* store = engine::UserDefault::getInstance();
//     store->setIntegerForKey("level", 4);
//     int level = store->getIntegerForKey("level", 1);  // 1 when never saved
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace engine {

class StoreDatabase;

class UserDefault {
  public:
    // Opens "<writable path>/UserDefault.sqlite" on first use.
    static UserDefault* getInstance();
    static void setInstance(std::unique_ptr<UserDefault> instance);
    static std::unique_ptr<UserDefault> open(const std::string& dbPath);

    virtual ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A read gives the default when the key is absent or holds a value of another type.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setIntegerForKey(const std::string& key, int value);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    void setFloatForKey(const std::string& key, float value);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    void setDoubleForKey(const std::string& key, double value);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setBoolForKey(const std::string& key, bool value);
    virtual std::string getStringForKey(const std::string& key,
                                        const std::string& defaultValue = "");
    virtual void setStringForKey(const std::string& key, const std::string& value);
    Data getDataForKey(const std::string& key, const Data& defaultValue = {});
    void setDataForKey(const std::string& key, const Data& value);

    // Groups the writes made while it lives into one durable transaction, for writes that
    // belong together (the reports at the end of a game): all of them are on disk when it
    // ends, and a crash before that keeps none of them. Reads inside see the writes.
    class Batch {
      public:
        explicit Batch(UserDefault& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        UserDefault& _store;
    };

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    std::vector<std::string> allKeys();  // sorted
    const std::string& path() const;

    // When the file cannot be written (a full disk, a read-only folder) the store goes on as a
    // copy in memory for the run: what was saved still reads, what is set lasts the run. The
    // handler hears of every such set, with a reason for the player ("the disk is full").
    void setUnsavedHandler(std::function<void(const std::string& why)> handler);
    bool isMemoryOnly() const;

  protected:
    explicit UserDefault(const std::string& dbPath);

  private:
    std::unique_ptr<StoreDatabase> _database;
};

}  // namespace engine
