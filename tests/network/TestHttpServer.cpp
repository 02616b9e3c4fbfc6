/*
 * Runs a small HTTP server on a loopback port, so that client code can meet normal, slow and
 * broken answers without leaving the machine. The constructor binds the port and starts an accept
 * thread, which gives each connection its own thread to read one request, answer it and close.
 * Routes set by a test are looked up before the built-in paths. A mutex guards the routes and the
 * request log, and the condition variable _stopped wakes waiting answers on release or shutdown.
 */
#include "tests/network/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tessaro::testing {

namespace {

// One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that hung
// up into an error return instead of a signal that would end the test process, and the rest is
// then dropped.
void sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// The extra text must be whole header lines, each with its own line break, because the break added
// last forms the blank line that ends the headers.
std::string head(const std::string& status, const std::string& extra) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + extra + "\r\n";
}

std::string ok(const std::string& body) {
    return head("200 OK", "Content-Length: " + std::to_string(body.size()) + "\r\n") + body;
}

std::string redirect(const std::string& location) {
    return head("302 Found", "Location: " + location + "\r\nContent-Length: 0\r\n");
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to a free loopback port; the port through `port`.
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // Port 0 lets the system pick a free port, which getsockname reads back after the bind.
    sockaddr_in address = loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        throw std::runtime_error("cannot bind a loopback port");
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

TestHttpServer::TestHttpServer() {
    _listener = bindLoopback(_port);
    ::listen(_listener, 64);
    // The socket is already listening here, so a client can connect as soon as the constructor
    // returns.
    _acceptor = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    {
        // Setting the flag under the mutex keeps an answer from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    ::shutdown(_listener, SHUT_RDWR);
    // The shutdown above gets the thread out of a blocking accept. It is joined before the
    // connections, so the list cannot grow while it is walked.
    _acceptor.join();
    ::close(_listener);
    for (auto& connection : _connections) {
        connection.join();
    }
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::string TestHttpServer::filePattern() {
    std::string bytes(kFileSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A period of 251 does not line up with common block sizes: 1024 leaves a remainder of 20,
        // so a lost or repeated block shifts the pattern and shows up.
        bytes[i] = static_cast<char>(i % 251);
    }
    return bytes;
}

int TestHttpServer::closedPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

void TestHttpServer::acceptLoop() {
    while (!_stopping) {
        const int connection = ::accept(_listener, nullptr, nullptr);
        if (connection < 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _connections.emplace_back([this, connection] { serve(connection); });
    }
}

void TestHttpServer::serve(int connection) {
    // A client that sends nothing would otherwise block this thread for good, and with it the join
    // in the destructor.
    timeval timeout{5, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string request;
    char buffer[1024];
    // Reading stops at the blank line after the headers, or once 16384 bytes have arrived; a body
    // is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /data HTTP/1.1" start is 4 and end is 9, which cuts out "/data". Without a space,
    // npos + 1 wraps to 0, which the test on start catches.
    const std::size_t start = request.find(' ') + 1;
    const std::size_t end = request.find(' ', start);
    if (start != 0 && end != std::string::npos) {
        answer(connection, request.substr(start, end - start));
    }
    ::close(connection);
}

void TestHttpServer::route(const std::string& target, std::string rawAnswer, bool held) {
    std::lock_guard<std::mutex> lock(_mutex);
    _routes[target] = Route{std::move(rawAnswer), held};
}

void TestHttpServer::release() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Nothing here sets this back, so held routes requested later are answered at once.
        _released = true;
    }
    _stopped.notify_all();
}

std::vector<std::string> TestHttpServer::requests() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::string TestHttpServer::okAnswer(const std::string& body, const std::string& type) {
    return head("200 OK", "Content-Type: " + type +
                              "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
           body;
}

bool TestHttpServer::answerRoute(int connection, const std::string& target) {
    std::unique_lock<std::mutex> lock(_mutex);
    // The target is logged before the lookup, so requests for built-in and unknown paths are
    // listed too.
    _requests.push_back(target);
    const auto found = _routes.find(target);
    if (found == _routes.end()) {
        return false;
    }
    // A copy is needed because the wait gives up the mutex, and route may replace the entry
    // meanwhile.
    const Route route = found->second;
    if (route.held) {
        _stopped.wait(lock, [this] { return _released || _stopping.load(); });
    }
    // Sending happens without the mutex, so a slow client does not hold up other connections.
    lock.unlock();
    sendAll(connection, route.answer);
    return true;
}

void TestHttpServer::answer(int connection, const std::string& path) {
    if (answerRoute(connection, path)) {
        return;
    }
    if (path == "/data") {
        sendAll(connection, ok(kDataBody));
    } else if (path.rfind("/echo/", 0) == 0) {
        sendAll(connection, ok(path.substr(6)));
    } else if (path == "/file") {
        sendAll(connection, ok(filePattern()));
    } else if (path == "/stall") {
        // Eight of the promised 1000 bytes are sent and the connection stays open, so the client
        // waits for the rest.
        sendAll(connection, head("200 OK", "Content-Length: 1000\r\n") + "a little");
        stallUntilStopped();
    } else if (path == "/truncated") {
        // Here the connection closes after 100 of 1000 bytes, so the body ends early instead of
        // stalling.
        sendAll(connection, head("200 OK", "Content-Length: 1000\r\n") + std::string(100, 't'));
    } else if (path == "/big") {
        sendAll(connection, ok(std::string(kBigSize, 'b')));
    } else if (path == "/big-unsized") {
        // No length is given, so only the close tells the client where the body ends.
        sendAll(connection, head("200 OK", "") + std::string(kBigSize, 'u'));
    } else if (path == "/to-data") {
        sendAll(connection, redirect("/data"));
    } else if (path == "/to-file") {
        sendAll(connection, redirect("file:///etc/hostname"));
    } else if (path == "/loop") {
        sendAll(connection, redirect("/loop"));
    } else {
        sendAll(connection, head("404 Not Found", "Content-Length: 9\r\n") + "not here\n");
    }
}

void TestHttpServer::stallUntilStopped() {
    std::unique_lock<std::mutex> lock(_mutex);
    // A release also wakes this wait, but the condition looks only at _stopping, so it goes back
    // to sleep until shutdown or the 30 second limit.
    _stopped.wait_for(lock, std::chrono::seconds(30), [this] { return _stopping.load(); });
}

}  // namespace tessaro::testing
