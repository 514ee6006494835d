/*
 * Turns the text of the level catalogue into checked level records, or into a single message
 * saying what is wrong and where. load reads the file and hands its text to parse, which refuses
 * oversized text and repeated keys before building the JSON tree, then passes the entries of
 * "levels" in order to parseLevel. The small readers below check one value at a time and throw
 * DataError at the first fault; parse catches it, puts the file name in front and empties the
 * catalogue, so callers get a result and not a DataError. load also keeps its last parsed result
 * in a mutex-guarded static, so reading unchanged text again skips the parsing.
 */
#include "content/LevelData.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonKeys.h"

#include "content/CustomerLayout.h"

namespace leveldata {
namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into the result's message.
struct DataError {
  std::string message;  // names the level and the field
};

// Level numbers are the zero-based positions in "levels": the fourth entry's "cut" reads as level
// 3: field "cut".
std::string where(int level, const std::string& field) {
  return "level " + std::to_string(level) + ": field \"" + field + "\"";
}

// Bounds past which a catalogue is refused rather than loaded: far beyond what a designer
// writes, close enough to keep a hostile file from costing seconds and memory.
constexpr std::size_t kMostBytes = 1 << 20;     // size of the whole file
constexpr std::size_t kMostLevels = 200;        // entries of "levels"
constexpr std::size_t kMostListEntries = 64;    // entries of one list in a level
constexpr std::size_t kMostNameLength = 64;     // characters of a group, region or type name
// Largest magnitude of a position, angle or colour: any placement in the salon fits.
constexpr double kMostMagnitude = 1e6;

// The whole number `j` as an int within [min, max]; refused before any conversion when it is
// not a whole number or lies outside.
int wholeIn(const json& j, long long min, long long max, const std::string& place) {
  const std::string range = " from " + std::to_string(min) + " to " + std::to_string(max);
  // The JSON library stores a whole number without a minus sign as unsigned and also answers true
  // to is_number_integer for it, so this test must come first. Only max is compared here, so
  // callers must pass a min of zero or less and a max that is not negative.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > std::uint64_t(max)) throw DataError{place + ": " + std::to_string(v) + " is out of range" + range};
    return int(v);
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < min || v > max) throw DataError{place + ": " + std::to_string(v) + " is out of range" + range};
    return int(v);
  }
  // A number written with a fraction or exponent, such as 3.0 or 1e2, is stored as a float and
  // refused even when its value is whole. So is a whole number too large for 64 bits.
  if (j.is_number_float()) throw DataError{place + ": must be a whole number" + range + ", got " + j.dump()};
  throw DataError{place + ": must be a whole number" + range};
}

// An optional whole-number field of `lvl` (or the file's root), `def` when absent.
int wholeField(const json& obj, const char* field, int def, long long min, long long max, const std::string& place) {
  if (!obj.contains(field)) return def;
  return wholeIn(obj.at(field), min, max, place);
}

// The number `j` as a float, refused when it is not a finite number of sane size.
float finiteIn(const json& j, const std::string& place) {
  if (!j.is_number()) throw DataError{place + ": must be a number"};
  const double v = j.get<double>();
  // Written as a negated "within bounds" so that a NaN, for which every comparison is false, would
  // be refused too. Exactly 1e6 passes.
  if (!(std::fabs(v) <= kMostMagnitude))
    throw DataError{place + ": " + j.dump() + " is out of range -1e6 to 1e6"};
  return float(v);
}

// An optional flag of `lvl`.
bool flagField(const json& lvl, const char* field, int level) {
  if (!lvl.contains(field)) return false;
  if (!lvl.at(field).is_boolean()) throw DataError{where(level, field) + ": must be true or false"};
  return lvl.at(field).get<bool>();
}

// Text of `j`, refused when it is not text or is longer than any name the game uses.
std::string nameIn(const json& j, const std::string& place) {
  if (!j.is_string()) throw DataError{place + ": must be text"};
  const std::string& text = j.get_ref<const std::string&>();
  // size() counts bytes, so a name with accented or other non-ASCII letters reaches the limit with
  // fewer than 64 visible characters.
  if (text.size() > kMostNameLength)
    throw DataError{place + ": text of " + std::to_string(text.size()) + " characters is longer than " +
                    std::to_string(kMostNameLength)};
  return text;
}

