#pragma once

#include "networks.h"
#include "tables.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ComponentValue;
struct Values;
enum class Series;
enum class Slope;

// The program's command line, handled before any application object exists:
// the usage text, the version, or a calculation without any window. Returns
// the status to exit with, or nothing when the windows are to start: there
// are no arguments, Qt's own options or a design file to open.
std::optional<int> runCommandLine(int argc, char* argv[]);

// The design file the windows open: the command line's only argument, when
// it names a file ending in ".brelkot", in any case, and is no option.
std::optional<std::string> designToOpen(int argc, char* argv[]);

// The command line that repeats a calculation of the window of `slope` with
// these values: every group whose values are all given, its driver where it
// has one (a measured impedance by its path in `measuredPaths`), the networks
// chosen, and --series when `series` is given. A sensitivity the response
// does not take, where another group has none, is left out, and so is a
// resonance without all three of its numbers.
std::string commandLineFor(Slope slope, const Values& values, std::optional<Series> series,
                           const Loudspeakers& loudspeakers = {},
                           const std::array<std::string, 3>& measuredPaths = {});
