/*
 * Kills a separate writer process at random moments, again and again on the same store, and checks
 * after each kill that what it had acknowledged is still saved. The writer's lines reach a Ledger
 * through a pipe: a W line before a save and an A line once it is done. The test then opens the
 * store in its own process, reads the values back through the controllers and compares them with
 * the ledger. Before the next run the store is closed again and the ledger takes over the values
 * found.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameDefine.h"
#include "game/libs/WSupport.h"
#include "game/libs/WXmlReader.h"
#include "game/progress/AchievementController.h"
#include "game/progress/DatabaseController.h"
#include "game/protection/AssetCipher.h"
#include "game/protection/CipherStore.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kKills = 50;

// What the writer said: the values it was told were saved, and the ones it was saving when
// it died.
struct Ledger {
    // Holds the last acknowledged value of each key and, from the second run on, also what the
    // store held after the previous kill.
    std::map<std::string, std::string> saved;
    // Holds values with a W line but no A line yet. After a kill the store may have either the old
    // or the new one.
    std::map<std::string, std::string> saving;
    // Runs on over all kills; the test takes differences to get the count of one run.
    int acknowledged = 0;

    // "W level 5" puts the value under saving and "A level 5" moves it to saved. Lines with
    // another mark, such as "R ready 1", change nothing.
    void read(const std::string& line) {
        std::istringstream words(line);
        std::string mark, key, value;
        if (!(words >> mark >> key >> value)) {
            return;  // the last line, cut off by the kill
        }
        if (mark == "W") {
            saving[key] = value;
        } else if (mark == "A") {
            saved[key] = value;
            saving.erase(key);
            // A claim is acknowledged with the stock it paid into.
            if (key.rfind("claim", 0) == 0) {
                saved["special"] = value;
            }
            ++acknowledged;
        }
    }
};

struct Record {
    int progress = 0;
    bool completed = false;
    bool claimed = false;
};

// The text is progress, completed and claimed, separated by bars: "2000|1|0" is completed but not
// claimed. Parts that are absent count as 0.
Record parse(const std::string& text) {
    const auto parts = WSupport::split(text, '|');
    Record record;
    record.progress = parts.size() > 0 ? WSupport::toInt(parts[0]) : 0;
    record.completed = parts.size() > 1 && WSupport::toInt(parts[1]) != 0;
    record.claimed = parts.size() > 2 && WSupport::toInt(parts[2]) != 0;
    return record;
}

// Runs the writer on the store for a while and kills it; its lines go into the ledger.
class KilledWriter {
  public:
    // The whole run takes place in the constructor, which blocks until the writer has ended and
    // been collected. Where the pipe cannot be made, killed stays false and the test stops on it.
    KilledWriter(const std::string& store, unsigned seed, std::chrono::milliseconds life,
                 Ledger& ledger) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            const std::string seedText = std::to_string(seed);
            execl(PROGRESS_WRITER, PROGRESS_WRITER, store.c_str(), seedText.c_str(), nullptr);
            // Reached only if execl() fails. _exit() leaves the exit handlers and output buffers
            // copied from the parent alone, and an ordinary exit leaves killed false.
            _exit(127);
        }
        // The parent must give up its copy of the write end; otherwise the pipe would not report
        // its end when the writer dies, and the last read would last its full 20 seconds.
        close(pipeEnds[1]);
        // The writer's life is measured from its ready line, so a slow start does not use up the
        // few milliseconds it is given.
        _readUntil(pipeEnds[0], "R ready 1", ledger, std::chrono::seconds(20));
        _readFor(pipeEnds[0], life, ledger);
        kill(child, SIGKILL);
        // Lines already in the pipe outlast the writer. If they were left unread, the store could
        // hold a newer value than the ledger knows, and a correct save would look wrong.
        _readFor(pipeEnds[0], std::chrono::seconds(20), ledger);  // what it wrote before dying
        close(pipeEnds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // Only death by SIGKILL counts, so a writer that crashed or finished by itself is not
        // taken for a successful kill.
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    bool killed = false;

  private:
    // Lines until the mark arrives, or until the writer closes the pipe or the time is up.
    void _readUntil(int fd, const std::string& mark, Ledger& ledger,
                    std::chrono::milliseconds limit) {
        _read(fd, limit, ledger, &mark);
    }
    void _readFor(int fd, std::chrono::milliseconds span, Ledger& ledger) {
        _read(fd, span, ledger, nullptr);
    }
    void _read(int fd, std::chrono::milliseconds span, Ledger& ledger, const std::string* mark) {
        const auto end = std::chrono::steady_clock::now() + span;
        char buffer[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            // Less than a millisecond left is rounded down to 0 and ends the wait.
            if (left.count() <= 0) {
                return;
            }
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
                return;
            }
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            // A result of 0 means that the writer's end of the pipe is closed.
            if (got <= 0) {
                return;
            }
            _pending.append(buffer, static_cast<std::size_t>(got));
            bool marked = false;
            // A read can end in the middle of a line, so only complete lines are taken out and the
            // rest waits for the next read.
            for (std::size_t at; (at = _pending.find('\n')) != std::string::npos;) {
                const std::string line = _pending.substr(0, at);
                _pending.erase(0, at + 1);
                ledger.read(line);
                marked = marked || (mark != nullptr && line == *mark);
            }
            // The mark is acted on after the whole chunk is handled, so lines that arrived
            // together with it still reach the ledger.
            if (marked) {
                return;
            }
        }
    }

    // Shared by the three reads of a run, so a line split between two of them is joined. A last
    // piece without a line end stays here and is not passed to the ledger.
    std::string _pending;
};

class DurabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AssetCipher::setKeyResources("plume.k4r");
        engine::FileUtils::getInstance()->setSearchPaths({"Resources_origin//", "Resources_en//"});
        WXmlReader::getInstance()->preload("strings.data");
        GameDefine::getInstance()->setLevelMax(1000000);  // as the writer plays
    }
    // Lets go of the store before _dir is destroyed, even when a test returned early.
    void TearDown() override { engine::UserDefault::setInstance(nullptr); }

    // Opens the store as the next start of the game does and reads what the ledger knows.
    std::map<std::string, std::string> reopen() {
        engine::UserDefault::setInstance(std::make_unique<protection::CipherStore>(storePath()));
        auto* db = DatabaseController::getInstance();
        // The controllers are singletons that live on through the kills, so they have to load
        // again; otherwise they could answer from memory instead of from the store.
        db->reload();
        AchievementController::getInstance()->loadContent();
        std::map<std::string, std::string> found;
        // The names must match the keys the writer prints, because checkAgainst() looks them up
        // with at(), which throws for an unknown one.
        found["level"] = std::to_string(db->getLevelNow());
        for (int level = 1; level <= 20; ++level) {
            found["star" + std::to_string(level)] = std::to_string(db->getStarTarget(level));
        }
        for (int mode = 2; mode <= 4; ++mode) {
            found["high" + std::to_string(mode)] = std::to_string(db->getHighScore(mode));
        }
        found["special"] = std::to_string(db->getSpecialCount());
        for (const auto& [index, state] : AchievementController::getInstance()->getAchievement()) {
            found["ach" + std::to_string(static_cast<int>(index))] =
                AchievementController::savedText(state);
        }
        // Releases the store so that this process no longer holds it when the next writer starts.
        engine::UserDefault::setInstance(nullptr);
        return found;
    }
    std::string storePath() const { return _dir.path() + "UserDefault.sqlite"; }
    bool anythingMovedAside() const {
        for (const auto& entry : std::filesystem::directory_iterator(_dir.path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TempDir _dir;
};

// Every value found must be the one last acknowledged, or the one being saved at the kill;
// achievement records may only have moved forward; a claim and its payment land together.
void checkAgainst(const Ledger& ledger, const std::map<std::string, std::string>& found, int kill) {
    for (const auto& [key, saved] : ledger.saved) {
        // A claim key has no value of its own in the store; its number is the stock after the
        // payment.
        const std::string& now = found.at(key.rfind("claim", 0) == 0 ? "special" : key);
        if (key.rfind("ach", 0) == 0) {
            const Record before = parse(saved);
            const Record after = parse(now);
            EXPECT_GE(after.progress, before.progress) << key << " after kill " << kill;
            EXPECT_GE(after.completed, before.completed) << key << " after kill " << kill;
            // false sorts below true, so this fails only when a claimed record has become
            // unclaimed.
            EXPECT_GE(after.claimed, before.claimed) << key << " after kill " << kill;
            continue;
        }
        if (key.rfind("claim", 0) == 0 || key == "special") {
            continue;  // the stock is checked below, with the claim that may be in flight
        }
        const auto saving = ledger.saving.find(key);
        const bool expected =
            now == saved || (saving != ledger.saving.end() && now == saving->second);
        EXPECT_TRUE(expected) << key << " reads " << now << ", saved " << saved << " after kill "
                              << kill;
    }
    // Collects the values the stock may have: the last acknowledged one in front, then those being
    // saved at the kill.
    std::vector<std::string> stock;
    if (ledger.saved.count("special")) {
        stock.push_back(ledger.saved.at("special"));
    } else {
        stock.push_back("0");
    }
    for (const auto& [key, value] : ledger.saving) {
        if (key == "special") {
            stock.push_back(value);
        } else if (key.rfind("claim", 0) == 0) {
            // A claim that pays is saved if and only if it was paid.
            const bool claimed = parse(found.at("ach" + key.substr(5))).claimed;
            // With a stock of 12 and "claim7 15" in flight, the store must show either ach7
            // claimed and 15, or ach7 unclaimed and 12. A claim that leaves the stock unchanged
            // cannot be judged this way and is passed over.
            if (value != stock.front()) {
                EXPECT_EQ(claimed, found.at("special") == value)
                    << key << " claimed " << claimed << ", stock " << found.at("special");
            }
            stock.push_back(value);
        }
    }
    EXPECT_NE(std::find(stock.begin(), stock.end(), found.at("special")), stock.end())
        << "the stock reads " << found.at("special") << " after kill " << kill << ", saved "
        << stock.front() << (stock.size() > 1 ? ", being saved " + stock.back() : "");
}

TEST_F(DurabilityTest, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    // The fixed seed gives the same series of lifetimes on each run with the same library, though
    // the exact point of a kill still depends on scheduling.
    std::mt19937 moments(20261223);
    Ledger ledger;
    engine::LogCapture log;
    std::vector<int> acknowledgedPerRun;
    for (int kill = 1; kill <= kKills; ++kill) {
        const int before = ledger.acknowledged;
        const std::chrono::milliseconds life(std::uniform_int_distribution<int>(1, 60)(moments));
        // The kill number is the writer's seed, so each run is given a different one.
        KilledWriter writer(storePath(), static_cast<unsigned>(kill), life, ledger);
        ASSERT_TRUE(writer.killed) << "kill " << kill;
        acknowledgedPerRun.push_back(ledger.acknowledged - before);

        const auto found = reopen();
        ASSERT_FALSE(anythingMovedAside()) << "kill " << kill;
        checkAgainst(ledger, found, kill);
        // Stops at the first bad kill, since the runs after it would build on a state already
        // known to be wrong.
        if (::testing::Test::HasFailure()) {
            return;
        }
        // What landed (a write in flight included) is what the next run builds on.
        for (const auto& [key, value] : found) {
            ledger.saved[key] = value;
        }
        // The write in flight has been settled one way or the other. Left here, its value would
        // still be accepted after later kills.
        ledger.saving.clear();
    }
    EXPECT_FALSE(log.contains("UserDefault:")) << "the store opened cleanly every time";
    // Sorted for the median: of 50 runs, index 25 is the upper of the two middle ones.
    std::sort(acknowledgedPerRun.begin(), acknowledgedPerRun.end());
    RecordProperty("acknowledged", ledger.acknowledged);
    RecordProperty("median_per_run", acknowledgedPerRun[acknowledgedPerRun.size() / 2]);
    std::printf("%d kills, %d acknowledged writes, median %d per run\n", kKills,
                ledger.acknowledged, acknowledgedPerRun[acknowledgedPerRun.size() / 2]);
}

}  // namespace
