// Runs sequences of events through fresh windows, and when one breaks an
// invariant, shrinks it: first to the shortest failing prefix, then by
// dropping whatever events the failure does not need.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/storm/choice_source.h"
#include "tests/storm/event_generator.h"
#include "tests/storm/storm_checker.h"

namespace storm {

using Events = std::vector<ui::InputEvent>;

struct Failure {
  std::size_t index = 0;  // the event after which the check failed
  std::string what;
};

struct SequenceResult {
  std::size_t checked = 0;  // events dispatched and checked
  bool pixels = true;       // whether the digits' pixels could be read
  std::optional<Failure> failure;
};

inline SequenceResult RunSequence(const Events& events, const CheckOptions& options) {
  SequenceResult result;
  StormRun run(options);
  result.pixels = run.PixelChecks();
  for (std::size_t i = 0; i < events.size() && !run.Ended(); ++i) {
    ++result.checked;
    std::string broken = run.Step(events[i]);
    if (!broken.empty()) {
      result.failure = Failure{i, broken};
      return result;
    }
  }
  if (std::string broken = run.FinalCheck(); !broken.empty()) {
    result.failure = Failure{result.checked == 0 ? 0 : result.checked - 1, broken};
  }
  return result;
}

inline bool Fails(const Events& events, const CheckOptions& options) {
  return RunSequence(events, options).failure.has_value();
}

// A sequence for one window, from its seed.  With `allow_exit` false the
// storm never chooses "Выход".
inline Events GenerateSequence(std::uint64_t seed, std::size_t length,
                               const StormGeometry& geometry, bool allow_exit = true) {
  SeededSource source(seed);
  EventGenerator<SeededSource> generator(source, geometry, allow_exit);
  Events events;
  events.reserve(length + 16);
  while (events.size() < length) generator.Gesture(events);
  events.resize(length);
  return events;
}

inline Events Shrink(const Events& failing, std::size_t failed_at, const CheckOptions& options,
                     std::chrono::seconds budget) {
  const auto deadline = std::chrono::steady_clock::now() + budget;
  // The shortest failing prefix: the checks after every event make the
  // failure monotone in the prefix length.
  std::size_t lo = 1, hi = failed_at + 1;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (Fails(Events(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(mid)),
              options)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  Events best(failing.begin(), failing.begin() + static_cast<std::ptrdiff_t>(hi));
  // Then drop chunks, halving their size, while the failure stays.
  auto without = [&best](std::size_t start, std::size_t chunk) {
    Events trial;
    trial.reserve(best.size() - chunk);
    trial.insert(trial.end(), best.begin(), best.begin() + static_cast<std::ptrdiff_t>(start));
    trial.insert(trial.end(), best.begin() + static_cast<std::ptrdiff_t>(start + chunk),
                 best.end());
    return trial;
  };
  for (std::size_t chunk = best.size() / 2; chunk > 4; chunk /= 2) {
    for (std::size_t start = 0; start + chunk <= best.size();) {
      if (std::chrono::steady_clock::now() > deadline) return best;
      Events trial = without(start, chunk);
      if (Fails(trial, options)) {
        best.swap(trial);
      } else {
        start += chunk;
      }
    }
  }
  // Last, small runs at every offset until none can go: a click is two
  // events, and a pair of clicks that cancel is four.
  for (bool changed = true; changed;) {
    changed = false;
    for (std::size_t chunk = 4; chunk >= 1; --chunk) {
      for (std::size_t start = 0; start + chunk <= best.size();) {
        if (std::chrono::steady_clock::now() > deadline) return best;
        Events trial = without(start, chunk);
        if (Fails(trial, options)) {
          best.swap(trial);
          changed = true;
        } else {
          ++start;
        }
      }
    }
  }
  return best;
}

inline std::string Describe(const ui::InputEvent& e) {
  using Kind = ui::InputEvent::Kind;
  static const char* const kButtons[] = {"Left", "Right", "Middle"};
  std::ostringstream s;
  switch (e.kind) {
    case Kind::MouseDown:
      s << "press   " << kButtons[static_cast<int>(e.button)] << " at surface " << e.x << ","
        << e.y;
      if (e.clicks != 1) s << " clicks=" << e.clicks;
      break;
    case Kind::MouseUp:
      s << "release " << kButtons[static_cast<int>(e.button)] << " at surface " << e.x << ","
        << e.y;
      break;
    case Kind::MouseMove:
      s << "move    to surface " << e.x << "," << e.y;
      break;
    case Kind::KeyDown:
    case Kind::KeyUp: {
      static const char* const kKeys[] = {"Escape", "other", "F10",   "Alt",   "Up",
                                          "Down",   "Left",  "Right", "Enter", "letter"};
      s << (e.kind == Kind::KeyDown ? "key     " : "key up  ");
      if (e.modifiers.shift) s << "Shift+";
      if (e.modifiers.ctrl) s << "Ctrl+";
      if (e.modifiers.alt) s << "Alt+";
      s << kKeys[static_cast<int>(e.key)];
      if (e.key == ui::Key::Character) s << " U+" << std::hex << static_cast<unsigned>(e.character);
      break;
    }
    case Kind::Close:
      s << "close box";
      break;
    case Kind::Expose:
      s << "expose";
      break;
    case Kind::Rescaled:
      s << "rescaled";
      break;
    case Kind::Moved:
      s << "moved   to screen " << e.x << "," << e.y;
      break;
    case Kind::Activate:
      s << "activate";
      break;
    case Kind::Deactivate:
      s << "deactivate";
      break;
    case Kind::Invoke:
      s << "invoke  " << (e.target != nullptr ? "a target" : "nothing");
      break;
  }
  return s.str();
}

struct StormReport {
  std::size_t checked = 0;
  std::size_t sequences = 0;
  std::string failure;            // empty when every event held
  std::size_t shrunk_length = 0;  // events in the shrunk failing sequence
  bool pixels = true;             // the digits' pixels were read too
};

// `total` events in sequences of `length`, sequence k seeded from `seed`
// and k.  On a failure, the report names the sequence's seed, the event
// and the shrunk sequence.
inline StormReport RunStorm(std::uint64_t seed, std::size_t total, std::size_t length,
                            const CheckOptions& options = {},
                            std::chrono::seconds shrink_budget = std::chrono::seconds(60)) {
  StormReport report;
  std::optional<StormGeometry> geometry;
  {
    testing_support::LabWindow probe;
    geometry.emplace(probe.Form());
  }
  for (std::uint64_t k = 0; report.checked < total; ++k) {
    const std::uint64_t sequence_seed = seed ^ (k * 0x9E3779B97F4A7C15ull);
    const Events events =
        GenerateSequence(sequence_seed, std::min(length, total - report.checked), *geometry);
    const SequenceResult result = RunSequence(events, options);
    report.pixels = result.pixels;
    report.checked += result.checked;
    ++report.sequences;
    if (!result.failure) continue;
    const Events shrunk = Shrink(events, result.failure->index, options, shrink_budget);
    std::ostringstream s;
    s << "storm seed " << seed << ", sequence " << k << " (seed " << sequence_seed << ", "
      << events.size() << " events): " << result.failure->what << " after event "
      << result.failure->index << "\nshortest failing prefix shrunk to " << shrunk.size()
      << " events:\n";
    for (const ui::InputEvent& e : shrunk) s << "  " << Describe(e) << "\n";
    const SequenceResult replay = RunSequence(shrunk, options);
    if (replay.failure) s << "which fails with: " << replay.failure->what << "\n";
    report.failure = s.str();
    report.shrunk_length = shrunk.size();
    return report;
  }
  return report;
}

}  // namespace storm
