/*
 * Tests the modelled response of designed crossovers against circuits that can be solved by hand:
 * the impedance peak at fs, Zobel and notch networks that leave a driver looking like Re, the
 * L-pad, measured impedance read in place of the model, the band's −3 dB points and the groups'
 * load in parallel. Each case is a Design that responseOf turns into a Response the way the
 * response window does. The crossover's values are scaled back to exact parts, so that textbook
 * formulas hold to 1e-9. The Response holds on to the design's drivers, so a Design must outlive
 * its Response.
 */
#include "evaluation.h"
#include "response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// The windows' values are in proportion to 1 / pi with 2 pi taken as 6.28:
// times this, they are the exact parts of the same design.
constexpr double exactParts = 6.28 / (2 * pi);

// Drivers and networks default to empty and all-off, so a case names only what it uses; slope
// picks the crossover that values are fed to.
struct Design
{
    Slope slope;
    Values values;
    Drivers drivers = {};
    NetworkChoices networks = {};
};

// As the response window builds it: the filters' exact parts, the networks'
// parts, the drivers and, where every driver has one, the sensitivities.
// The response holds on to the design's drivers.
Response responseOf(Design&&) = delete;
// The rvalue overload above is deleted so that a temporary Design, whose drivers would end before
// the Response, cannot be passed in; this overload works on the caller's Design.
Response responseOf(const Design& design)
{
    const Crossover& described = crossover(design.slope);
    const std::vector<NetworkPart> networks =
        networkParts(described, design.values, design.drivers, design.networks);
    // none receives takenValues' Unsuggested entries, which no test reads.
    std::vector<Unsuggested> none;
    ResponseValues taken = takenValues(
        described, design.values,
        designComponents(described, described.calculate(design.values, "."), networks, "."),
        networks, {}, 0, none);
    // Only the crossover's own results are scaled; the networks' parts that follow them stay as
    // networkParts gave them. For example, 19.904 µF, which is 1 / (6.28 · 1000 Hz · 8 Ω), becomes
    // 19.894 µF, the value with the exact 2π.
    for (std::size_t i = 0; i < described.results.size(); ++i)
        taken.values[i].value *= exactParts;
    return Response(described, std::move(taken), design.values, design.drivers,
                    referenceSensitivity(described, design.values, design.drivers));
}

// Every other group's slot stays a default Driver.
Drivers only(Group group, const DriverParameters& parameters)
{
    Drivers drivers;
    drivers[indexOf(group)] = Driver{parameters, {}, {}};
    return drivers;
}

// Capacitors are in µF and coils in mH; anything else is a resistance in ohms. At 1 kHz, 10 µF is
// −j15.9 Ω and 1 mH is +j6.28 Ω.
Complex partImpedance(const NetworkPart& part, double frequency)
{
    const double omega = 2 * pi * frequency;
    if (part.kind == Component::Capacitor)
        return 1.0 / Complex(0, omega * part.value * 1e-6);
    if (part.kind == Component::Coil)
        return Complex(0, omega * part.value * 1e-3);
    return part.value;
}

struct PeakCase
{
    const char* name;
    DriverParameters driver;
};

class ImpedancePeakTest : public testing::TestWithParam<PeakCase>
{
};

TEST_P(ImpedancePeakTest, IsReTimesOnePlusQmsOverQesAtFs)
{
    const DriverParameters& d = GetParam().driver;
    // At fs the moving system's reactances cancel, leaving Re plus Re·Qms/Qes, purely real; these
    // drivers have no Le to add reactance there. For the woofer, 5.6 · (1 + 3.1/0.39) = 50.1 Ω.
    const Complex atFs = modelledImpedance(d, *d.fs);
    EXPECT_NEAR(atFs.real(), *d.re * (1 + *d.qms / *d.qes), 1e-9);
    EXPECT_NEAR(atFs.imag(), 0, 1e-9);
    // Lower values 10 % to either side show the point at fs is a peak.
    EXPECT_LT(std::abs(modelledImpedance(d, *d.fs * 0.9)), atFs.real());
    EXPECT_LT(std::abs(modelledImpedance(d, *d.fs * 1.1)), atFs.real());
}

