#pragma once
#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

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
    bool notModified = false;  // a 304 answer: what the request's validators name is still current
    std::map<std::string, std::string> headers;  // the final answer's headers, names in lower case
  };

  static constexpr int kMaxRedirects = 3;  // redirects followed before giving up

  // Gets `url` (http:// or https:// only), giving up after `connectSeconds` to connect and
  // `totalSeconds` in all, on a body over `maxBytes`, or as soon as `cancel` turns true.
  // `requestHeaders` are sent as they are ("If-None-Match: \"abc\"").
  // Redirects are followed only within the same scheme, host and port; any other is refused
  // with an error naming where it led.
  static Result get(const std::string& url, double connectSeconds, double totalSeconds, std::size_t maxBytes,
                    const std::atomic<bool>* cancel = nullptr, const std::vector<std::string>& requestHeaders = {});
  // True for an address this fetcher will try.
  static bool isHttpUrl(const std::string& url);
  // True when `to` has the scheme, host and port of `from` (a redirect that may be followed).
  static bool sameOrigin(const std::string& from, const std::string& to);
};

}  // namespace services
