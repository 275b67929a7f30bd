/*
 * Computes the CTA-2034 curves and polar levels at one frequency from a SoundResponse. spinAt
 * reads each group's electrical transfer once. It then sums every group's heard pressure, signed
 * by its polarity, toward each of the 70 spin directions. The |p|² values, placed in a table by
 * indexOf, feed the listening-window and early-reflection means and the weighted sound power.
 * spinDirection and indexOf are inverse maps between a direction and its table place, so both must
 * keep the same order.
 */
#include "spin.h"

#include <cmath>

namespace {

using Complex = std::complex<double>;

// The early reflections' directions.
constexpr std::array<Direction, 26> earlyReflections = {{
    // The floor and the ceiling.
    {Orbit::Vertical, -20},
    {Orbit::Vertical, -30},
    {Orbit::Vertical, -40},
    {Orbit::Vertical, 40},
    {Orbit::Vertical, 50},
    {Orbit::Vertical, 60},
    // The front wall.
    {Orbit::Horizontal, 0},
    {Orbit::Horizontal, -10},
    {Orbit::Horizontal, 10},
    {Orbit::Horizontal, -20},
    {Orbit::Horizontal, 20},
    {Orbit::Horizontal, -30},
    {Orbit::Horizontal, 30},
    // The side walls.
    {Orbit::Horizontal, -40},
    {Orbit::Horizontal, 40},
    {Orbit::Horizontal, -50},
    {Orbit::Horizontal, 50},
    {Orbit::Horizontal, -60},
    {Orbit::Horizontal, 60},
    {Orbit::Horizontal, -70},
    {Orbit::Horizontal, 70},
    {Orbit::Horizontal, -80},
    {Orbit::Horizontal, 80},
    // The rear wall.
    {Orbit::Horizontal, -90},
    {Orbit::Horizontal, 90},
    {Orbit::Horizontal, 180},
}};

// The place of a direction among the 70: φ from −170 to 180, then θ from
// −170 to −10 and from 10 to 170.
std::size_t indexOf(const Direction& direction)
{
    // Rounding to tens and adding 17 puts φ −170 at 0 and φ 180 at 35, so the 36 horizontal places
    // come first.
    const auto steps = std::size_t(std::lround(direction.angle / 10)) + 17;
    if (direction.orbit == Orbit::Horizontal)
        return steps;
    // θ skips 0 and 180, so positive angles step back one: θ −10 → 36 + 16 = 52, θ 10 → 36 + 17 =
    // 53, θ 170 → 69.
    return 36 + (direction.angle < 0 ? steps : steps - 1);
}

// The sum's pressure toward a direction, each group's transfer given.
Complex sumToward(const SoundResponse& sound, const std::vector<bool>& inverted,
                  const std::vector<Complex>& transfers, double frequency,
                  const Direction& direction)
{
    Complex total = 0;
    for (std::size_t i = 0; i < transfers.size(); ++i) {
        // `inverted` needs one flag per transfer; heard brings the path, baffle step and Dir, so
        // transfer times heard is that group's pressure toward the direction.
        const Complex p = transfers[i] * sound.heard(i, frequency, direction);
        total += inverted[i] ? -p : p;
    }
    return total;
}

// Taken once per frequency so that the 70 directions reuse the same transfers.
std::vector<Complex> transfersAt(const SoundResponse& sound, double frequency)
{
    std::vector<Complex> transfers;
    for (std::size_t i = 0; i < sound.groups().size(); ++i)
        transfers.push_back(sound.response().transfer(i, frequency));
    return transfers;
}

// The mean of |p|² over some of the 70 directions.
template <std::size_t count>
double meanPower(const std::array<double, spinDirections>& powers,
                 const std::array<Direction, count>& directions)
{
    double sum = 0;
    for (const Direction& direction : directions)
        sum += powers[indexOf(direction)];
    // A plain mean of |p|², not of levels; decibels applies only afterwards.
    return sum / double(count);
}

double decibels(double power)
{
    // Zero power gives −∞, which is what a direction where nothing is heard reports.
    return 10 * std::log10(power);
}

} // namespace

Direction spinDirection(std::size_t index)
{
    if (index < 36)
        return {Orbit::Horizontal, double(index) * 10 - 170};
    // Vertical places 36 to 69 skip θ 0: index 53 gives 0, which the next line moves to 10.
    const double angle = double(index - 36) * 10 - 170;
    return {Orbit::Vertical, angle < 0 ? angle : angle + 10};
}

double soundPowerWeight(const Direction& direction)
{
    const long apart = std::labs(std::lround(direction.angle / 10));
    // Beyond 90° the weight mirrors: 130° → 13 → 18 − 13 = 5, the 50° weight; 180° → 0, the axis's
    // weight.
    return soundPowerWeights[std::size_t(apart > 9 ? 18 - apart : apart)];
}

Spin spinAt(const SoundResponse& sound, const std::vector<bool>& inverted, double frequency)
{
    const std::vector<Complex> transfers = transfersAt(sound, frequency);
    std::array<double, spinDirections> powers;
    double weighed = 0, weights = 0;
    for (std::size_t k = 0; k < spinDirections; ++k) {
        const Direction direction = spinDirection(k);
        powers[k] = std::norm(sumToward(sound, inverted, transfers, frequency, direction));
        weighed += soundPowerWeight(direction) * powers[k];
        weights += soundPowerWeight(direction);
    }
    const double window = meanPower(powers, listeningWindow);
    const double reflections = meanPower(powers, earlyReflections);
    const double power = weighed / weights;
    Spin spin;
    // As --spl tells the sum on the axis.
    spin.on = level(sumToward(sound, inverted, transfers, frequency, {Orbit::Horizontal, 0}));
    spin.window = decibels(window);
    spin.reflections = decibels(reflections);
    spin.power = decibels(power);
    // The three shares sum to 1, mixing the means as powers before converting to dB.
    spin.inRoom = decibels(0.12 * window + 0.44 * reflections + 0.44 * power);
    spin.powerIndex = spin.window - spin.power;
    spin.reflectionsIndex = spin.window - spin.reflections;
    return spin;
}

std::array<double, polarAngles> polarLevels(const SoundResponse& sound,
                                            const std::vector<bool>& inverted, Orbit orbit,
                                            double frequency)
{
    const std::vector<Complex> transfers = transfersAt(sound, frequency);
    std::array<double, polarAngles> levels;
    for (std::size_t k = 0; k < polarAngles; ++k) {
        // k = 0 gives −180 and k = 36 gives 180, one direction after canonical(), so the first and
        // last levels agree.
        const Direction direction{orbit, double(k) * 10 - 180};
        levels[k] = level(sumToward(sound, inverted, transfers, frequency, direction));
    }
    return levels;
}
