#include "web/WebCanvas.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kCanvas = "#canvas";  // the page's one canvas
}

WebCanvas::~WebCanvas() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WebCanvas::open(std::string& error) {
  // Fingers stay fingers; the browser's mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keys go to the page, not only to the canvas (reloading, the browser's own keys).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no canvas: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  window_ = SDL_CreateWindow("Hair Salon", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             std::max(1, int(cssW)), std::max(1, int(cssH)), SDL_WINDOW_OPENGL);
  if (!window_) {
    error = std::string("no window on the canvas: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no WebGL 2: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  fit();
  return true;
}

bool WebCanvas::fit() {
  double cssW = 0.0, cssH = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, 4.0);
  const int w = std::max(1, int(std::lround(cssW * ratio))), h = std::max(1, int(std::lround(cssH * ratio)));
  pixelsPerPoint_ = float(ratio);
  if (w == pixelWidth_ && h == pixelHeight_) return false;
  pixelWidth_ = w;
  pixelHeight_ = h;
  // SDL keeps the page size (the mouse comes in page pixels); the canvas gets the pixels.
  // Setting the pixel size leaves the page size to the page's style sheet.
  SDL_SetWindowSize(window_, std::max(1, int(cssW)), std::max(1, int(cssH)));
  emscripten_set_canvas_element_size(kCanvas, w, h);
  return true;
}

void WebCanvas::present() { SDL_GL_SwapWindow(window_); }
