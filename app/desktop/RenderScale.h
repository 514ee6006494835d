#pragma once
#include <array>
#include <cstddef>

// How finely the salon's 3D picture is drawn, as a share of the window's pixels each way. On
// a machine too slow for the display the picture is drawn smaller and stretched to the window
// (the widgets stay sharp, drawn at full size on top): the share steps down while recent
// frames take too long and back up once a finer picture would fit again. It can also be held
// at one share.
class RenderScale {
public:
  static constexpr std::array<float, 6> kSteps = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};  // shares it steps through
  static constexpr std::size_t kWindow = 30;  // frames looked at before each step

  // Adapts to a budget of `budgetSeconds` a frame, starting at full size.
  explicit RenderScale(double budgetSeconds) : budget_(budgetSeconds) {}

  // Holds the share at `scale` (clamped to the steps' range); it adapts no more.
  void hold(float scale);
  // True while the share follows the frame times.
  bool adapting() const { return adapting_; }
  // The share to draw the next frame at.
  float value() const { return adapting_ ? kSteps[step_] : held_; }
  // Records the work of one frame, seconds; may change the share for the next frame.
  void record(double seconds);

private:
  // The time 90% of the frames in the window kept under.
  double slowFrame() const;

  double budget_;                          // seconds a frame may take
  bool adapting_ = true;                   // follows the frame times
  float held_ = 1.0f;                      // the share when held
  std::size_t step_ = 0;                   // index in kSteps
  std::array<double, kWindow> recent_{};   // work of the latest frames at this step, seconds
  std::size_t count_ = 0;                  // frames recorded at this step, up to kWindow
};
