/*
 * Keeps a table of simulated Java classes and resolves constructors, methods and static fields in
 * it by name. The handle classes check reachable first, then call in with an error string; a
 * failed lookup fills that string and returns an empty value, leaving the logging to the caller.
 * Constructors and methods are chosen by exact argument kinds, and a method's body runs directly
 * on the caller's thread.
 */
#include "platform/device/AndroidRuntime.h"

#include "platform/device/Alert.h"
#include "platform/device/Application.h"
#include "platform/device/BatteryLevelIndicator.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

constexpr const char* kActivityClass = "android.app.Activity";  // the game's one activity

// True when the arguments have exactly the kinds asked for.
bool fits(const std::vector<AndroidRuntime::Type>& parameters, const std::vector<AndroidRuntime::Value>& args) {
  // Kinds must match exactly, with no widening: an int passed where a Float is listed does not
  // fit. Checking the sizes first keeps parameters[i] in range.
  if (parameters.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i)
    if (AndroidRuntime::typeOf(args[i]) != parameters[i]) return false;
  return true;
}

// "(float, String)" for an argument list.
std::string signature(const std::vector<AndroidRuntime::Value>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += AndroidRuntime::typeName(AndroidRuntime::typeOf(args[i]));
  }
  return out + ")";
}

}  // namespace

// Runs while instance() is still initialising its static, so the javaClass functions called here
// must not call instance() themselves.
AndroidRuntime::AndroidRuntime() {
  defineClass(kActivityClass, Class{});
  Class player;
  // A Class starts with one empty argument list, meaning a no-argument constructor; clearing it
  // makes every attempt to construct the player fail.
  player.constructors.clear();
  // Reads copy the shared pointer, so all handles on the activity refer to this one object.
  player.staticFields["currentActivity"] = std::make_shared<Object>(Object{kActivityClass});
  defineClass(std::string(kPlayerClass), std::move(player));
  defineClass(std::string(BatteryLevelIndicator::kClassName), BatteryLevelIndicator::javaClass());
  defineClass(std::string(Alert::kClassName), Alert::javaClass());
}

AndroidRuntime& AndroidRuntime::instance() {
  static AndroidRuntime runtime;
  return runtime;
}

bool AndroidRuntime::reachable(const std::string& what) {
  if (Application::platform() == RuntimePlatform::Android) return true;
  engine::Log::error("Android bridge: " + what + " refused; there is no Android side on this platform");
  return false;
}

void AndroidRuntime::defineClass(std::string name, Class definition) { classes_[std::move(name)] = std::move(definition); }

// The pointer refers into the map: adding other classes leaves it valid, while redefining this one
// changes what it points to.
const AndroidRuntime::Class* AndroidRuntime::findClass(std::string_view name) const {
  const auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

std::shared_ptr<AndroidRuntime::Object> AndroidRuntime::construct(std::string_view className,
                                                                  const std::vector<Value>& args,
                                                                  std::string& error) const {
  const Class* c = findClass(className);
  if (!c) {
    error = "class " + std::string(className) + " not found";
    return nullptr;
  }
  for (const std::vector<Type>& parameters : c->constructors)
    if (fits(parameters, args)) return std::make_shared<Object>(Object{std::string(className)});
  error = "no constructor " + std::string(className) + signature(args);
  return nullptr;
}

AndroidRuntime::Value AndroidRuntime::call(Object& self, std::string_view method, const std::vector<Value>& args,
                                           std::string& error) const {
  const Class* c = findClass(self.className);
  if (c) {
    // The methods map has no transparent comparator, so the name must become a std::string.
    // Overloads with equal names keep their insertion order, and the first that fits wins. For
    // example, PrintString with an activity and the int 5 finds the name but not the kinds, and
    // the error ends in "PrintString(Object, int)".
    const auto [first, last] = c->methods.equal_range(std::string(method));
    for (auto it = first; it != last; ++it)
      if (fits(it->second.parameters, args) && it->second.body) return it->second.body(self, args);
  }
  // error is written only on failure and not cleared on success, so callers must pass an empty
  // string; it is what tells a refusal from a method that returns Void.
  error = "no method " + self.className + "." + std::string(method) + signature(args);
  return {};
}

AndroidRuntime::Value AndroidRuntime::getStatic(std::string_view className, std::string_view field,
                                                std::string& error) const {
  const Class* c = findClass(className);
  if (!c) {
    error = "class " + std::string(className) + " not found";
    return {};
  }
  const auto it = c->staticFields.find(field);
  if (it == c->staticFields.end()) {
    error = "no static field " + std::string(className) + "." + std::string(field);
    return {};
  }
  return it->second;
}

// Relies on Type listing its kinds in the order of Value's alternatives: a float is alternative 3,
// and Type::Float is 3. Change both together.
AndroidRuntime::Type AndroidRuntime::typeOf(const Value& value) { return static_cast<Type>(value.index()); }

const char* AndroidRuntime::typeName(Type type) {
  switch (type) {
    case Type::Void: return "void";
    case Type::Bool: return "boolean";
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Double: return "double";
    case Type::String: return "String";
    case Type::Object: return "Object";
  }
  return "void";
}

}  // namespace device
