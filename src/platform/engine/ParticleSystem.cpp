/*
 * Runs bursts of particles in one pool whose live entries sit packed at the front. Starting a play
 * reseeds the random state and opens a pass, and each pass begins with a burst. The late update
 * moves the particles first and the pass clock second, so a burst thrown by a new pass is not
 * moved in the frame that made it. Stopping ends only the passes; particles already thrown keep
 * moving until their life runs out.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace engine {
namespace {
// Printed true/false for scripts.
std::string yesNo(bool value) { return value ? "true" : "false"; }

// Spreads a seed and a play number over 32 bits; never zero, as xorshift needs.
std::uint32_t mixSeed(std::uint32_t seed, std::int64_t play) {
  // The seed fills the high 32 bits and the play number the low ones, so plays of one seed start
  // the mixing from different values.
  std::uint64_t z = (std::uint64_t(seed) << 32) ^ std::uint64_t(play) ^ 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  const auto out = std::uint32_t(z ^ (z >> 32));
  return out ? out : 1u;
}
}  // namespace

void ParticleSystem::awake() {
  ensurePool();
  rng_ = mixSeed(seed, 0);
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  stop();
  clear();
}

void ParticleSystem::lateUpdate() {
  const Time& t = Engine::current().time();
  const float dt = float(t.deltaTime);
  if (dt <= 0.0f) return;
  simulate(dt, t.frameCount);
  // The frame that called play() adds nothing to the pass clock; counting starts with the next
  // frame.
  if (!playing_ || t.frameCount == startFrame_) return;
  time_ += double(dt);
  // A pass of no length ends at once, looping or not.
  if (duration <= 0.0f) {
    stop();
    return;
  }
  while (time_ >= double(duration)) {
    if (!loop) {
      stop();
      return;
    }
    time_ -= double(duration);
    beginPass();
  }
}

void ParticleSystem::simulate(float dt, std::int64_t frame) {
  // A count left from an earlier frame reads as zero here, so particles that were fresh then are
  // moved now.
  const std::size_t fresh = freshFrame_ == frame ? freshCount_ : 0;
  const std::size_t old = alive_ - fresh;
  const glm::vec3 pull(0.0f, -gravity, 0.0f);
  std::size_t kept = 0;
  // Survivors are packed in place: kept never passes i, so a write cannot hit an entry still to be
  // read. With 5 alive and 2 fresh, entries 0 to 2 move and age, while 3 and 4 are only copied
  // down.
  for (std::size_t i = 0; i < alive_; ++i) {
    Particle p = pool_[i];
    if (i < old) {
      // Velocity changes before position, so the move already uses it: from rest, gravity 9.81 and
      // dt 0.1 give a speed of -0.981 and a drop of 0.0981.
      p.velocity += pull * dt;
      p.position += p.velocity * dt;
      p.life -= dt;
      if (p.life <= 0.0f) continue;
    }
    pool_[kept++] = p;
  }
  alive_ = kept;
}

void ParticleSystem::play() {
  ensurePool();
  // The count is read before it is raised, so the first play uses 0, the same state awake() set.
  // Equal seeds and play numbers repeat the same sequence.
  rng_ = mixSeed(seed, playCount_);
  ++playCount_;
  playing_ = true;
  startFrame_ = Engine::current().time().frameCount;
  beginPass();
}

void ParticleSystem::beginPass() {
  time_ = 0.0;
  emit(emitCount);
}

void ParticleSystem::stop() {
  playing_ = false;
  time_ = 0.0;
}

void ParticleSystem::clear() {
  alive_ = 0;
  freshCount_ = 0;
}

void ParticleSystem::emit(int count) {
  if (count <= 0 || startLifetime <= 0.0f) return;
  ensurePool();
  const std::int64_t frame = Engine::current().time().frameCount;
  // The first emission in a frame restarts the count; later ones in that frame add to it.
  if (freshFrame_ != frame) {
    freshFrame_ = frame;
    freshCount_ = 0;
  }
  const glm::vec3 origin = transform().position();
  const glm::vec3 up = glm::normalize(transform().up());
  // Two axes across the up axis, for the spread.
  const glm::vec3 helper = std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 across1 = glm::normalize(glm::cross(up, helper));
  const glm::vec3 across2 = glm::cross(up, across1);
  const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
  for (int n = 0; n < count && alive_ < pool_.size(); ++n) {
    // Drawing the cosine evenly spreads directions evenly over the cap's area, where drawing the
    // angle evenly would crowd the axis. At 30 degrees the cosine runs from about 0.866 to 1.
    const float cosTheta = 1.0f - random01() * (1.0f - cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * random01();
    const glm::vec3 dir = up * cosTheta + (across1 * std::cos(phi) + across2 * std::sin(phi)) * sinTheta;
    pool_[alive_++] = Particle{origin, dir * startSpeed, startLifetime, startLifetime};
    ++freshCount_;
    ++emittedTotal_;
  }
}

void ParticleSystem::ensurePool() {
  const std::size_t capacity = std::size_t(std::max(maxParticles, 0));
  if (pool_.size() == capacity) return;
  pool_.resize(capacity);
  alive_ = std::min(alive_, capacity);
  freshCount_ = std::min(freshCount_, alive_);
}

float ParticleSystem::random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and never
  // rounds up to 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

static const bool registered =
    reflect::type<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("emitCount", &ParticleSystem::emitCount)
        .property("isPlaying", [](ParticleSystem& p) { return yesNo(p.isPlaying()); })
        .property("playCount", [](ParticleSystem& p) { return std::to_string(p.playCount()); })
        .property("emittedTotal", [](ParticleSystem& p) { return std::to_string(p.emittedTotal()); })
        .property("particleCount", [](ParticleSystem& p) { return std::to_string(p.particleCount()); })
        .op("play", &ParticleSystem::play)
        .op("stop", &ParticleSystem::stop)
        .op("emit", &ParticleSystem::emit)
        .done();

}  // namespace engine
