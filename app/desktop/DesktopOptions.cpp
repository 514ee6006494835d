/*
 * Turns the argument list into one DesktopOptions value, or into nothing plus a message. Parsing
 * has two stages: a loop in which CommandLine hands over one flag at a time, offered to the shared
 * game options first and then to the window's own flags, and after it the checks on combinations.
 * Those checks wait for the end because the flags may come in any order. The usage text is a
 * separate literal that repeats the defaults and ranges by hand, so a changed flag has to be
 * changed there too.
 */
#include "desktop/DesktopOptions.h"

#include <charconv>
#include <cstdio>
#include <tuple>

#include "content/CommandLine.h"
#include "content/GameData.h"

namespace {
// Makes --level accept 0 to 19. The usage text and the comment on DesktopOptions::level spell the
// same range out, so all three change together.
constexpr int kLevels = 20;  // levels of the catalogue
}  // namespace

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
  DesktopOptions options;
  // Set before any argument is read, so it stands unless reading a game flag changes it.
  options.game.mediation = MediationMode::Simulated;
  CommandLine line(args);
  while (line.next()) {
    const std::string& flag = line.flag();
    // A flag taken here never reaches the chain below, so a window flag must not share its name
    // with a game flag.
    if (line.readGameFlag(options.game)) continue;
    if (flag == "--help" || flag == "-h") {
      if (line.noValue()) options.help = true;
    } else if (flag == "--phone") {
      // Writes the same two fields as --size, so the later flag wins: "--size 800x600 --phone"
      // gives 540 x 960, and the other order gives 800 x 600.
      if (line.noValue()) {
        options.width = 540;
        options.height = 960;
      }
    } else if (flag == "--scene") {
      if (const auto v = line.text("a scene name")) options.scene = *v;
    } else if (flag == "--level") {
      // Without a usable number the level stays at -1, which keeps the stored one.
      if (const auto n = line.number(0, kLevels - 1)) options.level = int(*n);
    } else if (flag == "--size") {
      if (const auto size = line.size()) std::tie(options.width, options.height) = *size;
    } else if (flag == "--screenshot") {
      if (const auto v = line.text("a file name")) options.screenshot = *v;
    } else if (flag == "--frames") {
      if (const auto n = line.number(1, 1000000)) options.frames = int(*n);
    } else if (flag == "--away-at") {
      if (const auto n = line.number(1, 1000000)) options.awayAtFrame = int(*n);
    } else if (flag == "--tap") {
      const auto v = line.value();
      // With no text to scan the loop ends at once, and the error check after it runs next.
      if (!v) break;
      Tap tap;
      char colon = 0, comma = 0;
      int used = 0;
      // %n stores how many characters were read and is not counted in the result, so a full match
      // returns 5. Comparing that count with the length refuses trailing text: "3:100,200" uses
      // all 9 characters, while "3:100,200px" uses 9 of 11. %c does not skip blanks, so "3 :1,2"
      // puts the space in `colon` and is refused.
      if (std::sscanf(v->c_str(), "%d%c%d%c%d%n", &tap.frame, &colon, &tap.x, &comma, &tap.y, &used) == 5 &&
          colon == ':' && comma == ',' && std::size_t(used) == v->size() && tap.frame >= 1 && tap.x >= 0 && tap.y >= 0)
        options.taps.push_back(tap);
      else
        line.error = "--tap needs FRAME:X,Y (frame from 1, window pixels), got \"" + *v + "\"";
    } else if (flag == "--benchmark-frames") {
      if (const auto n = line.number(1, 1000000)) options.benchmarkFrames = int(*n);
    } else if (flag == "--autoplay") {
      // A bare --autoplay means every level. The text is stored as given; which levels it names is
      // not checked here.
      options.autoplay = line.optionalValue().value_or("all");
    } else if (flag == "--shots") {
      if (const auto v = line.text("a folder")) options.shots = *v;
    } else if (flag == "--fps-counter") {
      if (line.noValue()) options.game.frameRateShown = true;
    } else if (flag == "--benchmark-play") {
      if (line.noValue()) options.benchmarkPlay = true;
    } else if (flag == "--render-scale") {
      const auto v = line.value();
      if (!v) break;
      float share = 0.0f;
      // from_chars stops at the first character that is no part of a number, so `ptr` must have
      // reached the end: "0.75x" is refused. The word "auto" fails to parse too, but is compared
      // first and stored as 0, the value that follows the frame times. A NaN fails both range
      // comparisons and is refused.
      const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), share);
      if (*v == "auto")
        options.renderScale = 0.0f;
      else if (!v->empty() && ec == std::errc() && ptr == v->data() + v->size() && share >= 0.5f && share <= 1.0f)
        options.renderScale = share;
      else
        line.error = "--render-scale needs auto or a share of the window from 0.5 to 1, got \"" + *v + "\"";
    } else if (flag == "--benchmark-passes") {
      if (line.noValue()) options.benchmarkPasses = true;
    } else if (flag == "--redraw-all") {
      if (line.noValue()) options.redrawAll = true;
    } else {
      line.unknown();
    }
  }
  // Comes before the combination checks, so that a badly written value is reported itself and not
  // as a clash it led to.
  if (!line.error.empty()) {
    error = line.error;
    return std::nullopt;
  }
  // The flag takes numbers from 1, so a count above 0 means --frames was given. The default of 1
  // has to be filled in after this check.
  if (options.frames > 0 && options.screenshot.empty()) {
    error = "--frames goes with --screenshot FILE";
    return std::nullopt;
  }
  // A screenshot without --frames is of the very first frame.
  if (!options.screenshot.empty() && options.frames == 0) options.frames = 1;
  if (!options.shots.empty() && !options.autoplay) {
    error = "--shots goes with --autoplay";
    return std::nullopt;
  }
  if (options.autoplay && (!options.screenshot.empty() || options.benchmarkFrames > 0)) {
    error = "--autoplay takes --shots DIR for its pictures, not --screenshot or --benchmark-frames";
    return std::nullopt;
  }
  // When both benchmark flags lack their frame count, the message names --benchmark-play.
  if ((options.benchmarkPlay || options.benchmarkPasses) && options.benchmarkFrames == 0) {
    error = std::string(options.benchmarkPlay ? "--benchmark-play" : "--benchmark-passes") +
            " goes with --benchmark-frames N";
    return std::nullopt;
  }
  if (!options.screenshot.empty() && options.benchmarkFrames > 0) {
    error = "--screenshot and --benchmark-frames cannot run together";
    return std::nullopt;
  }
  // The remote settings come from the template the game's data holds (edit it while it runs).
  if (options.game.remoteConfig.empty()) {
    // The root is set before the path is asked for, since path() is handed the file name alone.
    GameData::useRoot(options.game.dataRoot);
    options.game.remoteConfig = GameData::path("remote_config.json");
  }
  return options;
}

