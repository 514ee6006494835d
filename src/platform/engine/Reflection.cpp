/*
 * Turns text such as "Type.child[0].name" into reads, writes and calls on live components, using
 * descriptions registered by C++ type and by name. resolve() picks the live component for the
 * first part, then steps through member() and index(), whose Nodes stand for an object, a typed
 * value in place, a printable property or none. print(), assign() and listing() work on such a
 * Node, while call() and callOn() run named operations. Several functions take a non-empty `error`
 * as failure, so it must be passed in empty. Nodes hold raw pointers and must not outlive what
 * they point at.
 */
#include "platform/engine/Reflection.h"

#include <set>
#include <unordered_map>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderer.h"

namespace engine::reflect {
namespace {

// The maps hold plain pointers; `owned` is what keeps descriptions handed to keep() alive for as
// long as the registry.
struct Registry {
  std::unordered_map<std::type_index, TypeDesc*> byType;             // C++ type to description
  std::map<std::string, TypeDesc*, std::less<>> byName;              // designed name to description
  std::unordered_map<std::type_index, std::vector<std::string>> enums; // enumeration value names
  std::vector<std::unique_ptr<TypeDesc>> owned;                      // every description made
};

// Built on first use, so types can be registered from static initialisers in any order.
Registry& registry() {
  static Registry r;
  return r;
}

// A null pointer gives a none node, which prints as "none" and refuses further member reads.
Node objectNode(Object* o) {
  Node n;
  if (o)
    n.object = o;
  else
    n.none = true;
  return n;
}

// A typed reference in place becomes the object it points at.
Node settle(Node n) {
  if (n.type && n.type->kind == Kind::Ref) return objectNode(n.type->target(n.ptr));
  return n;
}

// Leaves `assign` unset, which assign() reports as "read-only"; a caller that wants a writable
// property fills it in afterwards.
std::shared_ptr<Property> readOnly(std::function<std::string()> print) {
  auto p = std::make_shared<Property>();
  p->print = std::move(print);
  return p;
}

Node propertyNode(std::shared_ptr<Property> p) {
  Node n;
  n.property = std::move(p);
  return n;
}

// Searches the most derived type first, so a field there hides a base field of the same name. A
// null `t`, as for an unregistered type, finds nothing.
const FieldDesc* findField(const TypeDesc* t, std::string_view name) {
  for (; t; t = t->base) {
    auto it = t->fields.find(name);
    if (it != t->fields.end()) return &it->second;
  }
  return nullptr;
}

// Same order as findField(): an operation on the derived type wins over one on its base.
const OpDesc* findOp(const TypeDesc* t, std::string_view name) {
  for (; t; t = t->base) {
    auto it = t->ops.find(name);
    if (it != t->ops.end()) return &it->second;
  }
  return nullptr;
}

// Members every game object answers to.
Node objectMember(GameObject& go, std::string_view name, std::string& error) {
  GameObject* g = &go;
  // Reads the state in the whole hierarchy but writes through setActive(), so it differs from
  // "activeSelf", which reads the object's own flag and cannot be written.
  if (name == "active") {
    auto p = readOnly([g] { return std::string(g->activeInHierarchy() ? "active" : "inactive"); });
    p->assign = [g](const Arg& a) {
      // A refused value returns false, which assign() turns into "value does not fit".
      if (a.kind != Arg::Kind::Bool) return false;
      g->setActive(a.boolean);
      return true;
    };
    return propertyNode(p);
  }
  if (name == "activeSelf") return propertyNode(readOnly([g] { return std::string(g->activeSelf() ? "true" : "false"); }));
  if (name == "name") return propertyNode(readOnly([g] { return g->name(); }));
  if (name == "tag") return propertyNode(readOnly([g] { return g->tag(); }));
  if (name == "layer") return propertyNode(readOnly([g] { return std::to_string(g->layer()); }));
  if (name == "childCount") return propertyNode(readOnly([g] { return std::to_string(g->childCount()); }));
  if (name == "gameObject") return objectNode(g);
  if (name == "renderer") return objectNode(go.getComponent<Renderer>());
  if (name == "collider") return objectNode(go.getComponent<Collider>());
  if (name == "child") {
    Node n;
    n.object = g;
    n.type = nullptr;
    // The marker is only compared, never dereferenced. index() and sizeOf() recognise it through
    // isChildList(); elsewhere, as in print(), the node acts as the object itself.
    n.ptr = reinterpret_cast<void*>(1);  // marks "the children of" this object
    return n;
  }
  // A component of the object by its registered type name.
  if (const TypeDesc* t = findType(name)) {
    // The first component that the type's cast accepts wins. A registered type with no such
    // component gives none rather than an error, so an address can ask whether one is there.
    for (const auto& c : go.components())
      if (t->cast && t->cast(c.get())) return objectNode(c.get());
    return objectNode(nullptr);
  }
  error = "no member \"" + std::string(name) + "\" on object " + go.name();
  return {};
}

// The type must be null as well, since typed nodes use `ptr` for a real address.
bool isChildList(const Node& n) { return n.object && n.ptr == reinterpret_cast<void*>(1) && !n.type; }

}  // namespace

const TypeDesc* findType(std::string_view name) {
  auto it = registry().byName.find(name);
  return it == registry().byName.end() ? nullptr : it->second;
}

const TypeDesc* typeOf(const std::type_index& type) {
  auto it = registry().byType.find(type);
  return it == registry().byType.end() ? nullptr : it->second;
}

// Registering the same C++ type or name again replaces the earlier entry. Ownership is not taken
// here; keep() does that.
void addType(const std::type_index& type, TypeDesc* desc) {
  registry().byType[type] = desc;
  registry().byName[desc->name] = desc;
}

// The returned pointer stays good as `owned` grows, because the vector moves the unique_ptrs and
// not the descriptions they hold.
TypeDesc* keep(std::unique_ptr<TypeDesc> desc) {
  registry().owned.push_back(std::move(desc));
  return registry().owned.back().get();
}

void setEnumNames(const std::type_index& type, std::vector<std::string> names) {
  registry().enums[type] = std::move(names);
}

// Null when no names were set. The pointer leads into the map, where adding other enumerations
// does not move it, but setting this type's names again changes the list behind it.
const std::vector<std::string>* enumNames(const std::type_index& type) {
  auto it = registry().enums.find(type);
  return it == registry().enums.end() ? nullptr : &it->second;
}

// Looks up the dynamic type, so a reference to the base still names the derived component;
// unregistered types fall back to the compiler's own type name.
std::string typeNameOf(const Component& component) {
  const TypeDesc* t = typeOf(std::type_index(typeid(component)));
  return t ? t->name : std::string(typeid(component).name());
}

// to_chars writes the shortest text that reads back as the same value, independent of locale; 64
// characters are ample for that, so the result code needs no check.
std::string formatNumber(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string formatNumber(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The type's own instance hook goes first; otherwise the engine's components are searched for an
// unambiguous match. `error` is written only when null is returned.
Component* liveInstance(const TypeDesc& type, std::string& error) {
  if (type.instance)
    if (Component* c = type.instance()) return c;
  if (!Engine::exists()) {
    error = "no engine";
    return nullptr;
  }
  Component* found = nullptr;
  Component* active = nullptr;
  int count = 0, activeCount = 0;
  for (Component* c : Engine::current().components()) {
    if (!c || !type.cast || !type.cast(c)) continue;
    ++count;
    found = c;
    if (c->isActiveAndEnabled()) {
      ++activeCount;
      active = c;
    }
  }
  // A lone component counts even when inactive. Among several, exactly one must be active and
  // enabled: three live with one active gives that one, three with two active fails with "3 live
  // ... components".
  if (count == 1) return found;
  if (activeCount == 1) return active;
  error = count == 0 ? "no live " + type.name : std::to_string(count) + " live " + type.name + " components";
  return nullptr;
}

// On a component, names are tried as registered fields, then "enabled", then members of its game
// object, so a registered field hides an object member of the same name.
Node member(const Node& fromRaw, std::string_view name, std::string& error) {
  const Node from = settle(fromRaw);
  if (from.none) {
    error = "cannot read \"" + std::string(name) + "\" of none";
    return {};
  }
  if (from.object) {
    if (auto* go = dynamic_cast<GameObject*>(from.object)) return objectMember(*go, name, error);
    // Relies on an Object being either a GameObject or a Component; with the first ruled out, the
    // static cast holds.
    auto* c = static_cast<Component*>(from.object);
    const TypeDesc* t = typeOf(std::type_index(typeid(*c)));
    if (const FieldDesc* f = findField(t, name)) return settle(f->get(c));
    if (name == "enabled") {
      auto p = readOnly([c] { return std::string(c->enabled() ? "true" : "false"); });
      // Only a Behaviour can be switched on or off, so on other components "enabled" stays
      // read-only.
      if (auto* b = dynamic_cast<Behaviour*>(c))
        p->assign = [b](const Arg& a) {
          if (a.kind != Arg::Kind::Bool) return false;
          b->setEnabled(a.boolean);
          return true;
        };
      return propertyNode(p);
    }
    // This fallback lets an address go from a component straight to its object's name, children or
    // sibling components.
    return objectMember(c->gameObject(), name, error);
  }
  if (from.type) {
    if (const FieldDesc* f = findField(from.type, name)) return settle(f->get(from.ptr));
    error = "no field \"" + std::string(name) + "\" in " + from.type->name;
    return {};
  }
  error = "cannot read \"" + std::string(name) + "\" of a value";
  return {};
}

// Accepts a child list or a registered list. Indices start at 0, and a negative one is an error,
// not a count from the end.
Node index(const Node& fromRaw, long i, std::string& error) {
  const Node from = settle(fromRaw);
  if (isChildList(from)) {
    auto* go = static_cast<GameObject*>(from.object);
    // The range test on the long comes before the narrowing to int, so a huge index cannot wrap
    // round to a valid child.
    if (i < 0 || i >= go->childCount()) {
      error = "child " + std::to_string(i) + " out of range (" + std::to_string(go->childCount()) + " children)";
      return {};
    }
    return objectNode(go->child(int(i)));
  }
  if (!from.type || from.type->kind != Kind::List) {
    error = "not a list";
    return {};
  }
  const std::size_t n = from.type->size(from.ptr);
  // The sign is tested first because a negative value converted to size_t would turn into a huge
  // one.
  if (i < 0 || std::size_t(i) >= n) {
    error = "index " + std::to_string(i) + " out of range (size " + std::to_string(n) + ")";
    return {};
  }
  return settle(from.type->element(from.ptr, std::size_t(i)));
}

// An empty list gives 0, while something that is not a list gives nullopt, so callers can tell the
// two apart.
std::optional<std::size_t> sizeOf(const Node& fromRaw) {
  const Node from = settle(fromRaw);
  if (isChildList(from)) return std::size_t(static_cast<GameObject*>(from.object)->childCount());
  if (from.type && from.type->kind == Kind::List) return from.type->size(from.ptr);
  return std::nullopt;
}

// Properties print through their own function; objects without a printer show their active state;
// lists print their elements recursively, as in "[1, 2]". An empty node prints "none" like an
// explicit one.
std::string print(const Node& raw) {
  const Node n = settle(raw);
  if (n.none) return "none";
  if (n.property) return n.property->print();
  if (n.object) {
    if (auto* go = dynamic_cast<GameObject*>(n.object)) return go->activeInHierarchy() ? "active" : "inactive";
    auto* c = static_cast<Component*>(n.object);
    // The nearest printer wins, from the component's own type up through its registered bases.
    for (const TypeDesc* t = typeOf(std::type_index(typeid(*c))); t; t = t->base)
      if (t->print) return t->print(c);
    return c->gameObject().activeInHierarchy() ? "active" : "inactive";
  }
  if (n.type) {
    if (n.type->print) return n.type->print(n.ptr);
    if (n.type->kind == Kind::List) {
      std::string out = "[";
      const std::size_t size = n.type->size(n.ptr);
      for (std::size_t i = 0; i < size; ++i) {
        if (i) out += ", ";
        out += print(n.type->element(n.ptr, i));
      }
      return out + "]";
    }
    // A composite value without a printer shows just its type name in braces; listing() gives its
    // fields.
    return "{" + n.type->name + "}";
  }
  return "none";
}

namespace {

// The fields of a type and of its registered bases, each once, base fields last.
void listFields(const TypeDesc* t, void* owner, std::vector<Listed>& out) {
  // Names already met in a derived type are skipped in its bases, matching what findField() would
  // return for them.
  std::set<std::string, std::less<>> seen;
  for (; t; t = t->base)
    for (const auto& [name, field] : t->fields)
      if (seen.insert(name).second) out.push_back(Listed{"." + name, print(field.get(owner)), ""});
}

// An object's own facts, its registered components and its children.
void listObject(GameObject& go, std::vector<Listed>& out) {
  out.push_back(Listed{".name", go.name(), ""});
  out.push_back(Listed{".activeSelf", go.activeSelf() ? "true" : "false", ""});
  for (const auto& owned : go.components()) {
    Component* c = owned.get();
    // Unregistered components are left out, as they have no type name that an address could use to
    // reach them.
    if (const TypeDesc* t = typeOf(std::type_index(typeid(*c)))) out.push_back(Listed{"." + t->name, print(objectNode(c)), ""});
  }
  out.push_back(Listed{".childCount", std::to_string(go.childCount()), ""});
  for (int i = 0; i < go.childCount(); ++i)
    out.push_back(Listed{".child[" + std::to_string(i) + "]", print(objectNode(go.child(i))), go.child(i)->name()});
}

}  // namespace

// Each label is the suffix that, added to the node's address, leads to that entry. A none node or
// a property has nothing beneath it and gives an empty list.
std::vector<Listed> listing(const Node& raw) {
  const Node n = settle(raw);
  std::vector<Listed> out;
  if (n.none || n.property) return out;
  if (isChildList(n)) {
    auto* go = static_cast<GameObject*>(n.object);
    for (int i = 0; i < go->childCount(); ++i)
      out.push_back(Listed{"[" + std::to_string(i) + "]", print(objectNode(go->child(i))), go->child(i)->name()});
    return out;
  }
  if (n.object) {
    if (auto* go = dynamic_cast<GameObject*>(n.object)) {
      listObject(*go, out);
      return out;
    }
    auto* c = static_cast<Component*>(n.object);
    // The component's own fields come first, followed by "enabled" and the facts of its game
    // object, the same order in which member() looks names up.
    listFields(typeOf(std::type_index(typeid(*c))), c, out);
    out.push_back(Listed{".enabled", c->enabled() ? "true" : "false", ""});
    listObject(c->gameObject(), out);
    return out;
  }
  if (!n.type) return out;
  if (n.type->kind == Kind::List) {
    const std::size_t size = n.type->size(n.ptr);
    for (std::size_t i = 0; i < size; ++i)
      out.push_back(Listed{"[" + std::to_string(i) + "]", print(n.type->element(n.ptr, i)), ""});
    out.push_back(Listed{".size", std::to_string(size), ""});
  } else if (!n.type->print) {
    listFields(n.type, n.ptr, out);
  }
  return out;
}

// The node is used as given, without following a reference first. Properties are tried before
// typed values, and an object node without a type ends at "not a scalar field".
bool assign(const Node& raw, const Arg& value, std::string& error) {
  if (raw.property) {
    if (raw.property->assign && raw.property->assign(value)) return true;
    // Tells a property that has no setter from one whose setter refused the value.
    error = raw.property->assign ? "value does not fit" : "read-only";
    return false;
  }
  if (raw.type && raw.type->assign) {
    if (raw.type->assign(raw.ptr, value)) return true;
    error = "value does not fit a " + raw.type->name;
    return false;
  }
  error = "not a scalar field";
  return false;
}

// For "Type.child[0].name", the live Type component is found first, "child" gives its object's
// child list, [0] picks the first child and "name" gives a property that prints its name. A type
// name alone resolves to the component.
Node resolve(std::string_view address, std::string& error) {
  // First part: a registered type name.
  std::size_t pos = 0;
  // Stops at '.' or '[' without consuming it, so the loop below can see which kind of step
  // follows.
  auto readName = [&]() {
    const std::size_t start = pos;
    while (pos < address.size() && address[pos] != '.' && address[pos] != '[') ++pos;
    return address.substr(start, pos - start);
  };
  const std::string_view typeName = readName();
  const TypeDesc* t = findType(typeName);
  // Other registered kinds, such as lists, have no live instance to start from.
  if (!t || t->kind != Kind::Component) {
    error = "unknown type \"" + std::string(typeName) + "\"";
    return {};
  }
  Component* c = liveInstance(*t, error);
  if (!c) return {};
  Node n = objectNode(c);
  while (pos < address.size()) {
    if (address[pos] == '.') {
      ++pos;
      const std::string_view name = readName();
      if (name.empty()) {
        error = "empty name in address";
        return {};
      }
      // Taken before member(), so within an address "size" means a length even if a type has a
      // field of that name.
      if (name == "size") {
        const auto s = sizeOf(n);
        if (!s) {
          error = "\"size\" of something that is not a list";
          return {};
        }
        // The length is copied into the property, which therefore keeps printing the size found at
        // this moment.
        const std::size_t v = *s;
        n = propertyNode(readOnly([v] { return std::to_string(v); }));
        continue;
      }
      n = member(n, name, error);
      // member() and index() report failure through `error` alone; a none node is a valid result,
      // and only a further step from it fails.
      if (!error.empty()) return {};
    } else if (address[pos] == '[') {
      const std::size_t close = address.find(']', pos);
      if (close == std::string_view::npos) {
        error = "missing ]";
        return {};
      }
      long i = 0;
      const std::string_view digits = address.substr(pos + 1, close - pos - 1);
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), i);
      // The whole text between the brackets must be a number: "[2x]" and "[]" fail here, while
      // "[-1]" parses and is turned down by index().
      if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) {
        error = "bad index \"" + std::string(digits) + "\"";
        return {};
      }
      pos = close + 1;
      n = index(n, i, error);
      if (!error.empty()) return {};
    } else {
      // Reached when something other than '.' or '[' follows a closing bracket, as in
      // "Type.child[0]name".
      error = "unexpected character in address";
      return {};
    }
  }
  return n;
}

