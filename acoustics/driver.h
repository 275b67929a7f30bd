#pragma once

#include <complex>
#include <optional>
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