// The list `j`, refused when it is not a list or has more than `most` entries.
const json& listIn(const json& j, std::size_t most, const std::string& place) {
  // The size is tested before a caller walks the list. What comes back is a reference into the
  // caller's JSON tree, valid only as long as that tree.
  if (!j.is_array()) throw DataError{place + ": must be a list"};
  if (j.size() > most)
    throw DataError{place + ": has " + std::to_string(j.size()) + " entries, more than " + std::to_string(most)};
  return j;
}

core::LevelType parseType(const json& j, int level) {
  const std::string t = nameIn(j, where(level, "type"));
  if (t == "HairCutting") return core::LevelType::HairCutting;
  if (t == "Masking") return core::LevelType::Masking;
  if (t == "Tattoo") return core::LevelType::Tattoo;
  if (t == "Colour") return core::LevelType::Colour;
  throw DataError{where(level, "type") + ": unknown level type \"" + t + "\""};
}

// Reads a list of group and region pairs. An absent field gives an empty list, which is not an
// error here; requireNonEmpty refuses it later for the level types that need the list. Repeated
// entries are kept as written.
std::vector<PieceSelector> parseSelectors(const json& lvl, const char* field, int level) {
  std::vector<PieceSelector> out;
  if (!lvl.contains(field)) return out;
  const json& list = listIn(lvl.at(field), kMostListEntries, where(level, field));
  for (const json& s : list) {
    if (!s.is_object() || !s.contains("group"))
      throw DataError{where(level, field) + ": each entry needs a \"group\""};
    PieceSelector sel;
    sel.group = nameIn(s.at("group"), where(level, field));
    if (s.contains("region")) sel.region = nameIn(s.at("region"), where(level, field));
    if (!layout::isGroup(sel.group)) throw DataError{where(level, field) + ": no group \"" + sel.group + "\""};
    // An empty region stands for the whole group, whether the key is left out or written as "", so
    // it is not looked up.
    if (!sel.region.empty() && !layout::find(sel.group, sel.region))
      throw DataError{where(level, field) + ": no region \"" + sel.region + "\" in group \"" + sel.group + "\""};
    out.push_back(sel);
  }
  return out;
}

// The three-entry test must precede the indexing, because reading past the end of a const JSON
// array is undefined.
glm::vec3 parseVec3(const json& lvl, const char* field, glm::vec3 fallback, int level) {
  if (!lvl.contains(field)) return fallback;
  const json& v = lvl.at(field);
  if (!v.is_array() || v.size() != 3) throw DataError{where(level, field) + ": must be three numbers"};
  const std::string place = where(level, field);
  return {finiteIn(v[0], place), finiteIn(v[1], place), finiteIn(v[2], place)};
}

// Matches selectors to regions in the same way as countPieces, so a selector without a region
// counts as naming light hair when one region of its group carries the tag.
bool holdsLightHair(const std::vector<PieceSelector>& selectors) {
  for (const PieceSelector& s : selectors)
    for (const layout::Region& r : layout::regions())
      if (r.group == s.group && (s.region.empty() || r.region == s.region) && r.tag == "Light Hair") return true;
  return false;
}

// Counts pieces, not entries, so a list whose regions add up to zero pieces is refused as well.
void requireNonEmpty(const std::vector<PieceSelector>& list, const char* field, int level) {
  if (countPieces(list) == 0)
    throw DataError{where(level, field) + ": must name at least one piece (the score is divided by its size)"};
}

// Also catches a missing field, since parseLevel reads an absent percentage as 0.
void requirePercent(int value, const char* field, int level) {
  if (value < 1 || value > 100) throw DataError{where(level, field) + ": must be between 1 and 100"};
}

void requireReachable(int pieces, int required, const char* listField, int level) {
  if (!reachable(pieces, required))
    throw DataError{where(level, "required") + ": " + std::to_string(required) + "% can never be reached with " +
                    std::to_string(pieces) + " pieces in \"" + listField +
                    "\" (the score adds up in 32-bit floats and is truncated)"};
}

