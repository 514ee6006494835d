// The web build's HTTP GET: the browser's fetch, made from the remote configuration's worker
// thread, which may wait for it. Same answers as the desktop's: whole 200 answers only, bounded
// in time and size, a 304 told apart, the final answer's headers kept. The browser follows
// redirects itself; an answer that came from another scheme, host or port is refused afterwards.
#include "platform/services/HttpFetcher.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cctype>
#include <cstring>

// The address the answer of fetch `id` finally came from (after the browser's redirects), written
// into `out` of `size` bytes; its length in bytes, 0 when unknown.
EM_JS(int, salon_fetch_final_url, (unsigned id, char* out, int size), {
  const xhr = Fetch.xhrs[id - 1];
  const at = (xhr && xhr.responseURL) || "";
  stringToUTF8(at, out, size);
  return lengthBytesUTF8(at);
});

namespace services {
namespace {

constexpr int kLongestAddress = 4096;  // a final address longer than this is not read

// Scheme, host and port of an address, lower-cased, the port filled in; "" when it cannot be read.
std::string origin(const std::string& url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return "";
  std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority;
  std::string port = scheme == "https" ? "443" : "80";
  const std::size_t close = authority.find(']');  // an IPv6 host is bracketed
  const std::size_t portColon = authority.find(':', close == std::string::npos ? 0 : close);
  if (portColon != std::string::npos) {
    host = authority.substr(0, portColon);
    if (portColon + 1 < authority.size()) port = authority.substr(portColon + 1);
  }
  if (host.empty()) return "";
  for (char& c : host) c = char(std::tolower(static_cast<unsigned char>(c)));
  return scheme + "://" + host + ":" + port;
}

// "Name: value" lines as the fetch wants them: name, value, ..., then a null.
std::vector<std::string> splitHeaders(const std::vector<std::string>& lines) {
  std::vector<std::string> parts;
  for (const std::string& line : lines) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    std::size_t start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    parts.push_back(line.substr(0, colon));
    parts.push_back(line.substr(start));
  }
  return parts;
}

// The answer's headers, names in lower case, bounded as on the desktop.
std::map<std::string, std::string> answerHeaders(emscripten_fetch_t* fetch) {
  std::map<std::string, std::string> headers;
  const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return headers;
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
  char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
  if (!pairs) return headers;
  for (char** p = pairs; p[0] && p[1] && headers.size() < 64; p += 2) {
    std::string name = p[0];
    std::string value = p[1];
    if (name.size() + value.size() > 8192) continue;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
    headers[name] = value;
  }
  emscripten_fetch_free_unpacked_response_headers(pairs);
  return headers;
}

}  // namespace

bool HttpFetcher::isHttpUrl(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

bool HttpFetcher::sameOrigin(const std::string& from, const std::string& to) {
  const std::string a = origin(from);
  return !a.empty() && a == origin(to);
}

HttpFetcher::Result HttpFetcher::get(const std::string& url, double /*connectSeconds*/, double totalSeconds,
                                     std::size_t maxBytes, const std::atomic<bool>* cancel,
                                     const std::vector<std::string>& requestHeaders) {
  Result result;
  if (!isHttpUrl(url)) {
    result.error = "not an http:// or https:// address";
    return result;
  }
  if (cancel && cancel->load()) {
    result.error = "cancelled";
    return result;
  }
  const std::vector<std::string> sent = splitHeaders(requestHeaders);
  std::vector<const char*> sentPointers;
  for (const std::string& part : sent) sentPointers.push_back(part.c_str());
  sentPointers.push_back(nullptr);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(totalSeconds * 1000);
  attr.requestHeaders = sentPointers.data();
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    result.error = "the browser refused the request";
    return result;
  }
  result.status = fetch->status;
  if (fetch->status != 0) result.headers = answerHeaders(fetch);
  std::string finalUrl(kLongestAddress, '\0');
  const int finalLength = salon_fetch_final_url(fetch->id, finalUrl.data(), kLongestAddress);
  finalUrl.resize(finalLength < kLongestAddress ? std::size_t(finalLength) : 0);
  if (fetch->status != 0 && !finalUrl.empty() && !sameOrigin(url, finalUrl)) {
    result.error = "refused a redirect to another scheme, host or port: " + finalUrl;
  } else if (fetch->status == 0) {
    result.error = "no answer (network, timeout or the server's cross-origin rules)";
  } else if (fetch->numBytes > maxBytes) {
    result.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
  } else if (fetch->status == 304) {
    result.notModified = true;
    result.error = "the server answered 304 (not modified)";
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
