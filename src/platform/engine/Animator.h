#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

// A state machine driven by named parameters (the customer's sit/watch/talk idle, the mask's
// "Animate" finish). Parameters are made on first use. Content code may author a table of
// states with a length and of transitions between them, evaluated once a frame in game
// time; the first state added is the one entered. Animation events call back at a moment
// of a state, once per pass. While game time stands still nothing advances or switches.
class Animator : public Behaviour {
public:
  enum class ParameterType { Bool, Trigger, Float, Int };

  // One state of the table.
  struct State {
    std::string name;     // what play() and transitions name
    float length = 1.0f;  // seconds of one pass at speed 1; 0 passes at once
    bool loop = true;     // passes repeat; a non-looping state holds after its pass
  };

  // What a transition waits for.
  struct Condition {
    enum class Kind { None, Bool, Trigger };
    Kind kind = Kind::None;  // None: only the exit time counts
    std::string parameter;   // bool or trigger parameter named
    bool value = true;       // Bool: the value the parameter must have
  };

  // A switch from one state (or any state) to another.
  struct Transition {
    std::string from;      // source state; empty means any state
    std::string to;        // target state
    Condition condition;   // what must hold; a trigger is consumed when it fires
    float exitTime = -1.0f; // normalised time the source state must have reached; below 0: none
  };

  float speed = 1.0f;  // playback rate of every state

  void lateUpdate() override;

  // Parameters by name; a setter makes a missing parameter of its kind.
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool isTriggerSet(const std::string& name) const;
  // Clears a set trigger; true when it was set.
  bool consumeTrigger(const std::string& name);

  // Adds a state; the first one added is entered at once.
  bool addState(State state);
  // Adds a transition between states already added; declares its parameter.
  bool addTransition(Transition transition);
  // Calls `callback` each pass of `state` when its normalised time reaches `normalizedTime`.
  bool addEvent(const std::string& state, float normalizedTime, std::function<void()> callback);

  // Enters the named state from its start; false for an unknown state.
  bool play(const std::string& state);
  // Name of the state now, or empty without a table.
  const std::string& currentState() const;
  bool isInState(const std::string& state) const { return currentState() == state; }
  // Passes done in the current state: the whole part counts passes, the fraction the pass.
  double stateTime() const { return normalized_; }

private:
  struct Parameter {
    std::string name;                         // what the setters name
    ParameterType type = ParameterType::Bool; // its kind
    bool boolean = false;                     // Bool and Trigger
    float number = 0.0f;                      // Float
    int integer = 0;                          // Int
  };
  struct ResolvedTransition {
    int from = -1;                // source state index, -1 any
    int to = 0;                   // target state index
    Condition::Kind kind = Condition::Kind::None;  // what it waits for
    std::size_t parameter = 0;    // index of the parameter it reads
    bool value = true;            // Bool: value needed
    float exitTime = -1.0f;       // normalised time needed; below 0 none
  };
  struct Event {
    int state = 0;                    // state index
    float time = 0.0f;                // normalised moment in a pass
    std::function<void()> callback;   // what runs
  };

  Parameter* find(const std::string& name, ParameterType type);
  const Parameter* find(const std::string& name) const;
  // The parameter of that name, made when missing; null when it exists with another kind.
  Parameter* findOrAdd(const std::string& name, ParameterType type);
  int stateIndex(const std::string& name) const;
  // Switches to state `index` at its start.
  void enter(int index);
  // Runs the events of the current state whose moment lies in (from, to].
  void fireEvents(double from, double to);
  // Takes the first transition that may fire now; true when one did.
  bool takeTransition();

  std::vector<Parameter> parameters_;           // named parameters
  std::vector<State> states_;                   // authored states
  std::vector<ResolvedTransition> transitions_; // authored transitions, in priority order
  std::vector<Event> events_;                   // authored animation events
  int current_ = -1;                            // current state index, -1 without a table
  double normalized_ = 0.0;                     // passes done in the current state
  bool eventsPending_ = true;                   // no advance yet since the state was entered
  std::uint64_t entries_ = 0;                   // states entered so far; tells a callback's switch
  std::int64_t enteredFrame_ = -1;              // frame the current state was entered in; no advance in it
};

}  // namespace engine
