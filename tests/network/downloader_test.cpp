// The downloader against a real HTTP server on 127.0.0.1 that each test starts.
#include "engine/platform/network/Downloader.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/network/CurlLibrary.h"
#include "tests/network/TestHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using engine::network::CurlLibrary;
using engine::network::Downloader;
using engine::network::DownloaderHints;
using engine::network::DownloadTask;
using tessaro::testing::TestHttpServer;

// What the callbacks reported, by task identifier, gathered from the worker thread.
class Outcomes {
  public:
    // The defaults describe a task that has not reported. calls counts success and error callbacks
    // alike, so the value 1 shows that a task got one ending and not, say, an error followed by a
    // success.
    struct Outcome {
        bool success = false;
        std::string body;
        int errorCode = DownloadTask::kErrorNone;
        int internal = 0;
        std::string text;
        std::thread::id thread;
        int calls = 0;
    };

    // The lambdas keep a pointer to this object, so it must outlive the downloader: tests declare
    // Outcomes first, or hold it in the fixture, so the downloader is destroyed before it. Call
    // this before creating tasks, since a task may report as soon as it exists.
    void attach(Downloader& downloader) {
        downloader.onDataTaskSuccess = [this](const DownloadTask& task,
                                              std::vector<std::uint8_t>& data) {
            record(task, [&](Outcome& o) {
                o.success = true;
                o.body.assign(data.begin(), data.end());
            });
        };
        downloader.onFileTaskSuccess = [this](const DownloadTask& task) {
            record(task, [](Outcome& o) { o.success = true; });
        };
        downloader.onTaskError = [this](const DownloadTask& task, int code, int internal,
                                        const std::string& text) {
            record(task, [&](Outcome& o) {
                o.errorCode = code;
                o.internal = internal;
                o.text = text;
            });
        };
    }

    // Waits (at most 20 s) until `count` tasks have reported.
    bool waitFor(std::size_t count) {
        // The wait gives up the mutex while it sleeps, which lets record() get in. What is counted
        // is distinct identifiers, not callbacks: two tasks sharing an identifier count as one.
        // The result is false when the time runs out.
        std::unique_lock<std::mutex> lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(20),
                                 [&] { return _outcomes.size() >= count; });
    }
    std::map<std::string, Outcome> all() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _outcomes;
    }
    // For tests with a single task. EXPECT is used because ASSERT cannot return from a function
    // with a result. After a timeout the caller gets a default Outcome, whose calls of 0 fails the
    // later checks instead of crashing them.
    Outcome only() {
        EXPECT_TRUE(waitFor(1));
        const auto outcomes = all();
        EXPECT_EQ(outcomes.size(), 1u);
        return outcomes.empty() ? Outcome{} : outcomes.begin()->second;
    }

  private:
    template <typename Fill>
    void record(const DownloadTask& task, Fill fill) {
        // Runs on the thread that made the callback, while the test thread may be waiting or
        // copying the map.
        std::lock_guard<std::mutex> lock(_mutex);
        // The first report for an identifier creates its entry, and that growth is what waitFor()
        // looks for. The waiter cannot see a half-filled entry, because the mutex is held until
        // fill and the counters are done.
        Outcome& outcome = _outcomes[task.identifier];
        fill(outcome);
        outcome.thread = std::this_thread::get_id();
        ++outcome.calls;
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::map<std::string, Outcome> _outcomes;
};

DownloaderHints testHints() {
    DownloaderHints hints;
    // Small enough that the 8192 bytes of /big and /big-unsized break it, while the short /data
    // body fits. Tests that fetch /file, which has 65536 bytes, must raise it to succeed.
    hints.maxBodyBytes = 4096;
    hints.timeoutInSeconds = 20;
    // libcurl averages speed over a few seconds: a limit well above what a stall trickles
    // lets the stall tests end in about a second.
    hints.lowSpeedLimitBytesPerSecond = 100;
    hints.lowSpeedTimeSeconds = 1;
    return hints;
}

// First in the file, so that no other test has loaded the library yet when the program runs
// whole (ctest runs each test in a program of its own).
TEST(NetworkLibrary, IsLoadedByTheFirstDownloaderNotBefore) {
    // Fatal on purpose: with the library already in the process, the check after the constructor
    // would prove nothing.
    ASSERT_FALSE(CurlLibrary::isLoaded("libcurl.so.4")) << "this program links libcurl itself";
    TestHttpServer server;
    Outcomes outcomes;
    Downloader downloader(testHints());
    // Asked before any task is created, so it is the constructor that must have loaded the
    // library.
    EXPECT_TRUE(CurlLibrary::isLoaded("libcurl.so.4"));
    outcomes.attach(downloader);
    downloader.createDownloadDataTask(server.url("/data"), "first");
    const auto outcome = outcomes.only();
    EXPECT_TRUE(outcome.success) << outcome.text;
    EXPECT_EQ(outcome.body, TestHttpServer::kDataBody);
}

