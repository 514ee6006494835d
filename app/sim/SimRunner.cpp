#include "sim/SimRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "content/Game.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace {

// Tolerance of a `~VALUE` comparison.
constexpr double kApproximately = 1e-4;
// Unix time at the start of every run: 2026-01-01 00:00:00 UTC.
constexpr std::int64_t kSimulatedEpoch = 1767225600;

// The line without spaces at either end.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// The command table. A new command is one entry here and its handler; a command whose
// subsystem has not arrived yet has no handler.
const std::vector<SimRunner::Command>& SimRunner::commands() {
  constexpr std::size_t many = SIZE_MAX;
  static const std::vector<Command> table = {
      {"boot", &SimRunner::boot, 0, 0, "boot"},
      {"scene", &SimRunner::scene, 1, 1, "scene NAME"},
      {"run", &SimRunner::runSeconds, 1, 1, "run SECONDS"},
      {"frames", &SimRunner::frames, 1, 1, "frames N"},
      {"call", &SimRunner::call, 1, many, "call Type.Operation [args...]"},
      {"tap", &SimRunner::tap, 1, 1, "tap ADDRESS"},
      {"set", &SimRunner::set, 2, 2, "set ADDRESS VALUE"},
      {"print", &SimRunner::print, 1, 1, "print ADDRESS"},
      {"list", &SimRunner::list, 1, 1, "list ADDRESS"},
      {"say", &SimRunner::say, 1, many, "say TEXT (with {ADDRESS} and {pref KEY} read in)"},
      {"pref get", &SimRunner::prefGet, 1, 1, "pref get KEY"},
      {"pref set", &SimRunner::prefSet, 3, 3, "pref set KEY int|float|text VALUE"},
      {"pointer down", &SimRunner::pointerDown, 2, 2, "pointer down X Y"},
      {"pointer move", &SimRunner::pointerMove, 2, 2, "pointer move X Y"},
      {"pointer up", &SimRunner::pointerUp, 0, 0, "pointer up"},
      {"grab", &SimRunner::grab, 0, 0, "grab"},
      {"hover", &SimRunner::hover, 1, 1, "hover ADDRESS"},
      {"sweep", &SimRunner::sweep, 1, 1, "sweep ADDRESS"},
      {"release", &SimRunner::release, 0, 0, "release"},
      {"key", &SimRunner::key, 1, 1, "key back"},
      {"app pause", &SimRunner::appPause, 0, 0, "app pause"},
      {"app resume", &SimRunner::appResume, 0, 0, "app resume"},
      {"quit", &SimRunner::quit, 0, 0, "quit"},
      {"expect result", &SimRunner::expectResult, 1, 1, "expect result VALUE"},
      {"expect pref", &SimRunner::expectPref, 2, 2, "expect pref KEY VALUE|absent|present"},
      {"expect timescale", &SimRunner::expectTimescale, 1, 1, "expect timescale V"},
      {"expect scene", &SimRunner::expectScene, 1, 1, "expect scene NAME"},
      {"expect log", &SimRunner::expectLog, 1, many, "expect log TEXT"},
      {"expect ad", &SimRunner::expectAd, 2, 2, "expect ad FORMAT showing|none"},
      {"expect crumb", &SimRunner::expectCrumb, 1, many, "expect crumb TEXT"},
      {"expect event", &SimRunner::expectEvent, 1, many, "expect event NAME [PARAM VALUE]..."},
      {"expect no-event", &SimRunner::expectNoEvent, 1, 1, "expect no-event NAME"},
      {"ads", &SimRunner::ads, 1, 3, "ads fill|latency|network|revenue FORMAT VALUE, ads close|click|reward|fail-display"},
      {"net", &SimRunner::net, 1, 1, "net on|off"},
      {"deps", &SimRunner::deps, 1, 1, "deps ok|STATUS"},
      {"remote", &SimRunner::remote, 1, 3, "remote set KEY VALUE, remote publish, remote fail"},
      // Last: any other `expect` reads an address.
      {"expect", &SimRunner::expectValue, 2, 2, "expect ADDRESS VALUE"},
  };
  return table;
}

