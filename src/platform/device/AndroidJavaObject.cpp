/*
 * Turns handle operations into lookups on the shared runtime and its error texts into log lines.
 * Construction and wrap fill the shared pointer that invoke later calls through; a failed
 * construction leaves it null. The typed call converts a result only when invoke reports an
 * answer, so a refusal is not logged again as a wrong kind.
 */
#include "platform/device/AndroidJavaObject.h"

#include "platform/engine/Log.h"

namespace device {
namespace {
const std::string kNoClass;  // class name of an empty handle
}  // namespace

AndroidJavaObject::AndroidJavaObject(std::string className, const std::vector<Value>& args, Construct) {
  if (!AndroidRuntime::reachable("new " + className)) return;
  std::string error;
  object_ = AndroidRuntime::instance().construct(className, args, error);
  if (!object_) engine::Log::error("AndroidJavaObject: " + error);
}

AndroidJavaObject AndroidJavaObject::wrap(std::shared_ptr<AndroidRuntime::Object> object) {
  AndroidJavaObject o;
  o.object_ = std::move(object);
  return o;
}

// Returns a reference, so the empty case needs a string that outlives the call.
const std::string& AndroidJavaObject::className() const { return object_ ? object_->className : kNoClass; }

AndroidJavaObject::Value AndroidJavaObject::invoke(std::string_view method, const std::vector<Value>& args,
                                                  bool& answered) const {
  answered = false;
  // Must come before the platform check, which reads the object's class name.
  if (!object_) {
    engine::Log::error("AndroidJavaObject: " + std::string(method) + " called on an empty object");
    return {};
  }
  // Checked on every call, since the platform can be changed after the object was made.
  if (!AndroidRuntime::reachable(object_->className + "." + std::string(method))) return {};
  std::string error;
  Value result = AndroidRuntime::instance().call(*object_, method, args, error);
  if (!error.empty()) {
    engine::Log::error("AndroidJavaObject: " + error);
    return {};
  }
  answered = true;
  return result;
}

void AndroidJavaObject::wrongKind(std::string_view what, const Value& value) {
  engine::Log::error("AndroidJavaObject: " + std::string(what) + " gave a " +
                     AndroidRuntime::typeName(AndroidRuntime::typeOf(value)) + ", not the kind asked for");
}

}  // namespace device
