// The long storm: ten million events (or --events N) through the headless
// window, every one checked, and the rate at which they went through.
//   storm_long [--events N] [--seed S] [--sequence L] [--scale N] [--no-pixels]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/storm/storm_runner.h"

// Exits with 0 when every event held, 1 when a check failed and 2 for a bad command line. An
// option that needs a value but comes last falls through to the usage message.
int main(int argc, char** argv) {
  std::size_t events = 10'000'000;
  std::size_t sequence = 100'000;
  std::uint64_t seed = 20261218;
  storm::CheckOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--events" && has_value) {
      events = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && has_value) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--sequence" && has_value) {
      sequence = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--scale" && has_value) {
      // atoi gives 0 for text that is not a number, so the floor of 1 also covers a mistyped
      // scale.
      options.scale = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--no-pixels") {
      options.pixels = false;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--events N] [--seed S] [--sequence L] [--scale N] [--no-pixels]\n",
                   argv[0]);
      return 2;
    }
  }
  // Empty sequences would never add to the checked count, and RunStorm would loop without end.
  if (sequence == 0) sequence = 1;
  const auto start = std::chrono::steady_clock::now();
  const storm::StormReport report = storm::RunStorm(seed, events, sequence, options);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The window count can exceed events divided by sequence length, since a sequence stops early
  // once the program exits. After a failure the time also includes shrinking and replaying.
  std::printf("storm seed %llu: %zu events checked in %zu windows, %.1f s, %.0f events/s%s\n",
              static_cast<unsigned long long>(seed), report.checked, report.sequences, seconds,
              seconds > 0 ? static_cast<double>(report.checked) / seconds : 0.0,
              report.pixels ? "" : " (pixel checks off)");
  if (!report.failure.empty()) {
    std::printf("%s", report.failure.c_str());
    return 1;
  }
  return 0;
}
