#include "platform/engine/JsonKeys.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace engine {
namespace {

// Walks the text as events, keeping the keys seen in each open object.
class DuplicateFinder {
public:
  using json = nlohmann::json;

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(json::number_integer_t) { return value(); }
  bool number_unsigned(json::number_unsigned_t) { return value(); }
  bool number_float(json::number_float_t, const std::string&) { return value(); }
  bool string(std::string&) { return value(); }
  bool binary(json::binary_t&) { return value(); }
  bool start_object(std::size_t) {
    scopes_.push_back(Scope{true, {}, pending_});
    return true;
  }
  bool key(std::string& name) {
    Scope& scope = scopes_.back();
    if (!scope.keys.insert(name).second) {
      duplicate_ = (scope.path.empty() ? "" : scope.path + ".") + name;
      return false;
    }
    pending_ = (scope.path.empty() ? "" : scope.path + ".") + name;
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) {
    scopes_.push_back(Scope{false, {}, pending_});
    return true;
  }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // The duplicate found, if any.
  const std::optional<std::string>& duplicate() const { return duplicate_; }

private:
  // One open object or array.
  struct Scope {
    bool object = false;         // an object (keys are kept) or an array
    std::set<std::string> keys;  // keys seen so far in the object
    std::string path;            // where it is, keys joined by '.'
  };

  // A value ends: inside an array the next element keeps the array's place.
  bool value() {
    if (!scopes_.empty()) pending_ = scopes_.back().path;
    return true;
  }
  bool close() {
    scopes_.pop_back();
    return value();
  }

  std::vector<Scope> scopes_{};              // open objects and arrays, outermost first
  std::string pending_{};                    // place of the value about to come
  std::optional<std::string> duplicate_{};   // the first key found twice
};

}  // namespace

std::optional<std::string> JsonKeys::firstDuplicate(std::string_view text) {
  DuplicateFinder finder;
  nlohmann::json::sax_parse(text.begin(), text.end(), &finder, nlohmann::json::input_format_t::json, false);
  return finder.duplicate();
}

}  // namespace engine
