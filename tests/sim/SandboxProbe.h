#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

// The sandbox's one controller: a value of every kind scripts can read, operations of every
// shape they can call, and the sphere the finger presses. It sits on the sphere.
class SandboxProbe : public engine::Behaviour {
public:
  // How busy the salon is; scripts see the names.
  enum class Mood { Calm, Busy, Closed };

  // One booking in the diary: a nested record scripts read field by field.
  struct Booking {
    std::string customer = "Ada";          // who is booked
    int chair = 1;                         // which chair, counted from 1
    float price = 12.5f;                   // what the cut costs
    engine::Ref<engine::GameObject> seat;  // the chair object
  };

  static inline engine::Ref<SandboxProbe> instance;  // the live probe

  // ---- counters ----
  int taps = 0;        // presses of the tap button
  int sphereHits = 0;  // presses on the sphere
  int seconds = 0;     // whole seconds of game time since the scene started
  int pings = 0;       // calls of Ping, directly or as a callback

  // ---- values a designer may tune ----
  float speed = 1.5f;                // follows the speed slider
  bool open = true;                  // the salon takes customers
  std::string greeting = "Welcome";  // first word of Greet
  Mood mood = Mood::Calm;            // how busy it is
  Booking booking;                   // the next booking

  // ---- scene objects ----
  engine::Ref<engine::GameObject> panel;                // a hidden panel with three children
  std::vector<engine::Ref<engine::GameObject>> chairs;  // the chairs; the last slot is left empty
  engine::Ref<engine::Text> clockText;                  // shows `seconds`
  engine::Ref<engine::Button> tapButton;                // counts taps
  engine::Ref<engine::Button> lockedButton;             // never pressable
  engine::Ref<engine::Slider> speedSlider;              // sets `speed`

  // ---- engine hooks ----
  void awake() override;
  void start() override;
  void onMouseDown() override;

  // ---- operations ----
  void Ping();
  int Add(int a, int b);
  float Half(float value);
  std::string Greet(std::string name) const;
  bool Toggle();
  Mood NextMood();
  void After(float delay, std::function<void()> then);
  void Tap();
  void SetTimeScale(float scale);
  int Roll(int sides);

private:
  // Counts whole seconds of game time into the clock text.
  engine::Routine CountSeconds();
  // Waits `delay` seconds of game time, then runs `then`.
  engine::Routine RunAfter(float delay, std::function<void()> then);
};
