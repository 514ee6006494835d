#include "desktop/DesktopOptions.h"

#include <charconv>
#include <cstdint>

namespace {

constexpr int kLevels = 20;  // levels of the catalogue

// A whole number in [min, max] written in full; nothing otherwise.
template <class T>
std::optional<T> wholeNumber(const std::string& text, T min, T max) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
  DesktopOptions options;
  options.game.mediation = MediationMode::Simulated;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (const std::size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag.resize(eq);
    }
    // The flag's value: after '=' or the next argument.
    const auto value = [&]() -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      error = flag + " needs a value";
      return std::nullopt;
    };
    // Flags that take no value refuse one.
    const auto noValue = [&] {
      if (inlineValue) error = flag + " takes no value";
      return !inlineValue;
    };
    // A whole-number flag in [min, max].
    const auto number = [&](int min, int max) -> std::optional<int> {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto n = wholeNumber<int>(*v, min, max);
      if (!n)
        error = flag + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got \"" +
                *v + "\"";
      return n;
    };

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return std::nullopt;
      options.help = true;
    } else if (flag == "--fresh") {
      if (!noValue()) return std::nullopt;
      options.game.fresh = true;
    } else if (flag == "--phone") {
      if (!noValue()) return std::nullopt;
      options.width = 540;
      options.height = 960;
    } else if (flag == "--data-dir") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      options.game.dataDir = *v;
    } else if (flag == "--seed") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto seed = wholeNumber<std::uint64_t>(*v, 0, UINT64_MAX);
      if (!seed) {
        error = "--seed needs a whole number from 0, got \"" + *v + "\"";
        return std::nullopt;
      }
      options.game.seed = *seed;
    } else if (flag == "--scene") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--scene needs a scene name";
        return std::nullopt;
      }
      options.scene = *v;
    } else if (flag == "--level") {
      const auto n = number(0, kLevels - 1);
      if (!n) return std::nullopt;
      options.level = *n;
    } else if (flag == "--size") {
      const auto v = value();
      if (!v) return std::nullopt;
      const std::size_t x = v->find('x');
      const auto w = x == std::string::npos ? std::nullopt : wholeNumber<int>(v->substr(0, x), 64, 8192);
      const auto h = x == std::string::npos ? std::nullopt : wholeNumber<int>(v->substr(x + 1), 64, 8192);
      if (!w || !h) {
        error = "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 each, got \"" + *v + "\"";
        return std::nullopt;
      }
      options.width = *w;
      options.height = *h;
    } else if (flag == "--screenshot") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      options.screenshot = *v;
    } else if (flag == "--frames") {
      const auto n = number(1, 1000000);
      if (!n) return std::nullopt;
      options.frames = *n;
    } else if (flag == "--benchmark-frames") {
      const auto n = number(1, 1000000);
      if (!n) return std::nullopt;
      options.benchmarkFrames = *n;
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  if (options.frames > 0 && options.screenshot.empty()) {
    error = "--frames goes with --screenshot FILE";
    return std::nullopt;
  }
  if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
  if (!options.screenshot.empty() && options.benchmarkFrames > 0) {
    error = "--screenshot and --benchmark-frames cannot run together";
    return std::nullopt;
  }
  return options;
}

std::string DesktopOptions::usage() {
  return "usage: salon [options]\n"
         "  --data-dir DIR          where the game keeps its files (default: $XDG_DATA_HOME/salon)\n"
         "  --fresh                 empty the data folder first, as a new installation\n"
         "  --seed N                seed of the game's random numbers\n"
         "  --scene NAME            start in this scene (\"Splash\", \"Gameplay 1\", \"Sandbox\")\n"
         "  --level N               the salon plays level N (0 to 19)\n"
         "  --phone                 a portrait phone-sized window (540 x 960)\n"
         "  --size WxH              window size in pixels (default 1280x720)\n"
         "  --screenshot FILE       play --frames N frames (default 1) at 60 a second, write the last as a PNG, stop\n"
         "  --frames N              frames to play before the screenshot\n"
         "  --benchmark-frames N    time N frames and print frame time percentiles\n";
}
