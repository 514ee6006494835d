#pragma once
// Counts every heap allocation of a benchmark program, so a benchmark can report allocations
// per frame or per operation. It replaces the global operator new: include it in exactly one
// source of a program (each bench/*.cpp is a program of its own).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// GCC flags the malloc/free pairing of the replaced operators below as mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<std::size_t> allocations{0};  // heap allocations made so far by this program
}  // namespace bench

// Counts the allocation, then takes the memory from malloc.
void* operator new(std::size_t size) {
  ++bench::allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Releases memory from the counting operator new.
void operator delete(void* p) noexcept { std::free(p); }
// Sized release from the counting operator new.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
