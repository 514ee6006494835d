/*
 * Turns the decor JSON into a catalogue, refusing the whole file on the first mistake. load()
 * reads the bounded text and parse() checks size, duplicate keys and category names before
 * parseCategory() and parseItem() check each field. The helpers report a mistake by throwing
 * DataError, which parse() catches and turns into the result's message. catalogue() runs this once
 * and keeps either the loaded data or a one-item fallback.
 */
#include "content/DecorData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonKeys.h"

#include "content/GameData.h"
#include "platform/engine/Log.h"

namespace decordata {
namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into the result's message.
struct DataError {
  std::string message;  // names the category, the item and the field
};

std::string where(int category, int item, const std::string& field) {
  std::string at = "category \"" + std::string(kCategoryNames[std::size_t(category)]) + "\"";
  // A negative item means the fault lies with the category as a whole, so no item number is
  // written.
  if (item >= 0) at += " item " + std::to_string(item);
  return at + ": field \"" + field + "\"";
}

glm::vec3 parseColour(const json& j, const char* field, glm::vec3 fallback, int category, int item) {
  // A missing colour is allowed and keeps the fallback; one that is present but malformed is an
  // error.
  if (!j.contains(field)) return fallback;
  const json& v = j.at(field);
  if (!v.is_array() || v.size() != 3) throw DataError{where(category, item, field) + ": must be three numbers 0 to 1"};
  glm::vec3 c;
  for (int k = 0; k < 3; ++k) {
    if (!v[std::size_t(k)].is_number()) throw DataError{where(category, item, field) + ": must be three numbers 0 to 1"};
    c[k] = v[std::size_t(k)].get<float>();
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(c[k] >= 0.0f && c[k] <= 1.0f)) throw DataError{where(category, item, field) + ": must be three numbers 0 to 1"};
  }
  return c;
}

Pattern parsePattern(const json& j, int category, int item) {
  static const std::pair<const char*, Pattern> kNames[] = {
      {"plain", Pattern::Plain}, {"stripes", Pattern::Stripes}, {"checks", Pattern::Checks},
      {"dots", Pattern::Dots},   {"diamonds", Pattern::Diamonds}, {"waves", Pattern::Waves},
      {"star", Pattern::Star},   {"heart", Pattern::Heart},     {"flower", Pattern::Flower},
      {"moon", Pattern::Moon},   {"bolt", Pattern::Bolt}};
  // Leaving the pattern out means plain, but a misspelt name is refused below rather than drawn as
  // plain.
  if (!j.contains("pattern")) return Pattern::Plain;
  if (!j.at("pattern").is_string()) throw DataError{where(category, item, "pattern") + ": must be a name"};
  const std::string name = j.at("pattern").get<std::string>();
  for (const auto& [n, p] : kNames)
    if (name == n) return p;
  throw DataError{where(category, item, "pattern") + ": unknown pattern \"" + name + "\""};
}

DecorItem parseItem(const json& j, int category, int item) {
  if (!j.is_object()) throw DataError{where(category, item, "items") + ": each item must be an object"};
  DecorItem look;
  // The price is required, and 50.0 is refused because JSON stores it as a floating-point number.
  if (!j.contains("price") || !j.at("price").is_number_integer())
    throw DataError{where(category, item, "price") + ": must be a whole number"};
  // Read wide so that the range check comes before the narrowing to int. An unsigned value too big
  // for long long turns negative here, as 18446744073709551615 becomes -1, and the check below
  // refuses it.
  const long long price = j.at("price").get<long long>();
  if (price < 0 || price > kMaxPrice)
    throw DataError{where(category, item, "price") + ": must be from 0 to " + std::to_string(kMaxPrice)};
  look.price = int(price);
  // The default item's own colours serve as fallbacks, so an item may give nothing but its price.
  look.colour = parseColour(j, "colour", look.colour, category, item);
  look.accent = parseColour(j, "accent", look.accent, category, item);
  look.pattern = parsePattern(j, category, item);
  if (j.contains("scale")) {
    if (!j.at("scale").is_number()) throw DataError{where(category, item, "scale") + ": must be a number"};
    look.scale = j.at("scale").get<float>();
    if (!(look.scale >= 0.5f && look.scale <= 1.5f)) throw DataError{where(category, item, "scale") + ": must be from 0.5 to 1.5"};
  }
  return look;
}

