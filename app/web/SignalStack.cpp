// A browser page has no signals, so no stack to run their handlers on: the crash reporter's
// request for one is refused, and a fault ends the page as the browser decides.
#include <cerrno>
#include <csignal>

extern "C" int sigaltstack(const stack_t*, stack_t*) {
  errno = ENOSYS;
  return -1;
}
