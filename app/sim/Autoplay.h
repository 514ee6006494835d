#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"

class Game;
class GameManager;
namespace engine {
class BoxCollider;
class Button;
class Camera;
class GameObject;
}  // namespace engine

// Plays salon levels as a player does, with one finger and nothing else: it presses buttons
// where they are drawn, picks the design or the colour, takes the tool from its rest place,
// holds it on the head until its gauge has run, steers it over the pieces the level wants
// while keeping clear of those it keeps, turns the camera with the look panel when a piece is
// round the back, presses Finish and goes on with Next. Either front end drives it: it asks
// for one frame at a time. It aims only by what is drawn: buttons where they show, the locks and
// the required look as the camera shows them, the stencil on the skin, the tool's working end;
// it writes nothing but the level choice a menu would store when it opens a level itself.
class Autoplay {
public:
  // What the bot plays for.
  enum class Aim {
    Complete,  // every level to its result panel, then Next
    Fail,      // haircut levels only: a kept piece cut once Finish shows, then the fail panel
  };

  // What one level came to.
  struct LevelRun {
    int index = 0;             // level index
    std::string type;          // HairCutting, Masking, Tattoo or Colour
    std::string result;        // completed, failed, or stuck
    int score = 0;             // score or painted share, as the result panel shows it
    double gameSeconds = 0.0;  // real time the level took, from its scene to its result
    int presses = 0;           // times the finger went down
    std::string why;           // for stuck: what the bot waited for in vain
  };

  // Plays one frame; false once the application has closed.
  using Frame = std::function<bool()>;
  // Told when a stage a person would look at is on screen: "look", "play", "ending", "result".
  using StageSeen = std::function<void(int level, const std::string& stage)>;

  Autoplay(Game& game, Frame frame);

  // Calls `seen` at every stage from now on.
  void onStage(StageSeen seen) { stageSeen_ = std::move(seen); }
  // Plays the levels in order, one line each on `out`; returns how many missed the aim.
  int play(const std::vector<int>& levels, Aim aim, std::ostream& out);
  // The levels played so far.
  const std::vector<LevelRun>& runs() const { return runs_; }

  // Reads a level list: "all", "7", "0-19", "1,4,8-10"; nothing, with `error` set, when bad.
  static std::optional<std::vector<int>> parseLevels(const std::string& text, std::string& error);

private:
  // Where a tool point's ray met the head: the tool's seat and the surface's way up.
  struct Seat {
    glm::vec3 point{0.0f};   // on the head
    glm::vec3 normal{0.0f};  // out of the skin there
    glm::vec2 uv{0.0f};      // the skin's texture place there
  };
  // Seats already found for the view they were found in. The bot asks about the same points
  // again and again while the camera and the head stand still (every target's rings, the
  // way-finding grid), and each answer is a ray cast into the head's triangle tree.
  struct SeatMemo {
    std::array<std::uint32_t, 51> view{};                            // bits of the camera and head they hold for
    std::unordered_map<std::uint64_t, std::optional<Seat>> seats{};  // by the tool point's bits
  };

  // A piece of the customer as the bot sees it: a lock of hair or a place for the mask.
  struct Piece {
    engine::GameObject* go = nullptr;          // the piece on the customer (lives as long as the level's scene)
    const engine::GameObject* shape = nullptr; // what shows its outline: itself, or the required look's patch
    bool tried = false;                        // the tool has been over it once and it did not change
  };
  static constexpr double kButtonWait = 12.0;  // longest a button may stay hidden or covered (the tutorial holds its own 10 s)

  // Whether the level's work is done as far as the tool goes.
  using Done = std::function<bool()>;

  // ---- one level ----
  void playLevel(int index, Aim aim, LevelRun& run);
  bool enterLevel(int index);
  bool chooseLook(LevelRun& run);
  bool work(LevelRun& run, Aim aim);
  bool finishLevel(LevelRun& run);
  bool goOn(LevelRun& run, Aim aim);

  // ---- the finger on buttons ----
  bool press(engine::GameObject* buttonObject, LevelRun& run);
  bool waitFor(const std::function<bool()>& ready, double seconds);
  bool frames(int n);
  engine::GameObject* findButton(engine::GameObject* root, const std::string& name) const;
  void stage(int level, const std::string& name);

  // ---- the finger on the tool (Autoplay_tool.cpp) ----
  int toolFor(const GameManager& gm) const;
  bool takeTool(int slot, LevelRun& run);
  bool grabTool(LevelRun& run);
  void releaseTool();
  void waitForRest();
  bool onHandle(const glm::vec2& point) const;
  bool startTool(const std::optional<glm::vec2>& at, LevelRun& run);
  bool visitPieces(std::vector<Piece> targets, const Done& done, LevelRun& run);
  bool paintSkin(const Done& done, LevelRun& run);
  bool onStencil(const glm::vec2& point) const;
  bool orbitToward(const Piece& piece, LevelRun& run);

  // ---- what the bot sees (Autoplay_tool.cpp) ----
  // A piece's outline on screen: its drawn vertices (x, y in pixels, z the depth) and their box.
  struct Outline {
    std::vector<glm::vec3> points{};  // drawn vertices on screen
    glm::vec2 lo{1e9f};               // lower-left corner of their box
    glm::vec2 hi{-1e9f};              // upper-right corner
  };
  std::array<std::uint32_t, 51> viewKey() const;
  const Outline& outline(const Piece& piece) const;
  void seePieces(int slot);
  void noteBareSkin();
  bool changed(const Piece& piece) const;
  glm::vec2 aimOf(const Piece& piece) const;
  std::optional<Seat> seatAt(const glm::vec2& toolPoint) const;
  bool safe(const glm::vec2& toolPoint) const;
  bool over(const glm::vec2& toolPoint, const Piece& piece, float within) const;
  std::optional<glm::vec2> reachPoint(const Piece& piece) const;
  bool straight(const glm::vec2& from, const glm::vec2& to) const;
  std::vector<glm::vec2> route(const glm::vec2& from, const glm::vec2& to) const;
  bool moveTool(const std::vector<glm::vec2>& path, const Done& stop);
  std::optional<glm::vec2> restingSpot() const;
  glm::vec2 toolPoint() const;
  float keepClear() const;

  Game& game_;                       // the running game
  Frame frame_;                      // plays one frame
  StageSeen stageSeen_{};            // told of each stage
  std::vector<LevelRun> runs_{};     // the levels played
  LevelRun* current_ = nullptr;      // the level being played, for its press count
  bool closed_ = false;              // the application has closed
  std::vector<Piece> targets_{};    // what the level wants changed, as the required look shows it
  std::vector<Piece> kept_{};       // what must stay: locks the required look still wears
  std::vector<Piece> masked_{};     // where the required look wears the mask: the paste may go only there
  bool maskLevel_ = false;          // the paste keeps to the required look's mask
  glm::vec4 wantedColour_{0.0f};    // the colour chosen for the hair
  std::vector<glm::u8vec4> bareSkin_{};  // the customer's skin as drawn before the stencil went on
  int bareSize_ = 0;                     // its side in texels
  float clearScale_ = 1.0f;         // share of the margin kept from locks that stay, less when nothing is reachable
  glm::vec2 endOffset_{0.0f};       // how far above the finger the tool's working end was drawn last
  mutable SeatMemo seats_{};         // seats for the view in force
  mutable std::array<std::uint32_t, 51> outlineView_{};  // the view the outlines hold for
  mutable std::unordered_map<const engine::GameObject*, Outline> outlines_{};  // by the object showing the outline
  int tattooChoice_ = 0;             // the tattoo design the bot picks: the first, which the finished look wears
};