TEST(NetworkLibrary, WithoutItEveryTaskFailsWithATextThatNamesIt) {
    TestHttpServer server;
    TempDir dir;
    Outcomes outcomes;
    DownloaderHints hints = testHints();
    // The name must be one that no installed library has. It is set before construction because
    // the downloader receives its hints there.
    hints.libraryName = "libtessaro-absent-http.so.1";
    Downloader downloader(hints);
    outcomes.attach(downloader);
    const std::string kept = dir.put("kept.png", "saved before");
    downloader.createDownloadDataTask(server.url("/data"), "data");
    downloader.createDownloadFileTask(server.url("/file"), kept, "file");
    ASSERT_TRUE(outcomes.waitFor(2));
    // Tasks after the first failed one fail the same way rather than wait for ever.
    downloader.createDownloadDataTask(server.url("/data"), "later");
    ASSERT_TRUE(outcomes.waitFor(3));
    for (const auto& [id, outcome] : outcomes.all()) {
        EXPECT_FALSE(outcome.success) << id;
        EXPECT_EQ(outcome.calls, 1) << id;
        EXPECT_EQ(outcome.errorCode, DownloadTask::kErrorTransfer) << id;
        EXPECT_NE(outcome.text.find("libtessaro-absent-http.so.1"), std::string::npos)
            << id << ": " << outcome.text;
    }
    EXPECT_EQ(TempDir::read(kept), "saved before");
    // The failure has to come before any connection is made, so the server must not have seen a
    // single target.
    EXPECT_TRUE(server.requests().empty());
}

// One row of the table below. internal carries the detail that belongs to errorCode: the HTTP
// status, the libcurl code or the size limit that was exceeded. Rows that leave out the two times
// get the same values as testHints().
struct DataCase {
    const char* name;
    std::string path;  // on the test server; "refused" for a closed port
    int errorCode;
    int internal;
    std::string body;
    int timeoutInSeconds = 20;
    int lowSpeedTimeSeconds = 1;
};

// The server is a fixture member, so every row gets a new one, and it outlives the downloader,
// which is local to the test body.
class DataTaskTest : public ::testing::TestWithParam<DataCase> {
  protected:
    TestHttpServer server;
};

TEST_P(DataTaskTest, EndsWithTheRightCallback) {
    const DataCase& c = GetParam();
    DownloaderHints hints = testHints();
    hints.timeoutInSeconds = c.timeoutInSeconds;
    hints.lowSpeedTimeSeconds = c.lowSpeedTimeSeconds;
    Outcomes outcomes;
    Downloader downloader(hints);
    outcomes.attach(downloader);
    // The closed port is asked for when the test runs, not when the table is built, so there is
    // little time for something else to start listening on it.
    const std::string url =
        c.path == "refused"
            ? "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/"
            : server.url(c.path);
    const auto task = downloader.createDownloadDataTask(url, c.name);
    EXPECT_EQ(task->identifier, c.name);
    EXPECT_EQ(task->requestURL, url);

    const auto outcome = outcomes.only();
    EXPECT_EQ(outcome.calls, 1);
    // Callbacks come from a thread other than the one that created the task, which is why Outcomes
    // needs its mutex.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
    EXPECT_EQ(outcome.errorCode, c.errorCode);
    EXPECT_EQ(outcome.internal, c.internal);
    // Success and text both follow from the error code: a row with kErrorNone must succeed with no
    // text, and any other row must fail with some text.
    EXPECT_EQ(outcome.success, c.errorCode == DownloadTask::kErrorNone);
    EXPECT_EQ(outcome.body, c.body);
    EXPECT_EQ(outcome.text.empty(), outcome.success);
}

// Both stall rows end in CURLE_OPERATION_TIMEDOUT, so only their times tell the two rules apart.
// The first allows 30 s in total but 1 s of low speed, the second 1 s in total but 60 s of low
// speed. The larger time exceeds the 20 s of waitFor(), so a rule that does not fire fails its
// row. The names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Responses, DataTaskTest,
    ::testing::Values(
        DataCase{"ok", "/data", DownloadTask::kErrorNone, 0, TestHttpServer::kDataBody},
        DataCase{"redirect", "/to-data", DownloadTask::kErrorNone, 0, TestHttpServer::kDataBody},
        DataCase{"not_found", "/missing", DownloadTask::kErrorHttp, 404, ""},
        DataCase{"refused", "refused", DownloadTask::kErrorTransfer, CURLE_COULDNT_CONNECT, ""},
        DataCase{"truncated", "/truncated", DownloadTask::kErrorTransfer, CURLE_PARTIAL_FILE, ""},
        DataCase{"declared_too_large", "/big", DownloadTask::kErrorTooLarge, 4096, ""},
        DataCase{"undeclared_too_large", "/big-unsized", DownloadTask::kErrorTooLarge, 4096, ""},
        DataCase{"redirect_to_file", "/to-file", DownloadTask::kErrorTransfer,
                 CURLE_UNSUPPORTED_PROTOCOL, ""},
        DataCase{"redirect_loop", "/loop", DownloadTask::kErrorTransfer, CURLE_TOO_MANY_REDIRECTS,
                 ""},
        DataCase{"stall_low_speed", "/stall", DownloadTask::kErrorTransfer,
                 CURLE_OPERATION_TIMEDOUT, "", 30, 1},
        DataCase{"stall_timeout", "/stall", DownloadTask::kErrorTransfer, CURLE_OPERATION_TIMEDOUT,
                 "", 1, 60}),
    [](const auto& param) { return std::string(param.param.name); });

