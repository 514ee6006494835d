#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-purpose HTTP server on 127.0.0.1 for the remote configuration's network road:
// it answers every request with `reply` as it stands, or accepts and then says nothing.
class LoopbackServer {
public:
  enum class Mode { Answer, Silent };

  LoopbackServer(Mode mode, std::string reply = {}) : mode_(mode), reply_(std::move(reply)) {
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
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    for (const int c : held_) ::close(c);
    ::close(listener_);
  }

  // The address to fetch.
  std::string url(const std::string& path = "/remote_config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // A full HTTP answer with `status` and `body`.
  static std::string http(const std::string& body, int status = 200) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  // Requests accepted so far.
  int accepted() const { return accepted_; }
  // Blocks until a request has been accepted or `timeout` has passed; true when one has.
  bool waitForRequest(std::chrono::milliseconds timeout) {
    std::unique_lock lock(acceptedMutex_);
    return acceptedSignal_.wait_for(lock, timeout, [this] { return accepted_ > 0; });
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
      (void)::recv(client, request, sizeof request, 0);
      std::size_t sent = 0;
      while (sent < reply_.size()) {
        const ssize_t n = ::send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  Mode mode_;                      // answer or stay silent
  std::string reply_;              // bytes sent to each request
  int listener_ = -1;              // listening socket
  int port_ = 0;                   // where it listens
  std::atomic<bool> stop_{false};  // ends the thread
  std::atomic<int> accepted_{0};   // connections taken
  std::mutex acceptedMutex_;       // pairs with acceptedSignal_
  std::condition_variable acceptedSignal_;  // told of every accepted request
  std::vector<int> held_;          // silent connections kept open
  std::thread thread_;             // accepts and answers
};
