#pragma once
#include <string>
#include <vector>

// Writes RGBA pixels, rows from the top, as an opaque PNG; false, with `error`, on failure.
bool writeScreenshot(const std::string& path, int width, int height, std::vector<unsigned char> pixels,
                     std::string& error);
