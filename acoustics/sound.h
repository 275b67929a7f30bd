#pragma once

#include "directivity.h"
#include "loudspeaker.h"
#include "networks.h"
#include "response.h"

#include <array>
#include <complex>
#include <cstddef>
#include <memory>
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

// The baffle step of a baffle `width` mm wide, a shelf from −6.02 dB well
// below f3 = 115 / (width / 1000) Hz to 0 dB well above, −3.01 dB at f3:
// (jf + f3/√2) / (jf + √2 f3).
std::complex<double> baffleStep(double width, double frequency);

// The two orbits round the baffle's front at the listener's height, O:
// the horizontal, whose angle φ is positive to the right as the listener
// faces the loudspeaker, and the vertical, whose angle θ is positive up.
enum class Orbit
{
    Horizontal,
    Vertical,
};

// A direction from O: an angle in degrees on an orbit, 0 the axis toward
// the listener. Straight behind is one direction, φ = 180, as the axis is
// one, φ = 0, on either orbit.
struct Direction
{
    Orbit orbit;
    double angle;
};

// Where a listener hears a loudspeaker as a room's occupant does: φ 0, ±10,
// ±20 and ±30, and θ ±10.
inline constexpr std::array<Direction, 9> listeningWindow = {{
    {Orbit::Horizontal, 0},
    {Orbit::Horizontal, -10},
    {Orbit::Horizontal, 10},
    {Orbit::Horizontal, -20},
    {Orbit::Horizontal, 20},
    {Orbit::Horizontal, -30},
    {Orbit::Horizontal, 30},
    {Orbit::Vertical, -10},
    {Orbit::Vertical, 10},
}};

// Where a driver's acoustic centre lies, mm: x to the right of O, y up on
// the baffle and z behind it.
struct Position
{
    double x, y, z;
};

// What the way from a driver to the point heard does to its pressure, kept
// as at 1 m on its own axis: (D / r) e^(−j2πf (r − D) / c), r its distance
// to the point D metres from O toward `toward`, O on the baffle's front at
// x = 0 and at `height` mm. On the axis that point is the listener.
std::complex<double> pathToListener(const Position& driver, const Listening& listening,
                                    double height, const Direction& toward, double frequency);

// What a microphone at the listener will measure for 2.83 V at the
// amplifier: each of the response's groups' pressure p = T P B G, T the
// electrical transfer, P the loudspeaker's own response, B the baffle step
// (not for a response measured on its own baffle, which holds its own) and
// G the way to the listener. In dB SPL when the response is, every given group with a level;
// else each loudspeaker is taken at its own sensitivity as 0 dB. Toward
// another direction, the way is to the point heard there, and Dir of each
// driver (directivity.h) at that direction's angle multiplies its pressure.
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
    // The same toward a direction; on the axis, the listener's own.
    std::complex<double> heard(std::size_t group, double frequency, const Direction& toward) const;
    std::complex<double> pressure(std::size_t group, double frequency,
                                  const Direction& toward) const;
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
        Position place{};
        // Off its axis: its sets, shared by copies, and its piston.
        std::shared_ptr<const SetDirectivity> horizontal{}, vertical{};
        std::optional<double> diameter{};
        bool ownBox = false; // measured on its own baffle
    };
    // The driver's place, and what shapes its sound off its axis.
    static void addPlaceAndDirectivity(const Driver& driver, Source& source);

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
