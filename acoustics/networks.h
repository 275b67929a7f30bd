#pragma once

#include "crossover.h"
#include "driver.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// Each group's real loudspeaker, by group in window order; none where the
// group drives the resistor of its Rвг, as the filter was designed for.
using Drivers = std::array<std::optional<Driver>, 3>;

// The networks a builder adds between a group's filter and its loudspeaker,
// each to every group whose driver has what it needs.
struct NetworkChoices
{
    bool zobel = false; // makes the voice coil's inductance look like Re
    bool notch = false; // flattens the impedance peak at resonance
    bool lpad = false;  // brings a more sensitive loudspeaker down to the others

    bool operator==(const NetworkChoices&) const = default;
    bool any() const { return zobel || notch || lpad; }
};

// A design's real loudspeakers: each group's driver and the networks chosen.
struct Loudspeakers
{
    Drivers drivers;
    NetworkChoices networks;

    bool operator==(const Loudspeakers&) const = default;
    bool any() const { return networks.any() || drivers[0] || drivers[1] || drivers[2]; }
};

// Where a network's component sits, from the filter towards the loudspeaker:
// the L-pad's Rs in series with the line, then across it the L-pad's Rp, the
// notch (Rn, Ln and Cn in series) and the Zobel (Rz and Cz in series).
enum class Branch
{
    LPadSeries,
    LPadShunt,
    Notch,
    Zobel,
};

// One component of a network of one group; its value in ohms, mH or µF.
struct NetworkPart
{
    Group group;
    std::string_view label;
    Component kind;
    Branch branch;
    double value;

    bool operator==(const NetworkPart&) const = default;
};

// The level the others are brought to: the least sensitive given group's
// sensitivity (sensitivityOf: its spl or its measured response's level),
// when every given group's driver has one.
std::optional<double> referenceSensitivity(const Crossover& crossover, const Values& inputs,
                                           const Drivers& drivers);

// Whether a driver has the numbers a Zobel is sized from (Re, and Le above
// 0), and those a resonance notch is (Re and the resonance, in free air or
// a closed box).
bool takesZobel(const DriverParameters& driver);
bool takesNotch(const DriverParameters& driver);

// The smallest difference in sensitivity an L-pad is worth adding for, dB.
inline constexpr double smallestPad = 0.5;

// The components of the chosen networks of every given group, in window
// order and, within a group, Rs, Rp, Rn, Ln, Cn, Rz, Cz:
// - Zobel: Rz = Re, Cz = Le / Re², where Re and Le > 0 are given;
// - notch: Rn = Re (1 + Qes/Qms), Ln = Re Qes / (2π fs), Cn = 1 / (2π fs Re Qes),
//   where Re and the resonance are given and the box is not vented, from
//   fs, Qes and Qms in its closed box;
// - L-pad: a = 10^(A/20) for a group A ≥ 0.5 dB above the reference,
//   Rs = R (a − 1) / a and Rp = R / (a − 1), R the group's Rвг.
std::vector<NetworkPart> networkParts(const Crossover& crossover, const Values& inputs,
                                      const Drivers& drivers, NetworkChoices choices);

// The Rвг a group's filter was designed for.
double designLoad(const Crossover& crossover, Group group, const Values& inputs);
