#pragma once

#include "networks.h"
#include "slope.h"
#include "standardvalues.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A group's loudspeaker as a builder gives it, in the drivers window or a
// design file: the data sheet's numbers as far as they are given, and a
// measured impedance with the name of the file it was read from.
struct DriverEntry
{
    DriverParameters parameters;
    std::vector<ImpedancePoint> measured; // by rising frequency; empty: none loaded
    std::string measuredName;             // the file's own name, without its folder

    bool operator==(const DriverEntry&) const = default;

    // Whether the response can take it: Re or a measurement is given.
    bool given() const { return parameters.re || !measured.empty(); }
};

using DriverEntries = std::array<DriverEntry, 3>;

// The drivers the response takes: each group's entry that is given.
Drivers driversOf(const DriverEntries& entries);

// Everything a builder makes of a design, kept in a file: the window's
// slope and entry texts, each group's loudspeaker, the networks chosen and
// the series parts are suggested from.
struct Design
{
    Slope slope = Slope::First;
    // The entry boxes' texts as typed, UTF-8, in the order of the crossover's
    // inputs.
    std::array<std::string, 7> entries;
    DriverEntries drivers;
    NetworkChoices networks;
    std::optional<Series> series;

    bool operator==(const Design&) const = default;
};

// The file's format, written into every file; a reader takes this one and
// any older.
inline constexpr int designFormat = 1;

// The largest design file taken, in bytes: a measured impedance of a
// hundred thousand points fits several times over.
inline constexpr std::size_t largestDesign = 16 * 1024 * 1024;

// A design as its file holds it: JSON in UTF-8, ending in a newline.
std::string designText(const Design& design);

// Why a file's content cannot be taken: the line it is on, counted from 1,
// or 0 for the file as a whole, and what is wrong, in Bulgarian.
struct DesignProblem
{
    std::size_t line;
    std::string what;

    bool operator==(const DesignProblem&) const = default;
};

// The design a file's content holds, or its first problem: not JSON or cut
// short, of another program or of a newer format, a key unknown or given
// twice, or a value the windows would reject.
std::variant<Design, DesignProblem> parseDesign(std::string_view content);

// The design in the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<Design, std::string> readDesign(const std::string& path);

// Writes the design to `path`, replacing the file whole or not at all;
// a message naming the file where it cannot, nothing on success.
std::optional<std::string> writeDesign(const std::string& path, const Design& design);
