#pragma once
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Material.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

// Designed names of components' scene fields and operations, so the simulator, tests and
// inspectors can read `GameManager.finishButton` or call `GameManager.SelectTrimmer`.
//
// A component registers itself in the .cpp that holds its code:
//   static const bool registered = engine::reflect::type<GameManager>("GameManager")
//       .instance([] { return GameManager::instance.get(); })
//       .field("levelIndex", &GameManager::levelIndex)
//       .op("SelectTrimmer", &GameManager::SelectTrimmer)
//       .done();
namespace engine {
class Component;
class GameObject;
}

namespace engine::reflect {

// One argument of a scripted call: a number, true/false, none, "quoted text" or a bare name
// (an operation name given as a callback).
struct Arg {
  enum class Kind { Number, Bool, None, Text, Name } kind = Kind::None;
  double number = 0.0;  // Number
  bool boolean = false; // Bool
  std::string text;     // Text or Name
};

enum class Kind { Bool, Int, Float, Text, Enum, Ref, List, Record, Component };

struct TypeDesc;

// A computed value: read (and maybe written) through functions.
struct Property {
  std::function<std::string()> print;         // printed value
  std::function<bool(const Arg&)> assign;      // null when read-only
};

// A place reached by an address: a typed value, a live object or component, a computed
// property, or an empty reference.
struct Node {
  void* ptr = nullptr;                  // typed value in place
  const TypeDesc* type = nullptr;       // its type
  Object* object = nullptr;             // a live GameObject or Component
  std::shared_ptr<Property> property;   // a computed value
  bool none = false;                    // an empty reference
};

struct FieldDesc {
  std::function<Node(void* owner)> get;  // the field of an owner
};

struct OpDesc {
  std::size_t arity = 0;  // number of arguments
  // Runs the operation; returns the printed result for value-returning operations.
  std::function<std::optional<std::string>(void* self, const std::vector<Arg>&, std::string& error)> call;
};

struct TypeDesc {
  std::string name;                                           // designed name
  Kind kind = Kind::Record;                                   // how values of it behave
  std::function<std::string(const void*)> print;              // scalars; components that print as a value
  std::function<bool(void*, const Arg&)> assign;              // scalars
  std::function<std::size_t(const void*)> size;               // lists
  std::function<Node(void*, std::size_t)> element;            // lists
  std::function<Object*(const void*)> target;                 // references
  std::map<std::string, FieldDesc, std::less<>> fields;       // records and components
  std::map<std::string, OpDesc, std::less<>> ops;             // components
  std::function<Component*()> instance;                       // components: the published instance
  std::function<Component*(Object*)> cast;                    // components: is this object one of us
  const TypeDesc* base = nullptr;                             // components: registered base class
};

// Registry access.
const TypeDesc* findType(std::string_view name);
const TypeDesc* typeOf(const std::type_index& type);
void addType(const std::type_index& type, TypeDesc* desc);
// Keeps a description alive for the whole run; returns it.
TypeDesc* keep(std::unique_ptr<TypeDesc> desc);
void setEnumNames(const std::type_index& type, std::vector<std::string> names);
const std::vector<std::string>* enumNames(const std::type_index& type);
std::string typeNameOf(const Component& component);

// Number in shortest round-trip form.
std::string formatNumber(double v);
std::string formatNumber(float v);

// Calls a callback-style operation named "Type.Operation" (or an operation of `self`'s type
// when the name has no type part); returns false when there is none.
bool callOperation(Component& self, std::string_view operation);
std::function<void()> callbackFor(const std::string& name);

// The live component an address's first part names: the published instance, else the
// single live one of that type.
Component* liveInstance(const TypeDesc& type, std::string& error);
// Walks one step of an address.
Node member(const Node& from, std::string_view name, std::string& error);
Node index(const Node& from, long i, std::string& error);
std::optional<std::size_t> sizeOf(const Node& from);
// Prints a node as the simulator shows values.
std::string print(const Node& node);
// One line of what a node holds: the address step that reaches it from the node (".field",
// "[2]", ".child[0]", ".Text") and its printed value; a child also carries its name.
struct Listed {
  std::string step;   // appended to the node's address
  std::string value;  // as `print` shows it
  std::string name;   // a child object's name, else empty
};
// What a node holds, in order: an object's own facts, its components and children; a
// component's fields (its base's included) and enabled flag, then its object's; a list's
// elements; a record's fields. A scalar holds nothing.
std::vector<Listed> listing(const Node& node);
// Writes a scalar; false with `error` set when the node cannot take the value.
bool assign(const Node& node, const Arg& value, std::string& error);
// Resolves a whole address such as `GameManager.tools[1].toolObject.active`.
Node resolve(std::string_view address, std::string& error);
// Calls a registered operation of `self`'s type on `self`.
bool callOn(Component& self, std::string_view operation, const std::vector<Arg>& args,
            std::optional<std::string>& result, std::string& error);
// A scene handler: calls `operation` (with `args`) on `self` for as long as it lives; a
// missing operation is logged when the handler runs.
std::function<void()> handler(Component& self, std::string operation, std::vector<Arg> args = {});
// Calls `Type.Operation` on the live instance.
bool call(std::string_view typeDotOperation, const std::vector<Arg>& args, std::optional<std::string>& result,
          std::string& error);

// ---- describing C++ types ----

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
  using Element = T;
};

