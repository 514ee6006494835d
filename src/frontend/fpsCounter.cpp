#include "frontend/fpsCounter.h"

#include <limits>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/UI.h"

namespace {
constexpr float kSmoothing = 0.1f;     // share of each new frame in the average
constexpr float kLowRate = 20.0f;      // rates under this are reported as errors
constexpr double kReportEvery = 1.0;   // real seconds between two log lines of the readout
}  // namespace

void fpsCounter::start() { engine::GameObject::dontDestroyOnLoad(&gameObject()); }

void fpsCounter::update() {
  const float frame = float(engine::Engine::current().time().unscaledDeltaTime);
  deltatime += (frame - deltatime) * kSmoothing;
  const float fps = deltatime > 0.0f ? 1.0f / deltatime : std::numeric_limits<float>::infinity();
  const std::string rate = engine::reflect::formatNumber(fps);
  if (FPSTXT) FPSTXT->text = rate + " FPS";
  // The log hears the rate once a second, not every frame: a line a frame fills the log file.
  sinceReport_ += double(frame);
  if (sinceReport_ < kReportEvery - 1e-9) return;
  sinceReport_ = 0.0;
  engine::Log::debug(rate + " FPS");
  if (fps < kLowRate) engine::Log::error(rate + " 20 BELOW");
}

static const bool registered = engine::reflect::type<fpsCounter>("fpsCounter")
                                   .field("deltatime", &fpsCounter::deltatime)
                                   .field("FPSTXT", &fpsCounter::FPSTXT)
                                   .done();
