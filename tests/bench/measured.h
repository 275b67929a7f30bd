#pragma once

#include <cmath>
#include <cstddef>

// Three loudspeakers as the benchmarks measure them: a response of 2 000
// points from 10 Hz to 40 kHz without phase, from a data sheet's numbers.
struct MeasuredLoudspeaker
{
    const char* name;
    double fs, qes, qms, re, le, spl;

    static constexpr int points = 2000;

    static double frequency(int point) { return 10 * std::pow(4000.0, point / (points - 1.0)); }

    // A second-order high-pass at fs of the driver's total Q, the voice
    // coil's roll-off above Re / (2π Le).
    double level(double f) const
    {
        const double x = f / fs, qts = 1 / (1 / qes + 1 / qms);
        const double highPass = x * x / std::sqrt(std::pow(1 - x * x, 2) + std::pow(x / qts, 2));
        const double lowPass = 1 / std::sqrt(1 + std::pow(2 * 3.14159265 * f * le * 1e-3 / re, 2));
        return spl + 20 * std::log10(highPass * lowPass);
    }
};

inline constexpr MeasuredLoudspeaker measuredLoudspeakers[] = {
    {"woofer", 38, 0.39, 3.1, 5.6, 0.42, 87.5},
    {"midrange", 60, 0.5, 4, 5.8, 0.3, 88},
    {"tweeter", 800, 0.9, 2.5, 5.2, 0.05, 91}};
