/*
 * Turns the text of a settings file into a Settings value or a refusal message. load reads the
 * file within the byte limit and passes the text to parse, which runs a Reader made for that one
 * call. The Reader walks the JSON from the root down through the formats to their networks. A
 * failed check leaves its message in error_ and returns false up the chain, so read stops at the
 * first fault and hands back default settings with the file name before the message.
 */
#include "platform/services/MediationSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonKeys.h"

namespace mediationsettings {
namespace {

using nlohmann::json;

// Reads the checked fields of one file; the first fault wins.
class Reader {
public:
  // Both arguments are kept by reference, so they must outlive the Reader; parse uses it as a
  // temporary within one expression for that reason.
  Reader(const std::string& file, const Limits& limits) : file_(file), limits_(limits) {}

  LoadResult read(const std::string& text) {
    LoadResult result;
    // load has already bounded the size, but parse can be called directly with text of any length.
    // Exactly maxBytes is accepted.
    if (text.size() > limits_.maxBytes) return fail(result, "the file is larger than " + std::to_string(limits_.maxBytes) + " bytes");
    // Duplicates are looked for in the raw text because a parsed object holds one value per key,
    // so a repeat could no longer be seen.
    if (const std::optional<std::string> twice = engine::JsonKeys::firstDuplicate(text))
      return fail(result, "key \"" + *twice + "\" is written twice");
    // With exceptions off, a syntax error comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail(result, "not valid JSON");
    if (!root.is_object()) return fail(result, "the file is not an object");
    // Optional: without it the default show time stays. The contains test must come first, since
    // indexing a const object by an absent key is undefined.
    if (root.contains("showSeconds") && !number(root["showSeconds"], "field \"showSeconds\"", 0.0, limits_.maxSeconds, result.settings.showSeconds))
      return fail(result, error_);
    const auto formats = root.find("formats");
    if (formats == root.end() || !formats->is_object()) return fail(result, "field \"formats\" is missing or not an object");
    // Runs before the search for missing formats, so "baner" is reported as an unknown name and
    // not as a missing "banner".
    for (const auto& [name, body] : formats->items())
      if (!services::formatFromName(name)) return fail(result, "format \"" + name.substr(0, 32) + "\" is not banner, interstitial, rewarded, appopen or mrec");
    // The index doubles as the AdFormat value and the slot in formats, so the enumerators must run
    // from 0 without gaps. Each format is required.
    for (std::size_t i = 0; i < services::kAdFormats; ++i) {
      const std::string name(services::formatName(static_cast<services::AdFormat>(i)));
      const auto body = formats->find(name);
      if (body == formats->end()) return fail(result, "format \"" + name + "\" is missing");
      if (!readFormat(*body, "format \"" + name + "\"", result.settings.formats[i])) return fail(result, error_);
    }
    return result;
  }

private:
  // Resets the settings because earlier fields may already have been filled when a later one is
  // refused.
  LoadResult& fail(LoadResult& result, const std::string& why) {
    result.settings = Settings{};
    result.error = file_ + ": " + why;
    return result;
  }
  bool fault(std::string why) {
    error_ = std::move(why);
    return false;
  }
  // Both bounds are inclusive, integers count as numbers, and out is written only on success. A
  // banner fillRate of 1.5 gives: format "banner": field "fillRate" is 1.5, outside 0.0 to 1.0.
  bool number(const json& v, const std::string& where, double min, double max, double& out) {
    if (!v.is_number()) return fault(where + " is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
      return fault(where + " is " + v.dump() + ", outside " + json(min).dump() + " to " + json(max).dump());
    out = d;
    return true;
  }
  // A [least, most] pair within min and max.
  bool range(const json& v, const std::string& where, double min, double max, double& low, double& high) {
    if (!v.is_array() || v.size() != 2) return fault(where + " is not a [least, most] pair");
    if (!number(v[0], where + " least", min, max, low) || !number(v[1], where + " most", min, max, high)) return false;
    // Equal ends pass, so [2, 2] is a fixed value while [3, 1] is refused. By now low and high are
    // already written.
    if (low > high) return fault(where + " has its least above its most");
    return true;
  }

  bool readFormat(const json& body, const std::string& where, Format& out) {
    if (!body.is_object()) return fault(where + " is not an object");
    const auto fill = body.find("fillRate");
    if (fill == body.end()) return fault(where + ": field \"fillRate\" is missing");
    if (!number(*fill, where + ": field \"fillRate\"", 0.0, 1.0, out.fillRate)) return false;
    const auto latency = body.find("latency");
    if (latency == body.end()) return fault(where + ": field \"latency\" is missing");
    if (!range(*latency, where + ": field \"latency\"", 0.0, limits_.maxSeconds, out.latencyMin, out.latencyMax)) return false;
    // Optional, unlike the other fields here; when absent, the rate stays 0.
    if (const auto click = body.find("clickRate"); click != body.end())
      if (!number(*click, where + ": field \"clickRate\"", 0.0, 1.0, out.clickRate)) return false;
    const auto networks = body.find("networks");
    if (networks == body.end() || !networks->is_array() || networks->empty())
      return fault(where + ": field \"networks\" is missing, not a list or empty");
    if (networks->size() > limits_.maxNetworks)
      return fault(where + ": field \"networks\" has more than " + std::to_string(limits_.maxNetworks) + " entries");
    for (std::size_t i = 0; i < networks->size(); ++i) {
      const json& n = (*networks)[i];
      const std::string entry = where + ": network " + std::to_string(i);
      if (!n.is_object()) return fault(entry + " is not an object");
      Network network;
      const auto name = n.find("name");
      // The type test has to precede get_ref, which throws on a value that is not a string. Length
      // is counted in bytes.
      if (name == n.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
          name->get_ref<const std::string&>().size() > limits_.maxNameLength)
        return fault(entry + ": field \"name\" is missing, empty or longer than " + std::to_string(limits_.maxNameLength));
      network.name = name->get<std::string>();
      const auto weight = n.find("weight");
      if (weight == n.end()) return fault(entry + ": field \"weight\" is missing");
      if (!number(*weight, entry + ": field \"weight\"", 0.0, 1e6, network.weight)) return false;
      // number accepts its lower bound, so a weight of 0 gets past it and needs this separate
      // test.
      if (network.weight <= 0) return fault(entry + ": field \"weight\" must be above 0");
      const auto revenue = n.find("revenue");
      if (revenue == n.end()) return fault(entry + ": field \"revenue\" is missing");
      if (!range(*revenue, entry + ": field \"revenue\"", 0.0, limits_.maxRevenue, network.revenueMin, network.revenueMax))
        return false;
      out.networks.push_back(std::move(network));
    }
    return true;
  }

  const std::string& file_;  // named in messages
  const Limits& limits_;     // bounds
  std::string error_;        // the first fault
};

}  // namespace

LoadResult parse(const std::string& text, const std::string& fileName, const Limits& limits) {
  return Reader(fileName, limits).read(text);
}

LoadResult load(const std::string& path, const Limits& limits) {
  // Messages carry only the last path component: data/mediation.json is named mediation.json.
  const std::string name = std::filesystem::path(path).filename().string();
  // Only a regular file, and never more than the limit.
  std::string text, why;
  if (!engine::BoundedFile::read(path, limits.maxBytes, text, why)) {
    LoadResult result;
    result.error = name + ": " + why;
    return result;
  }
  return parse(text, name, limits);
}

}  // namespace mediationsettings
