/*
 * Forwards a press to an enabled drag handle and remembers it, so the handle gets a release only
 * after a forwarded press, even if disabled since.
 */
#include "tools/ToolGrip.h"

#include "platform/engine/Reflection.h"
#include "tools/Dragger.h"

void ToolGrip::onMouseDown() {
  Dragger* d = dragger.get();
  passedOn_ = d && d->isActiveAndEnabled();
  if (passedOn_) d->onMouseDown();
}

void ToolGrip::onMouseUp() {
  Dragger* d = dragger.get();
  if (passedOn_ && d) d->onMouseUp();
  passedOn_ = false;
}

static const bool registered = engine::reflect::type<ToolGrip>("ToolGrip").field("dragger", &ToolGrip::dragger).done();