std::string DesktopOptions::usage() {
  return "usage: salon [options]\n"
         "  --data-dir DIR          where the game keeps its files (default: $XDG_DATA_HOME/salon,\n"
         "                          else ~/.local/share/salon)\n"
         "  --fresh                 empty the data folder first, as a new installation\n"
         "  --seed N                seed of the game's random numbers\n"
         "  --platform P            the phone the game plays as: android (default), ios or desktop\n"
         "  --remote-config SOURCE  remote settings template, a file or an http(s) address\n"
         "                          (default: remote_config.json of the game's data)\n"
         "  --data-root DIR         the game's data: levels, decor, remote template, ad network (default: data/\n"
         "                          beside the program, else PREFIX/share/salon)\n"
         "  --mediation-file FILE   the simulated ad network's profile (default: mediation.json of the game's data)\n"
         "  --remote-poll S         ask an http(s) template's server for changes every S seconds\n"
         "                          (default 60; 0: only once, at start)\n"
         "  --scene NAME            start in this scene (\"Splash\", \"MainMenu\", \"Gameplay 1\")\n"
         "  --level N               the salon plays level N (0 to 19)\n"
         "  --phone                 a portrait phone-sized window (540 x 960)\n"
         "  --size WxH              window size in pixels (default 1280x720)\n"
         "  --screenshot FILE       play --frames N frames (default 1) at 60 a second, write the last as a PNG, stop\n"
         "  --frames N              frames to play before the screenshot\n"
         "  --fps-counter           show the frame-rate readout in the top left corner\n"
         "  --away-at N             after frame N the game goes to the background and comes straight back\n"
         "  --tap FRAME:X,Y         press the mouse on window pixel X,Y before frame FRAME, release it a frame later\n"
         "  --benchmark-frames N    time N frames and print frame time percentiles\n"
         "  --autoplay [LEVELS]     a bot plays the levels (all, 3, 0-19, 1,4,8-10) with the finger, one line a level,\n"
         "                          in a scratch data folder unless --data-dir is given\n"
         "  --shots DIR             with --autoplay: write DIR/levelNN-STAGE.png at each stage (look, play, ending,\n"
         "                          result), at 60 frames a second of game time, drawing only those frames\n"
         "  --benchmark-play        first play the salon level until its tool is in use on the\n"
         "                          customer, then time N frames with the finger moving\n"
         "  --render-scale auto|S   draw the 3D picture at share S (0.5 to 1) of the window's pixels each way, or\n"
         "                          (auto, the default) smaller while frames are too slow for the display;\n"
         "                          --screenshot and --shots draw it at full size unless told\n"
         "  --benchmark-passes      also print the time of each drawing pass, waiting for the GL between them\n"
         "  --redraw-all            draw every mesh every frame, rather than keeping a picture of what stands still\n";
}
