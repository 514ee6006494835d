#include "desktop/Window.h"

#include <SDL.h>
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Releases in reverse order of creation; the checks let it clean up after an open that failed
// halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const std::string& title, int width, int height, bool vsync, bool fitToDisplay, std::string& error) {
  // Touch screens give touches; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  // Without a display SDL may still start on a driver that shows nothing; a window nobody can
  // see is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen, as the tests do).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
    error = "no display to open a window on (DISPLAY is not set); for a window on a machine without a screen run "
            "it under xvfb-run -a, or play the headless demo with scripts/play";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The 3D picture is drawn with a depth buffer of its own and copied to the window, so the
  // window needs none; without one a software GL copies and stretches on its fast path.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (fitToDisplay ? SDL_WINDOW_HIDDEN : 0));
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  if (fitToDisplay) {
    fitInsideDisplay(width, height);
    SDL_ShowWindow(window_);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  updateSize();
  return true;
}

void Window::fitInsideDisplay(int width, int height) {
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_Rect usable{};
  // Without usable bounds the window keeps the size asked for.
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The frame the window manager draws round the window needs room too.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const float roomW = float(usable.w - left - right), roomH = float(usable.h - top - bottom);
  if (roomW <= 0.0f || roomH <= 0.0f) return;
  // The 1.0 cap prevents enlarging. With room for 1920 x 1000, a 1000 x 2000 window gets min(1,
  // 1.92, 0.5) = 0.5 and becomes 500 x 1000.
  const float scale = std::min({1.0f, roomW / float(width), roomH / float(height)});
  const int w = std::max(1, int(float(width) * scale)), h = std::max(1, int(float(height) * scale));
  SDL_SetWindowSize(window_, w, h);
  // SDL positions the area inside the frame, hence the added left and top borders.
  SDL_SetWindowPosition(window_, usable.x + left + (int(roomW) - w) / 2, usable.y + top + (int(roomH) - h) / 2);
}

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::updateSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) {
    pixelWidth_ = w;
    pixelHeight_ = h;
  }
  // A 2560 pixel drawable in a 1280 wide window gives 2; a zero width gives 1 instead of dividing
  // by zero.
  pixelsPerPoint_ = w > 0 ? float(pixelWidth_) / float(w) : 1.0f;
}

// Call before present: the back buffer's contents are undefined after a swap.
std::vector<unsigned char> Window::readPixels() const {
  const std::size_t row = std::size_t(pixelWidth_) * 4;
  std::vector<unsigned char> bottomUp(row * std::size_t(pixelHeight_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> topDown(bottomUp.size());
  // OpenGL's first row is the bottom one, so at height 1080 output row 0 comes from row 1079.
  for (int y = 0; y < pixelHeight_; ++y)
    std::memcpy(topDown.data() + std::size_t(y) * row, bottomUp.data() + std::size_t(pixelHeight_ - 1 - y) * row, row);
  return topDown;
}
