#include <charconv>
#include <cmath>
#include <climits>
#include <limits>
#include <ostream>

#include <glm/glm.hpp>

#include "content/Game.h"
#include "platform/device/BackKey.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UI.h"
#include "sim/SimRunner.h"

using engine::reflect::Arg;
using engine::reflect::Node;

namespace {

// The longest stretch one `run` or `frames` command may advance: a day of play.
constexpr double kLongestRun = 86400.0;

// True when a 32-bit float holds `v` without becoming infinite.
bool fitsFloat(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

// A script word as an operation argument or field value: a number, true/false, none,
// "quoted text", or a bare name (an operation given as a callback).
Arg argument(const std::string& text, bool quoted) {
  Arg a;
  if (quoted) {
    a.kind = Arg::Kind::Text;
    a.text = text;
  } else if (text == "true" || text == "false") {
    a.kind = Arg::Kind::Bool;
    a.boolean = text == "true";
  } else if (text == "none") {
    a.kind = Arg::Kind::None;
  } else {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (!text.empty() && ec == std::errc() && ptr == end && std::isfinite(v)) {
      a.kind = Arg::Kind::Number;
      a.number = v;
    } else {
      a.kind = Arg::Kind::Name;
      a.text = text;
    }
  }
  return a;
}

}  // namespace

// Starts the game as the player does.
SimRunner::Outcome SimRunner::boot(const Args&) {
  if (!game_->boot()) return error("no scene has build index 0 yet");
  return done();
}

// Loads a scene by name before the next frame.
SimRunner::Outcome SimRunner::scene(const Args& args) {
  if (!game_->startScene(args[0].text)) return error("no scene \"" + args[0].text + "\" in the build");
  return done();
}

// Advances real time frame by frame, rounded to whole frames.
SimRunner::Outcome SimRunner::runSeconds(const Args& args) {
  const std::optional<double> seconds = number(args[0].text);
  if (!seconds || *seconds < 0 || *seconds > kLongestRun)
    return error("run needs a number of seconds from 0 to " + engine::reflect::formatNumber(kLongestRun) + ", got " +
                 shown(args[0].text));
  return advanceFrames(std::llround(*seconds * double(options_.fps)));
}

// Advances a number of frames.
SimRunner::Outcome SimRunner::frames(const Args& args) {
  const std::optional<long long> n = wholeNumber(args[0].text);
  const long long most = std::llround(kLongestRun * double(options_.fps));
  if (!n || *n < 0 || *n > most)
    return error("frames needs a whole number from 0 to " + std::to_string(most) + ", got " + shown(args[0].text));
  return advanceFrames(*n);
}

// Calls a public operation; a returning one prints its value.
SimRunner::Outcome SimRunner::call(const Args& args) {
  std::vector<Arg> values;
  for (std::size_t i = 1; i < args.size(); ++i) values.push_back(argument(args[i].text, args[i].quoted));
  std::optional<std::string> result;
  std::string why;
  called_ = true;
  lastCall_ = args[0].text;
  lastResult_.reset();
  if (!engine::reflect::call(args[0].text, values, result, why)) return error(why);
  if (result) {
    *out_ << args[0].text << " = " << *result << "\n";
    lastResult_ = result;
  }
  return done();
}

// Checks what the last call returned.
SimRunner::Outcome SimRunner::expectResult(const Args& args) {
  if (!called_) return error("no call has run yet");
  if (!lastResult_) return error(lastCall_ + " returns no value");
  return compare(args[0], *lastResult_);
}

// A finger's tap on a button: a press and a release at the centre of the button as drawn,
// seen by one frame, through the same input as a real pointer. What lies on top there takes
// the press; when that is not the button, the tap fails naming what took it.
SimRunner::Outcome SimRunner::tap(const Args& args) {
  Node node;
  std::string why;
  if (!resolve(args[0].text, node, why)) return error(why);
  const std::string wanted = "an active interactable button";
  if (node.none) return failed(wanted, "none");
  if (!node.object) return error(args[0].text + " is not an object");
  auto* go = dynamic_cast<engine::GameObject*>(node.object);
  if (!go) go = &static_cast<engine::Component*>(node.object)->gameObject();
  const engine::Button* button = go->getComponent<engine::Button>();
  if (!button) return failed(wanted, "no button on " + shown(go->name()));
  if (!go->activeInHierarchy()) return failed(wanted, "inactive " + shown(go->name()));
  if (!button->enabled()) return failed(wanted, "disabled button on " + shown(go->name()));
  if (!button->interactable) return failed(wanted, "non-interactable " + shown(go->name()));
  const std::string name = go->name();
  const auto* rect = go->getComponent<engine::RectTransform>();
  if (!rect) return failed(wanted + " on screen", shown(name) + " without a place on screen");
  const glm::vec2 at = rect->screenRect().center();
  engine::Input& input = game_->engine().input();
  // The press goes to an ad view lying there, else to the topmost widget there; a cover
  // without a handler still takes it.
  const std::string adView(input.coverAt(at));
  const engine::Widget* top = input.widgetAt(at);
  const engine::Component* taker = input.widgetHandlerAt(at);
  const std::string takerName = taker ? taker->gameObject().name() : top ? top->gameObject().name() : std::string();
  input.pointerMove(at);
  input.pointerDown(at);
  input.pointerUp();
  if (Outcome o = advanceFrames(1); o.kind != Outcome::Kind::Done) return o;
  if (!adView.empty())
    return failed(wanted, shown(name) + " covered by " + adView + ", which took the press at " +
                              engine::reflect::formatNumber(at.x) + " " + engine::reflect::formatNumber(at.y));
  if (taker != button)
    return failed(wanted, shown(name) + " covered by " + (takerName.empty() ? "nothing" : shown(takerName)) +
                              ", which took the press at " + engine::reflect::formatNumber(at.x) + " " +
                              engine::reflect::formatNumber(at.y));
  return done();
}

// A press of the phone's Back key (Escape on the desktop); one frame sees it.
SimRunner::Outcome SimRunner::key(const Args& args) {
  if (args[0].text != "back") return error("the keys are: back; got " + shown(args[0].text));
  device::BackKey::press();
  return advanceFrames(1);
}

// Writes a scalar field.
SimRunner::Outcome SimRunner::set(const Args& args) {
  Node node;
  std::string why;
  if (!resolve(args[0].text, node, why)) return error(why);
  if (!engine::reflect::assign(node, argument(args[1].text, args[1].quoted), why))
    return error("cannot set " + args[0].text + " to " + shown(args[1].text) + ": " + why);
  return done();
}

// Writes `ADDRESS = VALUE`.
SimRunner::Outcome SimRunner::print(const Args& args) {
  Node node;
  std::string why;
  if (!resolve(args[0].text, node, why)) return error(why);
  *out_ << args[0].text << " = " << engine::reflect::print(node) << "\n";
  return done();
}

// Writes `ADDRESS = VALUE`, then a line for each field, component and child the object
// there holds, by the address that reaches it; a child's line ends with its name in brackets.
SimRunner::Outcome SimRunner::list(const Args& args) {
  Node node;
  std::string why;
  if (!resolve(args[0].text, node, why)) return error(why);
  *out_ << args[0].text << " = " << engine::reflect::print(node) << "\n";
  for (const engine::reflect::Listed& entry : engine::reflect::listing(node)) {
    *out_ << args[0].text << entry.step << " = " << entry.value;
    if (!entry.name.empty()) *out_ << "  (" << entry.name << ")";
    *out_ << "\n";
  }
  return done();
}

// Writes a line of text for a person to read, each {ADDRESS} and {pref KEY} in it replaced
// by what `print` and `pref get` would show.
SimRunner::Outcome SimRunner::say(const Args& args) {
  std::string text;
  for (const Token& word : args) {
    if (!text.empty()) text += ' ';
    text += word.text;
  }
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) {
      line.append(text, at, std::string::npos);
      break;
    }
    line.append(text, at, open - at);
    const std::string inside = text.substr(open + 1, close - open - 1);
    if (inside.rfind("pref ", 0) == 0) {
      line += prefValue(inside.substr(5)).value_or("absent");
    } else {
      Node node;
      std::string why;
      if (!resolve(inside, node, why)) return error(why);
      line += engine::reflect::print(node);
    }
    at = close + 1;
  }
  *out_ << line << "\n";
  return done();
}

