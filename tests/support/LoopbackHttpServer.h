#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the web client and the table loader. It
// answers each request from a handler and can also misbehave on purpose: never answer,
// close without a word, send less body than it announced, or hold its answer until the test
// opens a named gate (to choose the order in which answers arrive).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace wrtest {

class LoopbackHttpServer {
public:
    enum class Mode {
        Answer,    // status line, Content-Length, body
        Chunked,   // status line, chunked body (no length known up front)
        Stall,     // read the request, then never answer
        Close,     // read the request, then close without answering
        Truncate,  // announce the whole body, send half of it, close
        Drip,      // announce the whole body, then send one byte every 50 ms
    };
    struct Response {
        int status = 200;
        std::string body;
        Mode mode = Mode::Answer;
        std::string gate;  // when set, the answer waits until Open(gate)
    };
    using Handler = std::function<Response(const std::string& target)>;

    enum class Family { V4, V6 };

    // On 127.0.0.1, or on [::1] with Family::V6.
    explicit LoopbackHttpServer(Handler handler, Family family = Family::V4)
        : handler_(std::move(handler)), family_(family) {
        listener_ = ::socket(family == Family::V6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) {
            throw std::runtime_error("loopback server: no socket");
        }
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bool listening = false;
        if (family == Family::V6) {
            sockaddr_in6 address{};
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            listening =
                ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener_, 16) == 0;
            socklen_t length = sizeof address;
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
            port_ = ntohs(address.sin6_port);
        } else {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            listening =
                ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener_, 16) == 0;
            socklen_t length = sizeof address;
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
            port_ = ntohs(address.sin_port);
        }
        if (!listening) {
            ::close(listener_);
            throw std::runtime_error("loopback server: cannot listen");
        }
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        acceptor_.join();
        for (std::thread& connection : connections_) {
            connection.join();
        }
        ::close(listener_);
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string BaseUrl() const {
        return (family_ == Family::V6 ? "http://[::1]:" : "http://127.0.0.1:") +
               std::to_string(port_);
    }

    void Open(const std::string& gate) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            openGates_.insert(gate);
        }
        changed_.notify_all();
    }

    // Every request target received so far ("/path?query"), in arrival order.
    std::vector<std::string> Targets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

    // Waits until `count` requests have arrived or the time is up.
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return targets_.size() >= count; });
    }

private:
    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stop_;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            connections_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Reads up to the blank line that ends the request head; false if the peer or the test
    // went away first.
    bool ReadHead(int client, std::string& head) {
        char buffer[2048];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (Stopping()) {
                return false;
            }
            pollfd ready{client, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return false;
            }
            head.append(buffer, static_cast<size_t>(got));
        }
        return true;
    }

    static bool SendAll(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    void Serve(int client) {
        std::string head;
        if (!ReadHead(client, head)) {
            return;
        }
        const size_t start = head.find(' ') + 1;
        const std::string target = head.substr(start, head.find(' ', start) - start);
        Response response;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
        }
        changed_.notify_all();
        response = handler_(target);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] {
                return stop_ || response.gate.empty() || openGates_.contains(response.gate);
            });
            if (stop_) {
                return;
            }
            if (response.mode == Mode::Stall) {
                changed_.wait(lock, [&] { return stop_; });
                return;
            }
        }
        if (response.mode == Mode::Close) {
            return;
        }
        std::string status = "HTTP/1.1 " + std::to_string(response.status) + " Test\r\n" +
                             "Content-Type: text/csv; charset=utf-8\r\nConnection: close\r\n";
        if (response.mode == Mode::Chunked) {
            SendAll(client, status + "Transfer-Encoding: chunked\r\n\r\n");
            const size_t piece = 4096;
            for (size_t at = 0; at < response.body.size(); at += piece) {
                const std::string part = response.body.substr(at, piece);
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                SendAll(client, size + part + "\r\n");
            }
            SendAll(client, "0\r\n\r\n");
            return;
        }
        status += "Content-Length: " + std::to_string(response.body.size()) + "\r\n\r\n";
        if (response.mode == Mode::Drip) {
            SendAll(client, status);
            for (char c : response.body) {
                if (Stopping() || !SendAll(client, std::string(1, c))) {
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return;
        }
        if (response.mode == Mode::Truncate) {
            SendAll(client, status + response.body.substr(0, response.body.size() / 2));
            return;
        }
        SendAll(client, status + response.body);
    }

    Handler handler_;
    Family family_ = Family::V4;
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // only the acceptor thread adds to it
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::set<std::string> openGates_;
    std::vector<std::string> targets_;
};

// A loopback port with nothing listening on it: connecting is refused at once. The socket stays
// bound for the object's life so that no one else takes the port meanwhile.
class RefusingPort {
public:
    RefusingPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(socket_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    uint16_t Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

}  // namespace wrtest
