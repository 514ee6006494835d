#include "level/TutorialObjects.h"

#include "core/PrefKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"

void TutorialObjects::start() { NextTutorial(0); }

// Shows step `index`; asking for the last step or beyond ends the tutorial.
void TutorialObjects::NextTutorial(int index) {
  if (engine::Prefs::instance().getInt(PrefKeys::Tutorial) != 0) return;
  for (const auto& step : tutorials)
    if (step) step->setActive(false);
  if (index >= 0 && index < int(tutorials.size()) - 1) {
    if (tutorials[std::size_t(index)]) tutorials[std::size_t(index)]->setActive(true);
  } else if (index >= 0) {
    TutorialCompleted();
  }
}

// Hides every step and remembers the tutorial is done (saved with the next save).
void TutorialObjects::TutorialCompleted() {
  for (const auto& step : tutorials)
    if (step) step->setActive(false);
  engine::Prefs::instance().setInt(PrefKeys::Tutorial, 1);
}

static const bool registered = engine::reflect::type<TutorialObjects>("TutorialObjects")
                                   .field("tutorials", &TutorialObjects::tutorials)
                                   .op("NextTutorial", &TutorialObjects::NextTutorial)
                                   .op("TutorialCompleted", &TutorialObjects::TutorialCompleted)
                                   .done();
