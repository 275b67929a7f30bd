#pragma once

#include "evaluation.h"
#include "optimiser.h"

#include <array>
#include <optional>
#include <string>

// A design a window opened from a file: the file's path and the design as
// --design takes it, for a command line that says only what changed since.
struct Opened
{
    std::string path;
    CrossoverDesign design;
};

// What a command line that repeats a design takes beyond the design: where
// each group's measured impedance and response were read from, whether it
// tells what a microphone will measure, whether the optimiser chooses the
// parts, and the design file it started from.
struct Repeated
{
    std::array<std::string, 3> measuredPaths{};
    std::array<std::string, 3> responsePaths{};
    bool sound = false;
    bool optimised = false;
    std::optional<Opened> opened{};
};

// The design as a command line gives it: a level (spl or a measured
// response) only where every given group has one, a resonance only whole,
// a box only whole and with its resonance. What the windows copy is worked
// out from it, so that it is what the copied command line prints.
CrossoverDesign repeatable(CrossoverDesign design);

// The command line that repeats a calculation of `design`: every group whose
// values are all given, its driver where it has one (its measured files by
// their paths), the networks chosen, --series where it has a series, the
// baffle, the listener and the coils' resistance where not as by default,
// --optimise with its aims as takenAims() takes them where not as by
// default, and --spl for the sound. A level the response does not take, where another group has
// none, is left out, and so is a resonance without all three of its numbers or a box without its
// resonance. With a design opened from a file, --design and only what differs from it, unless
// something given there is taken away, which no option says.
std::string commandLineFor(const CrossoverDesign& design, const Repeated& repeated = {});
