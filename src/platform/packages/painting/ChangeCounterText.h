#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
}

namespace paint {

class ChangeCounter;

// Shows a change counter's share in the Text widget on this object, where the game reads it
// back (the tattoo level's CurrentTattoText).
class ChangeCounterText : public engine::Behaviour {
public:
  engine::Ref<ChangeCounter> counter;  // counter whose share is shown
  std::string format = "{0}";          // each "{0}" becomes the share in whole percent, rounded down

  // Writes the share when it or the format changed since the last write.
  void update() override;

private:
  int shown_ = -1;              // share last written, -1 before the first
  std::string shownFormat_;     // format last written with
  engine::Ref<engine::Text> text_;  // the widget written to, found on first use
};

}  // namespace paint
