// A seeded mutation runner for the fuzz harnesses: it feeds each harness variations of the
// inputs in its corpus folders, made by a seeded random stream, so a run is the same on every
// machine and a failure comes back with its seed and input. The harnesses have libFuzzer's
// entry point, so they can be linked with libFuzzer unchanged.
//
//   HARNESS [--seed N] [--runs N] [--max-len BYTES] [--last FILE] CORPUS...
//
// CORPUS is a file or a folder of files. With --last, the input that was running when the
// harness crashed, aborted or a sanitizer stopped it is written to FILE.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#include <sanitizer/common_interface_defs.h>
#define SALON_FUZZ_SANITIZED 1
#endif

namespace fs = std::filesystem;

namespace {

int lastFd = -1;                        // where the running input goes on a failure, -1 for nowhere
const std::uint8_t* running = nullptr;  // the input being run
std::size_t runningSize = 0;            // its length

// Writes the running input out; uses only what a signal handler may.
void keepRunningInput() {
  if (lastFd < 0 || !running) return;
  std::size_t done = 0;
  while (done < runningSize) {
    const ssize_t n = ::write(lastFd, running + done, runningSize - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
  lastFd = -1;
}

// A fatal signal: keep the input, then let the signal end the program.
void onFatal(int signal) {
  keepRunningInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Runs one input through the harness, remembered for a failure.
void runOne(const std::vector<std::uint8_t>& input) {
  running = input.data();
  runningSize = input.size();
  LLVMFuzzerTestOneInput(input.data(), input.size());
  running = nullptr;
}

using Bytes = std::vector<std::uint8_t>;

// Pieces of text that break readers often: bounds of every number kind, quotes and brackets.
const std::vector<std::string_view> kTokens = {
    "0", "-1", "1e308", "1e39", "-1e39", "1e-400", "2147483647", "2147483648", "-2147483649", "4294967296",
    "9223372036854775807", "18446744073709551616", "NaN", "inf", "-0", "0.5", "\"", "\\", "{", "}", "[", "]",
    ",", ":", "null", "true", "[[[[[[[[", "\n", " ", "\t", "\"\"", "#", "~", ".child[", "[99999999999]", ".size"};

// Reads one corpus file.
Bytes readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes `input` in one of several ways, drawn from `rng`; `other` is a second corpus entry.
void mutate(Bytes& input, const Bytes& other, std::mt19937_64& rng, std::size_t maxLen) {
  const auto below = [&](std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); };
  switch (rng() % 8) {
    case 0:  // flip a bit
      if (!input.empty()) input[below(input.size())] ^= std::uint8_t(1u << (rng() % 8));
      break;
    case 1:  // a random byte
      if (!input.empty()) input[below(input.size())] = std::uint8_t(rng());
      break;
    case 2: {  // insert a token
      const std::string_view t = kTokens[below(kTokens.size())];
      input.insert(input.begin() + std::ptrdiff_t(below(input.size() + 1)), t.begin(), t.end());
      break;
    }
    case 3: {  // erase a stretch
      if (input.empty()) break;
      const std::size_t at = below(input.size()), n = 1 + below(std::min<std::size_t>(16, input.size() - at));
      input.erase(input.begin() + std::ptrdiff_t(at), input.begin() + std::ptrdiff_t(at + n));
      break;
    }
    case 4: {  // repeat a stretch
      if (input.empty()) break;
      const std::size_t at = below(input.size()), n = 1 + below(std::min<std::size_t>(64, input.size() - at));
      const Bytes piece(input.begin() + std::ptrdiff_t(at), input.begin() + std::ptrdiff_t(at + n));
      input.insert(input.begin() + std::ptrdiff_t(below(input.size() + 1)), piece.begin(), piece.end());
      break;
    }
    case 5: {  // a number swapped for a token
      for (std::size_t tries = 0; tries < 8 && !input.empty(); ++tries) {
        std::size_t at = below(input.size());
        if (input[at] < '0' || input[at] > '9') continue;
        std::size_t end = at;
        while (end < input.size() && ((input[end] >= '0' && input[end] <= '9') || input[end] == '.')) ++end;
        const std::string_view t = kTokens[below(kTokens.size())];
        input.erase(input.begin() + std::ptrdiff_t(at), input.begin() + std::ptrdiff_t(end));
        input.insert(input.begin() + std::ptrdiff_t(at), t.begin(), t.end());
        break;
      }
      break;
    }
    case 6: {  // splice with the other entry
      if (other.empty()) break;
      const std::size_t from = below(other.size());
      const std::size_t n = 1 + below(std::min<std::size_t>(256, other.size() - from));
      input.insert(input.begin() + std::ptrdiff_t(below(input.size() + 1)), other.begin() + std::ptrdiff_t(from),
                   other.begin() + std::ptrdiff_t(from + n));
      break;
    }
    default:  // cut short
      if (!input.empty()) input.resize(below(input.size()));
      break;
  }
  if (input.size() > maxLen) input.resize(maxLen);
}

// A whole number argument, or `fallback` when absent or malformed.
std::uint64_t numberArg(std::string_view text, std::uint64_t fallback) {
  std::uint64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && ptr == text.data() + text.size() ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1, runs = 1000, maxLen = 1 << 16;
  std::string last;
  std::vector<Bytes> corpus;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) seed = numberArg(argv[++i], seed);
    else if (arg == "--runs" && hasValue) runs = numberArg(argv[++i], runs);
    else if (arg == "--max-len" && hasValue) maxLen = numberArg(argv[++i], maxLen);
    else if (arg == "--last" && hasValue) last = argv[++i];
    else if (fs::is_directory(arg)) {
      for (const auto& entry : fs::directory_iterator(arg))
        if (entry.is_regular_file()) corpus.push_back(readFile(entry.path()));
    } else if (fs::is_regular_file(arg)) {
      corpus.push_back(readFile(arg));
    } else {
      std::cerr << "fuzz: no corpus file or folder " << arg << "\n";
      return 2;
    }
  }
  if (corpus.empty()) corpus.push_back({});
  if (!last.empty()) {
    lastFd = ::open(last.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, &onFatal);
#ifdef SALON_FUZZ_SANITIZED
    __sanitizer_set_death_callback(&keepRunningInput);
#endif
  }
  std::cout << "fuzz: seed " << seed << ", " << runs << " runs over " << corpus.size() << " corpus inputs\n";
  std::mt19937_64 rng(seed);
  // The corpus itself first, unchanged.
  for (const Bytes& input : corpus) runOne(input);
  for (std::uint64_t run = 0; run < runs; ++run) {
    Bytes input = corpus[rng() % corpus.size()];
    const Bytes& other = corpus[rng() % corpus.size()];
    for (std::uint64_t k = 0, n = 1 + rng() % 4; k < n; ++k) mutate(input, other, rng, maxLen);
    runOne(input);
  }
  std::cout << "fuzz: done, no failure\n";
  return 0;
}
