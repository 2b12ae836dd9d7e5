/*
 * Reads the arguments from left to right and stops at the first that settles the outcome, so of
 * --help and a bad argument the earlier one wins. The caller opens a window only when no status
 * comes back.
 */
#include "app/command_line.h"

#include <string>
#include <string_view>

#include "app/scale_option.h"

#ifndef LAB8_VERSION
#error "LAB8_VERSION comes from the build (project version)"
#endif

namespace app {
namespace {

// Kept in step with the man page, lab8.1.
constexpr const char* kHelp =
    "Usage: lab8 [OPTION]\n"
    "Laboratory work No. 8: a study of how a shift register works.\n"
    "\n"
    "Opens the lab window: an eight-stage shift register with the inputs D, C\n"
    "and R and the outputs Q1 to Q8, beside the assignment, the worksheet table\n"
    "and the control questions.  The register is worked with the mouse.\n"
    "\n"
    "      --scale N  draw the window N times its designed size (1 to 8, in\n"
    "                 quarter steps, as much as fits the screen)\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n";

constexpr const char* kVersion =
    "lab8 " LAB8_VERSION
    "\n"
    "Copyright (C) 2026 The lab8 developers\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

std::optional<int> HandleCommandLine(int argc, const char* const argv[], WindowOptions& options,
                                     std::FILE* out, std::FILE* err) {
  bool options_end = false;
  // argv[0] is the program's own name, so reading starts at 1.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_end && (arg == "--scale" || arg.starts_with("--scale="))) {
      if (arg == "--scale" && i + 1 >= argc) {
        std::fprintf(err, "lab8: option '--scale' requires an argument; try 'lab8 --help'\n");
        return kUsageError;
      }
      // "--scale=2" is cut after its eight leading characters, leaving "2", while "--scale 2"
      // moves i on so that the value is not read again as an argument. The next argument is taken
      // whatever it is: "--scale --help" is a usage error.
      const std::string value(arg == "--scale" ? std::string_view(argv[++i]) : arg.substr(8));
      const std::optional<double> scale = ParseScale(value);
      if (!scale) {
        std::fprintf(err, "lab8: --scale takes %s, not '%s'; try 'lab8 --help'\n", kScaleRange,
                     value.c_str());
        return kUsageError;
      }
      // A repeated --scale overwrites the earlier one, so the last counts.
      options.scale = *scale;
    } else if (!options_end && arg == "--") {
      // From here on even "--help" is an unexpected argument, and so is a second "--".
      options_end = true;
    } else if (!options_end && arg == "--help") {
      std::fputs(kHelp, out);
      return 0;
    } else if (!options_end && arg == "--version") {
      std::fputs(kVersion, out);
      return 0;
    } else {
      // A lone "-" and an empty argument count as plain arguments, not options.
      const bool option = !options_end && arg.size() > 1 && arg[0] == '-';
      std::fprintf(err, "lab8: %s '%s'; try 'lab8 --help'\n",
                   option ? "unrecognized option" : "unexpected argument", argv[i]);
      return kUsageError;
    }
  }
  return std::nullopt;
}

}  // namespace app
