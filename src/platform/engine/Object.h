#pragma once
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every handle to it; emptied when the object dies.
struct LifeToken {
  Object* target = nullptr;  // the live object, or null once destroyed
};

// Base of everything a scene holds (game objects and components): a name and a life token.
class Object {
public:
  explicit Object(std::string name = {}) : name_(std::move(name)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->target = nullptr; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
  std::string name_;                                                         // display name
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>(LifeToken{this});  // shared with handles
};

// A weak handle to a scene object or component. It reads as empty once its target is
// destroyed, which is what "exists" means for game code.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? static_cast<const Object*>(target)->lifeToken() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { token_.reset(); }

private:
  std::shared_ptr<LifeToken> token_;  // empty for a null handle
};

}  // namespace engine
