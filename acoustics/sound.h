#pragma once

#include "loudspeaker.h"
#include "networks.h"
#include "response.h"

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

// Where the loudspeakers are heard from, and the baffle they stand in.
struct Listening
{
    std::optional<double> baffleWidth{}; // mm; none: no baffle step
    double distance = 2;                 // m, in front of the baffle
    std::optional<double> height{};      // mm; none: the highest group's driver's y

    bool operator==(const Listening&) const = default;
};

// The baffle's and the listener's numbers as a builder gives them, in the
// drivers window and on the command line: the baffle's width in mm, the
// listener's distance in m in front of it and height in mm, which may be
// below 0.
inline constexpr DriverField baffleWidths{"W", nullptr, 50, 2000, false};
inline constexpr DriverField listeningDistances{"D", nullptr, 0.1, 100, false};
inline constexpr DriverField listeningHeights{"H", nullptr, -5000, 5000, false};

// The speed of sound in m/s.
inline constexpr double speedOfSound = 343;

// The baffle step of a baffle `width` mm wide, a shelf from −6.02 dB well
// below f3 = 115 / (width / 1000) Hz to 0 dB well above, −3.01 dB at f3:
// (jf + f3/√2) / (jf + √2 f3).
std::complex<double> baffleStep(double width, double frequency);

// What the way from a driver to the listener does to its pressure, kept as
// at 1 m on its own axis: (D / r) e^(−j2πf (r − D) / c), r its distance to
// the listener D metres in front of the baffle at `height` mm, the driver's
// centre at y mm on the baffle and its acoustic centre z mm behind it.
std::complex<double> pathToListener(double y, double z, const Listening& listening, double height,
                                    double frequency);

// What a microphone at the listener will measure for 2.83 V at the
// amplifier: each of the response's groups' pressure p = T P B G, T the
// electrical transfer, P the loudspeaker's own response, B the baffle step
// (not for a response measured on its own baffle, which holds its own) and
// G the way to the listener. In dB SPL when the response is, every given group with a level;
// else each loudspeaker is taken at its own sensitivity as 0 dB.
class SoundResponse
{
public:
    // `drivers` as the response was built with. The response must outlive
    // it; the drivers need not.
    SoundResponse(const Response& response, const Drivers& drivers, const Listening& listening);
    SoundResponse(Response&&, const Drivers&, const Listening&) = delete;
    // Of another response of the same loudspeakers, such as the parts' of a
    // design, each of whose groups `heard` has: the same listener, and what
    // it has read of their measured responses is shared.
    SoundResponse(const Response& response, const SoundResponse& heard);
    SoundResponse(Response&&, const SoundResponse&) = delete;

    const Response& response() const { return *m_response; }
    const std::vector<Group>& groups() const { return m_response->groups(); }
    bool inSoundPressure() const { return m_response->inSoundPressure(); }

    // By place in the groups; its level() is in dB SPL where the response is.
    std::complex<double> pressure(std::size_t group, double frequency) const;
    // What the listener hears of a group's loudspeaker for 1 V across it:
    // its pressure is its transfer times this.
    std::complex<double> heard(std::size_t group, double frequency) const;
    // Every group's at once, by place in the groups.
    std::vector<std::complex<double>> pressures(double frequency) const;
    // The sum, negated where `inverted` says a loudspeaker is connected the
    // other way round.
    std::complex<double> sum(const std::vector<bool>& inverted, double frequency) const;
    // 10 log10 Σ |p|², dB: what the groups sum to without interfering.
    double powerSum(double frequency) const;

private:
    struct Source
    {
        LoudspeakerSound loudspeaker;
        double scale;                      // 1, or 1 / its sensitivity's pressure
        std::optional<double> baffleWidth; // mm
        double y, z;                       // mm
    };

    const Response* m_response;
    std::vector<Source> m_sources;
    Listening m_listening;
    double m_height; // the listener's, mm
};

// The level of 10 log10 Σ |p|² of the given pressures.
double powerSum(const std::vector<std::complex<double>>& pressures);

// Which loudspeakers to connect the other way round, as for a response, with
// the sum to keep nearest the power sum at each third-octave.
std::vector<bool> choosePolarity(const SoundResponse& sound);