// Keeps the command line for every run.
SimRunner::SimRunner(SimOptions options) : options_(std::move(options)) {}

// Nothing outlives a run.
SimRunner::~SimRunner() = default;

// Remembers a fixture scene to register in each run's game.
void SimRunner::addScene(std::string name, std::function<void()> builder) {
  extraScenes_.push_back(ExtraScene{std::move(name), std::move(builder)});
}

// Starts the application, plays the script line by line, then closes the application.
int SimRunner::run(std::istream& script, std::ostream& out, std::ostream& err) {
  out_ = &out;
  lineNumber_ = closedAtLine_ = 0;
  called_ = false;
  lastCall_.clear();
  lastResult_.reset();
  clock_ = std::make_unique<engine::ManualClock>();
  // The phone's calendar starts at the same moment in every run and moves with the simulated clock.
  device::WallClock::setSource([clock = clock_.get()] { return kSimulatedEpoch + std::int64_t(clock->now()); });
  // The simulated phone is the same on every host: a 4 GB device, so runs never depend on
  // the machine's memory.
  device::Device::setSystemMemorySize(4096);
  game_ = std::make_unique<Game>(*clock_, options_.game);
  for (const ExtraScene& extra : extraScenes_) game_->engine().scenes().registerScene(extra.name, -1, extra.builder);
  logSince_ = engine::Log::nextSerial();
  startServiceChecks();

  int code = 0;
  std::string raw;
  while (code == 0 && std::getline(script, raw)) {
    ++lineNumber_;
    const std::string text(trimmed(raw));
    if (text.empty() || text[0] == '#') continue;
    Args words;
    std::string why;
    Outcome outcome;
    if (!tokenize(text, words, why))
      outcome = error(why);
    else if (closedAtLine_ != 0)
      outcome = error("the application closed at line " + std::to_string(closedAtLine_));
    else
      outcome = execute(words);
    switch (outcome.kind) {
      case Outcome::Kind::Done: break;
      case Outcome::Kind::Failed:
        out << "FAIL line " << lineNumber_ << ": " << text << ": expected " << outcome.expected << ", got "
            << outcome.got << "\n";
        code = 1;
        break;
      case Outcome::Kind::Error:
        err << "ERROR line " << lineNumber_ << ": " << text << ": " << outcome.message << "\n";
        code = 2;
        break;
    }
  }
  if (code == 0 && script.bad()) {
    err << "ERROR line " << lineNumber_ + 1 << ": the script could not be read\n";
    code = 2;
  }
  out.flush();
  // The application closes: the store flushes, then the scene goes.
  game_.reset();
  device::WallClock::reset();
  clock_.reset();
  out_ = nullptr;
  return code;
}

// Splits a line into words; "quoted text" is one word, with \" and \\ inside.
bool SimRunner::tokenize(std::string_view line, Args& words, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          token.text += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          token.text += line[i];
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        error = "a space must follow quoted text";
        return false;
      }
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      token.text = std::string(line.substr(start, i - start));
    }
    words.push_back(std::move(token));
  }
  return true;
}

// The table entry a line names, trying its first two words before its first.
const SimRunner::Command* SimRunner::findCommand(const Args& words, std::size_t& nameWords) {
  if (words.empty() || words[0].quoted) return nullptr;
  const std::string two = words.size() >= 2 && !words[1].quoted ? words[0].text + " " + words[1].text : "";
  for (const Command& c : commands()) {
    if (!two.empty() && c.name == two) {
      nameWords = 2;
      return &c;
    }
  }
  for (const Command& c : commands()) {
    if (c.name == words[0].text) {
      nameWords = 1;
      return &c;
    }
  }
  return nullptr;
}

