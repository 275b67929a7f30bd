#pragma once

#include "sound.h"

#include <array>
#include <cstddef>
#include <vector>

// What a room hears of a loudspeaker, the set loudspeakers are measured and
// compared by (CTA-2034): the levels of the sum p(f, u) = Σ ±p_g(f, u), in a
// polarity, toward the 70 directions of both orbits every 10° (φ and θ from
// −170 to 180, θ = 0 and θ = 180 being φ's), as power means, 10·log10 of
// the mean of 10^(level/10):
// - On, the axis, and LW, the listening window (sound.h);
// - ER, the early reflections: one mean of the 26 directions of the floor
//   (θ −20, −30, −40), the ceiling (θ 40, 50, 60), the front wall (φ 0,
//   ±10, ±20, ±30), the side walls (φ ±40 to ±80) and the rear wall (φ ±90,
//   180);
// - SP, the sound power: Σ w·10^(level/10) / Σ w over the 70, each weighed
//   by its angle a from the axis (|φ| or |θ|, 180 − a beyond 90);
// - PIR, the estimate in a room:
//   10·log10(0.12·10^(LW/10) + 0.44·10^(ER/10) + 0.44·10^(SP/10));
// - the directivity indices SPDI = LW − SP and ERDI = LW − ER.

// The sound power's weights of the angles from the axis 0°, 10°, ... 90°:
// each direction's share of the sphere.
inline constexpr std::array<double, 10> soundPowerWeights = {
    0.000604486, 0.004730189, 0.008955027, 0.012387354, 0.014989611,
    0.016868154, 0.018165962, 0.019006744, 0.019477787, 0.019629373};

// The 70 directions.
inline constexpr std::size_t spinDirections = 70;
Direction spinDirection(std::size_t index);
double soundPowerWeight(const Direction& direction);

// The set's levels at one frequency, dB.
struct Spin
{
    double on, window, reflections, power, inRoom;
    double powerIndex, reflectionsIndex;
};
Spin spinAt(const SoundResponse& sound, const std::vector<bool>& inverted, double frequency);

// The sum's level toward each angle of `orbit` from −180 to 180 every 10°,
// dB: −∞ where nothing is heard.
inline constexpr std::size_t polarAngles = 37;
std::array<double, polarAngles> polarLevels(const SoundResponse& sound,
                                            const std::vector<bool>& inverted, Orbit orbit,
                                            double frequency);
