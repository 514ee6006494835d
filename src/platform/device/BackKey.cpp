#include "platform/device/BackKey.h"

namespace device {
namespace {

constexpr int kMostPending = 8;  // presses kept before a frame takes them; more are a held key's repeats
int pending = 0;                 // presses not yet handled

}  // namespace

void BackKey::press() {
  if (pending < kMostPending) ++pending;
}

bool BackKey::take() {
  if (pending == 0) return false;
  --pending;
  return true;
}

void BackKey::reset() { pending = 0; }

}  // namespace device