// Runs one command line after checking its number of words.
SimRunner::Outcome SimRunner::execute(const Args& words) {
  std::size_t nameWords = 0;
  const Command* command = findCommand(words, nameWords);
  if (!command) {
    // A known first word with an unknown second one names both.
    for (const Command& c : commands())
      if (words.size() >= 2 && c.name.rfind(words[0].text + " ", 0) == 0)
        return error("unknown command \"" + words[0].text + " " + words[1].text + "\"");
    return error("unknown command \"" + words[0].text + "\"");
  }
  if (!command->handler) return error(std::string(command->name) + " is not available yet");
  const Args args(words.begin() + std::ptrdiff_t(nameWords), words.end());
  if (args.size() < command->minArgs || args.size() > command->maxArgs)
    return error("bad arguments; write " + std::string(command->usage));
  return (this->*command->handler)(args);
}

// A value as a message shows it: quoted when empty or holding spaces.
std::string SimRunner::shown(const std::string& value) {
  if (!value.empty() && value.find_first_of(" \t") == std::string::npos) return value;
  return "\"" + value + "\"";
}

// The command held.
SimRunner::Outcome SimRunner::done() { return Outcome{}; }

// An expectation did not hold.
SimRunner::Outcome SimRunner::failed(std::string expected, std::string got) {
  return Outcome{Outcome::Kind::Failed, std::move(expected), std::move(got), {}};
}

// The line cannot run.
SimRunner::Outcome SimRunner::error(std::string message) {
  return Outcome{Outcome::Kind::Error, {}, {}, std::move(message)};
}

// A script error for a `~` value without a number after it.
std::optional<SimRunner::Outcome> SimRunner::badValue(const Token& expected) {
  if (!expected.quoted && !expected.text.empty() && expected.text[0] == '~' &&
      !number(std::string_view(expected.text).substr(1)))
    return error("\"" + expected.text + "\" needs a number after ~");
  return std::nullopt;
}

// Equal printed text, or for `~N` a number within 1e-4 of N.
SimRunner::Outcome SimRunner::compare(const Token& expected, const std::string& actual) {
  if (const std::optional<Outcome> bad = badValue(expected)) return *bad;
  if (!expected.quoted && !expected.text.empty() && expected.text[0] == '~') {
    const std::optional<double> want = number(std::string_view(expected.text).substr(1));
    const std::optional<double> have = number(actual);
    if (have && std::fabs(*have - *want) <= kApproximately) return done();
    return failed(expected.text, shown(actual));
  }
  if (expected.text == actual) return done();
  return failed(shown(expected.text), shown(actual));
}

// A finite number written in full.
std::optional<double> SimRunner::number(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A whole number written in full.
std::optional<long long> SimRunner::wholeNumber(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Moves the clock on one frame at a time and runs each frame; stops when the game quits.
SimRunner::Outcome SimRunner::advanceFrames(long long frames) {
  const double step = 1.0 / double(options_.fps);
  engine::Engine& engine = game_->engine();
  for (long long i = 0; i < frames; ++i) {
    clock_->advance(step);
    engine.frame();
    // The game asked to close: the application ends after this frame.
    if (device::Application::quitRequested()) {
      game_->quit();
      closedAtLine_ = lineNumber_;
      break;
    }
  }
  return done();
}

// The place an address names, with `level` read as the level being played.
bool SimRunner::resolve(const std::string& address, engine::reflect::Node& node, std::string& why) const {
  std::string full = address;
  // `level` is short for the level being played.
  if (address == "level" || address.rfind("level.", 0) == 0 || address.rfind("level[", 0) == 0) {
    const engine::reflect::Node index = engine::reflect::resolve("GameManager.levelIndex", why);
    if (!why.empty()) {
      why = "level: " + why;
      return false;
    }
    full = "GameManager.levels[" + engine::reflect::print(index) + "]" + address.substr(5);
  }
  node = engine::reflect::resolve(full, why);
  return why.empty();
}

// A stored value as it prints, whatever its kind; nothing when the key is absent.
std::optional<std::string> SimRunner::prefValue(const std::string& key) const {
  const engine::Prefs& prefs = engine::Prefs::instance();
  if (!prefs.hasKey(key)) return std::nullopt;
  // A key of another kind reads as the default, so two different defaults tell the kind apart.
  if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) return std::to_string(prefs.getInt(key));
  if (prefs.getString(key, "") == prefs.getString(key, "-")) return prefs.getString(key);
  return engine::reflect::formatNumber(prefs.getFloat(key));
}
