#pragma once
#include <cstddef>
#include <cstdint>

// A running FNV-1a hash of the bytes fed to it: what a picture, or part of one, is drawn from.
class Fingerprint {
public:
  // Folds `bytes` bytes at `data` in.
  void add(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) hash_ = (hash_ ^ p[i]) * kPrime;
  }
  // Folds one value's bytes in.
  template <class T>
  void add(const T& value) {
    add(&value, sizeof value);
  }
  std::uint64_t value() const { return hash_; }

private:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;  // FNV-1a start
  static constexpr std::uint64_t kPrime = 1099511628211ull;          // FNV-1a multiplier
  std::uint64_t hash_ = kOffset;
};
