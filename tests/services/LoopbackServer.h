#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-purpose HTTP server on 127.0.0.1 for the remote configuration's network road:
// it answers every request with `reply` as it stands, or accepts and then says nothing, or
// answers what a handler makes of each request (on the server's thread).
class LoopbackServer {
public:
  enum class Mode { Answer, Silent };
  using Handler = std::function<std::string(const std::string& request)>;

  explicit LoopbackServer(Handler handler) : LoopbackServer(Mode::Answer, {}, std::move(handler)) {}
  LoopbackServer(Mode mode, std::string reply = {}, Handler handler = {})
      : mode_(mode), reply_(std::move(reply)), handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackServer() { stop(); }
  // Stops answering and closes the port, so later requests are refused.
  void stop() {
    if (stop_.exchange(true)) return;
    thread_.join();
    for (const int c : held_) ::close(c);
    ::close(listener_);
  }

  // The address to fetch.
  std::string url(const std::string& path = "/remote_config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // A full HTTP answer with `status` and `body`.
  // `headers` are more header lines, each ending in "\r\n".
  static std::string http(const std::string& body, int status = 200, const std::string& headers = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
  }
  // Requests accepted so far.
  int accepted() const { return accepted_; }
  // Blocks until a request has been accepted or `timeout` has passed; true when one has.
  bool waitForRequest(std::chrono::milliseconds timeout) {
    std::unique_lock lock(acceptedMutex_);
    return acceptedSignal_.wait_for(lock, timeout, [this] { return accepted_ > 0; });
  }
  // Blocks until `count` requests have been accepted or `timeout` has passed; true when they have.
  bool waitForRequests(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(acceptedMutex_);
    return acceptedSignal_.wait_for(lock, timeout, [this, count] { return accepted_ >= count; });
  }

private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      {
        std::lock_guard lock(acceptedMutex_);
        ++accepted_;
      }
      acceptedSignal_.notify_all();
      if (mode_ == Mode::Silent) {
        held_.push_back(client);  // accepted, never answered
        continue;
      }
      char request[4096];
      const ssize_t got = ::recv(client, request, sizeof request, 0);
      const std::string reply = handler_ ? handler_(std::string(request, got > 0 ? std::size_t(got) : 0)) : reply_;
      std::size_t sent = 0;
      while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  Mode mode_;                      // answer or stay silent
  std::string reply_;              // bytes sent to each request
  Handler handler_;                // makes each answer instead, when set
  int listener_ = -1;              // listening socket
  int port_ = 0;                   // where it listens
  std::atomic<bool> stop_{false};  // ends the thread
  std::atomic<int> accepted_{0};   // connections taken
  std::mutex acceptedMutex_;       // pairs with acceptedSignal_
  std::condition_variable acceptedSignal_;  // told of every accepted request
  std::vector<int> held_;          // silent connections kept open
  std::thread thread_;             // accepts and answers
};
