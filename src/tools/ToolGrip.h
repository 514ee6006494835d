#pragma once
#include "platform/engine/Component.h"

class Dragger;

// The body of the tool in hand, as a place to take it: a press anywhere on the visible tool
// reaches the drag handle, as a press on the handle itself does.
class ToolGrip : public engine::Behaviour {
public:
  engine::Ref<Dragger> dragger;  // the drag handle the press goes to

  // The finger takes the tool by its body.
  void onMouseDown() override;
  // The finger lets the tool go.
  void onMouseUp() override;

private:
  bool passedOn_ = false;  // the last press went on to the handle, so its release goes too
};