bool call(std::string_view typeDotOperation, const std::vector<Arg>& args, std::optional<std::string>& result,
          std::string& error) {
  // Splits at the last dot, so a type name may itself contain dots: "A.B.Run" means operation
  // "Run" on type "A.B".
  const std::size_t dot = typeDotOperation.rfind('.');
  if (dot == std::string_view::npos) {
    error = "expected Type.Operation";
    return false;
  }
  const TypeDesc* t = findType(typeDotOperation.substr(0, dot));
  if (!t) {
    error = "unknown type \"" + std::string(typeDotOperation.substr(0, dot)) + "\"";
    return false;
  }
  const OpDesc* op = findOp(t, typeDotOperation.substr(dot + 1));
  if (!op) {
    error = "no operation \"" + std::string(typeDotOperation.substr(dot + 1)) + "\" on " + t->name;
    return false;
  }
  Component* self = liveInstance(*t, error);
  if (!self) return false;
  result = op->call(self, args, error);
  // An operation signals failure by filling `error`; `result` may have been set even then.
  return error.empty();
}

// Runs on the given component, so unlike call() it works when several of its type are live.
bool callOn(Component& self, std::string_view operation, const std::vector<Arg>& args,
            std::optional<std::string>& result, std::string& error) {
  const TypeDesc* t = typeOf(std::type_index(typeid(self)));
  const OpDesc* op = findOp(t, operation);
  if (!op) {
    error = "no operation \"" + std::string(operation) + "\" on " + typeNameOf(self);
    return false;
  }
  result = op->call(&self, args, error);
  return error.empty();
}

