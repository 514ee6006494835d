/*
 * Turns template text into the key-to-text map for one device, or into a single error. Size,
 * nesting and repeated keys are tested on the raw text before it is parsed as JSON. Conditions are
 * then read and evaluated for the device's os, because choosing a parameter's value depends on
 * their order and result. Parameters at the root and inside groups go through the same routine and
 * share one count and one set of names. The first fault travels up as false plus a stored message,
 * and the result then carries no values.
 */
#include "platform/services/RemoteTemplate.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/JsonKeys.h"

namespace remotetemplate {
namespace {

using nlohmann::json;

// Deepest nesting of objects and arrays in `text`, strings skipped; stops counting past `limit`.
int nesting(const std::string& text, int limit) {
  // Brackets are only counted here, not matched; malformed text is left for json::parse to reject.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash protects exactly one following character, so the quote in \" does not end the
      // string.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      // With a limit of 12, the thirteenth open bracket returns 13 at once, which is enough for
      // the caller's comparison.
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') --depth;
  }
  return deepest;
}

// Strips spaces and tabs only. The result points into the caller's text, so that text must outlive
// it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A quoted word ('x' or "x") as the whole of `s`; false when it is not one.
bool quoted(std::string_view s, std::string& out) {
  s = trim(s);
  // The size test also refuses a lone quote mark, which would otherwise match itself as both
  // opening and closing quote.
  if (s.size() < 2 || (s.front() != '\'' && s.front() != '"') || s.back() != s.front()) return false;
  out.assign(s.substr(1, s.size() - 2));
  // An inner quote means more than one word: 'a' || 'b' begins and ends with a quote but is
  // refused. `out` is already overwritten by then, so use it only after a true result.
  return out.find_first_of("'\"") == std::string::npos;
}

// std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first. It
// must also consume everything: "12px" stops at the p and is refused. It does read "inf" and
// "nan", which the finite test turns away.
bool isNumber(const std::string& text) {
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// One condition of the template, in priority order.
struct Condition {
  std::string name;  // what conditionalValues key it by
  bool holds = false;  // true for this device
};

// The reader of one template: checks as it goes, the first fault wins.
class Reader {
public:
  // Keeps references to all three arguments, so they must outlive the reader. Names, conditions
  // and the count pile up while reading, so each template needs a new reader.
  Reader(const std::string& source, const std::string& os, const Limits& limits)
      : source_(source), os_(os), limits_(limits) {}

  Result read(const std::string& text) {
    Result result;
    if (text.size() > limits_.maxBytes)
      return fail(result, "the template is " + std::to_string(text.size()) + " bytes, more than " +
                              std::to_string(limits_.maxBytes));
    // Done ahead of the two steps that walk the structure, so they only see text of bounded depth.
    if (nesting(text, limits_.maxDepth) > limits_.maxDepth)
      return fail(result, "the template nests deeper than " + std::to_string(limits_.maxDepth) + " levels");
    // Must look at the text, since the parsed object holds a single entry per key and no longer
    // shows a repetition.
    if (const std::optional<std::string> twice = engine::JsonKeys::firstDuplicate(text))
      return fail(result, "key \"" + *twice + "\" is written twice");
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail(result, "not valid JSON");
    if (!root.is_object()) return fail(result, "the template is not an object");
    if (!readConditions(root)) return fail(result, error_);
    if (const auto it = root.find("parameters"); it != root.end() && !readParameters(*it, "parameters", result.values))
      return fail(result, error_);
    if (const auto it = root.find("parameterGroups"); it != root.end()) {
      if (!it->is_object()) return fail(result, "field \"parameterGroups\" is not an object");
      for (const auto& [group, body] : it->items()) {
        const std::string where = "parameter group \"" + group + "\"";
        if (!body.is_object()) return fail(result, where + " is not an object");
        const auto params = body.find("parameters");
        if (params == body.end()) continue;
        if (!readParameters(*params, where, result.values)) return fail(result, error_);
      }
    }
    return result;
  }

private:
  Result& fail(Result& result, const std::string& why) {
    // Parameters read before the fault are already in the map; clearing it keeps a refused
    // template from being half applied.
    result.values.clear();
    result.error = source_ + ": " + why;
    return result;
  }
  bool fault(std::string why) {
    error_ = std::move(why);
    return false;
  }

  bool readConditions(const json& root) {
    const auto it = root.find("conditions");
    if (it == root.end()) return true;
    if (!it->is_array()) return fault("field \"conditions\" is not an array");
    if (it->size() > limits_.maxConditions)
      return fault("field \"conditions\" has " + std::to_string(it->size()) + " entries, more than " +
                   std::to_string(limits_.maxConditions));
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& c = (*it)[i];
      const std::string where = "condition " + std::to_string(i);
      if (!c.is_object()) return fault(where + " is not an object");
      const auto name = c.find("name");
      if (name == c.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return fault(where + ": field \"name\" is missing or not a text");
      if (name->get_ref<const std::string&>().size() > limits_.maxKeyLength) return fault(where + ": field \"name\" is too long");
      const auto expression = c.find("expression");
      if (expression == c.end() || !expression->is_string())
        return fault(where + " \"" + name->get<std::string>() + "\": field \"expression\" is missing or not a text");
      if (expression->get_ref<const std::string&>().size() > limits_.maxValueLength)
        return fault(where + ": field \"expression\" is too long");
      // Conditions that do not hold are stored too, because a parameter may still name them and
      // known() has to find them.
      conditions_.push_back(Condition{name->get<std::string>(), conditionHolds(expression->get<std::string>(), os_)});
    }
    return true;
  }

  bool readParameters(const json& params, const std::string& where, services::RemoteValues::Map& out) {
    if (!params.is_object()) return fault(where + " is not an object");
    for (const auto& [key, body] : params.items()) {
      // Counts across the root and all groups: with a limit of 1000, the 1001st parameter is
      // refused wherever it stands.
      if (++count_ > limits_.maxParameters)
        return fault("the template has more than " + std::to_string(limits_.maxParameters) + " parameters");
      const std::string entry = "parameter \"" + key.substr(0, 64) + "\"";
      if (key.empty() || key.size() > limits_.maxKeyLength) return fault(entry + ": the name is empty or too long");
      if (!body.is_object()) return fault(entry + " is not an object");
      // Checked against seen_ rather than `out`, because a parameter that yields no value never
      // reaches `out`.
      if (seen_.contains(key)) return fault(entry + " is defined twice");
      seen_.insert(key);
      std::string type = "STRING";
      if (const auto t = body.find("valueType"); t != body.end()) {
        if (!t->is_string()) return fault(entry + ": field \"valueType\" is not a text");
        type = t->get<std::string>();
        if (type != "STRING" && type != "NUMBER" && type != "BOOLEAN" && type != "JSON")
          return fault(entry + ": field \"valueType\" is \"" + type.substr(0, 32) + "\", not STRING, NUMBER, BOOLEAN or JSON");
      }
      std::string value;
      bool has = false;
      if (const auto cv = body.find("conditionalValues"); cv != body.end()) {
        if (!cv->is_object()) return fault(entry + ": field \"conditionalValues\" is not an object");
        // Each name is checked, even when its condition is false, so a misspelt one is refused on
        // every device.
        for (const auto& [condition, v] : cv->items())
          if (!known(condition)) return fault(entry + ": conditional value for unknown condition \"" + condition.substr(0, 64) + "\"");
        // The first condition in priority order that holds and has a value here wins.
        for (const Condition& c : conditions_) {
          // Walks conditions_ because the JSON object iterates by name, not by priority. With A
          // false, B and C true, and values for A and C only, C's value is taken.
          const auto v = cv->find(c.name);
          if (!c.holds || v == cv->end()) continue;
          if (!readValue(*v, entry + ": conditional value \"" + c.name + "\"", type, value, has)) return false;
          break;
        }
      }
      if (!has) {
        if (const auto d = body.find("defaultValue"); d != body.end())
          if (!readValue(*d, entry + ": field \"defaultValue\"", type, value, has)) return false;
      }
      // An empty text still counts as a value and is stored; only a parameter without one stays
      // out of the map.
      if (has) out[key] = std::move(value);
    }
    return true;
  }

  // One value object: {"value": "..."} or {"useInAppDefault": true} (no value: the game's default).
  bool readValue(const json& v, const std::string& where, const std::string& type, std::string& value, bool& has) {
    if (!v.is_object()) return fault(where + " is not an object");
    if (const auto inApp = v.find("useInAppDefault"); inApp != v.end()) {
      if (!inApp->is_boolean()) return fault(where + ": field \"useInAppDefault\" is not a boolean");
      if (inApp->get<bool>()) {
        has = false;
        return true;
      }
    }
    const auto text = v.find("value");
    if (text == v.end()) {
      has = false;
      return true;
    }
    if (!text->is_string()) return fault(where + ": field \"value\" is not a text");
    const std::string& s = text->get_ref<const std::string&>();
    if (s.size() > limits_.maxValueLength)
      return fault(where + ": field \"value\" is " + std::to_string(s.size()) + " characters, more than " +
                   std::to_string(limits_.maxValueLength));
    if (type == "NUMBER" && !isNumber(s)) return fault(where + ": \"" + s.substr(0, 32) + "\" is not a NUMBER");
    // Exact match: "True" or " true" is refused.
    if (type == "BOOLEAN" && s != "true" && s != "false") return fault(where + ": \"" + s.substr(0, 32) + "\" is not a BOOLEAN");
    if (type == "JSON" && json::parse(s, nullptr, false).is_discarded()) return fault(where + ": the value is not valid JSON");
    value = s;
    has = true;
    return true;
  }

  bool known(const std::string& name) const {
    for (const Condition& c : conditions_)
      if (c.name == name) return true;
    return false;
  }

  const std::string& source_;          // named in messages
  const std::string& os_;              // this device's os
  const Limits& limits_;               // bounds
  std::vector<Condition> conditions_;  // in priority order
  std::set<std::string> seen_;         // parameter names read so far
  std::size_t count_ = 0;              // parameters read so far
  std::string error_;                  // the first fault
};

}  // namespace

Result parse(const std::string& text, const std::string& source, const std::string& os, const Limits& limits) {
  return Reader(source, os, limits).read(text);
}

// Anything not understood is false for != as well: device.os != ios, without quotes, does not hold
// on android.
bool conditionHolds(const std::string& expression, const std::string& os) {
  std::string_view e = trim(expression);
  constexpr std::string_view subject = "device.os";
  if (!e.starts_with(subject)) return false;
  e = trim(e.substr(subject.size()));
  std::string word;
  if (e.starts_with("==")) return quoted(e.substr(2), word) && word == os;
  if (e.starts_with("!=")) return quoted(e.substr(2), word) && word != os;
  if (!e.starts_with("in")) return false;
  e = trim(e.substr(2));
  if (e.size() < 2 || e.front() != '[' || e.back() != ']') return false;
  e = e.substr(1, e.size() - 2);
  bool any = false;
  while (!e.empty()) {
    const std::size_t comma = e.find(',');
    // Without a comma left, substr takes the whole rest. A malformed entry makes the list false
    // even after a match, which is why `any` is collected instead of returned early.
    if (!quoted(e.substr(0, comma), word)) return false;
    any = any || word == os;
    if (comma == std::string_view::npos) break;
    // For ['ios', 'android'] the first pass reads 'ios' and leaves the second entry with its
    // leading blank, which quoted() trims.
    e.remove_prefix(comma + 1);
  }
  // An empty list skips the loop and gives false.
  return any;
}

}  // namespace remotetemplate
