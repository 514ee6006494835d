// The bot's road through a level: in, the required look or the choice, the work, Finish, the
// ending, the result and Next. The tool work itself is in Autoplay_tool.cpp.
#include "sim/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "ads/AdsManager.h"
#include "content/Game.h"
#include "content/MenuScene.h"
#include "content/SalonScene.h"
#include "core/Level.h"
#include "core/PrefKeys.h"
#include "level/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Material.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"

namespace {

constexpr double kLookWait = 15.0;    // longest the required look or a choice takes to show (the opening runs 6 s)
constexpr double kOutcomeWait = 15.0; // longest from Finish to the result panel
constexpr double kSceneWait = 10.0;   // longest a scene takes to load
constexpr double kStartWait = 15.0;   // longest from the start of the game to the main menu (the splash's loader runs 11 s)
constexpr double kEndingLook = 1.5;   // into the ending when it is looked at
constexpr double kResultLook = 1.2;   // the result is looked at this long after its buttons take presses

const char* typeName(core::LevelType type) {
  switch (type) {
    case core::LevelType::HairCutting: return "HairCutting";
    case core::LevelType::Masking: return "Masking";
    case core::LevelType::Tattoo: return "Tattoo";
    case core::LevelType::Colour: return "Colour";
  }
  return "?";
}

bool activeObject(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

}  // namespace

Autoplay::Autoplay(Game& game, Frame frame) : game_(game), frame_(std::move(frame)) {}

// "all", "7", "0-19", "1,4,8-10".
std::optional<std::vector<int>> Autoplay::parseLevels(const std::string& text, std::string& error) {
  std::vector<int> levels;
  if (text.empty() || text == "all") {
    for (int i = core::kFirstLevel; i <= core::kLastLevel; ++i) levels.push_back(i);
    return levels;
  }
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    int first = 0, last = 0;
    char dash = 0;
    std::istringstream in(part);
    bool ok = bool(in >> first);
    if (ok && in >> dash) ok = dash == '-' && bool(in >> last);
    else last = first;
    in >> std::ws;
    if (!ok || !in.eof() || first < core::kFirstLevel || last > core::kLastLevel || first > last) {
      error = "levels are written like 0-19 or 1,4,8 (0 to " + std::to_string(core::kLastLevel) + "), not \"" + text + "\"";
      return std::nullopt;
    }
    for (int i = first; i <= last; ++i) levels.push_back(i);
  }
  if (levels.empty()) {
    error = "no level in \"" + text + "\"";
    return std::nullopt;
  }
  return levels;
}

// Plays each level; a level the bot could not bring to its aim is counted and the next one is
// entered afresh.
int Autoplay::play(const std::vector<int>& levels, Aim aim, std::ostream& out) {
  int missed = 0;
  int expected = -1;  // the level Next should have brought up, -1 when the salon must be entered
  for (const int index : levels) {
    if (closed_) break;
    GameManager* gm = GameManager::instance.get();
    const bool entered = expected == index && gm && gm->levelIndex == index;
    if (!entered && !enterLevel(index)) {
      ++missed;
      out << "autoplay: level " << index << " could not be entered\n";
      break;
    }
    runs_.emplace_back();
    LevelRun& run = runs_.back();
    run.index = index;
    current_ = &run;
    const double began = game_.engine().time().unscaledTime;
    playLevel(index, aim, run);
    if (run.gameSeconds == 0.0) run.gameSeconds = game_.engine().time().unscaledTime - began;
    current_ = nullptr;
    const bool aimed = run.result == (aim == Aim::Fail ? "failed" : "completed") && run.why.empty();
    const bool skipped = run.result == "not a haircut";
    if (!aimed && !skipped) ++missed;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", run.gameSeconds);
    out << "autoplay: level " << run.index << " " << run.type << " " << run.result << " score " << run.score
        << " game " << seconds << " s presses " << run.presses;
    if (!run.why.empty()) out << " (" << run.why << ")";
    out << "\n";
    out.flush();
    // Next leads to the following level, Try again to the same one.
    expected = aim == Aim::Fail ? index : (index + 1) % core::kLevelCount;
    if (!aimed) expected = -1;
  }
  return missed;
}

