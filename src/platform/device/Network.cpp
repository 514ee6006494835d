/*
 * Keeps one process-wide reachability value in an atomic, so threads can read and set it without a
 * lock.
 */
#include "platform/device/Network.h"

#include <atomic>

namespace device {
namespace {
std::atomic<Reachability> current{Reachability::ViaLocalAreaNetwork};  // what the system reports
}  // namespace

Reachability Network::reachability() { return current.load(); }

void Network::setReachability(Reachability reachability) { current.store(reachability); }

void Network::reset() { current.store(Reachability::ViaLocalAreaNetwork); }

}  // namespace device
