#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/SimOptions.h"

class Game;
namespace engine {
class GameObject;
class ManualClock;
}
namespace engine::reflect {
struct Node;
}

// Plays a salon-sim script against the real game on a simulated clock, one command a line.
// Prints (`print`, `pref get`, a returning `call`) and the first failed expectation
// (`FAIL line N: <command>: expected <x>, got <y>`) go to `out`; script errors
// (`ERROR line N: <command>: <why>`) go to `err`. Each run is a new start of the application:
// a fresh engine over the same data folder, closed (the store flushed) when the script ends.
// Timing: `boot` and `scene` build the scene before the next frame; `run` rounds to whole
// frames; each `pointer` command is seen by one frame it advances; `tap`, `set` and `call`
// act at once, between frames. After `quit`, or the game quitting, no command may follow.
class SimRunner {
public:
  explicit SimRunner(SimOptions options);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Adds a scene beside the game's own for every run (test fixtures); loaded with `scene NAME`.
  void addScene(std::string name, std::function<void()> builder);
  // Plays `script`; returns 0 when every expect held, 1 at the first that did not, 2 on a script error.
  int run(std::istream& script, std::ostream& out, std::ostream& err);

private:
  // One word of a command line; quoted text keeps its spaces.
  struct Token {
    std::string text;     // the word, without its quotes
    bool quoted = false;  // written as "quoted text"
  };
  using Args = std::vector<Token>;

  // What a command came to.
  struct Outcome {
    enum class Kind { Done, Failed, Error } kind = Kind::Done;  // held, failed expectation, script error
    std::string expected;                                       // Failed: what the script expected
    std::string got;                                            // Failed: what the game showed
    std::string message;                                        // Error: why the line cannot run
  };

  using Handler = Outcome (SimRunner::*)(const Args& args);
  // One entry of the command table.
  struct Command {
    std::string_view name;        // one or two words: "run", "expect scene"
    Handler handler = nullptr;    // null: the command's subsystem has not arrived yet
    std::size_t minArgs = 0;      // fewest words after the name
    std::size_t maxArgs = 0;      // most words after the name
    std::string_view usage;       // how the command is written, for error messages
  };
  // Every command the script language knows; two-word names are matched before one-word ones.
  static const std::vector<Command>& commands();

  // ---- reading ----
  static bool tokenize(std::string_view line, Args& words, std::string& error);
  static const Command* findCommand(const Args& words, std::size_t& nameWords);
  Outcome execute(const Args& words);

  // ---- shared steps ----
  static std::string shown(const std::string& value);
  static Outcome done();
  static Outcome failed(std::string expected, std::string got);
  static Outcome error(std::string message);
  static std::optional<Outcome> badValue(const Token& expected);
  static Outcome compare(const Token& expected, const std::string& actual);
  static std::optional<double> number(std::string_view text);
  static std::optional<long long> wholeNumber(std::string_view text);
  Outcome advanceFrames(long long frames);
  bool resolve(const std::string& address, engine::reflect::Node& node, std::string& why) const;
  // The object an address names (itself, or the carrier of a component); a refusal otherwise.
  std::optional<Outcome> targetOf(const std::string& address, const engine::GameObject*& target);
  std::optional<std::string> prefValue(const std::string& key) const;

  // ---- commands ----
  Outcome boot(const Args& args);
  Outcome scene(const Args& args);
  Outcome runSeconds(const Args& args);
  Outcome frames(const Args& args);
  Outcome call(const Args& args);
  Outcome expectResult(const Args& args);
  Outcome tap(const Args& args);
  Outcome set(const Args& args);
  Outcome list(const Args& args);
  Outcome say(const Args& args);
  Outcome print(const Args& args);
  Outcome expectValue(const Args& args);
  Outcome prefGet(const Args& args);
  Outcome prefSet(const Args& args);
  Outcome expectPref(const Args& args);
  Outcome expectTimescale(const Args& args);
  Outcome expectScene(const Args& args);
  Outcome pointerDown(const Args& args);
  Outcome pointerMove(const Args& args);
  Outcome pointerUp(const Args& args);
  Outcome grab(const Args& args);
  Outcome hover(const Args& args);
  Outcome sweep(const Args& args);
  Outcome release(const Args& args);
  Outcome key(const Args& args);
  Outcome expectLog(const Args& args);
  Outcome appPause(const Args& args);
  Outcome appResume(const Args& args);
  Outcome quit(const Args& args);
  // ---- services (SimRunner_services.cpp) ----
  // Starts the breadcrumb and event checks at what this run's services already hold.
  void startServiceChecks();
  Outcome ads(const Args& args);
  Outcome expectAd(const Args& args);
  Outcome net(const Args& args);
  Outcome deps(const Args& args);
  Outcome remote(const Args& args);
  Outcome expectCrumb(const Args& args);
  Outcome expectEvent(const Args& args);
  Outcome expectNoEvent(const Args& args);

  struct ExtraScene {
    std::string name;               // scene name
    std::function<void()> builder;  // makes its objects
  };

  SimOptions options_{};                         // command line
  std::vector<ExtraScene> extraScenes_{};        // scenes added beside the game's
  std::unique_ptr<engine::ManualClock> clock_{}; // this run's simulated real time
  std::unique_ptr<Game> game_{};                 // this run's game
  std::ostream* out_ = nullptr;                  // where prints go
  int lineNumber_ = 0;                           // line being played
  int closedAtLine_ = 0;                         // line at which the application closed, 0 while open
  bool called_ = false;                          // a `call` has run
  std::string lastCall_{};                       // the last `call`'s operation
  std::optional<std::string> lastResult_{};      // what it returned, printed
  std::size_t logSince_ = 0;                     // first log line the next `expect log` looks at
  std::size_t crumbSince_ = 0;                   // breadcrumbs written before the next `expect crumb` looks
  std::int64_t eventSince_ = 0;                  // the next event check looks at events after this id
};
