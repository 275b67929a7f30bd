#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of a measured impedance: |Z| in ohms and its phase in degrees at
// a frequency in hertz.
struct ImpedancePoint
{
    double frequency;
    double magnitude;
    double phase;

    bool operator==(const ImpedancePoint&) const = default;
};

// A loudspeaker as its data sheet gives it; what is not given is absent.
struct DriverParameters
{
    std::optional<double> re;  // voice coil resistance, ohms
    std::optional<double> le;  // voice coil inductance, mH
    std::optional<double> fs;  // resonance, Hz
    std::optional<double> qes; // electrical Q at fs
    std::optional<double> qms; // mechanical Q at fs
    std::optional<double> spl; // sensitivity, dB SPL at 2.83 V and 1 m

    bool operator==(const DriverParameters&) const = default;

    // fs, Qes and Qms, which only together describe the resonance.
    bool hasResonance() const { return fs && qes && qms; }
};

// One number of a data sheet as a builder gives it: its key on the command
// line and in a design file, and the range a value must lie in.
struct DriverField
{
    std::string_view key;
    std::optional<double> DriverParameters::*value;
    double lowest, highest;
    bool aboveLowest; // the lowest itself is out of range

    bool inRange(double number) const
    {
        return (aboveLowest ? number > lowest : number >= lowest) && number <= highest;
    }
    // "над 0 до 1000", "от 0 до 200".
    std::string rangeText() const;
};

inline constexpr std::array<DriverField, 6> driverFields = {{
    {"re", &DriverParameters::re, 0, 1000, true},
    {"le", &DriverParameters::le, 0, 1000, false},
    {"fs", &DriverParameters::fs, 0, 100000, true},
    {"qes", &DriverParameters::qes, 0, 1000, true},
    {"qms", &DriverParameters::qms, 0, 1000, true},
    {"spl", &DriverParameters::spl, 0, 200, false},
}};

// A data-sheet number as typed: digits with at most one decimal point, no
// sign or exponent. A number of thousands of digits is infinite, out of
// every range.
std::optional<double> driverNumber(std::string_view text);
// The shortest such text that reads back as the same number.
std::string driverNumberText(double value);

// The most characters a data-sheet number's field holds in the drivers
// window; a number whose text is longer (1e-200, say) cannot be shown there.
inline constexpr std::size_t longestDriverNumber = 40;
bool fitsDriverField(double value);

// A group's real loudspeaker: its data-sheet numbers and, where a builder
// measured it, its impedance, which then stands for the numbers' own.
struct Driver
{
    DriverParameters parameters;
    std::vector<ImpedancePoint> measured; // by rising frequency; empty: not measured

    bool operator==(const Driver&) const = default;

    // The impedance in ohms at `frequency` hertz.
    std::complex<double> impedance(double frequency) const;
};

// The data-sheet model: Re + jωLe + Res / (1 + jQms(f/fs − fs/f)) with
// Res = Re·Qms/Qes, each term only where its numbers are given.
std::complex<double> modelledImpedance(const DriverParameters& driver, double frequency);

// A measurement read between its points: |Z| and phase each linearly against
// log f, and beyond either end that end's values. Needs at least one point.
std::complex<double> measuredImpedance(const std::vector<ImpedancePoint>& points, double frequency);