std::vector<DecorItem> parseCategory(const json& j, int category) {
  if (!j.is_object() || !j.contains("items") || !j.at("items").is_array())
    throw DataError{where(category, -1, "items") + ": must be a list of items"};
  const json& list = j.at("items");
  // Checking the count first keeps an empty or overlong list from reaching the item parser.
  if (list.size() < std::size_t(kMinItems) || list.size() > std::size_t(kMaxItems))
    throw DataError{where(category, -1, "items") + ": must hold " + std::to_string(kMinItems) + " to " +
                    std::to_string(kMaxItems) + " items, holds " + std::to_string(list.size())};
  std::vector<DecorItem> items;
  for (std::size_t i = 0; i < list.size(); ++i) {
    items.push_back(parseItem(list[i], category, int(i)));
    if (i == 0 && items[0].price != 0) throw DataError{where(category, 0, "price") + ": item 0 is free, must be 0"};
    // Prices must rise strictly from the free item 0: 0, 50, 80 passes, while 0, 50, 50 fails at
    // item 2. The check needs the previous item already parsed, so it runs inside the loop.
    if (i > 0 && items[i].price <= items[i - 1].price)
      throw DataError{where(category, int(i), "price") + ": " + std::to_string(items[i].price) +
                      " must be above the price of item " + std::to_string(i - 1) + " (" +
                      std::to_string(items[i - 1].price) + ")"};
  }
  return items;
}

}  // namespace

LoadResult parse(const std::string& text, const std::string& fileName) {
  LoadResult result;
  // The size is checked here as well as in load(), since parse() can be called with text from
  // elsewhere.
  if (text.size() > kMostBytes) {
    result.error = fileName + ": the file is larger than " + std::to_string(kMostBytes) + " bytes";
    return result;
  }
  // This needs the raw text: once parsed, an object holds a single value per key and the repeat
  // can no longer be seen.
  if (const std::optional<std::string> twice = engine::JsonKeys::firstDuplicate(text)) {
    result.error = fileName + ": key \"" + *twice + "\" is written twice";
    return result;
  }
  try {
    const json root = json::parse(text);
    if (!root.is_object() || !root.contains("categories") || !root.at("categories").is_object())
      throw DataError{"field \"categories\": must map each category's name to its items"};
    const json& categories = root.at("categories");
    // Unknown names are refused before missing ones are looked for, so a misspelt category is
    // reported by the name written in the file.
    for (const auto& [name, value] : categories.items()) {
      bool known = false;
      for (const char* n : kCategoryNames) known = known || name == n;
      if (!known) throw DataError{"field \"categories\": unknown category \"" + name + "\""};
    }
    // Categories are stored by their index in kCategoryNames, so their order in the file does not
    // matter.
    for (int c = 0; c < CategoryCount; ++c) {
      if (!categories.contains(kCategoryNames[std::size_t(c)]))
        throw DataError{"field \"categories\": category \"" + std::string(kCategoryNames[std::size_t(c)]) + "\" is missing"};
      result.catalogue.items[std::size_t(c)] = parseCategory(categories.at(kCategoryNames[std::size_t(c)]), c);
    }
  } catch (const DataError& e) {
    result.error = fileName + ": " + e.message;
  } catch (const json::exception& e) {
    // Broken JSON syntax ends up here, with the library's own message after the file name.
    result.error = fileName + ": " + e.what();
  }
  // A mistake in a later category leaves the earlier ones filled in; clearing them means a failed
  // result never carries half a catalogue.
  if (!result.ok()) result.catalogue = Catalogue{};
  return result;
}

LoadResult load(const std::string& path) {
  // Without a '/' the search gives npos, and npos + 1 wraps to 0, so the whole path serves as the
  // name.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  // Only a regular file, and never more than the limit.
  std::string text, why;
  if (!engine::BoundedFile::read(path, kMostBytes, text, why)) return LoadResult{Catalogue{}, name + ": " + why};
  return parse(text, name);
}

Catalogue fallback() {
  Catalogue c;
  // One default item per category means that index 0 exists in each, even with no usable file.
  for (auto& items : c.items) items = {DecorItem{}};
  return c;
}

const Catalogue& catalogue() {
  // Initialised on the first call only: the file is read once, a refusal is logged once, and the
  // returned reference stays valid afterwards. Later changes to the file have no effect until the
  // next run.
  static const Catalogue loaded = [] {
    LoadResult data = load(GameData::path("decor.json"));
    if (data.ok()) return data.catalogue;
    engine::Log::error("Salon: the decor catalogue was refused: " + data.error + "; the decor shows item 0 only");
    return fallback();
  }();
  return loaded;
}

}  // namespace decordata
