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

// One line of a measured response (FRD): the level in dB SPL at 2.83 V and
// 1 m on the loudspeaker's axis, and the phase in degrees as the file has
// it, wrapped or not.
struct ResponsePoint
{
    double frequency;
    double level;
    double phase; // 0 where the file has no phase

    bool operator==(const ResponsePoint&) const = default;
};

// A loudspeaker's measured response: its points by rising frequency, and
// whether its file gave the phase or the program is to work out the minimum
// phase of its level.
struct MeasuredResponse
{
    std::vector<ResponsePoint> points; // empty: none measured
    bool phaseMeasured = false;

    bool operator==(const MeasuredResponse&) const = default;
};

// A loudspeaker as its data sheet gives it, with its closed box and where it
// sits on the baffle; what is not given is absent.
struct DriverParameters
{
    std::optional<double> re{};  // voice coil resistance, ohms
    std::optional<double> le{};  // voice coil inductance, mH
    std::optional<double> fs{};  // resonance, Hz
    std::optional<double> qes{}; // electrical Q at fs
    std::optional<double> qms{}; // mechanical Q at fs
    std::optional<double> spl{}; // sensitivity, dB SPL at 2.83 V and 1 m
    std::optional<double> vas{}; // the air its suspension is as stiff as, litres
    std::optional<double> vb{};  // its closed box, litres
    std::optional<double> y{};   // its centre's height on the baffle, mm
    std::optional<double> z{};   // how far its acoustic centre lies behind the baffle, mm

    bool operator==(const DriverParameters&) const = default;

    // fs, Qes and Qms, which only together describe the resonance.
    bool hasResonance() const { return fs && qes && qms; }
    // Vas and Vb, which only together describe a closed box, and only of a
    // resonance.
    bool hasBox() const { return vas && vb; }
};

// The rules that tie a data sheet's numbers together.
enum class DriverRule
{
    ResonanceWhole,   // fs, Qes and Qms only together
    BoxWhole,         // Vas and Vb only together
    BoxWithResonance, // a box only with its resonance
};

// The rules a driver's numbers break, in that order; a box that is not
// whole is not also said to lack its resonance.
std::vector<DriverRule> brokenRules(const DriverParameters& driver);

// The numbers as the rules take them: a resonance or a box that breaks them
// is left out.
DriverParameters keptByRules(DriverParameters driver);

// A level, a sensitivity or a measured response, is given for every given
// group or for none: whether the given groups' `levels` keep to it.
bool levelsAgree(const std::vector<bool>& levels);

// The numbers as the driver works in its box: in a closed box of Vb the
// air's stiffness adds to the suspension's, α = Vas/Vb, and fs, Qes and Qms
// each become √(1 + α) times larger; without a box, as given.
DriverParameters inBox(const DriverParameters& driver);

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

// The data sheet's numbers, each a field of the drivers window and a key of a
// design file.
inline constexpr std::array<DriverField, 6> driverFields = {{
    {"re", &DriverParameters::re, 0, 1000, true},
    {"le", &DriverParameters::le, 0, 1000, false},
    {"fs", &DriverParameters::fs, 0, 100000, true},
    {"qes", &DriverParameters::qes, 0, 1000, true},
    {"qms", &DriverParameters::qms, 0, 1000, true},
    {"spl", &DriverParameters::spl, 0, 200, false},
}};

// The numbers of the box and of the driver's place on the baffle, keys of a
// driver on the command line; `y` and `z` may begin with a minus sign.
struct PlaceField
{
    DriverField field;
    bool signedNumber;
};
inline constexpr std::array<PlaceField, 4> placeFields = {{
    {{"vas", &DriverParameters::vas, 0, 10000, true}, false},
    {{"vb", &DriverParameters::vb, 0, 10000, true}, false},
    {{"y", &DriverParameters::y, -5000, 5000, false}, true},
    {{"z", &DriverParameters::z, -500, 500, false}, true},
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
// measured it, its impedance, which then stands for the numbers' own, and
// its response, which then stands for the data sheet's model of it.
struct Driver
{
    DriverParameters parameters{};
    std::vector<ImpedancePoint> measured{}; // by rising frequency; empty: not measured
    MeasuredResponse response{};

    bool operator==(const Driver&) const = default;

    // The impedance in ohms at `frequency` hertz.
    std::complex<double> impedance(double frequency) const;
};

// The data-sheet model: Re + jωLe + Res / (1 + jQms(f/fs − fs/f)) with
// Res = Re·Qms/Qes, each term only where its numbers are given, in its box
// where it has one.
std::complex<double> modelledImpedance(const DriverParameters& driver, double frequency);

// A measurement read between its points: |Z| and phase each linearly against
// log f, and beyond either end that end's values. Needs at least one point.
std::complex<double> measuredImpedance(const std::vector<ImpedancePoint>& points, double frequency);