// Holds a Ref and looks the component up at each call, doing nothing when it yields null. The
// operation name is also checked only then, and a failure is logged because a handler has no
// caller to tell.
std::function<void()> handler(Component& self, std::string operation, std::vector<Arg> args) {
  return [target = Ref<Component>(&self), operation = std::move(operation), args = std::move(args)] {
    Component* c = target.get();
    if (!c) return;
    std::optional<std::string> result;
    std::string error;
    if (!callOn(*c, operation, args, result, error)) Log::error("button handler: " + error);
  };
}

bool callOperation(Component& self, std::string_view operation) {
  const TypeDesc* t = typeOf(std::type_index(typeid(self)));
  const OpDesc* op = findOp(t, operation);
  // Only operations declared without arguments qualify, since none are passed. A missing operation
  // and a failing one both give a plain false, with nothing logged.
  if (!op || op->arity != 0) return false;
  std::string error;
  op->call(&self, {}, error);
  return error.empty();
}

// Returns an empty function when the name has no dot or its type is not registered. The operation
// and the live instance are looked up at each call, so problems with those show in the log
// instead.
std::function<void()> callbackFor(const std::string& name) {
  if (name.find('.') == std::string::npos) return nullptr;
  if (!findType(name.substr(0, name.rfind('.')))) return nullptr;
  return [name] {
    std::optional<std::string> result;
    std::string error;
    if (!call(name, {}, result, error)) Log::error("callback " + name + ": " + error);
  };
}

}  // namespace engine::reflect
