/*
 * Sends one JSON POST per Fetch on a thread of its own and brings the result back as a
 * TransportAnswer. Fetch copies what the thread needs and starts Exchange, which connects, writes
 * the request and feeds received bytes to HttpResponseReader until that is done or failed. The
 * sockets are non-blocking, so a connect, send or receive that would block goes through WaitFor,
 * which watches the shared deadline and the cancel pipe together. The worker posts its answer to
 * the dispatcher and then raises its finished flag, which lets a later Fetch join it; the
 * destructor wakes and joins the rest.
 */
#include "sdk/remote_config/HttpTransport.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/log/Log.h"
#include "sdk/remote_config/HttpResponseReader.h"

namespace tidepool::sdk {
namespace {

using Clock = std::chrono::steady_clock;

// Closes the socket however the exchange ends.
class Socket {
public:
    // Takes over the descriptor. The -1 of a failed Connect is accepted and leaves nothing to
    // close.
    explicit Socket(int fd) : _fd(fd) {}
    ~Socket() {
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return _fd; }

private:
    int _fd;
};

// Frees the whole list through its head, so Connect walks it with a separate pointer and leaves
// the head in place.
struct AddressList {
    addrinfo* head = nullptr;
    ~AddressList() {
        if (head) ::freeaddrinfo(head);
    }
};

enum class Wait { Ready, TimedOut, Cancelled, Failed };

// Waits until the socket is ready for `events`, the deadline passes or the transport is shut down.
Wait WaitFor(int fd, short events, int cancelFd, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The count is cut to whole milliseconds, so less than one millisecond left already counts
        // as timed out.
        if (left <= 0) return Wait::TimedOut;
        pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        // A single poll lasts at most 60 seconds, which keeps the cast to int in range. With 150
        // 000 ms left the loop polls for 60 000, 60 000 and then about 30 000 ms, recomputing the
        // rest each time.
        const int n = ::poll(fds, cancelFd >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Wait::Failed;
        }
        if (n == 0) continue;
        // Tested before the socket, so a shutdown wins when both descriptors are ready at once.
        if (cancelFd >= 0 && (fds[1].revents & POLLIN)) return Wait::Cancelled;
        // An error or hang-up also counts as ready: the caller's next socket call then reports the
        // actual cause.
        if (fds[0].revents & (events | POLLERR | POLLHUP)) return Wait::Ready;
    }
}

// Leaves ok at its initial value; the successful end of Exchange is the one place here that sets
// it.
TransportAnswer Failure(std::string error) {
    TransportAnswer answer;
    answer.error = std::move(error);
    return answer;
}

std::string WaitError(Wait wait, std::string_view during, double timeoutSeconds) {
    switch (wait) {
        case Wait::TimedOut:
            return "timed out after " + std::to_string(timeoutSeconds) + " s while " + std::string(during);
        case Wait::Cancelled:
            return "cancelled while " + std::string(during);
        default:
            return "poll failed while " + std::string(during) + ": " + std::strerror(errno);
    }
}

// A non-blocking socket connected to one of the host's addresses, or -1 with the reason in `error`.
int Connect(const HttpUrl& url, int cancelFd, Clock::time_point deadline, double timeoutSeconds,
            std::string& error) {
    addrinfo hints{};
    // Accepts IPv4 and IPv6 addresses alike; the loop below tries them in the resolver's order.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    AddressList addresses;
    const std::string port = std::to_string(url.port);
    if (const int rc = ::getaddrinfo(url.host.c_str(), port.c_str(), &hints, &addresses.head); rc != 0) {
        error = "cannot resolve " + url.host + ": " + ::gai_strerror(rc);
        return -1;
    }
    // Stands if no socket can be created for any address; otherwise a later failure overwrites it,
    // so the caller sees the reason of the last attempt.
    error = "no address of " + url.host + " accepted the connection";
    for (addrinfo* a = addresses.head; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
        if (errno == EINPROGRESS) {
            // A non-blocking connect becomes writable when it ends, whether it succeeded or not.
            // SO_ERROR tells the two apart, so readiness alone must not be taken as connected.
            const Wait wait = WaitFor(fd, POLLOUT, cancelFd, deadline);
            int soError = 0;
            socklen_t length = sizeof soError;
            if (wait == Wait::Ready && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 &&
                soError == 0)
                return fd;
            // A timeout or cancellation ends the whole search, since the remaining addresses share
            // the same deadline and cancel pipe. A refused connection only moves on to the next
            // address.
            if (wait != Wait::Ready) {
                ::close(fd);
                error = WaitError(wait, "connecting", timeoutSeconds);
                return -1;
            }
            error = "cannot connect to " + url.HostHeader() + ": " + std::strerror(soError);
        } else {
            error = "cannot connect to " + url.HostHeader() + ": " + std::strerror(errno);
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

HttpTransport::HttpTransport(engine::MainThreadDispatcher& dispatcher, HttpUrl url, Options options)
    : _dispatcher(dispatcher), _url(std::move(url)), _options(options) {
    if (::pipe2(_cancelPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Without the pipe the workers still end, at their timeout at the latest.
        engine::Log::Error(std::string("RemoteConfig - cannot create the HTTP shutdown pipe: ") +
                           std::strerror(errno));
        // With -1 here WaitFor polls the socket alone, and the destructor skips both the wake-up
        // and the closing.
        _cancelPipe[0] = _cancelPipe[1] = -1;
    }
}

HttpTransport::~HttpTransport() {
    // The order matters: wake, join, then close. The byte is never read, so the pipe stays
    // readable and one write reaches every worker that polls it. Closing before the joins could
    // leave a worker polling a descriptor number that is already reused.
    if (_cancelPipe[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t written = ::write(_cancelPipe[1], &wake, 1);
    }
    for (Worker& worker : _workers) worker.thread.join();
    for (const int fd : _cancelPipe)
        if (fd >= 0) ::close(fd);
}

std::string HttpTransport::Describe() const {
    return "http " + _url.ToString();
}

void HttpTransport::JoinFinishedWorkers() {
    std::erase_if(_workers, [](Worker& worker) {
        // The flag is the last thing a worker sets, so joining a finished one hardly waits.
        // Workers still running are kept for a later call or the destructor.
        if (!worker.finished->load()) return false;
        worker.thread.join();
        return true;
    });
}

void HttpTransport::Fetch(std::string requestBody, Completion completion) {
    // Reaping here keeps the list from growing with every fetch made over the transport's life.
    JoinFinishedWorkers();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Expires with the transport. The posted task checks it before calling the completion, so an
    // answer still queued at that point is dropped.
    std::weak_ptr<int> alive = _alive;
    engine::MainThreadDispatcher* dispatcher = &_dispatcher;
    // The URL, options and pipe descriptor are captured by value, so the worker does not read the
    // transport's members from its own thread.
    std::thread thread([url = _url, options = _options, cancelFd = _cancelPipe[0],
                        body = std::move(requestBody), completion = std::move(completion), alive, dispatcher,
                        finished]() mutable {
        TransportAnswer answer = Exchange(url, body, options, cancelFd);
        // Posting happens before the worker reports itself finished, and the destructor joins every worker,
        // so the dispatcher is never touched after the transport is gone.
        dispatcher->Post([alive, completion = std::move(completion), answer = std::move(answer)]() mutable {
            if (alive.lock()) completion(std::move(answer));
        });
        finished->store(true);
    });
    _workers.push_back({std::move(thread), std::move(finished)});
}

TransportAnswer HttpTransport::Exchange(const HttpUrl& url, const std::string& body, const Options& options,
                                        int cancelFd) {
    const double timeout = options.timeoutSeconds;
    // Fixed once and passed to every wait, so the stages share one budget: with a 10 s timeout, 4
    // s spent connecting leave 6 s for sending and receiving.
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
    std::string error;
    const Socket socket(Connect(url, cancelFd, deadline, timeout, error));
    if (socket.Fd() < 0) return Failure(error);

    // "Connection: close" fits the one exchange per socket made here. Content-Length counts the
    // bytes of the body, not its characters.
    const std::string request = "POST " + url.path + " HTTP/1.1\r\nHost: " + url.HostHeader() +
                                "\r\nUser-Agent: tidepool-remote-config\r\nContent-Type: application/json\r\n"
                                "Accept: application/json\r\nConnection: close\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    for (size_t sent = 0; sent < request.size();) {
        // MSG_NOSIGNAL makes a connection closed by the peer come back as an error instead of a
        // SIGPIPE that could end the process.
        const ssize_t n = ::send(socket.Fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            // The kernel may take only part of the data. If 300 of 500 bytes go out, the next
            // round sends the 200 left from offset 300.
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The socket's send buffer is full; wait for room and send again from the same offset.
            if (const Wait wait = WaitFor(socket.Fd(), POLLOUT, cancelFd, deadline); wait != Wait::Ready)
                return Failure(WaitError(wait, "sending the request", timeout));
            continue;
        }
        return Failure("cannot send the request: " + std::string(std::strerror(errno)));
    }

    HttpResponseReader reader(options.maxResponseBytes);
    char buffer[16 * 1024];
    // Ends as soon as the reader has a whole response or refuses it, so a body of known length
    // does not depend on the peer closing the connection.
    while (reader.Current() == HttpResponseReader::State::NeedMore) {
        const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, 0);
        if (n > 0) {
            reader.Feed(std::string_view(buffer, static_cast<size_t>(n)));
        } else if (n == 0) {
            // The peer closed. Only now can the reader settle a body framed by the end of the
            // connection, or reject one that was cut short.
            reader.FinishAtEndOfStream();
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Reading is tried first and waiting happens only when nothing is there; once ready,
            // the loop goes back to recv.
            if (const Wait wait = WaitFor(socket.Fd(), POLLIN, cancelFd, deadline); wait != Wait::Ready)
                return Failure(WaitError(wait, "waiting for the answer", timeout));
        } else {
            return Failure("the connection failed: " + std::string(std::strerror(errno)));
        }
    }
    if (reader.Current() == HttpResponseReader::State::Failed)
        return Failure("bad HTTP response: " + reader.Error());
    // Redirects are not followed: a 302 is a failure just like a 404 or a 500.
    if (reader.Status() < 200 || reader.Status() > 299)
        return Failure("the server answered with HTTP status " + std::to_string(reader.Status()));
    TransportAnswer answer;
    answer.ok = true;
    answer.body = reader.Body();
    return answer;
}

}  // namespace tidepool::sdk