// Works in two passes: first every known field is read and checked for form, whatever the level's
// type, then the switch applies the rules of that type. A malformed "mask" therefore refuses a
// Tattoo level too, while a "required" of 0 there is accepted.
LevelSpec parseLevel(const json& lvl, int level, const Limits& limits) {
  if (!lvl.is_object()) throw DataError{"level " + std::to_string(level) + ": must be an object"};
  LevelSpec s;
  if (!lvl.contains("type")) throw DataError{where(level, "type") + ": missing"};
  s.type = parseType(lvl.at("type"), level);
  // Percentages are checked against 1..100 per type below; here only what an int holds.
  s.required = wholeField(lvl, "required", 0, INT_MIN, INT_MAX, where(level, "required"));
  s.requiredTattoo = wholeField(lvl, "requiredTattoo", 0, INT_MIN, INT_MAX, where(level, "requiredTattoo"));
  s.cut = parseSelectors(lvl, "cut", level);
  s.keep = parseSelectors(lvl, "keep", level);
  s.mask = parseSelectors(lvl, "mask", level);
  s.hide = parseSelectors(lvl, "hide", level);
  s.colour = parseSelectors(lvl, "colour", level);
  if (lvl.contains("tattoos")) {
    const std::string place = where(level, "tattoos");
    for (const json& d : listIn(lvl.at("tattoos"), kMostListEntries, place))
      s.tattoos.push_back(wholeIn(d, INT_MIN, INT_MAX, place));
  }
  s.colorCheck = wholeField(lvl, "colorCheck", 0, INT_MIN, INT_MAX, where(level, "colorCheck"));
  s.razor = flagField(lvl, "razor", level);
  s.shortHair = flagField(lvl, "shortHair", level);
  s.shortBeard = flagField(lvl, "shortBeard", level);
  if (lvl.contains("maskColor")) {
    const json& c = lvl.at("maskColor");
    const std::string place = where(level, "maskColor");
    if (!c.is_array() || c.size() != 4) throw DataError{place + ": must be four numbers"};
    s.maskColor = {finiteIn(c[0], place), finiteIn(c[1], place), finiteIn(c[2], place), finiteIn(c[3], place)};
  }
  // The last valid tone is bodyTones - 1, and an absent field means tone 0. The range is enforced
  // here because no case of the switch looks at it.
  s.bodyTone = wholeField(lvl, "bodyTone", 0, 0, limits.bodyTones - 1, where(level, "bodyTone"));
  // The record's own initial value is passed as the fallback, so an absent field leaves the
  // default in place.
  s.tattooToolPos = parseVec3(lvl, "tattooToolPos", s.tattooToolPos, level);
  s.tattooToolRot = parseVec3(lvl, "tattooToolRot", s.tattooToolRot, level);
  s.tattooRestPos = parseVec3(lvl, "tattooRestPos", s.tattooRestPos, level);
  s.tattooRestRot = parseVec3(lvl, "tattooRestRot", s.tattooRestRot, level);

  switch (s.type) {
    case core::LevelType::HairCutting:
      requirePercent(s.required, "required", level);
      requireNonEmpty(s.cut, "cut", level);
      requireNonEmpty(s.keep, "keep", level);
      // Only "cut" is tested: light hair under "keep" needs no razor.
      if (holdsLightHair(s.cut) && !s.razor)
        throw DataError{where(level, "cut") + ": names light hair, which only the razor cuts, but \"razor\" is false"};
      // Comes after requireNonEmpty, so an empty list is reported as empty and not as an
      // unreachable percentage.
      requireReachable(countPieces(s.cut), s.required, "cut", level);
      break;
    case core::LevelType::Masking:
      requirePercent(s.required, "required", level);
      requireNonEmpty(s.mask, "mask", level);
      requireNonEmpty(s.keep, "keep", level);
      requireReachable(countPieces(s.mask), s.required, "mask", level);
      break;
    case core::LevelType::Colour:
      requirePercent(s.required, "required", level);
      requireNonEmpty(s.colour, "colour", level);
      requireReachable(countPieces(s.colour), s.required, "colour", level);
      break;
    case core::LevelType::Tattoo:
      requirePercent(s.requiredTattoo, "requiredTattoo", level);
      // More designs than choice buttons are accepted, and the loop below checks the extra ones
      // too.
      if (int(s.tattoos.size()) < limits.tattooChoices)
        throw DataError{where(level, "tattoos") + ": needs " + std::to_string(limits.tattooChoices) +
                        " designs, one per choice button, has " + std::to_string(s.tattoos.size())};
      for (const int d : s.tattoos)
        if (d < 0 || d >= limits.tattooDesigns)
          throw DataError{where(level, "tattoos") + ": design " + std::to_string(d) + " is out of range 0.." +
                          std::to_string(limits.tattooDesigns - 1)};
      break;
  }
  return s;
}

}  // namespace