// Checks a value as it prints.
SimRunner::Outcome SimRunner::expectValue(const Args& args) {
  Node node;
  std::string why;
  if (!resolve(args[0].text, node, why)) return error(why);
  return compare(args[1], engine::reflect::print(node));
}

// Writes `pref KEY = VALUE`, or `absent`.
SimRunner::Outcome SimRunner::prefGet(const Args& args) {
  *out_ << "pref " << args[0].text << " = " << prefValue(args[0].text).value_or("absent") << "\n";
  return done();
}

// Stores a value of the named kind.
SimRunner::Outcome SimRunner::prefSet(const Args& args) {
  const std::string& key = args[0].text;
  const std::string& kind = args[1].text;
  const Token& value = args[2];
  engine::Prefs& prefs = engine::Prefs::instance();
  if (kind == "int") {
    const std::optional<long long> v = wholeNumber(value.text);
    if (!v) return error(shown(value.text) + " is not a whole number");
    if (*v < INT_MIN || *v > INT_MAX) return error(shown(value.text) + " is out of the range of an int");
    prefs.setInt(key, int(*v));
  } else if (kind == "float") {
    const std::optional<double> v = number(value.text);
    if (!v) return error(shown(value.text) + " is not a number");
    if (!fitsFloat(*v)) return error(shown(value.text) + " is out of the range of a float");
    prefs.setFloat(key, float(*v));
  } else if (kind == "text") {
    prefs.setString(key, value.text);
  } else {
    return error("the kind is int, float or text, got " + shown(kind));
  }
  return done();
}

