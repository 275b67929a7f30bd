#pragma once

#include "networks.h"
#include "optimiser.h"
#include "ratings.h"
#include "slope.h"
#include "sound.h"
#include "standardvalues.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A group's loudspeaker as a builder gives it, in the drivers window or a
// design file: the data sheet's numbers as far as they are given with its
// box and place, a measured impedance and a measured response, each with
// the name of the file it was read from.
struct DriverEntry
{
    DriverParameters parameters;
    std::vector<ImpedancePoint> measured; // by rising frequency; empty: none loaded
    std::string measuredName;             // the file's own name, without its folder
    MeasuredResponse response{};          // no points: none loaded
    std::string responseName{};           // the file's own name, without its folder

    bool operator==(const DriverEntry&) const = default;

    // Whether the response can take it: Re or a measurement is given.
    bool given() const { return parameters.re || !measured.empty(); }
};

using DriverEntries = std::array<DriverEntry, 3>;

// The drivers the response takes: each group's entry that is given.
Drivers driversOf(const DriverEntries& entries);

// What the response window shows: what the crossover does to the voltage at
// each loudspeaker, or what a microphone at the listener will measure.
enum class ResponseKind
{
    Voltage,
    Sound,
};

// Everything a builder makes of a design, kept in a file: the window's
// slope and entry texts, each group's loudspeaker, the networks chosen, the
// series parts are suggested from, the baffle and the listener, the view of
// the response window, the coils' wire, what the optimiser aims at, the
// parts it chose and the amplifier its parts are rated for.
struct Design
{
    Slope slope = Slope::First;
    // The entry boxes' texts as typed, UTF-8, in the order of the crossover's
    // inputs.
    std::array<std::string, 7> entries{};
    DriverEntries drivers{};
    NetworkChoices networks{};
    std::optional<Series> series{};
    Listening listening{};
    ResponseKind view = ResponseKind::Voltage;
    double coilResistance = 0; // ohms of a coil of 1 mH
    Aims aims{};
    std::optional<KeptChoice> choice{};
    double power = usualPower; // W into 8 Ω

    bool operator==(const Design&) const = default;
};

// The design as the windows evaluate it: each entry as its box takes it,
// the drivers given, the networks, the listener, the coils' wire, the
// series and the aims.
CrossoverDesign crossoverDesign(const Design& design);
