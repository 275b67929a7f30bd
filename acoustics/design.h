#pragma once

#include "networks.h"
#include "slope.h"
#include "standardvalues.h"

#include <array>
#include <optional>
#include <string>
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
