#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace services {

// Plain blocking HTTP(S) GET for service worker threads, bounded in time and size.
class HttpFetcher {
public:
  // The answer of one GET.
  struct Result {
    bool ok = false;     // a 200 answer arrived whole
    long status = 0;     // the HTTP status, 0 when none came
    std::string body;    // the answer, when ok
    std::string error;   // why not, when not ok
  };

  // Gets `url` (http:// or https:// only), giving up after `connectSeconds` to connect and
  // `totalSeconds` in all, on a body over `maxBytes`, or as soon as `cancel` turns true.
  static Result get(const std::string& url, double connectSeconds, double totalSeconds, std::size_t maxBytes,
                    const std::atomic<bool>* cancel = nullptr);
  // True for an address this fetcher will try.
  static bool isHttpUrl(const std::string& url);
};

}  // namespace services
