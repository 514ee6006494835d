#include "tools/ToolCanvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"
#include "tools/MoverScript.h"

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
                                   .done();