// Opens the salon on a level, as the menu does for a level the player has unlocked.
bool Autoplay::enterLevel(int index) {
  // The game starts as a player's does, so that the controllers the splash leaves behind (the
  // ads with their banner, the pop-up, the sound) are there in the salon too.
  if (!AdsManager::instance) {
    if (!game_.boot()) return false;
    if (!waitFor([&] { return game_.engine().scenes().activeSceneName() == content::kMenuScene; }, kStartWait)) return false;
  }
  engine::Prefs& prefs = engine::Prefs::instance();
  prefs.setInt(PrefKeys::SelectedLevel, index);
  if (prefs.getInt(PrefKeys::UnlockedLevels) < index) prefs.setInt(PrefKeys::UnlockedLevels, index);
  // A handle, not an address: the new controller may live where the old one did.
  const engine::Ref<GameManager> before = GameManager::instance;
  if (!game_.startScene(content::kSalonScene)) return false;
  return waitFor([&] { return GameManager::instance && GameManager::instance.get() != before.get(); }, kSceneWait);
}

// One level from its scene to the next one.
void Autoplay::playLevel(int index, Aim aim, LevelRun& run) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || index >= int(gm->levels.size())) {
    run.result = "stuck";
    run.why = "no such level in the salon";
    return;
  }
  const core::LevelType type = gm->levels[std::size_t(index)].selectLevelType;
  run.type = typeName(type);
  if (aim == Aim::Fail && type != core::LevelType::HairCutting) {
    run.result = "not a haircut";
    return;
  }
  run.result = "stuck";
  const double began = game_.engine().time().unscaledTime;
  if (!chooseLook(run) || !work(run, aim) || !finishLevel(run)) return;
  run.gameSeconds = game_.engine().time().unscaledTime - began;
  goOn(run, aim);
}

// Waits for what the customer asks for, looks at it, and closes it or makes the choice.
bool Autoplay::chooseLook(LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const core::Level& level = gm.levels[std::size_t(run.index)];
  switch (level.selectLevelType) {
    case core::LevelType::HairCutting:
    case core::LevelType::Masking: {
      if (!waitFor([&] { return activeObject(gm.requiredLookObject) && gm.IsShopLoad; }, kLookWait)) {
        run.why = "the required look never showed";
        return false;
      }
      stage(run.index, "look");
      if (!press(findButton(gm.requiredLookObject.get(), "StartButton"), run)) return false;
      break;
    }
    case core::LevelType::Tattoo: {
      if (!waitFor([&] { return activeObject(gm.TattooSelectionPanel); }, kLookWait)) {
        run.why = "the tattoo choice never showed";
        return false;
      }
      stage(run.index, "look");
      // The first design: the one the customer's finished look wears. The skin is looked at
      // first, so that the stencil shows against it.
      noteBareSkin();
      if (std::size_t(tattooChoice_) >= gm.ChooseTattooImg.size() ||
          !press(&gm.ChooseTattooImg[std::size_t(tattooChoice_)]->gameObject(), run)) {
        if (run.why.empty()) run.why = "no tattoo to choose";
        return false;
      }
      break;
    }
    case core::LevelType::Colour: {
      if (!waitFor([&] { return activeObject(gm.ColorSelection); }, kLookWait)) {
        run.why = "the colour choice never showed";
        return false;
      }
      stage(run.index, "look");
      // The first swatch: the colour of the lock the demand beside the objective shows.
      const int wanted = 0;
      if (std::size_t(wanted) < gm.Colours.size() && gm.Colours[std::size_t(wanted)])
        wantedColour_ = gm.Colours[std::size_t(wanted)]->color();
      if (!press(findButton(gm.ColorSelection.get(), "Colour" + std::to_string(wanted)), run)) return false;
      break;
    }
  }
  if (!waitFor([&] { return activeObject(gm.gameCanvas) && gm.IsShopLoad; }, kButtonWait)) {
    run.why = "the play screen never came";
    return false;
  }
  return true;
}

// Presses Finish (a mask sets by itself), then watches the ending and waits for the result.
bool Autoplay::finishLevel(LevelRun& run) {
  GameManager& gm = *GameManager::instance;
  const core::LevelType type = gm.levels[std::size_t(run.index)].selectLevelType;
  if (type != core::LevelType::Masking && !press(gm.finishButton.get(), run)) return false;
  if (!waitFor([&] { return gm.IsGameFinish; }, kOutcomeWait)) {
    run.why = "the level never finished";
    return false;
  }
  const bool pass = int(gm.currentScore) >= gm.targetScore || type == core::LevelType::Tattoo;
  if (pass && type != core::LevelType::Tattoo) {
    if (!waitFor([&] { return activeObject(gm.EndingScene); }, kOutcomeWait)) {
      run.why = "the ending never started";
      return false;
    }
    const double into = game_.engine().time().unscaledTime + kEndingLook;
    waitFor([&] { return game_.engine().time().unscaledTime >= into; }, kEndingLook + 1.0);
    stage(run.index, "ending");
  }
  if (!waitFor([&] { return activeObject(gm.completePanel) || activeObject(gm.failPanel); }, kOutcomeWait)) {
    run.why = "no result panel";
    return false;
  }
  run.result = activeObject(gm.completePanel) ? "completed" : "failed";
  run.score = type == core::LevelType::Tattoo ? int(gm.CurrentTatto) : int(gm.currentScore);
  return true;
}

