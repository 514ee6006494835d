/*
 * Runs the delay between a tool touching down and starting to work. Three flags carry the state:
 * canStartTool means ready, startingTool means counting down, and toolStarted means working.
 * MoverScript calls StartTool and ToolStopped from its physics step, while update counts down per
 * frame; TrimmerScript then reads toolStarted to let contacts through.
 */
#include "tools/ToolCanvas.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/UI.h"
#include "tools/MoverScript.h"

void ToolCanvas::update() {
  const MoverScript* mover = moverScript.get();
  if (!mover || !mover->isHolding || toolStarted) return;
  if (Canvas && targetObjectToFollow) {
    engine::Transform& bar = Canvas->transform();
    // Placed even before the countdown begins, so the bar is already beside the tool when it
    // appears.
    bar.setPosition(targetObjectToFollow->transform().position() + offset);
    if (mover->gameCamera) bar.lookAt(mover->gameCamera->transform().position());
  }
  if (!startingTool) return;
  // Only isHolding is checked above, so moving out of range during a hold does not pause the
  // countdown.
  tempTimeToActivate -= float(engine::Engine::current().time().deltaTime);
  if (fill) fill->setValue(tempTimeToActivate);
  // With timeToActivate at 2 the bar stops after about 1.9 s, since the last 0.1 is never run
  // down.
  if (tempTimeToActivate <= kStartsAt) {
    showBar(false);
    toolStarted = true;
    startingTool = false;
  }
}

void ToolCanvas::StartTool() {
  // canStartTool stays false after the countdown ends, so the mover's repeated calls cannot
  // restart a working tool; ToolStopped must come first.
  if (startingTool || !canStartTool) return;
  showBar(true);
  startingTool = true;
  canStartTool = false;
  tempTimeToActivate = timeToActivate;
}

void ToolCanvas::ToolStopped() {
  toolStarted = false;
  startingTool = false;
  canStartTool = true;
  showBar(false);
}

void ToolCanvas::showBar(bool on) const {
  if (fill) fill->gameObject().setActive(on);
}

static const bool registered = engine::reflect::type<ToolCanvas>("ToolCanvas")
                                   .field("targetObjectToFollow", &ToolCanvas::targetObjectToFollow)
                                   .field("offset", &ToolCanvas::offset)
                                   .field("moverScript", &ToolCanvas::moverScript)
                                   .field("Canvas", &ToolCanvas::Canvas)
                                   .field("fill", &ToolCanvas::fill)
                                   .field("timeToActivate", &ToolCanvas::timeToActivate)
                                   .field("tempTimeToActivate", &ToolCanvas::tempTimeToActivate)
                                   .field("toolStarted", &ToolCanvas::toolStarted)
                                   .field("startingTool", &ToolCanvas::startingTool)
                                   .field("canStartTool", &ToolCanvas::canStartTool)
                                   .op("StartTool", &ToolCanvas::StartTool)
                                   .op("ToolStopped", &ToolCanvas::ToolStopped)
                                   .done();
