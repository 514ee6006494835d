#pragma once
#include <string>
#include <vector>

struct SDL_Window;
typedef void* SDL_GLContext;

// The game's window with its OpenGL 3.3 core context; also runs on SDL's offscreen driver.
class Window {
public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a resizable window of `width` x `height` with a GL context; false, with `error`
  // set, when there is no display or no OpenGL 3.3. With `fitToDisplay` a window too big for
  // the display's usable area is scaled down, keeping its shape, and centred on it.
  bool open(const std::string& title, int width, int height, bool vsync, bool fitToDisplay, std::string& error);
  // Shows the finished frame.
  void present();
  // Size of the picture in pixels (may differ from the window's size on dense screens).
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Reads the window size again after a resize.
  void updateSize();
  // Window pixels to picture pixels (mouse positions come in window pixels).
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // Reads the picture back, RGBA rows from the top, for a screenshot.
  std::vector<unsigned char> readPixels() const;

private:
  // Scales the window down into the display's usable area, keeping its shape, and centres it.
  void fitInsideDisplay(int width, int height);

  SDL_Window* window_ = nullptr;    // the SDL window
  SDL_GLContext context_ = nullptr; // its GL context
  int pixelWidth_ = 0;              // drawable width, pixels
  int pixelHeight_ = 0;             // drawable height, pixels
  float pixelsPerPoint_ = 1.0f;     // drawable pixels per window pixel
  bool sdlStarted_ = false;         // SDL's video part is ours to close
};