// From the result panel: Next after a completed level, Try again after a failed one; the next
// scene must come.
bool Autoplay::goOn(LevelRun& run, Aim) {
  const engine::Ref<GameManager> gm = GameManager::instance;
  const bool completed = run.result == "completed";
  engine::GameObject* panel = completed ? gm->completePanel.get() : gm->failPanel.get();
  engine::GameObject* button = findButton(panel, completed ? "NextButton" : "RestartButton");
  // The result is looked at once its buttons can be pressed.
  const engine::Input& input = game_.engine().input();
  auto* widget = button ? button->getComponent<engine::Widget>() : nullptr;
  auto* target = button ? button->getComponent<engine::Button>() : nullptr;
  waitFor([&] { return widget && input.widgetHandlerAt(widget->screenRect().center()) == target; }, kButtonWait);
  // and the screen has cleared after the ending's fades.
  const double settled = game_.engine().time().unscaledTime + kResultLook;
  waitFor([&] { return game_.engine().time().unscaledTime >= settled; }, kResultLook + 1.0);
  stage(run.index, "result");
  if (!press(button, run)) return false;
  if (!waitFor([&] { return GameManager::instance && GameManager::instance.get() != gm.get(); }, kSceneWait)) {
    run.why = std::string(completed ? "Next" : "Try again") + " brought no new level";
    return false;
  }
  return true;
}

// ---- the finger on buttons ----

// Presses the button on `buttonObject` at the centre of where it is drawn, once it shows and
// nothing covers it; the press goes through the same input as a real finger.
bool Autoplay::press(engine::GameObject* buttonObject, LevelRun& run) {
  if (!buttonObject) {
    run.why = "a button the level needs is missing";
    return false;
  }
  auto* button = buttonObject->getComponent<engine::Button>();
  auto* widget = buttonObject->getComponent<engine::Widget>();
  if (!button || !widget) {
    run.why = buttonObject->name() + " is not a button";
    return false;
  }
  engine::Input& input = game_.engine().input();
  const engine::Component* top = nullptr;
  const bool ready = waitFor(
      [&] {
        if (!buttonObject->activeInHierarchy() || !button->isActiveAndEnabled() || !button->interactable) return false;
        top = input.widgetHandlerAt(widget->screenRect().center());
        return top == button;
      },
      kButtonWait);
  if (!ready) {
    const std::string_view cover = input.coverAt(widget->screenRect().center());
    if (!buttonObject->activeInHierarchy())
      run.why = buttonObject->name() + " never showed";
    else if (!cover.empty())
      run.why = buttonObject->name() + " covered by " + std::string(cover);
    else if (top)
      run.why = buttonObject->name() + " covered by " + top->gameObject().name();
    else
      run.why = buttonObject->name() + " covered: a press there reaches no button";
    return false;
  }
  const glm::vec2 at = widget->screenRect().center();
  input.pointerDown(at);
  ++run.presses;
  if (!frames(1)) return false;
  input.pointerUp();
  return frames(1);
}

// Plays frames until `ready` holds, at most `seconds` of real time; false when it never did.
bool Autoplay::waitFor(const std::function<bool()>& ready, double seconds) {
  const engine::Time& time = game_.engine().time();
  const double until = time.unscaledTime + seconds;
  while (!ready()) {
    if (closed_ || time.unscaledTime >= until) return false;
    if (!frames(1)) return false;
  }
  return true;
}

// Plays `n` frames; false once the application has closed.
bool Autoplay::frames(int n) {
  for (int i = 0; i < n && !closed_; ++i)
    if (!frame_()) closed_ = true;
  return !closed_;
}

// The first active-or-not object named `name` under `root` that carries a button.
engine::GameObject* Autoplay::findButton(engine::GameObject* root, const std::string& name) const {
  if (!root) return nullptr;
  if (root->name() == name && root->getComponent<engine::Button>()) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (engine::GameObject* found = findButton(root->child(i), name)) return found;
  return nullptr;
}

// Tells the front end a stage is on screen.
void Autoplay::stage(int level, const std::string& name) {
  if (stageSeen_) stageSeen_(level, name);
}