template <class T>
const TypeDesc& describe();

// True when `v` is a whole number that an integer of type I holds exactly.
template <class I>
bool fitsWhole(double v) {
  if (std::is_same_v<I, bool>) return v == 0.0 || v == 1.0;
  // The bounds as doubles: the lowest is exact, one past the highest is a power of two.
  const double low = double(std::numeric_limits<I>::min());
  const double pastHigh = 2.0 * double(std::numeric_limits<I>::max() / 2 + 1);
  return v == std::trunc(v) && v >= low && v < pastHigh;
}

template <class T>
Node nodeOf(T& value) {
  return Node{const_cast<void*>(static_cast<const void*>(&value)), &describe<T>(), nullptr, nullptr, false};
}

template <class T>
const TypeDesc& describe() {
  using U = std::remove_cv_t<T>;
  static const TypeDesc* cached = [] {
    if (const TypeDesc* registered = typeOf(std::type_index(typeid(U)))) return registered;
    TypeDesc* d = keep(std::make_unique<TypeDesc>());
    if constexpr (std::is_same_v<U, bool>) {
      d->name = "bool";
      d->kind = Kind::Bool;
      d->print = [](const void* p) { return std::string(*static_cast<const bool*>(p) ? "true" : "false"); };
      d->assign = [](void* p, const Arg& a) {
        if (a.kind != Arg::Kind::Bool) return false;
        *static_cast<bool*>(p) = a.boolean;
        return true;
      };
    } else if constexpr (std::is_enum_v<U>) {
      d->name = "enum";
      d->kind = Kind::Enum;
      d->print = [](const void* p) {
        const auto v = static_cast<long>(*static_cast<const U*>(p));
        const auto* names = enumNames(std::type_index(typeid(U)));
        if (names && v >= 0 && std::size_t(v) < names->size()) return (*names)[std::size_t(v)];
        return std::to_string(v);
      };
      d->assign = [](void* p, const Arg& a) {
        if (a.kind == Arg::Kind::Number) {
          using V = std::underlying_type_t<U>;
          if (!fitsWhole<V>(a.number)) return false;
          *static_cast<U*>(p) = static_cast<U>(static_cast<V>(a.number));
          return true;
        }
        const auto* names = enumNames(std::type_index(typeid(U)));
        if (!names || (a.kind != Arg::Kind::Name && a.kind != Arg::Kind::Text)) return false;
        for (std::size_t i = 0; i < names->size(); ++i)
          if ((*names)[i] == a.text) {
            *static_cast<U*>(p) = static_cast<U>(i);
            return true;
          }
        return false;
      };
    } else if constexpr (std::is_integral_v<U>) {
      d->name = "int";
      d->kind = Kind::Int;
      d->print = [](const void* p) { return std::to_string(*static_cast<const U*>(p)); };
      d->assign = [](void* p, const Arg& a) {
        if (a.kind != Arg::Kind::Number || !fitsWhole<U>(a.number)) return false;
        *static_cast<U*>(p) = static_cast<U>(a.number);
        return true;
      };
    } else if constexpr (std::is_same_v<U, glm::vec2> || std::is_same_v<U, glm::vec3> || std::is_same_v<U, glm::vec4>) {
      d->name = "vector";
      d->kind = Kind::Text;
      d->print = [](const void* p) {
        const U& v = *static_cast<const U*>(p);
        std::string out = "(";
        for (int i = 0; i < U::length(); ++i) out += (i ? ", " : "") + formatNumber(v[i]);
        return out + ")";
      };
    } else if constexpr (std::is_floating_point_v<U>) {
      d->name = "float";
      d->kind = Kind::Float;
      d->print = [](const void* p) { return formatNumber(*static_cast<const U*>(p)); };
      d->assign = [](void* p, const Arg& a) {
        if (a.kind != Arg::Kind::Number || !(std::fabs(a.number) <= double(std::numeric_limits<U>::max())))
          return false;
        *static_cast<U*>(p) = static_cast<U>(a.number);
        return true;
      };
    } else if constexpr (std::is_same_v<U, std::string>) {
      d->name = "text";
      d->kind = Kind::Text;
      d->print = [](const void* p) { return *static_cast<const std::string*>(p); };
      d->assign = [](void* p, const Arg& a) {
        if (a.kind != Arg::Kind::Text && a.kind != Arg::Kind::Name) return false;
        *static_cast<std::string*>(p) = a.text;
        return true;
      };
    } else if constexpr (IsRef<U>::value) {
      d->name = "ref";
      d->kind = Kind::Ref;
      d->target = [](const void* p) -> Object* { return static_cast<const U*>(p)->get(); };
    } else if constexpr (IsSharedPtr<U>::value) {
      // An asset: prints its name, or none.
      using A = typename IsSharedPtr<U>::Target;
      static_assert(sizeof(A) > 0, "an asset field's type must be complete where it is registered");
      d->name = "asset";
      d->kind = Kind::Text;
      d->print = [](const void* p) -> std::string {
        const auto& ptr = *static_cast<const U*>(p);
        if (!ptr) return "none";
        if constexpr (requires(const A& a) { std::string(a.name()); }) return std::string(ptr->name());
        else if constexpr (requires(const A& a) { std::string(a.name); }) return std::string(ptr->name);
        else return "set";
      };
    } else if constexpr (IsVector<U>::value || IsArray<U>::value) {
      using E = std::remove_cv_t<typename std::conditional_t<IsVector<U>::value, IsVector<U>, IsArray<U>>::Element>;
      d->name = "list";
      d->kind = Kind::List;
      d->size = [](const void* p) { return static_cast<const U*>(p)->size(); };
      if constexpr (std::is_same_v<E, bool>) {
        d->element = [](void* p, std::size_t i) {
          auto* list = static_cast<U*>(p);
          auto prop = std::make_shared<Property>();
          prop->print = [list, i] { return std::string((*list)[i] ? "true" : "false"); };
          prop->assign = [list, i](const Arg& a) {
            if (a.kind != Arg::Kind::Bool) return false;
            (*list)[i] = a.boolean;
            return true;
          };
          return Node{nullptr, nullptr, nullptr, prop, false};
        };
      } else {
        d->element = [](void* p, std::size_t i) { return nodeOf<E>((*static_cast<U*>(p))[i]); };
      }
    } else {
      d->name = typeid(U).name();
      d->kind = Kind::Record;  // an unregistered record: no fields visible
    }
    return static_cast<const TypeDesc*>(d);
  }();
  // A record registered after first use is picked up here.
  if (cached->kind == Kind::Record && cached->fields.empty())
    if (const TypeDesc* registered = typeOf(std::type_index(typeid(U)))) return *registered;
  return *cached;
}

