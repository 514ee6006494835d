/*
 * Walks the arguments with one index that next() and the value readers both advance. next() must
 * come first, as it sets the flag that the readers and their error messages use. The first error
 * ends the walk, because next() then answers false. The typed readers build on value(), and
 * readGameFlag() uses them to fill the shared options.
 */
#include "content/CommandLine.h"

#include <charconv>
#include <cstdint>

namespace {

// A whole number in [min, max] written in full; nothing otherwise.
template <class T>
std::optional<T> wholeNumber(const std::string& text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The pointer must reach the end, so "12x" is refused; from_chars also takes no leading space or
  // '+', and no '-' for an unsigned type.
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace

bool CommandLine::next() {
  if (!error.empty() || index_ >= args_.size()) return false;
  flag_ = args_[index_++];
  inline_.reset();
  // "--seed=7" becomes the flag "--seed" with inline value "7". Only the first '=' splits, so a
  // value may itself contain one.
  if (const std::size_t eq = flag_.find('='); flag_.rfind("--", 0) == 0 && eq != std::string::npos) {
    inline_ = flag_.substr(eq + 1);
    flag_.resize(eq);
  }
  return true;
}

std::optional<std::string> CommandLine::value() {
  // An inline value leaves the index alone. "--data-dir=" yields an empty string here, not a
  // missing value; text() is what refuses it.
  if (inline_) return inline_;
  // The next argument is taken even when it starts with "--", unlike in optionalValue().
  if (index_ < args_.size()) return args_[index_++];
  error = flag_ + " needs a value";
  return std::nullopt;
}

std::optional<std::string> CommandLine::optionalValue() {
  if (inline_) return inline_;
  if (index_ < args_.size() && args_[index_].rfind("--", 0) != 0) return args_[index_++];
  return std::nullopt;
}

std::optional<std::string> CommandLine::text(const std::string& what) {
  const auto v = value();
  if (!v) return std::nullopt;
  if (v->empty()) {
    error = flag_ + " needs " + what;
    return std::nullopt;
  }
  return v;
}

bool CommandLine::noValue() {
  if (inline_) error = flag_ + " takes no value";
  return !inline_;
}

std::optional<long long> CommandLine::number(long long min, long long max) {
  const auto v = value();
  if (!v) return std::nullopt;
  const auto n = wholeNumber<long long>(*v, min, max);
  if (!n)
    error = flag_ + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got \"" +
            *v + "\"";
  return n;
}

std::optional<std::pair<int, int>> CommandLine::size() {
  const auto v = value();
  if (!v) return std::nullopt;
  const std::size_t x = v->find('x');
  // "1280x720" gives 1280 and 720. In "640x480x2" the second part is "480x2", which wholeNumber
  // refuses.
  const auto w = x == std::string::npos ? std::nullopt : wholeNumber<int>(v->substr(0, x), 64, 8192);
  const auto h = x == std::string::npos ? std::nullopt : wholeNumber<int>(v->substr(x + 1), 64, 8192);
  if (!w || !h) {
    error = flag_ + " needs WIDTHxHEIGHT in pixels, 64 to 8192 each, got \"" + *v + "\"";
    return std::nullopt;
  }
  return std::pair{*w, *h};
}

bool CommandLine::readGameFlag(GameOptions& options) {
  if (flag_ == "--fresh") {
    if (noValue()) options.fresh = true;
  } else if (flag_ == "--data-dir") {
    if (const auto v = text("a folder")) options.dataDir = *v;
  } else if (flag_ == "--platform") {
    const auto v = value();
    // True means the flag was recognised, not that its value was good; the error already says what
    // went wrong.
    if (!v) return true;
    if (*v == "android") options.platform = device::RuntimePlatform::Android;
    else if (*v == "ios") options.platform = device::RuntimePlatform::IPhonePlayer;
    else if (*v == "desktop") options.platform = device::RuntimePlatform::Desktop;
    else error = "--platform is android, ios or desktop, got \"" + *v + "\"";
  } else if (flag_ == "--data-root") {
    if (const auto v = text("a folder")) options.dataRoot = *v;
  } else if (flag_ == "--mediation-file") {
    if (const auto v = text("a file")) options.mediationFile = *v;
  } else if (flag_ == "--remote-config") {
    if (const auto v = text("a template file or an http(s) address")) options.remoteConfig = *v;
  } else if (flag_ == "--remote-poll") {
    // Whole seconds, up to a day; 0 asks the server only once, at start.
    if (const auto v = number(0, 86400)) options.remotePollSeconds = int(*v);
  } else if (flag_ == "--seed") {
    const auto v = value();
    if (!v) return true;
    const auto seed = wholeNumber<std::uint64_t>(*v, 0, UINT64_MAX);
    if (seed)
      options.seed = *seed;
    else
      error = "--seed needs a whole number from 0, got \"" + *v + "\"";
  } else {
    // No error is set here, so the caller can still try its own flags before calling unknown().
    return false;
  }
  return true;
}
