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

// A loudspeaker's measured response: its points by rising frequency,
// whether its file gave the phase or the program is to work out the minimum
// phase of its level, and whether it was measured in an infinite baffle, as
// makers publish it, rather than on the builder's own.
struct MeasuredResponse
{
    std::vector<ResponsePoint> points; // empty: none measured
    bool phaseMeasured = false;
    bool infiniteBaffle = false;

    bool operator==(const MeasuredResponse&) const = default;
};

// A loudspeaker as its data sheet gives it, with its box (box.h) and where
// it sits on the baffle; what is not given is absent.
struct DriverParameters
{
    std::optional<double> re{};  // voice coil resistance, ohms
    std::optional<double> le{};  // voice coil inductance, mH
    std::optional<double> fs{};  // resonance, Hz
    std::optional<double> qes{}; // electrical Q at fs
    std::optional<double> qms{}; // mechanical Q at fs
    std::optional<double> spl{}; // sensitivity, dB SPL at 2.83 V and 1 m
    std::optional<double> vas{}; // the air its suspension is as stiff as, litres
    std::optional<double> vb{};  // its box, litres
    std::optional<double> y{};   // its centre's height on the baffle, mm
    std::optional<double> z{};   // how far its acoustic centre lies behind the baffle, mm
    std::optional<double> r2{};  // the coil's losses: R2 in parallel with L2, ohms
    std::optional<double> l2{};  // mH
    std::optional<double> fb{};  // its box's port tuning, Hz: a vented box
    std::optional<double> ql{};  // the vented box's losses, as its Q
    std::optional<double> x{};   // its centre's place across the baffle, mm to the right
    std::optional<double> d{};   // the effective diameter of what moves, mm: a piston

    bool operator==(const DriverParameters&) const = default;

    // fs, Qes and Qms, which only together describe the resonance.
    bool hasResonance() const { return fs && qes && qms; }
    // Vas and Vb, which only together describe a box, and only of a
    // resonance.
    bool hasBox() const { return vas && vb; }
    // Le above 0: a coil whose inductance shows.
    bool hasInductance() const { return le && *le > 0; }
    // R2 and L2, which only together describe a coil's losses, and only of a
    // coil with its inductance.
    bool hasLossyCoil() const { return r2 && l2; }
};

// The rules that tie a data sheet's numbers together.
enum class DriverRule
{
    ResonanceWhole,          // fs, Qes and Qms only together
    LossyCoilWhole,          // R2 and L2 only together
    LossyCoilWithInductance, // R2 and L2 only with Le above 0
    BoxWhole,                // Vas and Vb only together
    BoxWithResonance,        // a box only with its resonance
    VentWithBox,             // fb only with Vas and Vb
    LossesWithVent,          // Ql only with fb
};

// The rules a driver's numbers break, in that order; a box or a coil's
// losses that are not whole are not also said to lack what they need.
std::vector<DriverRule> brokenRules(const DriverParameters& driver);

// The numbers as the rules take them: a resonance, a coil's losses, a box or
// its port that breaks them is left out.
DriverParameters keptByRules(DriverParameters driver);

// A level, a sensitivity or a measured response, is given for every given
// group or for none: whether the given groups' `levels` keep to it.
bool levelsAgree(const std::vector<bool>& levels);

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
inline constexpr std::array<DriverField, 8> driverFields = {{
    {"re", &DriverParameters::re, 0, 1000, true},
    {"le", &DriverParameters::le, 0, 1000, false},
    {"r2", &DriverParameters::r2, 0.01, 1000, false},
    {"l2", &DriverParameters::l2, 0.001, 1000, false},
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
inline constexpr std::array<PlaceField, 6> placeFields = {{
    {{"vas", &DriverParameters::vas, 0, 10000, true}, false},
    {{"vb", &DriverParameters::vb, 0, 10000, true}, false},
    {{"fb", &DriverParameters::fb, 5, 500, false}, false},
    {{"ql", &DriverParameters::ql, 0.5, 100, false}, false},
    {{"y", &DriverParameters::y, -5000, 5000, false}, true},
    {{"z", &DriverParameters::z, -500, 500, false}, true},
}};

// The driver's place across the baffle, which may begin with a minus sign,
// and the diameter of the piston it radiates as off its axis: keys of a
// driver on the command line.
inline constexpr std::array<PlaceField, 2> offAxisFields = {{
    {{"x", &DriverParameters::x, -5000, 5000, false}, true},
    {{"d", &DriverParameters::d, 10, 500, false}, false},
}};

// A data-sheet number as typed: digits with at most one decimal point, no
// sign or exponent. A number of thousands of digits is infinite, out of
// every range; one nearer 0 than any double is 0.
std::optional<double> driverNumber(std::string_view text);
// The shortest such text that reads back as the same number.
std::string driverNumberText(double value);

// The most characters a data-sheet number's field holds in the drivers
// window; a number whose text is longer (1e-200, say) cannot be shown there.
inline constexpr std::size_t longestDriverNumber = 40;
bool fitsDriverField(double value);

// A loudspeaker's response measured `angle` degrees off its axis on one
// orbit round it, from −179 to 180.
struct AngleResponse
{
    int angle;
    MeasuredResponse response;

    bool operator==(const AngleResponse&) const = default;
};

// A group's real loudspeaker: its data-sheet numbers and, where a builder
// measured it, its impedance, which then stands for the numbers' own, and
// its response, which then stands for the data sheet's model of it, with
// the responses measured off its axis, on the horizontal orbit (positive to
// the right) and the vertical (positive up).
struct Driver
{
    DriverParameters parameters{};
    std::vector<ImpedancePoint> measured{}; // by rising frequency; empty: not measured
    MeasuredResponse response{};
    std::vector<AngleResponse> horizontal{}; // by rising angle, 0 among them; empty: none
    std::vector<AngleResponse> vertical{};

    bool operator==(const Driver&) const = default;

    // The impedance in ohms at `frequency` hertz.
    std::complex<double> impedance(double frequency) const;
};

// The voice coil's impedance at s = j2πf, the model of measuring programs:
// Ze = Re + sLe + R2·sL2 / (R2 + sL2), each term only where its numbers
// are given (Le and L2 in henries here).
std::complex<double> coilImpedance(const DriverParameters& driver, std::complex<double> s);

// The data-sheet model: Ze + Zm, Zm the moving system in its box
// (box.h) where Re and the resonance are given.
std::complex<double> modelledImpedance(const DriverParameters& driver, double frequency);

// A measurement read between its points: |Z| and phase each linearly against
// log f, and beyond either end that end's values. Needs at least one point.
std::complex<double> measuredImpedance(const std::vector<ImpedancePoint>& points, double frequency);
