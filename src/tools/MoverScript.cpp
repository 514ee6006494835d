#include "tools/MoverScript.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "tools/ToolCanvas.h"

static const bool registered = engine::reflect::type<MoverScript>("MoverScript")
                                   .field("objectToPlace", &MoverScript::objectToPlace)
                                   .field("gameCamera", &MoverScript::gameCamera)
                                   .field("speed", &MoverScript::speed)
                                   .field("distance", &MoverScript::distance)
                                   .field("pointOffset", &MoverScript::pointOffset)
                                   .field("offset", &MoverScript::offset)
                                   .field("rotation", &MoverScript::rotation)
                                   .field("isHolding", &MoverScript::isHolding)
                                   .field("withinRange", &MoverScript::withinRange)
                                   .field("timeLeftForCut", &MoverScript::timeLeftForCut)
                                   .field("toolCanvasScript", &MoverScript::toolCanvasScript)
                                   .field("touchpos", &MoverScript::touchpos)
                                   .done();