INSTANTIATE_TEST_SUITE_P(
    Loudspeakers, ImpedancePeakTest,
    testing::Values(
        PeakCase{"Woofer", {.re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1}},    // 50.1 ohms
        PeakCase{"Tweeter", {.re = 4.7, .fs = 800, .qes = 0.8, .qms = 2.5}},   // 19.4 ohms
        PeakCase{"HighQWoofer", {.re = 7.0, .fs = 25, .qes = 0.3, .qms = 8}}), // 193.7 ohms
    [](const auto& info) { return info.param.name; });

struct CompensationCase
{
    const char* name;
    DriverParameters driver;
    NetworkChoices networks;
};

class CompensationTest : public testing::TestWithParam<CompensationCase>
{
};

// The compensated driver is a resistor of Re, so a first-order woofer
// designed for Rвг = Re passes 1 / (1 + j f/fc) and draws Re (1 + j f/fc).
TEST_P(CompensationTest, MakesTheDriverLookLikeRe)
{
    const CompensationCase& row = GetParam();
    // Rвг is set to the driver's Re, so the filter is matched to the resistor the networks should
    // leave.
    const double re = *row.driver.re, fc = 500;
    const Design design{
        Slope::First, {.fc = fc, .rvg = re}, only(Group::Woofer, row.driver), row.networks};
    const std::vector<NetworkPart> parts =
        networkParts(crossover(Slope::First), design.values, design.drivers, design.networks);
    // ASSERT ends the test at once if the choice gives no network, before the loop sums its parts.
    ASSERT_FALSE(parts.empty());
    const Response response = responseOf(design);
    for (double f : thirdOctaves) {
        // All the network's parts are summed as one series branch placed across the driver, so
        // driver ∥ branch must come to Re at every third octave.
        Complex branch = 0;
        for (const NetworkPart& part : parts)
            branch += partImpedance(part, f);
        const Complex driver = modelledImpedance(row.driver, f);
        EXPECT_NEAR(std::abs(driver * branch / (driver + branch) / re - 1.0), 0, 1e-9) << f;
        // At f = fc = 500 Hz the expected transfer is 0.707 at −45°, and a driver of Re 5.6 Ω
        // draws 7.92 Ω.
        const Complex jx(0, f / fc);
        EXPECT_NEAR(std::abs(response.transfer(0, f) * (1.0 + jx) - 1.0), 0, 1e-9) << f;
        EXPECT_NEAR(std::abs(response.inputImpedance(0, f) / (re * (1.0 + jx)) - 1.0), 0, 1e-9)
            << f;
    }
}

// The three flags are Zobel, notch and L-pad, in that order; LPadTest sets only the third.
constexpr NetworkChoices zobel{true, false, false}, notch{false, true, false};

INSTANTIATE_TEST_SUITE_P(
    Loudspeakers, CompensationTest,
    testing::Values(
        CompensationCase{"ZobelOnAWoofer", {.re = 5.6, .le = 0.9}, zobel},
        CompensationCase{"ZobelOnALongCoil", {.re = 3.2, .le = 1.5}, zobel},
        CompensationCase{"ZobelOnATweeter", {.re = 6.0, .le = 0.05}, zobel},
        CompensationCase{"NotchOnAWoofer", {.re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1}, notch},
        CompensationCase{"NotchOnATweeter", {.re = 4.7, .fs = 800, .qes = 0.8, .qms = 2.5}, notch},
        CompensationCase{
            "NotchOnAHighQWoofer", {.re = 7.0, .fs = 25, .qes = 0.3, .qms = 8}, notch}),
    [](const auto& info) { return info.param.name; });

struct PadCase
{
    const char* name;
    Slope slope;
    double above; // the tweeter's sensitivity over the woofer's, dB
    // Whether networkParts is expected to give the pad's two resistors; 0.4 dB above the woofer is
    // expected to give none.
    bool padded;
};

class LPadTest : public testing::TestWithParam<PadCase>
{
};

