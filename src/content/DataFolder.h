#pragma once
#include <string>
#include <string_view>

// The files the game keeps in its data folder, and the fresh start that removes them. A file
// the game did not write is never touched: the folder a player names may hold their own.
class DataFolder {
public:
  static constexpr const char* kStore = "prefs.db";  // the preferences store
  static constexpr const char* kLog = "salon.log";   // the engine log (its predecessor: ".1")
  static constexpr const char* kAnalytics = "analytics.db";               // the analytics events
  static constexpr const char* kRemoteCache = "remote_config_cache.json";  // remote values activated last

  // True when `name` is a file the game writes at the top of its folder, by exact name: the
  // store and the analytics database with their side files and the copies they set aside
  // (`prefs.db.damaged-YYYYMMDD-HHMMSS`), the remote values' cache, the log and its
  // predecessor, the start-up time log, and crash reports of earlier builds
  // (`crash-<seconds>-<process>.txt`, `analytics.db.damaged`). A new file of the game's belongs in this list.
  static bool isGameFile(std::string_view name);
  // A new installation: removes every file of the game from `dir` and the reports in its crash
  // folder (then the folder when nothing else is in it); never a folder of the player's nor
  // another file, and logs what it kept.
  static void freshStart(const std::string& dir);
};
