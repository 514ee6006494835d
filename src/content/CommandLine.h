#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/GameOptions.h"

// Reads a front end's command line flag by flag, as "--flag value" or "--flag=value", and
// takes the flags every front end shares (--data-dir, --fresh, --seed, --remote-config,
// --remote-poll, --platform, --data-root, --mediation-file).
class CommandLine {
public:
  explicit CommandLine(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next flag; false at the end or once an error is set.
  bool next();
  // The flag being read, without any "=value".
  const std::string& flag() const { return flag_; }
  // The flag's value (after '=' or the next argument); sets the error when there is none.
  std::optional<std::string> value();
  // The flag's value when it has one: after '=', or the next argument unless that is a flag.
  std::optional<std::string> optionalValue();
  // A value that must not be empty; `what` names it in the error ("a folder").
  std::optional<std::string> text(const std::string& what);
  // True when the flag carries no value; sets the error otherwise.
  bool noValue();
  // A whole-number value in [min, max]; sets the error otherwise.
  std::optional<long long> number(long long min, long long max);
  // A "WIDTHxHEIGHT" value in pixels, 64 to 8192 each; sets the error otherwise.
  std::optional<std::pair<int, int>> size();
  // Takes the flag when it is one every front end shares; false when it is not.
  bool readGameFlag(GameOptions& options);
  // Sets the error for a flag nobody takes.
  void unknown() { error = "unknown option \"" + args_[index_ - 1] + "\""; }

  std::string error;  // why the command line was refused; empty while it is fine

private:
  const std::vector<std::string>& args_;  // the arguments, program name excluded
  std::size_t index_ = 0;                 // next argument to read
  std::string flag_;                      // flag being read
  std::optional<std::string> inline_;     // its "=value", if any
};
