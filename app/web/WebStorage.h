#pragma once
#include <cstdint>

// The game's data folder on the browser's lasting storage (IndexedDB). The page mounts it and
// reads it back before the game starts (see shell.js); the game's files are written in memory
// and copied to IndexedDB whole, in one transaction, at the points where the desktop's files
// reach the disk: every save of the preferences store, the application going to the
// background, and quitting.
class WebStorage {
public:
  static constexpr const char* kFolder = "/save";  // the mounted data folder

  // Copies the folder to IndexedDB when the store saved since the last look; once a frame.
  void afterFrame();
  // Copies the folder to IndexedDB now (pause, quit, page hidden).
  void sync();
  // True when the page could not open IndexedDB and the game keeps its files for this visit only.
  static bool memoryOnly();

private:
  std::uint64_t commitsSynced_ = 0;  // the store's saves already copied
};
