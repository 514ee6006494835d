// The web build's HTTP GET: the browser's fetch, made from the remote configuration's worker
// thread, which may wait for it. Same answers as the desktop's: whole 200 answers only, bounded
// in time and size.
#include "platform/services/HttpFetcher.h"

#include <emscripten/fetch.h>

#include <cstring>

namespace services {

bool HttpFetcher::isHttpUrl(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

HttpFetcher::Result HttpFetcher::get(const std::string& url, double /*connectSeconds*/, double totalSeconds,
                                     std::size_t maxBytes, const std::atomic<bool>* cancel) {
  Result result;
  if (!isHttpUrl(url)) {
    result.error = "not an http:// or https:// address";
    return result;
  }
  if (cancel && cancel->load()) {
    result.error = "cancelled";
    return result;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(totalSeconds * 1000);
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    result.error = "the browser refused the request";
    return result;
  }
  result.status = fetch->status;
  if (fetch->status == 0) {
    result.error = "no answer (network, timeout or the server's cross-origin rules)";
  } else if (fetch->numBytes > maxBytes) {
    result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
  } else if (fetch->status != 200) {
    result.error = "the server answered " + std::to_string(fetch->status);
  } else if (cancel && cancel->load()) {
    result.error = "cancelled";
  } else {
    result.body.assign(fetch->data, std::size_t(fetch->numBytes));
    result.ok = true;
  }
  emscripten_fetch_close(fetch);
  return result;
}

}  // namespace services
