/*
 * Performs a blocking GET with libcurl and turns the outcome into a Result. get() sets up a single
 * handle whose callbacks share one Transfer: onData() collects the body up to the limit,
 * onHeader() keeps the headers of the newest answer, and onProgress() lets another thread stop the
 * transfer. libcurl's own redirect handling is off, so get() loops over the hops itself and checks
 * each target with sameOrigin(). After the loop the possible failures are tested in a fixed order,
 * and only a 200 hands over the body.
 */
#include "platform/services/HttpFetcher.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace services {
namespace {

// What the transfer callbacks share.
struct Transfer {
  std::string body;                          // received so far
  std::size_t maxBytes = 0;                  // refuse more than this
  bool tooLarge = false;                     // the answer ran over
  const std::atomic<bool>* cancel = nullptr; // ask to stop
  std::map<std::string, std::string> headers;  // of the answer being received
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Tested before appending, so the body never grows past the limit: with 900 of 1000 bytes held,
  // a chunk of 100 is taken and one of 101 refused.
  if (t->body.size() + bytes > t->maxBytes) {
    t->tooLarge = true;
    // Taking fewer bytes than offered makes libcurl fail with a general write error; the flag lets
    // get() name the real cause.
    return 0;  // stops the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

// One header line of an answer; a status line starts a new answer (after a redirect or a
// "100 Continue"), so only the final answer's headers are kept.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The data has no terminator, so the length must be given.
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.starts_with("HTTP/")) {
    t->headers.clear();
    return bytes;
  }
  const std::size_t colon = line.find(':');
  // Skips the blank line that ends the headers, anything without a name, and whatever exceeds the
  // limits. The full count is still returned, because any other value would abort the transfer.
  if (colon == std::string::npos || colon == 0 || t->headers.size() >= 64 || line.size() > 8192) return bytes;
  std::string name = line.substr(0, colon);
  // Header names ignore case, so they are stored in lower case for a plain map lookup.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::size_t start = colon + 1;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  // A name that comes twice keeps its last value.
  t->headers[name] = line.substr(start);
  return bytes;
}

// libcurl calls this also while no data arrives, so a stalled transfer can be cancelled too. A
// non-zero answer aborts it; a null `cancel` means it cannot be stopped this way.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* t = static_cast<const Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

// Scheme, host and port of an address, lower-cased, "" when it cannot be read.
std::string origin(const std::string& url) {
  CURLU* parts = curl_url();
  std::string out;
  if (parts && curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // CURLU_DEFAULT_PORT fills in a port the address leaves out, so an https address without one
    // equals the same address with port 443.
    if (curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out = std::string(scheme) + "://" + host + ":" + port;
      for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    // Pointers that were never filled are still null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parts);
  return out;
}

}  // namespace

bool HttpFetcher::isHttpUrl(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

bool HttpFetcher::sameOrigin(const std::string& from, const std::string& to) {
  const std::string a = origin(from);
  // An unreadable address gives "", and the empty test keeps two unreadable addresses from
  // counting as the same place.
  return !a.empty() && a == origin(to);
}

HttpFetcher::Result HttpFetcher::get(const std::string& url, double connectSeconds, double totalSeconds,
                                     std::size_t maxBytes, const std::atomic<bool>* cancel,
                                     const std::vector<std::string>& requestHeaders) {
  static std::once_flag initialised;
  // libcurl's global setup must be complete before a handle is made; call_once makes concurrent
  // first callers wait for it.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Result result;
  if (!isHttpUrl(url)) {
    result.error = "not an http:// or https:// address";
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "could not start a transfer";
    return result;
  }
  Transfer transfer;
  transfer.maxBytes = maxBytes;
  transfer.cancel = cancel;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one at a time, so each can be checked before it is taken.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
  // libcurl takes whole milliseconds: 2.5 seconds becomes 2500.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(totalSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  // libcurl calls the progress function only with this off; without it `cancel` would have no
  // effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_slist* sent = nullptr;
  // A failed append returns null and leaves the old list intact, so `sent` is replaced only on
  // success.
  for (const std::string& header : requestHeaders)
    if (curl_slist* more = curl_slist_append(sent, header.c_str())) sent = more;
  if (sent) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, sent);
  std::string at = url;
  std::string refused;  // where a redirect to another place led
  CURLcode rc = CURLE_OK;
  for (int hop = 0;; ++hop) {
    // Drops the body of the redirect just left, so the size limit applies to each answer by
    // itself.
    transfer.body.clear();
    curl_easy_setopt(curl, CURLOPT_URL, at.c_str());
    rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    char* next = nullptr;
    // With redirect following off, libcurl still reports where the answer points. A 3xx without a
    // target, such as 304, leaves the loop as the final answer.
    if (rc != CURLE_OK || result.status < 300 || result.status > 399 ||
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
      break;
    if (!sameOrigin(url, next)) {
      refused = next;
      break;
    }
    // With kMaxRedirects at 3, hops 0 to 2 may each follow a redirect and one on hop 3 is an
    // error, so at most four requests go out.
    if (hop == kMaxRedirects) {
      rc = CURLE_TOO_MANY_REDIRECTS;
      break;
    }
    // `next` belongs to the handle, so it is copied before the next transfer or the cleanup can
    // invalidate it.
    at = next;
  }
  curl_easy_cleanup(curl);
  // The handle uses this list without copying it, so it is freed only after the handle is gone.
  curl_slist_free_all(sent);
  result.headers = std::move(transfer.headers);
  // The order matters: a refused redirect leaves `rc` at CURLE_OK, and an oversized body would
  // otherwise show as a mere write error.
  if (!refused.empty()) {
    result.error = "refused a redirect to another scheme, host or port: " + refused;
  } else if (transfer.tooLarge) {
    result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
  } else if (rc != CURLE_OK) {
    // The buffer stays empty for a code set by the loop itself, such as too many redirects; the
    // general text then serves.
    result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  } else if (result.status == 304) {
    result.notModified = true;
    result.error = "the server answered 304 (not modified)";
  } else if (result.status != 200) {
    result.error = "the server answered " + std::to_string(result.status);
  } else {
    result.ok = true;
    result.body = std::move(transfer.body);
  }
  return result;
}

}  // namespace services
