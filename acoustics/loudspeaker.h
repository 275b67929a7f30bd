#pragma once

#include "crossover.h"
#include "driver.h"

#include <complex>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The data sheet's loudspeaker in its box as a microphone hears it: the
// pressure on its axis at 1 m for 2.83 V at its terminals, 10^(spl/20) H
// (the factor 1 without spl), H as boxedResponse() gives it with Ze/Re of
// its coil (1 without Re). In free air or a closed box with the numbers
// there, H = s² / [(Ze/Re)(s² + s ωs/Qms + ωs²) + s ωs/Qes], Qts at fs
// where Le = 0, and 1 well above it.
std::complex<double> modelledSound(const DriverParameters& driver, double frequency);

// A measured response read at any frequency. Between its points the level in
// dB and the unwrapped phase each go linearly against log f; beyond its ends
// the level goes on at the slope of its last half octave (never rising away
// from the data) and a measured phase holds its end value. Without a
// measured phase, the phase is the minimum phase of that level, worked out
// once, on first use, and shared by copies and threads.
class MeasuredSound
{
public:
    // Needs at least one point, by strictly rising frequency.
    explicit MeasuredSound(const MeasuredResponse& response);

    double level(double frequency) const; // dB
    double phase(double frequency) const; // degrees, unwrapped
    std::complex<double> pressure(double frequency) const;

private:
    struct MinimumPhase;

    double minimumPhase(double logFrequency) const; // radians
    void workOut(MinimumPhase& phase) const;

    std::vector<double> m_frequencies;      // Hz, of each point
    std::vector<double> m_levels;           // dB
    std::vector<double> m_phases;           // degrees, unwrapped; empty: not measured
    double m_lowSlope = 0, m_highSlope = 0; // dB per unit of ln f beyond the ends
    // Without a measured phase.
    std::shared_ptr<MinimumPhase> m_minimumPhase;
};

// A group's loudspeaker as a microphone hears it: its measured response
// where it has one, else its data sheet's model; without a driver, 1.
// A measured response is read once at each frequency asked for, and its
// copies share what it has read: the minimum phase of thousands of points
// is the dearest figure of a plot, which its design, its parts and the
// polarity each ask for.
class LoudspeakerSound
{
public:
    LoudspeakerSound() = default;
    explicit LoudspeakerSound(const Driver& driver);

    bool measured() const { return m_measured != nullptr; }
    std::complex<double> pressure(double frequency) const;

private:
    struct Measured
    {
        MeasuredSound sound;
        std::unordered_map<double, std::complex<double>> heard;
    };

    DriverParameters m_parameters{};
    std::shared_ptr<Measured> m_measured;
};

// The band a group passes by its crossover's inputs: the woofer's from fc/8
// up to fc, the midrange's between fc1 and fc2, the tweeter's from fc up to
// 8 fc; nothing where its frequencies are not given.
struct Band
{
    double low, high; // Hz

    bool operator==(const Band&) const = default;
};
std::optional<Band> bandOf(const Crossover& crossover, const Values& inputs, Group group);

// A group's driver's sensitivity in dB SPL at 2.83 V and 1 m: its spl where
// given; else, from a measured response, the mean of its level at the
// nominal third-octaves within the group's band, ends included, or where
// none lies in it at the one nearest the band's centre on a log scale (the
// lower on a tie); else none.
std::optional<double> sensitivityOf(const Crossover& crossover, const Values& inputs, Group group,
                                    const Driver& driver);