class FileTaskTest : public ::testing::Test {
  protected:
    TestHttpServer server;
    TempDir dir;
    Outcomes outcomes;
};

TEST_F(FileTaskTest, AFinishedFileReplacesTheOldOneAndLeavesNoTemporaryFile) {
    DownloaderHints hints = testHints();
    // The limit equals the size of the body, 65536 bytes, so this also checks that a body exactly
    // at the limit is accepted.
    hints.maxBodyBytes = TestHttpServer::kFileSize;
    Downloader downloader(hints);
    outcomes.attach(downloader);
    const std::string path = dir.put("img/picture.png", "old picture");
    // Three downloads into one path take turns instead of mixing their bytes.
    for (const char* id : {"a", "b", "c"}) {
        downloader.createDownloadFileTask(server.url("/file"), path, id);
    }
    ASSERT_TRUE(outcomes.waitFor(3));
    for (const auto& [id, outcome] : outcomes.all()) {
        EXPECT_TRUE(outcome.success) << id << ": " << outcome.text;
    }
    // The counting pattern shows up bytes that are missing, repeated or out of place, which a
    // comparison of sizes would miss.
    EXPECT_EQ(TempDir::read(path), TestHttpServer::filePattern());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(FileTaskTest, AFailedFileKeepsWhatWasThereAndRemovesItsPartialFile) {
    Downloader downloader(testHints());
    outcomes.attach(downloader);
    const std::string kept = dir.put("kept.png", "saved before");
    // The test does not create the folder "new". This path had no file before, so a failure must
    // leave none, whereas kept must hold its old text.
    const std::string fresh = dir.path() + "new/fresh.png";
    // The routes fail in different ways: by status, by a body that ends early, and by a body that
    // grows past 4096 bytes without a declared length. Three routes with two paths each, plus the
    // task without a path, make the 7 reports awaited below.
    for (const char* route : {"/missing", "/truncated", "/big-unsized"}) {
        downloader.createDownloadFileTask(server.url(route), kept, std::string("kept") + route);
        downloader.createDownloadFileTask(server.url(route), fresh, std::string("fresh") + route);
    }
    downloader.createDownloadFileTask(server.url("/data"), "", "no path");
    ASSERT_TRUE(outcomes.waitFor(7));
    for (const auto& [id, outcome] : outcomes.all()) {
        EXPECT_FALSE(outcome.success) << id;
    }
    EXPECT_EQ(outcomes.all()["no path"].errorCode, DownloadTask::kErrorInvalidParams);
    EXPECT_EQ(TempDir::read(kept), "saved before");
    EXPECT_FALSE(std::filesystem::exists(kept + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_FALSE(std::filesystem::exists(fresh + ".tmp"));
}

TEST(DownloaderTest, FiftyQueuedDownloadsAllFinish) {
    TestHttpServer server;
    Outcomes outcomes;
    Downloader downloader(testHints());
    outcomes.attach(downloader);
    // Each task asks for its own identifier, so task "7" must receive the body "7". An answer
    // delivered to the wrong task shows up as a mismatch.
    for (int i = 0; i < 50; ++i) {
        downloader.createDownloadDataTask(server.url("/echo/" + std::to_string(i)),
                                          std::to_string(i));
    }
    ASSERT_TRUE(outcomes.waitFor(50));
    const auto all = outcomes.all();
    ASSERT_EQ(all.size(), 50u);
    for (const auto& [id, outcome] : all) {
        EXPECT_EQ(outcome.calls, 1) << id;
        EXPECT_EQ(outcome.body, id);
    }
}

TEST(DownloaderTest, DestroyingItDropsUnfinishedTasksWithoutCallbacks) {
    TestHttpServer server;
    TempDir dir;
    Outcomes outcomes;
    const std::string path = dir.path() + "stalled.png";
    const auto started = std::chrono::steady_clock::now();
    {
        DownloaderHints hints = testHints();
        // With 60 s of low speed and 20 s in total, no stalled task can end by itself within the 5
        // s checked below. Only the destructor can finish this test in time.
        hints.lowSpeedTimeSeconds = 60;
        // Six tasks with at most two at a time leave at least four waiting, so the destructor
        // meets both running and queued ones.
        hints.maxConcurrentTasks = 2;
        Downloader downloader(hints);
        outcomes.attach(downloader);
        downloader.createDownloadFileTask(server.url("/stall"), path, "stalled");
        for (int i = 0; i < 5; ++i) {
            downloader.createDownloadDataTask(server.url("/stall"), "queued" + std::to_string(i));
        }
        // Gives the worker time to start the first transfers, so that there is something in flight
        // to abandon.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // The outcomes are declared outside the block, so a callback made during destruction would
    // still be recorded and seen here.
    EXPECT_TRUE(outcomes.all().empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
