/*
 * Serves a reply chosen by the test over a real socket and keeps the text of the requests it
 * reads. The worker thread accepts a connection, reads as far as the blank line after the headers,
 * then records the request and copies the current reply under one mutex, so a test can exchange
 * the reply between connections. Waiters are woken before the reply goes out, which lets a test
 * act while an answer is still pending. Stopping sets an atomic flag that the worker polls, joins
 * the worker and closes the listening socket. A second class supplies an address where connecting
 * fails.
 */
#pragma once

// A small HTTP server on 127.0.0.1 for the update checker's tests: one thread, one connection at
// a time, every loop bounded in time, stopped by its destructor.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvextest
{
// What the server does with each connection after reading the request.
struct Reply
{
    enum Kind
    {
        send,    // send `bytes` at once, then close
        trickle, // send the first `headBytes` at once, then `pieceBytes` every `pieceIntervalMs`
        silent   // send nothing and hold the connection until the server stops
    };

    Kind kind = send;
    std::string bytes;
    // Must not exceed the size of `bytes`, because the first send takes this many without
    // checking.
    std::size_t headBytes = 0;
    std::size_t pieceBytes = 1;
    int pieceIntervalMs = 10;
};

// Content-Length is taken from the body, so a body of 2 bytes gives 2. Each line in `extraHeaders`
// must bring its own \r\n, because the blank line that ends the headers follows directly.
inline std::string httpAnswer (const std::string& statusLine, const std::string& body,
                               const std::string& extraHeaders = {})
{
    return "HTTP/1.1 " + statusLine + "\r\nContent-Type: application/json\r\nContent-Length: "
        + std::to_string (body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

class LoopbackServer
{
public:
    explicit LoopbackServer (Reply replyToUse)
        : reply (std::move (replyToUse))
    {
        listener = ::socket (AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, read back below, so tests running side by side
        // do not collide.
        address.sin_port = 0;

        // On failure no worker starts and the port stays 0; stop() copes with a worker that never
        // ran.
        if (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || ::listen (listener, 4) != 0)
            return;

        socklen_t length = sizeof (address);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);
        worker = std::thread ([this] { serve(); });
    }

    ~LoopbackServer() { stop(); }

    // Can be called again, as the destructor does after an explicit stop: the worker is no longer
    // joinable and the listener is -1. The join comes before the close so that the worker never
    // polls a closed descriptor.
    void stop()
    {
        stopping = true;

        if (worker.joinable())
            worker.join();

        if (listener >= 0)
            ::close (listener);

        listener = -1;
    }

    int getPort() const { return port; }

    std::string root() const { return "http://127.0.0.1:" + std::to_string (port) + "/"; }

    void setReply (Reply newReply)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        reply = std::move (newReply);
    }

    std::vector<std::string> requests() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return received;
    }

    // Waits until `count` requests have been read; false after `timeoutMs`.
    bool waitForRequests (std::size_t count, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return requestArrived.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                        [&] { return received.size() >= count; });
    }

private:
    static constexpr int longestHoldMs = 20000;

    void serve()
    {
        const auto started = std::chrono::steady_clock::now();

        while (! stopping && std::chrono::steady_clock::now() - started < std::chrono::seconds (60))
        {
            // Waits at most 20 ms at a time instead of blocking in accept(), so that the stop flag
            // is noticed soon.
            pollfd waiting { listener, POLLIN, 0 };

            if (::poll (&waiting, 1, 20) <= 0)
                continue;

            const int connection = ::accept (listener, nullptr, nullptr);

            if (connection < 0)
                continue;

            handle (connection);
            ::close (connection);
        }
    }

    void handle (int connection)
    {
        std::string request;
        char piece[1024];
        const auto started = std::chrono::steady_clock::now();

        // A request cut off by the size limit, the 5 s limit or a stop is still recorded as far as
        // it came; one whose client closes early is dropped below.
        while (request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536 && ! stopping
               && std::chrono::steady_clock::now() - started < std::chrono::seconds (5))
        {
            pollfd waiting { connection, POLLIN, 0 };

            if (::poll (&waiting, 1, 20) <= 0)
                continue;

            const auto got = ::recv (connection, piece, sizeof (piece), 0);

            if (got <= 0)
                return;

            request.append (piece, static_cast<std::size_t> (got));
        }

        Reply current;

        {
            const std::lock_guard<std::mutex> lock (mutex);
            received.push_back (request);
            current = reply;
        }

        requestArrived.notify_all();

        switch (current.kind)
        {
            case Reply::send:
                sendAll (connection, current.bytes.data(), current.bytes.size());
                break;

            case Reply::trickle:
            {
                sendAll (connection, current.bytes.data(), current.headBytes);

                for (auto sent = current.headBytes; sent < current.bytes.size() && ! stopping;)
                {
                    // The pause comes before each piece: 1200 bytes in pieces of 20 with 50 ms
                    // pauses take 60 rounds, at least 3000 ms.
                    std::this_thread::sleep_for (std::chrono::milliseconds (current.pieceIntervalMs));
                    const auto count = std::min (current.pieceBytes, current.bytes.size() - sent);

                    if (! sendAll (connection, current.bytes.data() + sent, count))
                        break;

                    sent += count;
                }

                break;
            }

            case Reply::silent:
            {
                const auto holdStarted = std::chrono::steady_clock::now();

                while (! stopping
                       && std::chrono::steady_clock::now() - holdStarted < std::chrono::milliseconds (longestHoldMs))
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));

                break;
            }
        }
    }

    // send() may take only part of the data, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of a
    // SIGPIPE, which by default would end the test program.
    static bool sendAll (int connection, const char* data, std::size_t size)
    {
        while (size > 0)
        {
            const auto sent = ::send (connection, data, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return false;

            data += sent;
            size -= static_cast<std::size_t> (sent);
        }

        return true;
    }

    mutable std::mutex mutex;
    std::condition_variable requestArrived;
    Reply reply;
    std::vector<std::string> received;
    // Written by the thread that calls stop() and read by the worker without the mutex, hence
    // atomic.
    std::atomic<bool> stopping { false };
    int listener = -1;
    int port = 0;
    std::thread worker;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, held while it lives.
class RefusingPort
{
public:
    RefusingPort()
    {
        socketHandle = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        socklen_t length = sizeof (address);

        // Without a port of its own the address ends in port 0, which refuses connections too.
        if (::bind (socketHandle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
            && ::getsockname (socketHandle, reinterpret_cast<sockaddr*> (&address), &length) == 0)
            port = ntohs (address.sin_port);
    }

    ~RefusingPort() { ::close (socketHandle); }

    std::string root() const { return "http://127.0.0.1:" + std::to_string (port) + "/"; }

private:
    int socketHandle = -1;
    int port = 0;
};
} // namespace orvextest
