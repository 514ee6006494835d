#pragma once
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Row-span pixel work shared by the paint sphere and the change counter. Pixels are RGBA8
// bytes; a span is worked four pixels (16 bytes) at a time with the compiler's vector types.
// A pixel "matches" when every channel lies within its pair of bounds [low, high].
namespace paint::span {

using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Words = std::uint16_t __attribute__((vector_size(16)));
using Lanes = std::uint32_t __attribute__((vector_size(16)));
using Counts = std::int32_t __attribute__((vector_size(16)));

constexpr int kChunk = 4;  // pixels handled together

// Unaligned 16-byte reads and writes.
inline Bytes loadBytes(const void* p) {
  Bytes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline Words loadWords(const void* p) {
  Words v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void storeBytes(void* p, const Bytes v) { std::memcpy(p, &v, sizeof v); }

// a - b, stopping at 0.
inline Bytes subtractClamped(const Bytes a, const Bytes b) {
#if defined(__SSE2__)
  return Bytes(_mm_subs_epu8(__m128i(a), __m128i(b)));
#else
  return a - (a < b ? a : b);
#endif
}

// -1 for each of the four pixels whose channels all lie within [low, high], else 0.
inline Counts within(const Bytes pixels, const Bytes low, const Bytes high) {
  return Counts(Lanes(subtractClamped(low, pixels) | subtractClamped(pixels, high)) == Lanes{});
}

// Moves each channel toward the source by its weight (0..256, 256 copies), rounding the step
// up so that repeated light stamps still arrive at the source colour.
inline Bytes blend(const Bytes canvas, const Bytes source, const Words weightsLow, const Words weightsHigh) {
  const Bytes larger = canvas > source ? canvas : source;
  const Bytes smaller = canvas < source ? canvas : source;
  const Bytes gap = larger - smaller;
  const Bytes down = Bytes(smaller == source);  // the source is darker: step down
  const Bytes zero{};
  const Words gapLow = Words(__builtin_shufflevector(gap, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
  const Words gapHigh =
      Words(__builtin_shufflevector(gap, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
  // (gap * weight + 255) / 256 for each channel: the high byte of each word.
  const Bytes stepLow = Bytes(gapLow * weightsLow + 255), stepHigh = Bytes(gapHigh * weightsHigh + 255);
  const Bytes step = __builtin_shufflevector(stepLow, stepHigh, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  return canvas + ((step ^ down) - down);
}

inline int total(const Counts c) { return c[0] + c[1] + c[2] + c[3]; }

// Pixels of a row that match, `count` pixels from `pixels` with their bounds.
inline int countWithin(const std::uint8_t* pixels, const std::uint8_t* low, const std::uint8_t* high, const int count) {
  Counts matched{};
  int i = 0;
  for (; i + kChunk <= count; i += kChunk)
    matched -= within(loadBytes(pixels + 4 * i), loadBytes(low + 4 * i), loadBytes(high + 4 * i));
  int rest = 0;
  for (; i < count; ++i) {
    const std::uint8_t* p = pixels + 4 * i;
    const std::uint8_t* lo = low + 4 * i;
    const std::uint8_t* hi = high + 4 * i;
    bool in = true;
    for (int c = 0; c < 4; ++c) in = in && p[c] >= lo[c] && p[c] <= hi[c];
    rest += in ? 1 : 0;
  }
  return total(matched) + rest;
}

// A short piece of a row (under four pixels) copied out so the four-pixel work can run on
// it; unused lanes stay zero, so they neither change nor count.
struct Tail {
  alignas(16) std::uint8_t canvas[16] = {};   // canvas pixels
  alignas(16) std::uint8_t source[16] = {};   // source pixels
  alignas(16) std::uint8_t low[16] = {};      // lower bounds
  alignas(16) std::uint8_t high[16] = {};     // upper bounds
  alignas(16) std::uint16_t weights[16] = {}; // channel weights
};

// Every byte is zero.
inline bool allZero(const Bytes v) {
#if defined(__SSE2__)
  return _mm_movemask_epi8(_mm_cmpeq_epi8(__m128i(v), _mm_setzero_si128())) == 0xffff;
#else
  using Halves = std::uint64_t __attribute__((vector_size(16)));
  return (Halves(v)[0] | Halves(v)[1]) == 0;
#endif
}

// Blends `count` pixels of a canvas row toward the source row by their weights (four per
// pixel); with bounds given, returns how many more pixels match afterwards than before.
// `painted` selects the channels the brush writes: pixels already equal to the source there
// (most of a stamp during a drag) are skipped.
inline int blendRow(std::uint8_t* canvas, const std::uint8_t* source, const std::uint16_t* weights,
                    const std::uint8_t* low, const std::uint8_t* high, const int count, const Bytes painted) {
  Counts change{};
  int i = 0;
  if (low) {
    for (; i + kChunk <= count; i += kChunk) {
      const Bytes before = loadBytes(canvas + 4 * i), from = loadBytes(source + 4 * i);
      if (allZero((before ^ from) & painted)) continue;
      const Bytes lo = loadBytes(low + 4 * i), hi = loadBytes(high + 4 * i);
      const Bytes after = blend(before, from, loadWords(weights + 4 * i), loadWords(weights + 4 * i + 8));
      storeBytes(canvas + 4 * i, after);
      change += within(before, lo, hi) - within(after, lo, hi);
    }
  } else {
    for (; i + kChunk <= count; i += kChunk) {
      const Bytes before = loadBytes(canvas + 4 * i), from = loadBytes(source + 4 * i);
      if (allZero((before ^ from) & painted)) continue;
      storeBytes(canvas + 4 * i, blend(before, from, loadWords(weights + 4 * i), loadWords(weights + 4 * i + 8)));
    }
  }
  const int rest = count - i;
  if (rest == 0) return total(change);
  Tail t;
  const std::size_t bytes = std::size_t(rest) * 4;
  std::memcpy(t.canvas, canvas + 4 * i, bytes);
  std::memcpy(t.source, source + 4 * i, bytes);
  std::memcpy(t.weights, weights + 4 * i, bytes * sizeof(std::uint16_t));
  if (low) {
    std::memcpy(t.low, low + 4 * i, bytes);
    std::memcpy(t.high, high + 4 * i, bytes);
  }
  const Bytes before = loadBytes(t.canvas), lo = loadBytes(t.low), hi = loadBytes(t.high);
  const Bytes after = blend(before, loadBytes(t.source), loadWords(t.weights), loadWords(t.weights + 8));
  storeBytes(t.canvas, after);
  std::memcpy(canvas + 4 * i, t.canvas, bytes);
  if (low) change += within(before, lo, hi) - within(after, lo, hi);
  return total(change);
}

}  // namespace paint::span
