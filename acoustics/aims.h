#pragma once

#include "driver.h"
#include "loudspeaker.h"

#include <array>
#include <optional>

// How far a part bought may stray from its value, in per cent either way.
struct Tolerances
{
    double capacitors = 5;
    double coils = 3;
    double resistors = 5;

    bool operator==(const Tolerances&) const = default;
};

// The numbers of the aims as a builder gives them: the target level in dB,
// the band's ends in Hz, each tolerance in per cent.
inline constexpr DriverField targetLevels{"DB", nullptr, 0, 150, false};
inline constexpr DriverField bandLows{"F1", nullptr, 10, 40000, false};
inline constexpr DriverField bandHighs{"F2", nullptr, 10, 40000, false};
// The least load the amplifier may see, in ohms.
inline constexpr DriverField leastLoads{"OHM", nullptr, 0.5, 100, false};
inline constexpr std::array<DriverField, 3> tolerancePercents = {{
    {"C", nullptr, 0, 20, false},
    {"L", nullptr, 0, 20, false},
    {"R", nullptr, 0, 20, false},
}};

// Where the deviation's sum is heard: at the listener on the axis, or over
// the listening window's nine directions, |Σ ±p| taken as the root mean
// square of theirs.
enum class HeardAt
{
    Axis,
    ListeningWindow,
};

// What the parts are chosen for, and how a build of them is told to spread.
struct Aims
{
    // The level every given group is to play at in its band, dB; none: the
    // reference level (the least sensitive given group's), or 0 dB
    // without levels.
    std::optional<double> targetLevel{};
    // Where the deviation is told, Hz; none: deviationBand().
    std::optional<Band> band{};
    Tolerances tolerances{};
    // The least |Z| the amplifier may see at the deviation's frequencies
    // from 20 Hz to 20 kHz, ohms; none: any.
    std::optional<double> leastLoad{};
    // Where the sum is heard: on the axis, or as the listening window's
    // power mean.
    HeardAt heardAt = HeardAt::Axis;

    bool operator==(const Aims&) const = default;
};
