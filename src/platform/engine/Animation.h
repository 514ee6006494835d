#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

// Named keyframe clips played on one object (the razor opening and closing, a tool button's
// bounce, the loader's spinner). A clip may carry keys of the object's local position,
// rotation and scale, blended linearly between keys; a track without keys leaves that part
// of the pose alone. Clips advance in game time.
class Animation : public Behaviour {
public:
  enum class WrapMode { Once, Loop };

  // A value at a moment of a clip.
  struct Key {
    float time = 0.0f;         // seconds from the clip's start
    glm::vec3 value{0.0f};     // position, Euler angles in degrees, or scale
  };

  // One authored clip.
  struct Clip {
    std::string name;                  // what play() asks for
    float length = 0.0f;               // seconds; 0 takes the time of the last key
    WrapMode wrapMode = WrapMode::Once; // Once stops on its last pose, Loop starts over
    std::vector<Key> position;         // local position keys
    std::vector<Key> rotation;         // local Euler angle keys, degrees
    std::vector<Key> scale;            // local scale keys
    std::string child;                 // the child it moves, by name; empty moves the object itself

    // Seconds one pass lasts.
    float duration() const;
  };

  std::string clip;                // default clip's name; empty takes the first clip added
  bool playAutomatically = false;  // the default clip plays whenever the component is enabled

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // Adds a clip, replacing one of the same name; keys are put in time order.
  void addClip(Clip clip);
  const Clip* getClip(const std::string& name) const;
  std::size_t clipCount() const { return clips_.size(); }

  // Plays the default clip from its start; false when there is none.
  bool play();
  // Plays the named clip from its start and shows its first pose; false for an unknown clip.
  bool play(const std::string& name);
  // Stops where it is; the pose stays.
  void stop();

  bool isPlaying() const { return current_ >= 0; }
  bool isPlaying(const std::string& name) const;
  // Name of the clip playing, or empty.
  const std::string& currentClip() const;
  // Seconds into the playing clip's current pass.
  double time() const { return time_; }

private:
  // Puts the object in the pose of the playing clip at `seconds`.
  void sample(const Clip& clip, float seconds);

  std::vector<Clip> clips_;        // authored clips
  int current_ = -1;               // index of the playing clip, or -1
  double time_ = 0.0;              // seconds into the pass
  std::int64_t startFrame_ = -1;   // frame of the latest play(); no advance in it
};

}  // namespace engine
