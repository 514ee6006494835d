#pragma once
#include <cstdint>
#include <vector>

namespace paint {

// The pixels one stamp of a round brush covers, as rows around the centre pixel, with the
// strength of each channel there (0..256, 256 copies the source). Built again only when a
// setting changes, so stamping itself allocates nothing.
class BrushFootprint {
public:
  // One row of the stamp: pixels from (dx, dy) to the right of the centre.
  struct Row {
    int dy = 0;             // row offset from the centre
    int dx = 0;             // first pixel's offset from the centre
    int pixels = 0;         // pixels in the row, padded with zero weights to whole chunks of four
    int weightOffset = 0;   // index of the row's first weight
  };

  static constexpr float kMaxRadius = 1024.0f;  // larger brushes are clamped to this

  // Rebuilds the rows and weights when a setting differs from the last build.
  void update(float radius, float hardness, float opacity, bool copyAlpha);
  const std::vector<Row>& rows() const { return rows_; }
  const std::uint16_t* weights() const { return weights_.data(); }
  // Farthest pixel from the centre along either axis.
  int reach() const { return reach_; }
  bool empty() const { return rows_.empty(); }

private:
  std::vector<Row> rows_;               // rows from the bottom
  std::vector<std::uint16_t> weights_;  // four channel weights per pixel of every row
  int reach_ = 0;                       // whole pixels of radius
  float radius_ = 0.0f;                 // radius of the last build
  float hardness_ = 0.0f;               // hardness of the last build
  float opacity_ = 0.0f;                // opacity of the last build
  bool copyAlpha_ = false;              // alpha weighted in the last build
  bool built_ = false;                  // rows reflect the settings above
};

}  // namespace paint
