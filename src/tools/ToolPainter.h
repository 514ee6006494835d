#pragma once
#include "platform/engine/Component.h"

namespace paint {
class PaintSphere;
}
class MoverScript;
class TrimmerScript;

// Drives a tool's paint sphere while its painting object shows: each frame it strokes the skin
// where the tool touches, and at a steady rate it has the tool read the painted share, so the
// score and the Finish button follow the painting.
class ToolPainter : public engine::Behaviour {
public:
  engine::Ref<MoverScript> mover;                 // the tool mover: its camera, finger offset and ray layers
  engine::Ref<paint::PaintSphere> paintsphere;    // the sphere that paints the skin
  engine::Ref<TrimmerScript> trimmer;             // the tool's contact handler, whose PlayParticle reads the share
  float reportInterval = 0.2f;                    // seconds of game time between reads of the share

  // Strokes the skin under the tool and reads the share when due.
  void update() override;
  // A stroke ends with the painting object; a last read catches what it painted.
  void onDisable() override;

private:
  // Has the tool read the painted share now.
  void report();

  float sinceReport_ = 0.0f;  // game time since the last read
  bool painted_ = false;      // something was painted since the last read
};
