#include "sim/SimOptions.h"

#include <charconv>
#include <cstdint>

namespace {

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

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions options;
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

    if (flag == "--help" || flag == "-h") {
      if (!noValue()) return std::nullopt;
      options.help = true;
    } else if (flag == "--fresh") {
      if (!noValue()) return std::nullopt;
      options.game.fresh = true;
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
    } else if (flag == "--fps") {
      const auto v = value();
      if (!v) return std::nullopt;
      const auto fps = wholeNumber<int>(*v, 1, 1000);
      if (!fps) {
        error = "--fps needs a whole number from 1 to 1000, got \"" + *v + "\"";
        return std::nullopt;
      }
      options.fps = *fps;
    } else if (flag == "--platform") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (*v == "android") options.game.platform = device::RuntimePlatform::Android;
      else if (*v == "ios") options.game.platform = device::RuntimePlatform::IPhonePlayer;
      else if (*v == "desktop") options.game.platform = device::RuntimePlatform::Desktop;
      else {
        error = "--platform is android, ios or desktop, got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--mediation") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (*v == "sim") options.game.mediation = MediationMode::Simulated;
      else if (*v == "script") options.game.mediation = MediationMode::Scripted;
      else {
        error = "--mediation is sim or script, got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (flag == "--script") {
      const auto v = value();
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--script needs a file";
        return std::nullopt;
      }
      options.scriptPath = *v;
    } else {
      error = "unknown option \"" + args[i] + "\"";
      return std::nullopt;
    }
  }
  return options;
}

std::string SimOptions::usage() {
  return "usage: salon-sim [--data-dir DIR] [--fresh] [--seed N] [--fps N] [--platform android|ios|desktop]\n"
         "                 [--mediation sim|script] [--script FILE]\n"
         "Plays a script of commands against the headless game; without --script it reads standard input.\n"
         "Exit status: 0 every expect held, 1 an expect failed, 2 a script or usage error.\n";
}
