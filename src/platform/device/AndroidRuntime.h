#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace device {

// The Android side as the simulated phone serves it: classes by their full names, with
// constructors, methods and static fields. The player class and the game's plug-in classes
// are there from the start. A call that fits no class, method or argument list is refused
// with a log line and gives an empty value, never a crash.
class AndroidRuntime {
public:
  struct Object;
  // A value crossing the bridge: nothing, a bool, an int, a float, a double, text or an object.
  using Value = std::variant<std::monostate, bool, int, float, double, std::string, std::shared_ptr<Object>>;
  // The kind of a value, in the order of Value's alternatives.
  enum class Type { Void, Bool, Int, Float, Double, String, Object };

  // An object living on the Android side.
  struct Object {
    std::string className;  // full class name
  };
  // One method: the argument kinds it takes and what it does.
  struct Method {
    std::vector<Type> parameters;  // argument kinds, in order
    std::function<Value(Object& self, const std::vector<Value>& args)> body;  // the work; returns Void for none
  };
  // One class: its constructors, methods and static fields.
  struct Class {
    std::vector<std::vector<Type>> constructors{{}};   // argument lists a new object takes
    std::multimap<std::string, Method> methods;         // by name; overloads differ in parameters
    std::map<std::string, Value, std::less<>> staticFields;  // by name
  };

  // The engine's player class, whose "currentActivity" is the game's activity.
  static constexpr std::string_view kPlayerClass = "com.salon.engine.GamePlayer";

  // The phone's Android side.
  static AndroidRuntime& instance();
  // True on Android, where the Android side exists; elsewhere logs that `what` was refused.
  static bool reachable(const std::string& what);

  // Adds a class, replacing one of the same name.
  void defineClass(std::string name, Class definition);
  // The class of that name, or null.
  const Class* findClass(std::string_view name) const;

  // A new object of the class; null, with `error` set, when there is no such class or constructor.
  std::shared_ptr<Object> construct(std::string_view className, const std::vector<Value>& args, std::string& error) const;
  // Runs the method that fits the arguments; Void, with `error` set, when none does.
  Value call(Object& self, std::string_view method, const std::vector<Value>& args, std::string& error) const;
  // A static field's value; Void, with `error` set, when there is none.
  Value getStatic(std::string_view className, std::string_view field, std::string& error) const;

  // The kind of a value.
  static Type typeOf(const Value& value);
  // A kind's name as errors show it.
  static const char* typeName(Type type);

private:
  AndroidRuntime();

  std::map<std::string, Class, std::less<>> classes_;  // every class by full name
};

}  // namespace device