// Converts a scripted argument to a C++ parameter.
template <class T>
bool fromArg(const Arg& a, T& out) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::function<void()>>) {
    if (a.kind == Arg::Kind::None) {
      out = nullptr;
      return true;
    }
    if (a.kind != Arg::Kind::Name && a.kind != Arg::Kind::Text) return false;
    out = callbackFor(a.text);
    return bool(out);
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (a.kind != Arg::Kind::Text && a.kind != Arg::Kind::Name) return false;
    out = a.text;
    return true;
  } else if constexpr (std::is_same_v<U, bool>) {
    if (a.kind == Arg::Kind::Number) {
      out = a.number != 0;
      return true;
    }
    if (a.kind != Arg::Kind::Bool) return false;
    out = a.boolean;
    return true;
  } else if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U>) {
    U value{};
    Node n = nodeOf(value);
    if (!describe<U>().assign(n.ptr, a)) return false;
    out = value;
    return true;
  } else {
    return false;
  }
}

template <class C>
class Registrar {
public:
  Registrar(std::string name, Kind kind) : desc_(keep(std::make_unique<TypeDesc>())) {
    desc_->name = std::move(name);
    desc_->kind = kind;
    if constexpr (std::is_base_of_v<Object, C>)
      if (kind == Kind::Component) desc_->cast = [](Object* o) -> Component* { return dynamic_cast<C*>(o); };
  }

