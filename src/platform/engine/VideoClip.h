#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

// A video clip's pictures, in order, spread evenly over the player's pass. Clips are
// registered by name with a maker that runs on first use, as the game's other assets are made.
class VideoClip {
public:
  std::string name;                                 // asset name a player's clipName selects
  std::vector<std::shared_ptr<Texture>> pictures;   // the clip's frames

  // Makes `make` the source of the clip `name`, replacing any clip of that name.
  static void add(const std::string& name, std::function<std::shared_ptr<const VideoClip>()> make);
  // The clip registered as `name`, made now if it was not yet; null when there is none.
  static std::shared_ptr<const VideoClip> find(std::string_view name);
  // Forgets every clip (tests).
  static void clear();
};

}  // namespace engine
