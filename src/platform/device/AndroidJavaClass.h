#pragma once
#include <string>
#include <string_view>

#include "platform/device/AndroidJavaObject.h"

namespace device {

// The game's handle on a class of the Android side, for its static fields.
class AndroidJavaClass {
public:
  // A handle on the class `className`; an unknown class is logged and reads as empty.
  explicit AndroidJavaClass(std::string className);

  // True when the class exists on the Android side.
  bool valid() const { return found_; }
  const std::string& className() const { return className_; }

  // Reads a static field as R (bool, int, float, double, std::string or AndroidJavaObject).
  template <class R>
  R getStatic(std::string_view field) const {
    bool answered = false;
    const AndroidJavaObject::Value value = readStatic(field, answered);
    return answered ? AndroidJavaObject::as<R>(value, className_ + "." + std::string(field)) : R{};
  }

private:
  // The field's value; `answered` is false when it was refused (and logged).
  AndroidJavaObject::Value readStatic(std::string_view field, bool& answered) const;

  std::string className_;  // full class name
  bool found_ = false;     // the class exists
};

}  // namespace device