  template <class F>
  Registrar& field(const std::string& name, F C::*member) {
    desc_->fields[name] = FieldDesc{[member](void* owner) { return nodeOf<F>(static_cast<C*>(owner)->*member); }};
    return *this;
  }
  // A field read and written through functions.
  Registrar& property(const std::string& name, std::function<std::string(C&)> get,
                      std::function<bool(C&, const Arg&)> set = nullptr) {
    desc_->fields[name] = FieldDesc{[get, set](void* owner) {
      C* self = static_cast<C*>(owner);
      auto prop = std::make_shared<Property>();
      prop->print = [get, self] { return get(*self); };
      if (set) prop->assign = [set, self](const Arg& a) { return set(*self, a); };
      return Node{nullptr, nullptr, nullptr, prop, false};
    }};
    return *this;
  }
  template <class R, class... A>
  Registrar& op(const std::string& name, R (C::*fn)(A...)) {
    return opWith<R, A...>(name, [fn](C* self, std::remove_cvref_t<A>&... a) -> R { return (self->*fn)(a...); });
  }
  template <class R, class... A>
  Registrar& op(const std::string& name, R (C::*fn)(A...) const) {
    return opWith<R, A...>(name, [fn](C* self, std::remove_cvref_t<A>&... a) -> R { return (self->*fn)(a...); });
  }
  Registrar& instance(std::function<C*()> get) {
    desc_->instance = [get]() -> Component* { return get(); };
    return *this;
  }
  Registrar& printAs(std::function<std::string(const C&)> p) {
    desc_->print = [p](const void* self) { return p(*static_cast<const C*>(self)); };
    return *this;
  }
  template <class B>
  Registrar& base() {
    desc_->base = typeOf(std::type_index(typeid(B)));
    return *this;
  }
  bool done() {
    addType(std::type_index(typeid(C)), desc_);
    return true;
  }

private:
  template <class R, class... A, class F>
  Registrar& opWith(const std::string& name, F invoker) {
    desc_->ops[name] = OpDesc{sizeof...(A), [invoker, name](void* self, const std::vector<Arg>& args, std::string& error) {
                                return callWith<R, A...>(static_cast<C*>(self), invoker, args, error, name,
                                                         std::index_sequence_for<A...>{});
                              }};
    return *this;
  }

  template <class R, class... A, class F, std::size_t... I>
  static std::optional<std::string> callWith(C* self, const F& invoker, const std::vector<Arg>& args,
                                             std::string& error, const std::string& name,
                                             std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
      error = name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
      return std::nullopt;
    }
    std::tuple<std::remove_cvref_t<A>...> values;
    bool ok = true;
    ((ok = ok && fromArg(args[I], std::get<I>(values))), ...);
    (void)values;
    if (!ok) {
      error = "arguments do not fit " + name;
      return std::nullopt;
    }
    if constexpr (std::is_void_v<R>) {
      invoker(self, std::get<I>(values)...);
      return std::nullopt;
    } else {
      std::remove_cvref_t<R> r = invoker(self, std::get<I>(values)...);
      return print(nodeOf(r));
    }
  }

  TypeDesc* desc_;  // filled in, then handed to the registry
};

// Starts the registration of a component type.
template <class C>
Registrar<C> type(std::string name) {
  return Registrar<C>(std::move(name), Kind::Component);
}
// Starts the registration of a plain record (a nested struct of a component).
template <class C>
Registrar<C> record(std::string name) {
  return Registrar<C>(std::move(name), Kind::Record);
}
// Names the values of an enumeration, in order from 0.
template <class E>
bool enumeration(std::vector<std::string> names) {
  setEnumNames(std::type_index(typeid(E)), std::move(names));
  return true;
}

}  // namespace engine::reflect
