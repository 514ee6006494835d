/*
 * Looks a class up once, at construction, and later reads its static fields from the shared
 * runtime. A refused read leaves a flag false, on which the typed getStatic returns an empty R.
 */
#include "platform/device/AndroidJavaClass.h"

#include "platform/engine/Log.h"

namespace device {

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  // found_ stays false here, so later reads stop before they reach the runtime.
  if (!AndroidRuntime::reachable(className_)) return;
  found_ = AndroidRuntime::instance().findClass(className_) != nullptr;
  if (!found_) engine::Log::error("AndroidJavaClass: class " + className_ + " not found");
}

AndroidJavaObject::Value AndroidJavaClass::readStatic(std::string_view field, bool& answered) const {
  answered = false;
  if (!found_) {
    engine::Log::error("AndroidJavaClass: " + std::string(field) + " read from the missing class " + className_);
    return {};
  }
  std::string error;
  AndroidJavaObject::Value value = AndroidRuntime::instance().getStatic(className_, field, error);
  if (!error.empty()) {
    engine::Log::error("AndroidJavaClass: " + error);
    return {};
  }
  // A field holding Void still counts as answered; the conversion to R then logs the mismatch.
  answered = true;
  return value;
}

}  // namespace device
