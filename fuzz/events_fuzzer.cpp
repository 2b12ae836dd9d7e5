// Bytes as mouse gestures: each choice of the storm's generator is read
// from the input, the events go through the headless window, and every
// event is checked against the reference model and the invariants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/storm/storm_runner.h"

namespace {

const storm::StormGeometry& Geometry() {
  static const storm::StormGeometry geometry = [] {
    testing_support::LabWindow probe;
    return storm::StormGeometry(probe.Form());
  }();
  return geometry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMaxEvents = 1000;  // keeps one input well under a second
  storm::ByteSource source(std::span<const std::uint8_t>(data, size));
  storm::EventGenerator<storm::ByteSource> generator(source, Geometry());
  storm::Events events;
  while (!source.Dry() && events.size() < kMaxEvents) generator.Gesture(events);
  // The screen outside the register is compared once, at the end: the
  // coverage-instrumented pixel loops would otherwise dominate each run.
  storm::CheckOptions options;
  options.probe_every_event = false;
  const storm::SequenceResult result = storm::RunSequence(events, options);
  if (result.failure) {
    std::fprintf(stderr, "%s after event %zu\n", result.failure->what.c_str(),
                 result.failure->index);
    for (std::size_t i = 0; i <= result.failure->index && i < events.size(); ++i) {
      std::fprintf(stderr, "  %s\n", storm::Describe(events[i]).c_str());
    }
    std::abort();
  }
  return 0;
}
