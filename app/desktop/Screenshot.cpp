#include "desktop/Screenshot.h"

#include <filesystem>

#include <stb_image_write.h>

bool writeScreenshot(const std::string& path, int width, int height, std::vector<unsigned char> pixels,
                     std::string& error) {
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) * 4) {
    error = "no picture to write";
    return false;
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
