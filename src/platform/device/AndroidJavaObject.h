#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/device/AndroidRuntime.h"

namespace device {

// The game's handle on an object of the Android side: made by class name with constructor
// arguments, its methods called by name with arguments and, when asked, a typed result.
// Off Android, or when the class, method or result kind does not fit, the handle logs the
// reason and gives an empty value; nothing is thrown.
class AndroidJavaObject {
public:
  using Value = AndroidRuntime::Value;

  // An empty handle.
  AndroidJavaObject() = default;
  // Makes a new object of `className` with the constructor taking these arguments.
  template <class... A>
  explicit AndroidJavaObject(std::string className, const A&... args)
      : AndroidJavaObject(std::move(className), std::vector<Value>{toValue(args)...}, Construct{}) {}
  // A handle on an object the Android side already holds.
  static AndroidJavaObject wrap(std::shared_ptr<AndroidRuntime::Object> object);

  // True when the handle holds an object.
  bool valid() const { return bool(object_); }
  // The object's class name, empty for an empty handle.
  const std::string& className() const;

  // Calls a method for its effect.
  template <class... A>
  void call(std::string_view method, const A&... args) const {
    callValue(method, {toValue(args)...});
  }
  // Calls a method and reads its result as R (bool, int, float, double, std::string or AndroidJavaObject).
  template <class R, class... A>
  R call(std::string_view method, const A&... args) const {
    bool answered = false;
    const Value result = invoke(method, {toValue(args)...}, answered);
    return answered ? as<R>(result, className() + "." + std::string(method)) : R{};
  }
  // Calls a method with a prepared argument list.
  Value callValue(std::string_view method, const std::vector<Value>& args) const {
    bool answered = false;
    return invoke(method, args, answered);
  }

  // A bridge value of a game value.
  static Value toValue(bool v) { return v; }
  static Value toValue(int v) { return v; }
  static Value toValue(float v) { return v; }
  static Value toValue(double v) { return v; }
  static Value toValue(const char* v) { return std::string(v ? v : ""); }
  static Value toValue(const std::string& v) { return v; }
  static Value toValue(const AndroidJavaObject& v) { return v.object_; }

  // A bridge value read as R; R's empty value, with a log line naming `what`, when it is of another kind.
  template <class R>
  static R as(const Value& value, std::string_view what) {
    if constexpr (std::is_same_v<R, AndroidJavaObject>) {
      if (const auto* o = std::get_if<std::shared_ptr<AndroidRuntime::Object>>(&value)) return wrap(*o);
    } else {
      if (const R* v = std::get_if<R>(&value)) return *v;
    }
    wrongKind(what, value);
    return R{};
  }

private:
  struct Construct {};
  AndroidJavaObject(std::string className, const std::vector<Value>& args, Construct);
  // Runs the method; `answered` is false when the call was refused (and logged).
  Value invoke(std::string_view method, const std::vector<Value>& args, bool& answered) const;
  // Logs a result of an unexpected kind.
  static void wrongKind(std::string_view what, const Value& value);

  std::shared_ptr<AndroidRuntime::Object> object_;  // the object on the Android side; null when empty
};

}  // namespace device
