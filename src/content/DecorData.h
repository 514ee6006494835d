#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// The decor catalogue as authored in data/decor.json: the eight categories of the shop and of
// the salon decor, their items' prices and looks, checked before any scene uses them.
namespace decordata {

// How a texture item is painted.
enum class Pattern { Plain, Stripes, Checks, Dots, Diamonds, Waves, Star, Heart, Flower, Moon, Bolt };

// One item as written in the data file.
struct DecorItem {
  int price = 0;                       // cash; item 0 is free
  glm::vec3 colour{1.0f};              // main colour (objects: the tint)
  glm::vec3 accent{1.0f};              // second colour of a pattern
  Pattern pattern = Pattern::Plain;    // texture items: the picture
  float scale = 1.0f;                  // object items: size against the category's model
};

// The categories, in the shop's panel order.
enum Category { Chairs, Stickers, Sofa, Carpet, Wall, Fan, Lamp, Furniture, CategoryCount };

// The category names the file uses, in panel order.
inline constexpr std::array<const char*, CategoryCount> kCategoryNames = {
    "chairs", "stickers", "sofa", "carpet", "wall", "fan", "ceiling lamp", "furniture"};
// Whether a category's items are textures on a surface (else objects in the room).
inline constexpr std::array<bool, CategoryCount> kTextureCategory = {false, true,  false, true,
                                                                     true,  false, false, false};

inline constexpr int kMinItems = 5;          // a category offers at least this many items
inline constexpr int kMaxItems = 16;         // and at most this many (one row of buttons)
inline constexpr int kMaxPrice = 1000000;    // cash a single item may cost
inline constexpr std::size_t kMostBytes = 1 << 20;  // size of the whole file

// The whole file.
struct Catalogue {
  std::array<std::vector<DecorItem>, CategoryCount> items;  // by category, by item number
};

// The result of a load: the catalogue, or a message naming the file, the category and the field.
struct LoadResult {
  Catalogue catalogue;  // valid only when error is empty
  std::string error;    // why the file was refused
  bool ok() const { return error.empty(); }
};

// Parses and checks a catalogue given as text; `fileName` names it in messages.
LoadResult parse(const std::string& text, const std::string& fileName);
// Reads and checks a catalogue file.
LoadResult load(const std::string& path);
// The decor when the file is refused: item 0 alone in every category, plain and free.
Catalogue fallback();
// The game's catalogue: data/decor.json read once, or the fallback with a log line.
const Catalogue& catalogue();

}  // namespace decordata
