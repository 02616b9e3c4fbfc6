// TestHttpServer: a small HTTP/1.1 server on 127.0.0.1 for the downloader's tests, one thread
// per connection, every answer closing its connection. Paths:
//   /data            200 with kDataBody
//   /echo/<text>     200 with <text>
//   /file            200 with kFileSize bytes of a counting pattern (filePattern())
//   /missing         404
//   /stall           200 that sends a little, then nothing until the server stops
//   /truncated       200 whose Content-Length promises more than is sent
//   /big             200 with kBigSize bytes and their Content-Length
//   /big-unsized     200 with kBigSize bytes and no length: the body ends when the line closes
//   /to-data         302 to /data
//   /to-file         302 to a file:// address
//   /loop            302 to itself
// A test may serve more targets itself (route), and hold their answers back until it lets them
// go (release), to keep a request in flight.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessaro::testing {

class TestHttpServer {
  public:
    static constexpr const char* kDataBody = "hello from the test server";
    static constexpr std::size_t kFileSize = 64 * 1024;
    static constexpr std::size_t kBigSize = 8 * 1024;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string url(const std::string& path) const;
    // Serves `target` (path and query) with the raw answer: status line, headers and body.
    void route(const std::string& target, std::string rawAnswer, bool held = false);
    // Lets every held answer go, now and from now on.
    void release();
    // The targets asked for so far, in the order they arrived.
    std::vector<std::string> requests();
    static std::string okAnswer(const std::string& body, const std::string& type = "text/plain");
    static std::string filePattern();
    // A loopback port that nothing listens on.
    static int closedPort();

  private:
    void acceptLoop();
    void serve(int connection);
    void answer(int connection, const std::string& path);
    void stallUntilStopped();
    bool answerRoute(int connection, const std::string& target);

    struct Route {
        std::string answer;
        bool held = false;
    };

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::mutex _mutex;
    std::condition_variable _stopped;
    std::vector<std::thread> _connections;
    std::map<std::string, Route> _routes;
    std::vector<std::string> _requests;
    bool _released = false;
    std::thread _acceptor;
};

}  // namespace tessaro::testing
