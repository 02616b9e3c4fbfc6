/*
 * Checks a store of typed values kept in an SQLite file: what survives a reopen or a kill, how
 * batches and types behave, and what happens to a damaged or unreachable file. To prove that
 * values reached the disk, a test writes through one store object and reads through another opened
 * later on the same path. The kill tests write in a forked child, so that no destructor can
 * complete the work, and the parent reads only after the child has ended. The last test replaces
 * the store shared by the whole process and clears it again.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Log.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Data;
using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
  protected:
    // Lists the files set aside from the store, by name. Companions such as the "-wal" file match
    // the same prefix.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("UserDefault.sqlite.damaged-", 0) == 0) {
                names.push_back(name);
            }
        }
        // A name sorts before any longer name that begins with it, so the copy of the database
        // comes ahead of its own "-wal" companion, and front() is the database.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    const std::string dbPath = dir.path() + "UserDefault.sqlite";
};

TEST_F(UserDefaultTest, EveryValueSurvivesAReopen) {
    // Twelve bytes: a two-byte UTF-8 letter, a zero in the middle and the literal's closing zero
    // at the end. Any step that measures the text as a C string would cut it short.
    const std::string text("caf\xc3\xa9 \0 end", 12);
    const Data bytes{0, 255, 0, 7};
    {
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("min", INT_MIN);
        store->setIntegerForKey("max", INT_MAX);
        // 0.1 has no exact binary form, and its float and double values differ. The exact
        // comparisons after the reopen would expose rounding or a mix of the two.
        store->setFloatForKey("float", 0.1f);
        store->setDoubleForKey("double", 0.1);
        store->setBoolForKey("off", false);
        store->setStringForKey("text", text);
        store->setStringForKey("empty", "");
        store->setDataForKey("bytes", bytes);
        store->setDataForKey("no bytes", {});
        store->setIntegerForKey("retyped", 5);
        // Writing a key again replaces both value and type, so the reopened store must give the
        // text and no trace of the number.
        store->setStringForKey("retyped", "now text");
        store->setIntegerForKey("gone", 1);
        store->deleteValueForKey("gone");
        // Deleting a key that was never set must do no harm to the values around it.
        store->deleteValueForKey("never there");
    }
    auto store = UserDefault::open(dbPath);
    // Each default differs from the stored value, so a lost value cannot pass by accident: "off"
    // is false, for instance, and is read with true as its default.
    EXPECT_EQ(store->getIntegerForKey("min", 1), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("max", 1), INT_MAX);
    EXPECT_EQ(store->getFloatForKey("float", 1), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double", 1), 0.1);
    EXPECT_FALSE(store->getBoolForKey("off", true));
    EXPECT_EQ(store->getStringForKey("text", "x"), text);
    EXPECT_EQ(store->getStringForKey("empty", "x"), "");
    EXPECT_EQ(store->getDataForKey("bytes", {9}), bytes);
    EXPECT_EQ(store->getDataForKey("no bytes", {9}), Data{});
    EXPECT_EQ(store->getStringForKey("retyped"), "now text");
    EXPECT_EQ(store->getIntegerForKey("gone", 3), 3);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_TRUE(store->hasKey("empty"));
    // The keys come back sorted, and the deleted ones are not among them.
    EXPECT_EQ(store->allKeys(),
              (std::vector<std::string>{"bytes", "double", "empty", "float", "max", "min",
                                        "no bytes", "off", "retyped", "text"}));
    EXPECT_EQ(store->path(), dbPath);
}

TEST_F(UserDefaultTest, ASetSurvivesAKillRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("level", 12);
        store->setStringForKey("name", "kept");
        // SIGKILL cannot be caught, so the store's destructor does not run. Whatever the parent
        // finds must have been written by the set calls themselves.
        kill(getpid(), SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the intended kill from a child that crashed or left early, in which case the values
    // read below would mean nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = UserDefault::open(dbPath);
    EXPECT_EQ(store->getIntegerForKey("level"), 12);
    EXPECT_EQ(store->getStringForKey("name"), "kept");
}

// Writes grouped in a batch reach the disk together: a kill inside the batch keeps none of
// them and leaves what was saved before it; a kill after it keeps them all.
TEST_F(UserDefaultTest, ABatchIsSavedWholeOrNotAtAll) {
    for (const bool killInside : {true, false}) {
        std::filesystem::remove(dbPath);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = UserDefault::open(dbPath);
            store->setIntegerForKey("before", 1);
            {
                // The batch lasts until the end of this block, and its destruction is what saves
                // the writes.
                UserDefault::Batch batch(*store);
                store->setIntegerForKey("first", 2);
                store->setStringForKey("second", "two");
                if (store->getIntegerForKey("first") != 2) {
                    // A failed expectation in the child would not reach the parent's results.
                    // Leaving with a code makes WIFSIGNALED false, so the parent fails the test.
                    _exit(3);  // reads inside the batch see its writes
                }
                if (killInside) {
                    kill(getpid(), SIGKILL);
                }
            }
            // Reached only when killInside is false. The batch has ended but the store is still
            // open, so it is the batch, not the closing of the store, that must have saved the
            // values.
            kill(getpid(), SIGKILL);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killInside;

        auto store = UserDefault::open(dbPath);
        EXPECT_EQ(store->getIntegerForKey("before"), 1) << killInside;
        // Killed inside, the child leaves "before" as 1 and neither "first" nor "second"; killed
        // after, it leaves all three.
        EXPECT_EQ(store->hasKey("first"), !killInside);
        EXPECT_EQ(store->getStringForKey("second"), killInside ? "" : "two");
    }
}

// Each kind is written once; only the getter of the same kind may see it.
TEST_F(UserDefaultTest, AValueOfAnotherTypeReadsAsTheDefault) {
    // The same key can be written by one row's set and read by another row's seesValue, which is
    // true only if the getter returns the stored value and not its default.
    struct Kind {
        const char* name;
        std::function<void(UserDefault&, const std::string&)> set;
        std::function<bool(UserDefault&, const std::string&)> seesValue;
    };
    const Kind kinds[] = {
        {"integer", [](UserDefault& s, const std::string& k) { s.setIntegerForKey(k, 7); },
         [](UserDefault& s, const std::string& k) { return s.getIntegerForKey(k, -1) == 7; }},
        {"float", [](UserDefault& s, const std::string& k) { s.setFloatForKey(k, 2.5f); },
         [](UserDefault& s, const std::string& k) { return s.getFloatForKey(k, -1) == 2.5f; }},
        {"double", [](UserDefault& s, const std::string& k) { s.setDoubleForKey(k, 3.25); },
         [](UserDefault& s, const std::string& k) { return s.getDoubleForKey(k, -1) == 3.25; }},
        {"bool", [](UserDefault& s, const std::string& k) { s.setBoolForKey(k, true); },
         [](UserDefault& s, const std::string& k) { return s.getBoolForKey(k, false); }},
        {"string", [](UserDefault& s, const std::string& k) { s.setStringForKey(k, "7"); },
         [](UserDefault& s, const std::string& k) { return s.getStringForKey(k, "-") == "7"; }},
        {"data", [](UserDefault& s, const std::string& k) { s.setDataForKey(k, {7}); },
         [](UserDefault& s, const std::string& k) { return s.getDataForKey(k) == Data{7}; }},
    };
    auto store = UserDefault::open(dbPath);
    // The name of the kind serves as its key, so the store ends up with six keys of six types.
    for (const auto& stored : kinds) {
        stored.set(*store, stored.name);
    }
    for (const auto& stored : kinds) {
        for (const auto& read : kinds) {
            // Of the 36 pairs only the six with the same row on both sides may match. The string
            // "7" read as an integer must give -1, not 7. The addresses can be compared because
            // both loops refer to the same array.
            EXPECT_EQ(read.seesValue(*store, stored.name), &read == &stored)
                << read.name << " read of a stored " << stored.name;
        }
    }
}

void writeFile(const std::string& path, const std::string& content) {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file when
    // the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

// The result is a sound SQLite file with a table the store does not use. SQLite opens it without
// complaint, so the store has to notice by what is inside.
void makeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(player TEXT, points INTEGER);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// A real store with one page overwritten in the middle of its table.
void makeCorruptStore(const std::string& path) {
    {
        auto store = UserDefault::open(path);
        // 300 values of 100 bytes make more than 30000 bytes, so the file reaches well past the
        // part overwritten below.
        for (int i = 0; i < 300; ++i) {
            store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Opening for both reading and writing keeps the content; opening for writing alone would
    // empty the file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Bytes 12288 to 16383 are replaced, the fourth page when pages have 4096 bytes. The header at
    // the start stays intact, so the file still looks like a database.
    file.seekp(4096 * 3);
    file << std::string(4096, 'Z');
}

TEST_F(UserDefaultTest, ADamagedStoreIsKeptAsideAndAFreshOneStarted) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"not a database",
         [](const std::string& path) {
             writeFile(path, "this is no database, just text that happens to sit here");
             writeFile(path + "-wal", "stray journal");
         }},
        {"a corrupt page", makeCorruptStore},
        {"another program's database", makeForeignDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the store and the copies set aside by the previous case, which would otherwise be
        // counted for this one.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::filesystem::remove(entry.path());
        }
        c.damage(dbPath);
        // Read before the store is opened, since opening moves the file away and starts a new one
        // under its name.
        const std::string damagedBytes = TempDir::read(dbPath);
        {
            engine::LogCapture log;
            auto store = UserDefault::open(dbPath);
            EXPECT_EQ(log.count("is damaged"), 1);
            EXPECT_EQ(store->getIntegerForKey("level", 1), 1);
            EXPECT_TRUE(store->allKeys().empty());
            // Written to the fresh store, so that the second open below can show that the
            // replacement itself lasts.
            store->setIntegerForKey("level", 2);
        }
        const auto copies = damagedCopies();
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(TempDir::read(dir.path() + copies.front()), damagedBytes);
        if (std::string(c.name) == "not a database") {
            // The journal has to move along under the matching name: left behind, it would sit
            // beside the fresh database that takes over the old path.
            EXPECT_EQ(TempDir::read(dir.path() + copies.front() + "-wal"), "stray journal");
        }

        engine::LogCapture log;
        auto store = UserDefault::open(dbPath);
        EXPECT_EQ(store->getIntegerForKey("level", 1), 2);
        EXPECT_TRUE(log.lines().empty());
        // A second open finds a healthy store, so it must log nothing and set no further copy
        // aside.
        EXPECT_EQ(damagedCopies(), copies);
    }
}

TEST_F(UserDefaultTest, AnUnopenableStoreStillAnswersForTheRun) {
    engine::LogCapture log;
    auto store = UserDefault::open(dir.path() + "no/such/folder/UserDefault.sqlite");
    EXPECT_EQ(log.count("values will last only this run"), 1);
    store->setIntegerForKey("level", 4);
    EXPECT_EQ(store->getIntegerForKey("level"), 4);
    // The missing folders are not created; the value set above is held for this run only.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "no"));
}

// The protection layer derives from the store and installs its own instance.
class UpperCaseStore : public UserDefault {
  public:
    explicit UpperCaseStore(const std::string& path) : UserDefault(path) {}
    void setStringForKey(const std::string& key, const std::string& value) override {
        std::string upper = value;
        for (auto& c : upper) {
            // toupper() is undefined for negative values, which a plain char can have, hence the
            // step through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The qualified name calls the base version; without it the function would call itself
        // without end.
        UserDefault::setStringForKey(key, upper);
    }
};

TEST_F(UserDefaultTest, TheProcessStoreLivesInTheWritableDirectory) {
    engine::FileUtils::getInstance()->setWritablePath(dir.path() + "data");
    // Drops any store opened earlier in the process, so that the next getInstance() opens one in
    // the directory just set.
    UserDefault::setInstance(nullptr);
    EXPECT_EQ(UserDefault::getInstance()->path(), dir.path() + "data/UserDefault.sqlite");

    UserDefault::setInstance(std::make_unique<UpperCaseStore>(dbPath));
    // The call goes through the base type, so the upper-case text shows that the installed
    // object's override is the one used.
    UserDefault::getInstance()->setStringForKey("name", "kelm");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "KELM");
    // Closes the store while the temporary directory still exists, and leaves no instance that
    // points into it for later tests.
    UserDefault::setInstance(nullptr);
}

}  // namespace