// Adds up the piece counts of the regions that the selectors match. Sums are taken per selector,
// so a region matched by two of them, say by its group and by its own name, counts twice.
int countPieces(const std::vector<PieceSelector>& selectors) {
  int n = 0;
  for (const PieceSelector& s : selectors)
    for (const layout::Region& r : layout::regions())
      if (r.group == s.group && (s.region.empty() || r.region == s.region)) n += r.count;
  return n;
}

// Repeats the score's addition piece by piece because float rounding can leave the total just
// under 100. With 6 pieces the step is about 16.666666 and the six additions end near 99.99999,
// which truncates to 99: a required 99 passes and 100 does not. Computing pieces * step in one go
// could round differently and give another answer.
bool reachable(int pieces, int required) {
  if (pieces <= 0) return false;
  const float step = 100.0f / float(pieces);
  float score = 0.0f;
  for (int i = 0; i < pieces; ++i) score += step;
  return int(score) >= required;
}

LoadResult parse(const std::string& text, const std::string& fileName, const Limits& limits) {
  LoadResult out;
  if (text.size() > kMostBytes) {
    out.error = fileName + ": the file is larger than " + std::to_string(kMostBytes) + " bytes";
    return out;
  }
  // Has to look at the raw text: the JSON library keeps just one value for a repeated key, so the
  // parsed tree no longer shows the repetition.
  if (const std::optional<std::string> twice = engine::JsonKeys::firstDuplicate(text)) {
    out.error = fileName + ": key \"" + *twice + "\" is written twice";
    return out;
  }
  try {
    const json root = json::parse(text);
    if (!root.is_object() || !root.contains("levels")) throw DataError{"field \"levels\": must be a list"};
    out.catalogue.LvlClr = wholeField(root, "LvlClr", 0, INT_MIN, INT_MAX, "field \"LvlClr\"");
    const json& levels = listIn(root.at("levels"), kMostLevels, "field \"levels\"");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      try {
        // A DataError from parseLevel already names its level and passes the inner handler
        // untouched; only the library's own exceptions get the level number added there.
        out.catalogue.levels.push_back(parseLevel(levels[i], int(i), limits));
      } catch (const nlohmann::json::exception& e) {
        throw DataError{"level " + std::to_string(i) + ": " + e.what()};
      }
    }
    // Extra levels are allowed up to kMostLevels. This test stands before the look at levels[0],
    // which must not be read from an empty list.
    if (out.catalogue.levels.size() < std::size_t(core::kLevelCount))
      throw DataError{"field \"levels\": needs " + std::to_string(core::kLevelCount) + " levels, has " +
                      std::to_string(out.catalogue.levels.size())};
    if (out.catalogue.levels[0].type != core::LevelType::Tattoo)
      throw DataError{"level 0: field \"type\": the first level opens with the tattoo cut-scene and must be Tattoo"};
  } catch (const DataError& e) {
    out.error = fileName + ": " + e.message;
  } catch (const nlohmann::json::exception& e) {
    out.error = fileName + ": " + e.what();
  }
  // Drops the levels accepted before the fault, so a refused file never yields a partial
  // catalogue.
  if (!out.ok()) out.catalogue = {};
  return out;
}

// The file is read on every call, and only the parsing and checking are saved when nothing
// changed. A failed read returns at once and leaves the kept result alone.
LoadResult load(const std::string& path, const Limits& limits) {
  // Only a regular file, and never more than the limit.
  std::string text, why;
  if (!engine::BoundedFile::read(path, kMostBytes, text, why)) {
    LoadResult out;
    out.error = path + ": " + why;
    return out;
  }

  // Every salon load reads the same catalogue: the checked result of the last text read is
  // kept, and handed out again while the file still says the same.
  struct Last {
    std::string path, text;  // what was read
    Limits limits;           // what it was checked against
    LoadResult result;       // what that came to
  };
  static std::mutex mutex;
  static std::optional<Last> last;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    // Path, text and limits must all match: messages carry the path, and the same text can pass
    // under one set of limits and fail under another. The result is copied out while the lock is
    // still held.
    if (last && last->path == path && last->text == text && last->limits == limits) return last->result;
  }
  // Parses without the lock, so other callers do not wait for it. Two threads may then both parse,
  // and the later one's entry replaces the earlier.
  LoadResult result = parse(text, path, limits);
  const std::lock_guard<std::mutex> lock(mutex);
  // A refused catalogue is kept as well, so unchanged bad text returns the same error without
  // being parsed again. The text is moved only now that parse has finished with it.
  last = Last{path, std::move(text), limits, result};
  return result;
}

}  // namespace leveldata
