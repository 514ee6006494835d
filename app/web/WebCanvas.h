#pragma once
#include <string>

struct SDL_Window;
typedef void* SDL_GLContext;

// The page's canvas as the game's screen: a WebGL 2 context through SDL, the canvas filling
// the browser's view at the phone's device pixel ratio and following rotation and resize.
class WebCanvas {
public:
  WebCanvas() = default;
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Takes the page's canvas with a WebGL 2 context; false, with `error`, when the browser has none.
  bool open(std::string& error);
  // Sizes the canvas's pixels to its size on the page times the device pixel ratio; true when
  // the size changed.
  bool fit();
  // Shows the finished frame.
  void present();
  // Size of the picture in pixels.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Picture pixels per page pixel (the device pixel ratio).
  float pixelsPerPoint() const { return pixelsPerPoint_; }

private:
  SDL_Window* window_ = nullptr;    // SDL's window on the canvas
  SDL_GLContext context_ = nullptr; // its WebGL 2 context
  int pixelWidth_ = 0;              // canvas width, pixels
  int pixelHeight_ = 0;             // canvas height, pixels
  float pixelsPerPoint_ = 1.0f;     // device pixel ratio
};
