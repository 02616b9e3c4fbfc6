/*
 * Drives the SQLite-backed key and value store through what it has to survive: reopening, a killed
 * process, reads of the wrong type, damaged files, a read-only folder and a full disk. Tests
 * commonly write through one store object, let it go and open the same path again, so that they
 * check what reached the file and not what an object remembers. Whatever kills or restricts a
 * process happens in a forked child; the parent judges by exit status, by text sent through a pipe
 * and by the store file left behind. The last test swaps the process-wide instance and clears it
 * again.
 */
#include "engine/platform/UserDefault.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/StoreDatabase.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Data;
using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
  protected:
    // Lists the files a store has set aside, sorted by name. A database sorts before its own
    // companion, since a name comes before the same name with "-wal" added, so front() is the
    // database itself.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test that does not scan the rest of the name.
            if (name.rfind("UserDefault.sqlite.damaged-", 0) == 0) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    // Built from dir, so it has to stay declared after it.
    const std::string dbPath = dir.path() + "UserDefault.sqlite";
};

TEST_F(UserDefaultTest, EveryValueSurvivesAReopen) {
    // The length keeps what follows the inner zero byte. The 12 bytes are 3 for caf, 2 for the
    // accented letter, a space, the zero, a space, 3 for end and the literal's closing zero.
    const std::string text("caf\xc3\xa9 \0 end", 12);
    const Data bytes{0, 255, 0, 7};
    {
        // The block closes this store before the file is opened again, so the later reads cannot
        // be answered from its memory.
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("min", INT_MIN);
        store->setIntegerForKey("max", INT_MAX);
        // 0.1 has no exact binary form, and the float and double nearest to it differ. The exact
        // comparisons below therefore fail if either is rounded or stored at the other's
        // precision.
        store->setFloatForKey("float", 0.1f);
        store->setDoubleForKey("double", 0.1);
        store->setBoolForKey("off", false);
        store->setStringForKey("text", text);
        store->setStringForKey("empty", "");
        store->setDataForKey("bytes", bytes);
        store->setDataForKey("no bytes", {});
        store->setIntegerForKey("retyped", 5);
        // The second set replaces the type along with the value, so the key is listed once and
        // reads as text.
        store->setStringForKey("retyped", "now text");
        store->setIntegerForKey("gone", 1);
        store->deleteValueForKey("gone");
        // Deleting a key that was never set must do no harm.
        store->deleteValueForKey("never there");
    }
    auto store = UserDefault::open(dbPath);
    // Each default differs from the stored value, so a lost value cannot pass for a kept one: off
    // is stored as false and read with true as its default.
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
    // Keys come back sorted, not in the order they were set, and without the deleted ones.
    EXPECT_EQ(store->allKeys(),
              (std::vector<std::string>{"bytes", "double", "empty", "float", "max", "min",
                                        "no bytes", "off", "retyped", "text"}));
    EXPECT_EQ(store->path(), dbPath);
}