// Into a resistor of R, Rs + Rp ∥ R = R and the pad passes 1/a: the
// tweeter's passband comes down to the woofer's sensitivity.
TEST_P(LPadTest, BringsTheTweeterDownToTheWoofer)
{
    const PadCase& row = GetParam();
    // Both drivers have only Re and a sensitivity, and both filters are built for the same 8 Ω, so
    // the pad works into the R of the comment above.
    const double r = 8, woofersSpl = 87;
    const Values values{.fc = 2000, .rvg = r, .fc3 = 2000, .rvg2 = r};
    Drivers drivers;
    drivers[indexOf(Group::Woofer)] = Driver{{.re = r, .spl = woofersSpl}, {}, {}};
    drivers[indexOf(Group::Tweeter)] = Driver{{.re = r, .spl = woofersSpl + row.above}, {}, {}};
    const Design design{row.slope, values, drivers, {false, false, true}};
    const std::vector<NetworkPart> parts =
        networkParts(crossover(row.slope), values, drivers, design.networks);
    // A pad is two parts: the series resistor first, then the one across the tweeter.
    ASSERT_EQ(parts.size(), row.padded ? 2u : 0u);
    if (row.padded) {
        const double rs = parts[0].value, rp = parts[1].value;
        // For 3 dB, a = 1.413: Rp ∥ R = R/a = 5.66 Ω and Rs = 2.34 Ω, which sum to 8 Ω.
        EXPECT_NEAR(rs + rp * r / (rp + r), r, 1e-9);
    }
    // 20 kHz lies a decade above fc3, in the tweeter's passband.
    const double passband = level(responseOf(design).pressure(1, 20000));
    EXPECT_NEAR(passband, woofersSpl + (row.padded ? 0 : row.above), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Loudspeakers, LPadTest,
                         testing::Values(PadCase{"HalfADecibel", Slope::Second, 0.5, true},
                                         PadCase{"ThreeDecibels", Slope::Third, 3, true},
                                         PadCase{"TenDecibels", Slope::Third, 10, true},
                                         PadCase{"TooLittleToPad", Slope::Second, 0.4, false}),
                         [](const auto& info) { return info.param.name; });

struct MeasuredCase
{
    const char* name;
    Slope slope;
    Values values;
    Group group;
    DriverParameters driver;
};

class MeasuredTest : public testing::TestWithParam<MeasuredCase>
{
};

TEST_P(MeasuredTest, ReadAt12PerOctaveGivesTheModelsResponse)
{
    const MeasuredCase& row = GetParam();
    Driver measured;
    // 145 points, twelve an octave, from 10 Hz to 10 · 2¹² = 40 960 Hz, with the phase in degrees
    // as a file gives it.
    for (int k = 0; k <= 144; ++k) {
        const double f = 10 * std::exp2(k / 12.0);
        const Complex z = modelledImpedance(row.driver, f);
        measured.measured.push_back({f, std::abs(z), std::arg(z) * 180 / pi});
    }
    Drivers asMeasured;
    asMeasured[indexOf(row.group)] = measured;
    // The same filter twice: once on the driver's parameters, once on nothing but the sampled
    // impedance; their transfers must agree within 0.02 dB at every third octave.
    const Design modelled{row.slope, row.values, only(row.group, row.driver)};
    const Design read{row.slope, row.values, asMeasured};
    const Response model = responseOf(modelled);
    const Response measuredResponse = responseOf(read);
    for (double f : thirdOctaves)
        EXPECT_NEAR(level(measuredResponse.transfer(0, f)), level(model.transfer(0, f)), 0.02) << f;
}

// The positional driver parameters are Re, Le, fs, Qes and Qms, so 0.9 and 0.05 are the coils in
// mH.
INSTANTIATE_TEST_SUITE_P(Loudspeakers, MeasuredTest,
                         testing::Values(MeasuredCase{"SecondOrderWoofer",
                                                      Slope::Second,
                                                      {.fc = 500, .rvg = 8},
                                                      Group::Woofer,
                                                      {5.6, 0.9, 38, 0.39, 3.1, {}}},
                                         MeasuredCase{"ThirdOrderTweeter",
                                                      Slope::Third,
                                                      {.fc3 = 3000, .rvg2 = 6},
                                                      Group::Tweeter,
                                                      {4.7, 0.05, 800, 0.8, 2.5, {}}}),
                         [](const auto& info) { return info.param.name; });

struct EdgeCase
{
    const char* name;
    Design design;
    double above; // where the level lies above half the power; 0: nowhere to check
    std::vector<std::optional<int>> points;
};

class BandEdgeTest : public testing::TestWithParam<EdgeCase>
{
};

TEST_P(BandEdgeTest, IsWhereTheBandPassesHalfThePower)
{
    const EdgeCase& row = GetParam();
    const Response response = responseOf(row.design);
    // The level must rise past half the power at `above`, on a resonance hump or past fc, yet the
    // expected list names no point there, so those crossings must not be reported as edges.
    if (row.above > 0) {
        EXPECT_GT(level(response.pressure(0, row.above)), halfPowerLevel);
    }
    // Each expected point must be found and lie within 1 Hz; a missing one stops the test before
    // it is dereferenced.
    const std::vector<std::optional<int>> points = minus3dBPoints(response, 0);
    ASSERT_EQ(points.size(), row.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(points[i]);
        EXPECT_NEAR(*points[i], *row.points[i], 1) << i;
    }
}

// The woofer's points solve |Z∥C / (Z∥C + jωL)|² = 1/2 for its ladder into
// Re + jωLe + the resonance: 0.9 mH keeps |Z| under Rвг at fc and the
// filter droops early; 3 mH lifts the level past fc with a dip at 263–371 Hz.
// A first-order filter into a resonance of Re (1 + Qms/Qes) = 66 ohms at fs =
// fc/3 (series reactance about 18 ohms) passes −0.3 dB there, then dips
// below −4 dB before its band, whose edge is the one that counts.
INSTANTIATE_TEST_SUITE_P(
    Loudspeakers, BandEdgeTest,
    testing::Values(EdgeCase{"WooferIntoRvg", {Slope::Second, {.fc = 500, .rvg = 8}}, 0, {500}},
                    EdgeCase{"WooferWithShortCoilFallsEarlier",
                             {Slope::Second,
                              {.fc = 500, .rvg = 8},
                              only(Group::Woofer, {5.6, 0.9, 38, 0.39, 3.1, {}})},
                             0,
                             {320}},
                    EdgeCase{"WooferWithLongCoilFallsLater",
                             {Slope::Second,
                              {.fc = 500, .rvg = 8},
                              only(Group::Woofer, {5.6, 3.0, 38, 0.39, 3.1, {}})},
                             500,
                             {933}},
                    EdgeCase{"TweeterAboveItsResonanceHump",
                             {Slope::First,
                              {.fc3 = 3000, .rvg2 = 6},
                              only(Group::Tweeter, {6, {}, 1000, 0.5, 5, {}})},
                             1000,
                             {4039}},
                    EdgeCase{"MidrangeAboveItsResonanceHump",
                             {Slope::First,
                              {.fc1 = 600, .fc2 = 3000, .rvg1 = 6},
                              only(Group::Midrange, {6, {}, 200, 0.5, 5, {}})},
                             200,
                             {630, 3822}}),
    [](const auto& info) { return info.param.name; });

struct LoadCase
{
    const char* name;
    Design design;
    std::vector<double> frequencies;
    Complex ohms;
};

class LoadTest : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadTest, IsTheGroupsInParallel)
{
    const LoadCase& row = GetParam();
    const Response response = responseOf(row.design);
    // The load is compared as a complex ratio, so its resistance and its reactance must both match
    // to 1e-9.
    for (double f : row.frequencies)
        EXPECT_NEAR(std::abs(response.load(f) / row.ohms - 1.0), 0, 1e-9) << f;
}

// R (1 + j f/fc) in parallel with R (1 − j fc/f) is R at every frequency; a
// first-order woofer alone at 1 Hz is R (1 + j/3000).
INSTANTIATE_TEST_SUITE_P(Loudspeakers, LoadTest,
                         testing::Values(LoadCase{"FirstOrderPairIsConstantResistance",
                                                  {Slope::First,
                                                   {.fc = 1000, .rvg = 8, .fc3 = 1000, .rvg2 = 8}},
                                                  {thirdOctaves.begin(), thirdOctaves.end()},
                                                  8},
                                         LoadCase{"FirstOrderWooferAtOneHertz",
                                                  {Slope::First, {.fc = 3000, .rvg = 8}},
                                                  {1},
                                                  Complex(8, 8.0 / 3000)}),
                         [](const auto& info) { return info.param.name; });

} // namespace
