/*
 * Answers HTTP requests on loopback from a single background thread, which accepts a client, reads
 * its request, stores it and then replies or stays silent. Clients are handled strictly one after
 * another, so a second one waits in the listen backlog. The test thread and the server thread
 * share only the stop flag, which is atomic, and the request list, which the mutex guards. The
 * waits are short polls, so a stop or the deadline is noticed within moments, and destruction
 * stays quick even while a client hangs.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tidepool::sdk::test {

// A tiny HTTP server for tests on 127.0.0.1 and a free port. It serves at most `connections` requests with
// the canned response, then stops by itself; it also stops after `lifetime` whatever happens, and the
// destructor stops and joins it. With `answer` false it reads the request and never answers (a hung server).
class LocalHttpServer {
public:
    LocalHttpServer(std::string response, int connections, bool answer = true,
                    std::chrono::milliseconds lifetime = std::chrono::seconds(20))
        : _response(std::move(response)), _connections(connections), _answer(answer) {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 16) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
        _port = ntohs(address.sin_port);
        // The thread starts last, when the socket is listening and the port is known. A client may
        // therefore connect as soon as the constructor returns, even before the first accept.
        _thread =
            std::thread([this, deadline = std::chrono::steady_clock::now() + lifetime] { Serve(deadline); });
    }
    ~LocalHttpServer() {
        // The order matters: the flag lets Serve return, the join waits for that, and only then is
        // the listener closed, so the thread never polls a closed or reused descriptor.
        _stop = true;
        _thread.join();
        ::close(_listener);
    }
    // The running thread holds this pointer, so the object must stay where it was built.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // The raw requests received so far.
    std::vector<std::string> Requests() const {
        // Returns a copy made under the lock, because the server thread may be appending at the
        // same time.
        std::lock_guard lock(_mutex);
        return _requests;
    }

    // extraHeaders goes in just before the blank line, so each header in it must end with its own
    // CRLF.
    static std::string Response(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) +
               " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void Serve(std::chrono::steady_clock::time_point deadline) {
        // The counter rises only when a client was accepted, so idle polls don't use up the
        // allowed connections.
        for (int served = 0;
             served < _connections && !_stop && std::chrono::steady_clock::now() < deadline;) {
            pollfd listener{_listener, POLLIN, 0};
            // Waiting at most 20 ms brings the loop back to its stop and deadline checks, where a
            // plain accept could block forever.
            if (::poll(&listener, 1, 20) <= 0) continue;
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++served;
            // Reading happens outside the lock, so a slow client doesn't hold up a test that calls
            // Requests().
            std::string request = ReadRequest(client, deadline);
            {
                std::lock_guard lock(_mutex);
                _requests.push_back(std::move(request));
            }
            if (_answer) {
                // send may take only part of the data, so the loop continues from the bytes
                // already sent. MSG_NOSIGNAL turns a client that has gone away into an error
                // return instead of a SIGPIPE that would end the test process.
                for (size_t sent = 0; sent < _response.size();) {
                    const ssize_t n =
                        ::send(client, _response.data() + sent, _response.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    sent += static_cast<size_t>(n);
                }
            } else {
                // The connection is held open without a byte sent, so the client sees silence and
                // not a close.
                while (!_stop && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(client);
        }
    }

    // Reads the head and a Content-Length body.
    std::string ReadRequest(int client, std::chrono::steady_clock::time_point deadline) const {
        std::string request;
        char buffer[4096];
        while (!_stop && std::chrono::steady_clock::now() < deadline) {
            // The search covers the whole request again after each read, so an end of head split
            // between two reads is still found.
            const size_t headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const size_t at = request.find("Content-Length: ");
                // 16 is the length of the searched text, which must match in spelling and case;
                // stoul stops at the CR after the digits. Without the header the length is 0 and
                // the request ends with its head.
                const size_t length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                // The 4 covers the blank line's CRLF CRLF: with headEnd at 100 and a length of 20,
                // the request is complete at 124 bytes.
                if (request.size() >= headEnd + 4 + length) break;
            }
            pollfd fd{client, POLLIN, 0};
            if (::poll(&fd, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            // A client that closes or fails ends the read, and whatever arrived so far is returned
            // as the request.
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        return request;
    }

    std::string _response;
    int _connections;
    bool _answer;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    // Mutable so that the const Requests() can lock it.
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    // Declared last, so the members that Serve uses are all constructed before the thread can
    // start.
    std::thread _thread;
};

}  // namespace tidepool::sdk::test
