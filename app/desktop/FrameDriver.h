#pragma once

// Plays the desktop game's frames in one of its modes: a player's window, a screenshot, a
// benchmark, the bot. Each mode keeps its own counters and calls the window's frame steps in
// its own order.
class FrameDriver {
public:
  virtual ~FrameDriver() = default;
  // Plays until the mode is done and shuts the game down; the program's exit code.
  virtual int run() = 0;
};
