#pragma once

#include "networks.h"
#include "sound.h"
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

// What a command line that repeats a design takes beyond its values: where
// each group's measured impedance and response were read from, the baffle
// and the listener, and whether it tells what a microphone will measure.
struct Repeated
{
    std::array<std::string, 3> measuredPaths{};
    std::array<std::string, 3> responsePaths{};
    Listening listening{};
    bool sound = false;
};

// The loudspeakers as a command line gives them: a level (spl or a measured
// response) only where every given group has one, a resonance only whole,
// a box only whole and with its resonance. What the windows copy is worked
// out from these, so that it is what the copied command line prints.
Loudspeakers repeatable(const Crossover& crossover, const Values& values,
                        Loudspeakers loudspeakers);

// The command line that repeats a calculation of the window of `slope` with
// these values: every group whose values are all given, its driver where it
// has one (its measured files by their paths), the networks chosen, --series
// when `series` is given, the baffle and the listener where not as by
// default, and --spl for the sound. A level the response does not take,
// where another group has none, is left out, and so is a resonance without
// all three of its numbers or a box without its resonance.
std::string commandLineFor(Slope slope, const Values& values, std::optional<Series> series,
                           const Loudspeakers& loudspeakers = {}, const Repeated& repeated = {});