TEST_F(UserDefaultTest, ASetSurvivesAKillRightAfterIt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner, which would then run twice; it ends by its
    // own signal.
    if (child == 0) {
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("level", 12);
        store->setStringForKey("name", "kept");
        // SIGKILL lets no destructor or exit handler run, so both values must have left the
        // process during the set calls. The system itself keeps running, so this does not cover a
        // power cut.
        kill(getpid(), SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any other ending means the child failed before it reached the kill, and the values below
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = UserDefault::open(dbPath);
    EXPECT_EQ(store->getIntegerForKey("level"), 12);
    EXPECT_EQ(store->getStringForKey("name"), "kept");
}

// Writes grouped in a batch reach the disk together: a kill inside the batch keeps none of
// them and leaves what was saved before it; a kill after it keeps them all.
TEST_F(UserDefaultTest, ABatchIsSavedWholeOrNotAtAll) {
    for (const bool killInside : {true, false}) {
        // The second round must not find the first one's values. The parent's store of that round
        // was closed at the end of the loop body.
        std::filesystem::remove(dbPath);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = UserDefault::open(dbPath);
            // Set outside the batch and so saved on its own; it has to be there in both rounds.
            store->setIntegerForKey("before", 1);
            {
                // Leaving this block is what saves the batch, so the kill inside comes before the
                // save and the one after the block follows it.
                UserDefault::Batch batch(*store);
                store->setIntegerForKey("first", 2);
                store->setStringForKey("second", "two");
                if (store->getIntegerForKey("first") != 2) {
                    // Leaving normally makes the parent's check for a SIGKILL ending fail, which
                    // is how this finding gets reported.
                    _exit(3);  // reads inside the batch see its writes
                }
                if (killInside) {
                    kill(getpid(), SIGKILL);
                }
            }
            kill(getpid(), SIGKILL);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << killInside;

        auto store = UserDefault::open(dbPath);
        EXPECT_EQ(store->getIntegerForKey("before"), 1) << killInside;
        EXPECT_EQ(store->hasKey("first"), !killInside);
        // With the kill inside, the key is missing and the getter gives its default, an empty
        // string.
        EXPECT_EQ(store->getStringForKey("second"), killInside ? "" : "two");
    }
}

// Each kind is written once; only the getter of the same kind may see it.
TEST_F(UserDefaultTest, AValueOfAnotherTypeReadsAsTheDefault) {
    // Pairs a setter with a check that is true only if the matching getter returns the stored
    // value. Each check reads with a default that differs from that value, so falling back to the
    // default counts as not seen.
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
    for (const auto& stored : kinds) {
        stored.set(*store, stored.name);
    }
    for (const auto& stored : kinds) {
        for (const auto& read : kinds) {
            // Comparing addresses is true only for the same row, so of the 36 pairs just the 6
            // matching ones may see a value. Nothing is converted: the text "7" read as an integer
            // gives -1, and a stored true does too.
            EXPECT_EQ(read.seesValue(*store, stored.name), &read == &stored)
                << read.name << " read of a stored " << stored.name;
        }
    }
}

void writeFile(const std::string& path, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is in the file
    // before the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

void makeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // The result is a sound SQLite file that opens without error, so the store can only tell by
    // the tables that it is not its own.
    sqlite3_exec(db, "CREATE TABLE scores(player TEXT, points INTEGER);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}

// A real store with one page overwritten in the middle of its table.
void makeCorruptStore(const std::string& path) {
    {
        // The store has to be closed before its file is overwritten from outside.
        auto store = UserDefault::open(path);
        for (int i = 0; i < 300; ++i) {
            store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Opening for both input and output keeps the existing content; output alone would empty the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Overwrites bytes 12288 to 16383, the fourth block of 4096. The 300 values of 100 bytes take
    // 30000 bytes, so the file reaches well beyond that, and its header stays intact: the file
    // still looks like a database.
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
        // Clears the database and the set-aside copies of the case before, which would otherwise
        // be counted here.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::filesystem::remove(entry.path());
        }
        c.damage(dbPath);
        // Read before the open, because the open moves this file away.
        const std::string damagedBytes = TempDir::read(dbPath);
        {
            engine::LogCapture log;
            auto store = UserDefault::open(dbPath);
            EXPECT_EQ(log.count("is damaged"), 1);
            EXPECT_EQ(store->getIntegerForKey("level", 1), 1);
            EXPECT_TRUE(store->allKeys().empty());
            // The fresh store must also take writes; this value is looked for after the next open.
            store->setIntegerForKey("level", 2);
        }
        const auto copies = damagedCopies();
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(TempDir::read(dir.path() + copies.front()), damagedBytes);
        if (std::string(c.name) == "not a database") {
            // The journal has to move along under the copy's name. Left in place, it would lie
            // beside the fresh database under the name SQLite expects for that one's own journal.
            EXPECT_EQ(TempDir::read(dir.path() + copies.front() + "-wal"), "stray journal");
        }

        // A second open must find the fresh store in order: no log line, the value still there and
        // no further copy set aside.
        engine::LogCapture log;
        auto store = UserDefault::open(dbPath);
        EXPECT_EQ(store->getIntegerForKey("level", 1), 2);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(damagedCopies(), copies);
    }
}

TEST_F(UserDefaultTest, AnUnopenableStoreStillAnswersForTheRun) {
    engine::LogCapture log;
    auto store = UserDefault::open(dir.path() + "no/such/folder/UserDefault.sqlite");
    EXPECT_EQ(log.count("values will last only this run"), 1);
    store->setIntegerForKey("level", 4);
    EXPECT_EQ(store->getIntegerForKey("level"), 4);
    // The missing folders are not created; the store keeps its values in memory instead.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "no"));
}

// Runs `body` in a child process and gives back what it reports ("" when all went well). As
// root, the child first becomes the unprivileged user "nobody", since root writes into a
// read-only folder anyway; nullopt when that cannot be had.
std::optional<std::string> inChild(bool unprivileged, const std::function<std::string()>& body) {
    int report[2];
    if (pipe(report) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        // The child only writes and the parent only reads, so each closes the end it does not use.
        close(report[0]);
        constexpr uid_t kNobody = 65534;
        // The user is changed last, because without root's rights the process could no longer
        // change its groups.
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            // Status 3 is kept for this case and becomes nullopt in the parent, so the caller can
            // skip the test instead of failing it.
            _exit(3);
        }
        const std::string said = body();
        const ssize_t written = write(report[1], said.data(), said.size());
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 2);
    }
    // Must come before the read loop: while the parent itself holds a write end open, read never
    // reports the end and the loop would hang.
    close(report[1]);
    std::string said;
    char buffer[512];
    // The pipe is emptied before waiting. A child with more to say than the pipe holds blocks in
    // write, and a parent already waiting for it would never let it finish.
    for (ssize_t got; (got = read(report[0], buffer, sizeof(buffer))) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        return std::nullopt;
    }
    // A crash or a short write adds a remark, so even a child that said nothing cannot be taken
    // for one that found nothing wrong.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : said + " (child failed)";
}

// What a child found wrong, one line per finding.
struct Findings {
    std::string text;
    // A failed EXPECT in a forked child is counted only in the child's copy of the test state,
    // where the parent never sees it. Findings are gathered as text instead and sent back.
    template <typename T, typename U>
    void expectEqual(const T& actual, const U& expected, const char* what) {
        if (!(actual == expected)) {
            text += std::string(what) + " differs; ";
        }
    }
};

// A WAL store in a folder this run may not write: what it holds shows, what the run sets
// lasts the run, the player's handler hears why, and the file is left as it was.
TEST_F(UserDefaultTest, AStoreInAReadOnlyFolderShowsWhatItHoldsAndKeepsTheRunInMemory) {
    {
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("level", 7);
        store->setStringForKey("name", "kept");
    }
    std::filesystem::permissions(dbPath, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
    // A database in WAL mode normally needs to create files beside itself, which a folder without
    // write permission prevents; protecting the database file alone would not bring that about.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    const auto said = inChild(true, [&] {
        Findings found;
        std::vector<std::string> reasons;
        auto store = UserDefault::open(dbPath);
        store->setUnsavedHandler([&](const std::string& why) { reasons.push_back(why); });
        found.expectEqual(store->getIntegerForKey("level"), 7, "the saved level");
        found.expectEqual(store->getStringForKey("name"), std::string("kept"), "the saved name");
        found.expectEqual(store->isMemoryOnly(), true, "memory only");
        store->setIntegerForKey("level", 8);
        {
            UserDefault::Batch batch(*store);
            store->setIntegerForKey("stars", 3);
        }
        found.expectEqual(store->getIntegerForKey("level"), 8, "the run's level");
        found.expectEqual(store->getIntegerForKey("stars"), 3, "the run's stars");
        // Two saves failed, the single set and the batch, and each is reported once with the same
        // reason.
        found.expectEqual(reasons, std::vector<std::string>(2, "the data folder is read-only"),
                          "the reasons");
        std::string problem;
        found.expectEqual(engine::StoreDatabase::readOnly(dbPath, problem).has_value(), true,
                          "a reading-only open");
        return found.text;
    });
    // Write access comes back before anything can skip or fail, since the store is reopened below
    // and the temporary folder has to be removable.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    std::filesystem::permissions(
        dbPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (!said) {
        GTEST_SKIP() << "no unprivileged user to run the read-only case as";
    }
    EXPECT_EQ(*said, "");
    auto store = UserDefault::open(dbPath);
    // Read from the file again: the run's 8 and its stars must not have reached it.
    EXPECT_EQ(store->getIntegerForKey("level"), 7);
    EXPECT_FALSE(store->hasKey("stars"));
}

// A disk that fills (a file-size limit binds root too): the write that does not fit and every
// later one last the run, the handler hears that the disk is full, and the file keeps what was
// saved before, undamaged.
TEST_F(UserDefaultTest, AFullDiskKeepsWhatWasSavedAndTheRunGoesOnInMemory) {
    {
        auto store = UserDefault::open(dbPath);
        store->setIntegerForKey("level", 7);
    }
    const auto said = inChild(false, [&] {
        Findings found;
        std::vector<std::string> reasons;
        // Opened before the limit is set, so the store starts out as a normal one and meets the
        // limit only while writing.
        auto store = UserDefault::open(dbPath);
        store->setUnsavedHandler([&](const std::string& why) { reasons.push_back(why); });
        // Going over the file-size limit raises this signal, which ends the process by default.
        // Ignored, it leaves the write to fail with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, to 64 KiB, and only in the child, so the parent's reopen
        // below is not bound by it.
        const rlimit limit{64 * 1024, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("no file-size limit");
        }
        // 256 KiB cannot fit under the 64 KiB limit, so saving the batch has to fail.
        const Data large(256 * 1024, 7);
        {
            UserDefault::Batch batch(*store);
            // Small enough to fit by itself, but it shares the batch with the large value and must
            // fail with it: the file still says 7 afterwards.
            store->setIntegerForKey("level", 8);
            store->setDataForKey("large", large);
        }
        // Made after the failure, this write is tiny and yet must stay out of the file, as the
        // reopened store shows.
        store->setIntegerForKey("stars", 2);
        found.expectEqual(store->getIntegerForKey("level"), 8, "the run's level");
        found.expectEqual(store->getDataForKey("large"), large, "the run's large value");
        found.expectEqual(store->getIntegerForKey("stars"), 2, "the run's stars");
        // Only the first reason is compared; how many reports follow is left open.
        found.expectEqual(reasons.empty() ? std::string() : reasons.front(),
                          std::string("the disk is full"), "the reason");
        return found.text;
    });
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(*said, "");
    engine::LogCapture log;
    auto store = UserDefault::open(dbPath);
    EXPECT_EQ(log.count("damaged"), 0);
    EXPECT_EQ(store->getIntegerForKey("level"), 7);
    EXPECT_FALSE(store->hasKey("large"));
    EXPECT_FALSE(store->hasKey("stars"));
}

// The protection layer derives from the store and installs its own instance.
class UpperCaseStore : public UserDefault {
  public:
    explicit UpperCaseStore(const std::string& path) : UserDefault(path) {}
    void setStringForKey(const std::string& key, const std::string& value) override {
        std::string upper = value;
        for (auto& c : upper) {
            // toupper is undefined for negative values, which a plain char can have for bytes
            // above 127, hence the cast.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The qualified call reaches the base version; an unqualified one would call this override
        // again without end.
        UserDefault::setStringForKey(key, upper);
    }
};

TEST_F(UserDefaultTest, TheProcessStoreLivesInTheWritableDirectory) {
    // Has to come before the instance is cleared and asked for again, because the store made on
    // demand takes its path from the writable directory.
    engine::FileUtils::getInstance()->setWritablePath(dir.path() + "data");
    UserDefault::setInstance(nullptr);
    EXPECT_EQ(UserDefault::getInstance()->path(), dir.path() + "data/UserDefault.sqlite");

    UserDefault::setInstance(std::make_unique<UpperCaseStore>(dbPath));
    // Called through the base type, so the upper-case result shows that the installed object's
    // override is the one that runs.
    UserDefault::getInstance()->setStringForKey("name", "kelm");
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("name"), "KELM");
    // Drops the store that points into this test's folder, so that a later test does not get it.
    UserDefault::setInstance(nullptr);
}

}  // namespace
