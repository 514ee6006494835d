#include "platform/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

constexpr int kUnknownMemory = 4096;       // megabytes assumed when the host does not say
constexpr std::size_t kLinksKept = 32;     // opened links remembered
constexpr std::size_t kLoggedUrlChars = 200;  // longest refused link written to the log

// What the game has been told about, and asked of, the phone.
struct DeviceState {
  int memory = 0;                                    // megabytes; 0 until first read
  std::string model;                                 // empty until first read
  Device::Resolution resolution;                     // screen mode in force
  int resolutionChanges = 0;                         // switches asked for
  int sleepTimeout = Device::kSystemSetting;         // screen sleep setting
  int vibrations = 0;                                // buzzes asked for
  std::vector<std::string> links;                    // opened links, latest few
  std::function<void(const std::string&)> opener;    // hands a link to the browser
};

DeviceState& state() {
  static DeviceState s;
  return s;
}

// The host's model name from its firmware tables, or a plain name.
std::string hostModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (in && std::getline(in, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) return line;
  }
  return "Linux PC";
}

// A link as the log may show it: control characters escaped, long ones cut.
std::string printable(std::string_view url) {
  std::string out;
  for (const char ch : url.substr(0, kLoggedUrlChars)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  if (url.size() > kLoggedUrlChars) out += "...";
  return out;
}

// Why a link may not be opened, or empty when it may: an http or https scheme, a host, and
// no spaces or control characters that a browser or shell could misread.
std::string refusal(std::string_view url) {
  if (url.empty()) return "empty link";
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return "spaces or control characters";
  }
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos) return "only http and https links are opened";
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return "only http and https links are opened";
  const std::string_view rest = url.substr(colon + 3);
  const std::size_t hostEnd = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, hostEnd);
  const std::string_view host = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
  if (host.empty() || host[0] == ':') return "no host";
  return {};
}

}  // namespace

int Device::systemMemorySize() {
  DeviceState& s = state();
  if (s.memory == 0) {
    s.memory = hostMemorySize();
    if (s.memory <= 0) {
      engine::Log::error("Device: the host's memory cannot be read; assuming " + std::to_string(kUnknownMemory) + " MB");
      s.memory = kUnknownMemory;
    }
  }
  return s.memory;
}

void Device::setSystemMemorySize(int megabytes) { state().memory = megabytes; }

const std::string& Device::deviceModel() {
  DeviceState& s = state();
  if (s.model.empty()) s.model = hostModel();
  return s.model;
}

void Device::setDeviceModel(std::string model) { state().model = std::move(model); }

Device::Resolution Device::resolution() {
  Resolution r = state().resolution;
  if (engine::Engine::exists()) {
    const engine::Screen& screen = engine::Engine::current().screen();
    r.width = screen.width;
    r.height = screen.height;
  }
  return r;
}

void Device::setResolution(int width, int height, bool fullScreen, int refreshRate) {
  if (width <= 0 || height <= 0) {
    engine::Log::error("Device: screen size " + std::to_string(width) + " x " + std::to_string(height) +
                       " refused; the screen stays as it is");
    return;
  }
  DeviceState& s = state();
  s.resolution = Resolution{width, height, fullScreen, refreshRate < 0 ? 0 : refreshRate};
  ++s.resolutionChanges;
  if (engine::Engine::exists()) {
    engine::Screen& screen = engine::Engine::current().screen();
    screen.width = width;
    screen.height = height;
  }
  engine::Log::info("Device: screen set to " + std::to_string(width) + " x " + std::to_string(height) +
                    (fullScreen ? ", full screen" : ", windowed"));
}

int Device::resolutionChanges() { return state().resolutionChanges; }

int Device::sleepTimeout() { return state().sleepTimeout; }

void Device::setSleepTimeout(int timeout) { state().sleepTimeout = timeout; }

void Device::vibrate() { ++state().vibrations; }

int Device::vibrations() { return state().vibrations; }

bool Device::openURL(const std::string& url) {
  const std::string why = refusal(url);
  if (!why.empty()) {
    engine::Log::error("Device: link refused (" + why + "): \"" + printable(url) + "\"");
    return false;
  }
  DeviceState& s = state();
  s.links.push_back(url);
  if (s.links.size() > kLinksKept) s.links.erase(s.links.begin());
  engine::Log::info("Device: opening link " + url);
  if (s.opener) s.opener(url);
  return true;
}

const std::vector<std::string>& Device::openedLinks() { return state().links; }

void Device::setLinkOpener(std::function<void(const std::string&)> opener) { state().opener = std::move(opener); }

int Device::hostMemorySize() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    const long long kilobytes = std::atoll(line.c_str() + 9);
    return kilobytes > 0 ? int(std::min<long long>(kilobytes / 1024, 1 << 30)) : 0;
  }
  return 0;
}

void Device::reset() { state() = DeviceState{}; }

}  // namespace device