// Checks a stored value, or that the key is absent or present.
SimRunner::Outcome SimRunner::expectPref(const Args& args) {
  const std::optional<std::string> value = prefValue(args[0].text);
  const Token& want = args[1];
  if (const std::optional<Outcome> bad = badValue(want)) return *bad;
  if (!want.quoted && want.text == "absent") return value ? failed("absent", shown(*value)) : done();
  if (!want.quoted && want.text == "present") return value ? done() : failed("present", "absent");
  if (!value) return failed(shown(want.text), "absent");
  return compare(want, *value);
}

// Checks the engine's time scale.
SimRunner::Outcome SimRunner::expectTimescale(const Args& args) {
  return compare(args[0], engine::reflect::formatNumber(game_->engine().time().timeScale));
}

// Checks the active scene's name.
SimRunner::Outcome SimRunner::expectScene(const Args& args) {
  return compare(args[0], game_->engine().scenes().activeSceneName());
}

// The finger touches the screen; one frame sees it.
SimRunner::Outcome SimRunner::pointerDown(const Args& args) {
  const std::optional<double> x = number(args[0].text), y = number(args[1].text);
  if (!x || !y || !fitsFloat(*x) || !fitsFloat(*y)) return error("pointer down needs X and Y in pixels");
  game_->engine().input().pointerDown(glm::vec2(float(*x), float(*y)));
  return advanceFrames(1);
}

// The finger moves; one frame sees it.
SimRunner::Outcome SimRunner::pointerMove(const Args& args) {
  const std::optional<double> x = number(args[0].text), y = number(args[1].text);
  if (!x || !y || !fitsFloat(*x) || !fitsFloat(*y)) return error("pointer move needs X and Y in pixels");
  game_->engine().input().pointerMove(glm::vec2(float(*x), float(*y)));
  return advanceFrames(1);
}

// The finger lifts; one frame sees it.
SimRunner::Outcome SimRunner::pointerUp(const Args&) {
  game_->engine().input().pointerUp();
  return advanceFrames(1);
}

// Checks that a log line holding the text was written since the previous check.
SimRunner::Outcome SimRunner::expectLog(const Args& args) {
  std::string text = args[0].text;
  for (std::size_t i = 1; i < args.size(); ++i) text += " " + args[i].text;
  if (!engine::Log::contains(text, logSince_)) return failed("a log line holding " + shown(text), "none");
  logSince_ = engine::Log::nextSerial();
  return done();
}

// The application goes to the background; the store flushes.
SimRunner::Outcome SimRunner::appPause(const Args&) {
  game_->setPaused(true);
  return done();
}

// The application comes back.
SimRunner::Outcome SimRunner::appResume(const Args&) {
  game_->setPaused(false);
  return done();
}

// The application closes; nothing may follow.
SimRunner::Outcome SimRunner::quit(const Args&) {
  game_->quit();
  closedAtLine_ = lineNumber_;
  return done();
}
