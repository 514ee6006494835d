#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

// Bursts of small particles thrown from the object's position around its up axis, falling
// under gravity (cut hair, the cut-scene confetti). Each pass of `duration` seconds of game
// time opens with a burst of `emitCount`; a non-looping system stops emitting after one pass
// and its particles live out. Particles sit in a fixed pool that the desktop renderer draws.
class ParticleSystem : public Behaviour {
public:
  // One live particle, in world space.
  struct Particle {
    glm::vec3 position{0.0f};  // world position
    glm::vec3 velocity{0.0f};  // world units a second
    float life = 0.0f;         // seconds left
    float startLife = 0.0f;    // seconds it was born with, for fading
  };

  float duration = 1.0f;                // seconds of game time in one pass
  bool loop = false;                    // passes repeat until stopped
  bool playOnAwake = false;             // plays whenever the system is enabled
  glm::vec4 startColor{1.0f};           // colour of new particles
  int emitCount = 10;                   // burst size at the start of each pass
  float startLifetime = 1.0f;           // seconds a particle lives
  float startSpeed = 2.0f;              // launch speed, world units a second
  float startSize = 0.05f;              // drawn size, world units
  float spreadAngle = 30.0f;            // degrees off the up axis a particle may fly
  float gravity = 9.81f;                // downward pull, world units a second squared
  int maxParticles = 256;               // pool capacity; a full pool drops new particles
  std::uint32_t seed = 12345;           // start of the random sequence of each play

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

  // Starts a pass from its beginning with its burst, also when already playing.
  void play();
  // Stops emitting; live particles fall on until their life ends.
  void stop();
  // Removes every live particle.
  void clear();
  // Throws `count` particles at once, playing or not.
  void emit(int count);

  bool isPlaying() const { return playing_; }
  // Seconds into the current pass.
  double time() const { return time_; }
  // Times play() was called; a loop's later passes do not count.
  std::int64_t playCount() const { return playCount_; }
  // Particles thrown since the system was made.
  std::int64_t emittedTotal() const { return emittedTotal_; }
  std::size_t particleCount() const { return alive_; }
  // Live particles, for the renderer.
  std::span<const Particle> particles() const { return {pool_.data(), alive_}; }

private:
  // Moves every particle born before this frame on by `dt` and drops the dead, keeping order.
  void simulate(float dt, std::int64_t frame);
  // Starts a pass: rewinds and throws the burst.
  void beginPass();
  // Makes the pool hold `maxParticles`.
  void ensurePool();
  // Next number of the system's own sequence, in [0, 1).
  float random01();

  std::vector<Particle> pool_;      // capacity maxParticles; the first alive_ are live
  std::size_t alive_ = 0;           // live particles at the front of pool_
  std::size_t freshCount_ = 0;      // the last freshCount_ live ones were born in freshFrame_
  std::int64_t freshFrame_ = -1;    // frame the fresh particles were born in
  bool playing_ = false;            // emitting passes
  double time_ = 0.0;               // seconds into the current pass
  std::int64_t startFrame_ = -1;    // frame of the latest play(); no advance in it
  std::int64_t playCount_ = 0;      // play() calls
  std::int64_t emittedTotal_ = 0;   // particles thrown
  std::uint32_t rng_ = 1;           // xorshift state, reseeded by each play
};

}  // namespace engine
