#include "content/LevelData.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/CustomerLayout.h"

namespace leveldata {
namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into the result's message.
struct DataError {
  std::string message;  // names the level and the field
};

std::string where(int level, const std::string& field) {
  return "level " + std::to_string(level) + ": field \"" + field + "\"";
}

core::LevelType parseType(const json& j, int level) {
  const std::string t = j.get<std::string>();
  if (t == "HairCutting") return core::LevelType::HairCutting;
  if (t == "Masking") return core::LevelType::Masking;
  if (t == "Tattoo") return core::LevelType::Tattoo;
  if (t == "Colour") return core::LevelType::Colour;
  throw DataError{where(level, "type") + ": unknown level type \"" + t + "\""};
}

std::vector<PieceSelector> parseSelectors(const json& lvl, const char* field, int level) {
  std::vector<PieceSelector> out;
  if (!lvl.contains(field)) return out;
  const json& list = lvl.at(field);
  if (!list.is_array()) throw DataError{where(level, field) + ": must be a list"};
  for (const json& s : list) {
    PieceSelector sel;
    sel.group = s.at("group").get<std::string>();
    if (s.contains("region")) sel.region = s.at("region").get<std::string>();
    if (!layout::isGroup(sel.group)) throw DataError{where(level, field) + ": no group \"" + sel.group + "\""};
    if (!sel.region.empty() && !layout::find(sel.group, sel.region))
      throw DataError{where(level, field) + ": no region \"" + sel.region + "\" in group \"" + sel.group + "\""};
    out.push_back(sel);
  }
  return out;
}

glm::vec3 parseVec3(const json& lvl, const char* field, glm::vec3 fallback, int level) {
  if (!lvl.contains(field)) return fallback;
  const json& v = lvl.at(field);
  if (!v.is_array() || v.size() != 3) throw DataError{where(level, field) + ": must be three numbers"};
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

bool holdsLightHair(const std::vector<PieceSelector>& selectors) {
  for (const PieceSelector& s : selectors)
    for (const layout::Region& r : layout::regions())
      if (r.group == s.group && (s.region.empty() || r.region == s.region) && r.tag == "Light Hair") return true;
  return false;
}

void requireNonEmpty(const std::vector<PieceSelector>& list, const char* field, int level) {
  if (countPieces(list) == 0)
    throw DataError{where(level, field) + ": must name at least one piece (the score is divided by its size)"};
}

void requirePercent(int value, const char* field, int level) {
  if (value < 1 || value > 100) throw DataError{where(level, field) + ": must be between 1 and 100"};
}

void requireReachable(int pieces, int required, const char* listField, int level) {
  if (!reachable(pieces, required))
    throw DataError{where(level, "required") + ": " + std::to_string(required) + "% can never be reached with " +
                    std::to_string(pieces) + " pieces in \"" + listField +
                    "\" (the score adds up in 32-bit floats and is truncated)"};
}

LevelSpec parseLevel(const json& lvl, int level, const Limits& limits) {
  if (!lvl.is_object()) throw DataError{"level " + std::to_string(level) + ": must be an object"};
  LevelSpec s;
  if (!lvl.contains("type")) throw DataError{where(level, "type") + ": missing"};
  s.type = parseType(lvl.at("type"), level);
  s.required = lvl.value("required", 0);
  s.requiredTattoo = lvl.value("requiredTattoo", 0);
  s.cut = parseSelectors(lvl, "cut", level);
  s.keep = parseSelectors(lvl, "keep", level);
  s.mask = parseSelectors(lvl, "mask", level);
  s.hide = parseSelectors(lvl, "hide", level);
  s.colour = parseSelectors(lvl, "colour", level);
  if (lvl.contains("tattoos")) s.tattoos = lvl.at("tattoos").get<std::vector<int>>();
  s.colorCheck = lvl.value("colorCheck", 0);
  s.razor = lvl.value("razor", false);
  s.shortHair = lvl.value("shortHair", false);
  s.shortBeard = lvl.value("shortBeard", false);
  if (lvl.contains("maskColor")) {
    const auto c = lvl.at("maskColor").get<std::vector<float>>();
    if (c.size() != 4) throw DataError{where(level, "maskColor") + ": must be four numbers"};
    s.maskColor = {c[0], c[1], c[2], c[3]};
  }
  s.bodyTone = lvl.value("bodyTone", 0);
  if (s.bodyTone < 0 || s.bodyTone >= limits.bodyTones)
    throw DataError{where(level, "bodyTone") + ": " + std::to_string(s.bodyTone) + " is out of range 0.." +
                    std::to_string(limits.bodyTones - 1)};
  s.tattooToolPos = parseVec3(lvl, "tattooToolPos", s.tattooToolPos, level);
  s.tattooToolRot = parseVec3(lvl, "tattooToolRot", s.tattooToolRot, level);
  s.tattooRestPos = parseVec3(lvl, "tattooRestPos", s.tattooRestPos, level);
  s.tattooRestRot = parseVec3(lvl, "tattooRestRot", s.tattooRestRot, level);

  switch (s.type) {
    case core::LevelType::HairCutting:
      requirePercent(s.required, "required", level);
      requireNonEmpty(s.cut, "cut", level);
      requireNonEmpty(s.keep, "keep", level);
      if (holdsLightHair(s.cut) && !s.razor)
        throw DataError{where(level, "cut") + ": names light hair, which only the razor cuts, but \"razor\" is false"};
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

int countPieces(const std::vector<PieceSelector>& selectors) {
  int n = 0;
  for (const PieceSelector& s : selectors)
    for (const layout::Region& r : layout::regions())
      if (r.group == s.group && (s.region.empty() || r.region == s.region)) n += r.count;
  return n;
}

bool reachable(int pieces, int required) {
  if (pieces <= 0) return false;
  const float step = 100.0f / float(pieces);
  float score = 0.0f;
  for (int i = 0; i < pieces; ++i) score += step;
  return int(score) >= required;
}

LoadResult parse(const std::string& text, const std::string& fileName, const Limits& limits) {
  LoadResult out;
  try {
    const json root = json::parse(text);
    if (!root.contains("levels") || !root.at("levels").is_array())
      throw DataError{"field \"levels\": must be a list"};
    out.catalogue.LvlClr = root.value("LvlClr", 0);
    const json& levels = root.at("levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
      try {
        out.catalogue.levels.push_back(parseLevel(levels[i], int(i), limits));
      } catch (const nlohmann::json::exception& e) {
        throw DataError{"level " + std::to_string(i) + ": " + e.what()};
      }
    }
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
  if (!out.ok()) out.catalogue = {};
  return out;
}

LoadResult load(const std::string& path, const Limits& limits) {
  std::ifstream in(path);
  if (!in) {
    LoadResult out;
    out.error = path + ": cannot be read";
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path, limits);
}

}  // namespace leveldata
