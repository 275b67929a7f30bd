#pragma once

#include "driver.h"
#include "evaluation.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// What each part bought must withstand when an amplifier rated W watts into
// 8 Ω drives the design: a sine of V = √(8·W) volts RMS at each frequency
// f_k = 1000·2^(k/24) Hz from 20 Hz to 20 kHz, fed into the circuit the
// response solves, I and V_C a part's current and voltage (RMS):
// - a resistor: peak = max |I|²·R, a sine at full power at the part's worst
//   frequency; music = (1/8)·mean |I|²·R, pink noise at an eighth of the
//   amplifier's power, what music driven to its limit delivers on average;
// - a capacitor: peak = max √2·|V_C|, the crest of its voltage at full power;
// - a coil: peak = max |I| and music = √((1/8)·mean |I|²).
// Of a pair, capacitors side by side share the voltage and split the
// current by their values, coils and resistors in series share the current.
// Not counted: the heat a part takes from its neighbours, a coil's core
// saturating, the amplifier clipping.

// The amplifier's rating into 8 Ω, W.
inline constexpr DriverField amplifierPowers{"W", nullptr, 1, 2000, false};
inline constexpr double usualPower = 100;

// The voltage, RMS, of a sine at `watts` into 8 Ω.
double amplifierVolts(double watts);

// The frequencies f_k the parts are rated at.
const std::vector<double>& ratingFrequencies();

// What to buy: the least rating at or above what the part takes; none where
// nothing listed is enough.
// A resistor: 5, 10, 20, 50 or 100 W, at least twice its music power and a
// fifth of its peak (a sine at full power lasts seconds, music for hours).
std::optional<double> resistorRating(double peakWatts, double musicWatts);
// A capacitor: 63, 100, 160, 250, 400 or 630 V, at least its peak voltage.
std::optional<double> capacitorRating(double peakVolts);
// A coil: a copper wire of 0.5 to 2.0 mm in which the music's current is at
// most 4 A/mm².
std::optional<double> wireDiameter(double musicAmperes);
inline constexpr double currentDensity = 4; // A/mm²

// One part bought, with what it takes and what to buy for it.
struct PartRating
{
    Group group;
    std::size_t order;      // the component's, as the design's lines order them
    std::string_view label; // the component's: "C", "L1", "Rs"
    Component kind;
    // Of a pair, 'a' for the larger part and 'b' for the other; 0 alone.
    char ofPair;
    std::int64_t thousandths; // the part's value, of µF, mH or ohms
    // A resistor's peak and music power, W; a capacitor's peak voltage, V
    // (no music); a coil's peak and music current, A RMS.
    double peak;
    std::optional<double> music;
    std::optional<double> toBuy; // W, V or mm of copper

    bool operator==(const PartRating&) const = default;
};

// Every part bought for the evaluation's groups, in its lines' order, a
// pair's parts the larger first. The evaluation must have a part for each
// component of its response (a series, nothing missing).
std::vector<PartRating> partRatings(const Evaluation& evaluation, double watts);
