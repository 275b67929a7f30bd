#include "evaluation.h"
#include "loudspeaker.h"
#include "sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;
const double root2 = std::sqrt(2.0);

// The windows' values are in proportion to 1 / pi with 2 pi taken as 6.28:
// times this, they are the exact parts of the same design.
constexpr double exactParts = 6.28 / (2 * pi);

struct Design
{
    Slope slope;
    Values values;
    Drivers drivers = {};
    NetworkChoices networks = {};
};

// The exact parts of a design into its drivers, with the networks chosen
// and, where every driver has one, the sensitivities.
Response responseOf(Design&&) = delete;
Response responseOf(const Design& design)
{
    const Crossover& described = crossover(design.slope);
    const std::vector<NetworkPart> networks =
        networkParts(described, design.values, design.drivers, design.networks);
    std::vector<Unsuggested> none;
    ResponseValues taken = takenValues(
        described, design.values,
        designComponents(described, described.calculate(design.values, "."), networks, "."),
        networks, {}, 0, none);
    for (std::size_t i = 0; i < described.results.size(); ++i)
        taken.values[i].value *= exactParts;
    return Response(described, std::move(taken), design.values, design.drivers,
                    referenceSensitivity(described, design.values, design.drivers));
}

Driver withParameters(const DriverParameters& parameters)
{
    return {parameters, {}, {}};
}

Drivers wooferAndTweeter(const Driver& woofer, const Driver& tweeter)
{
    Drivers drivers;
    drivers[indexOf(Group::Woofer)] = woofer;
    drivers[indexOf(Group::Tweeter)] = tweeter;
    return drivers;
}

// A level against frequency sampled every 1/24 octave from `from` to `to`.
std::vector<ResponsePoint> sampled(double (*level)(double), double from, double to)
{
    std::vector<ResponsePoint> points;
    for (double f = from; f <= to * (1 + 1e-9); f *= std::exp2(1.0 / 24))
        points.push_back({f, level(f), 0});
    return points;
}

// A loudspeaker measured flat at `decibels`, with its phase of 0.
Driver flatFile(double decibels, std::optional<double> spl = std::nullopt)
{
    Driver driver{{.re = 8, .spl = spl}, {}, {{}, true}};
    for (double f = 10; f <= 40000; f *= 2)
        driver.response.points.push_back({f, decibels, 0});
    return driver;
}

// The difference of two phases in degrees, whole turns taken out.
double phaseDifference(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

double degrees(Complex figure)
{
    return std::arg(figure) * 180 / pi;
}

struct ResonanceCase
{
    const char* name;
    DriverParameters driver;
    double resonance; // Hz, in its box
    double qts;       // in its box
};

class ResonanceTest : public testing::TestWithParam<ResonanceCase>
{
};

// With Le = 0 the data sheet's sound is Qts at its resonance and its
// sensitivity well above; a closed box of Vb moves both fs and Qts up by
// √(1 + Vas/Vb), and the impedance's peak with them.
TEST_P(ResonanceTest, IsQtsAtResonanceAndFlatAbove)
{
    const ResonanceCase& row = GetParam();
    const DriverParameters& d = row.driver;
    const double spl = d.spl.value_or(0);
    EXPECT_NEAR(level(modelledSound(d, row.resonance)), spl + 20 * std::log10(row.qts), 1e-9);
    EXPECT_NEAR(level(modelledSound(d, row.resonance * 1000)), spl, 1e-3);
    const Complex peak = modelledImpedance(d, row.resonance);
    EXPECT_NEAR(peak.real(), *d.re * (1 + *d.qms / *d.qes), 1e-9);
    EXPECT_NEAR(peak.imag(), 0, 1e-9);
    EXPECT_LT(std::abs(modelledImpedance(d, row.resonance * 0.99)), peak.real());
    EXPECT_LT(std::abs(modelledImpedance(d, row.resonance * 1.01)), peak.real());
}

constexpr double wooferQts = 0.39 * 3.1 / (0.39 + 3.1);

INSTANTIATE_TEST_SUITE_P(
    Sound, ResonanceTest,
    testing::Values(
        ResonanceCase{"Woofer", {.re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1}, 38, wooferQts},
        ResonanceCase{"TweeterWithSpl",
                      {.re = 4.7, .fs = 800, .qes = 0.8, .qms = 2.5, .spl = 91},
                      800,
                      0.8 * 2.5 / (0.8 + 2.5)},
        ResonanceCase{"WooferInABoxOfVas",
                      {.re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1, .vas = 40, .vb = 40},
                      38 * root2,
                      wooferQts* root2},
        ResonanceCase{"WooferInAQuarterOfVas",
                      {.re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1, .vas = 40, .vb = 10},
                      38 * std::sqrt(5.0),
                      wooferQts* std::sqrt(5.0)}),
    [](const auto& info) { return info.param.name; });

struct WithoutResonanceCase
{
    const char* name;
    DriverParameters driver;
    double frequency;
    double decibels;
};

class WithoutResonanceTest : public testing::TestWithParam<WithoutResonanceCase>
{
};

// Without fs, Qes and Qms only the voice coil's Le/Re is left: a first-order
// low-pass at Re / (2π Le), and none without Re.
TEST_P(WithoutResonanceTest, IsTheVoiceCoilsLowPass)
{
    const WithoutResonanceCase& row = GetParam();
    EXPECT_NEAR(level(modelledSound(row.driver, row.frequency)), row.decibels, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, WithoutResonanceTest,
    testing::Values(WithoutResonanceCase{"HalfThePowerAtTheCorner",
                                         {.re = 8, .le = 1},
                                         8 / (2 * pi * 1e-3),
                                         -10 * std::log10(2.0)},
                    WithoutResonanceCase{
                        "TheSensitivityBelowIt", {.re = 8, .le = 1, .spl = 88}, 1, 88},
                    WithoutResonanceCase{"LeWithoutReIsFlat", {.le = 1}, 10000, 0},
                    WithoutResonanceCase{"NothingIsFlat", {}, 10000, 0}),
    [](const auto& info) { return info.param.name; });

class BaffleStepTest : public testing::TestWithParam<double>
{
};

TEST_P(BaffleStepTest, FallsBySixDecibelsBelowF3)
{
    const double width = GetParam(), f3 = 115 / (width / 1000);
    EXPECT_NEAR(level(baffleStep(width, f3)), -3.0103, 1e-4);
    EXPECT_NEAR(level(baffleStep(width, f3 / 1000)), -6.0206, 1e-4);
    EXPECT_NEAR(level(baffleStep(width, f3 * 1000)), 0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Sound, BaffleStepTest, testing::Values(200.0, 380.0, 575.0));

struct CombCase
{
    const char* name;
    double frequency;
    double y; // both drivers' and the listener's height, mm
};

class CombTest : public testing::TestWithParam<CombCase>
{
};

// Half a wavelength further back, the second driver arrives in opposite
// phase and nearly as loud 100 m away.
TEST_P(CombTest, DipsWhereTheDepthsDifferByHalfAWavelength)
{
    const CombCase& row = GetParam();
    const Listening listening{.distance = 100};
    const double z = 1000 * speedOfSound / (2 * row.frequency);
    const Complex front = pathToListener({0, row.y, 0}, listening, row.y, {}, row.frequency);
    const Complex back = pathToListener({0, row.y, z}, listening, row.y, {}, row.frequency);
    EXPECT_NEAR(level(front), 0, 1e-12);
    EXPECT_LT(level(front + back), level(front) - 30);
}

INSTANTIATE_TEST_SUITE_P(Sound, CombTest,
                         testing::Values(CombCase{"Bass", 200, 0}, CombCase{"Crossover", 2000, 900},
                                         CombCase{"Treble", 10000, -300}),
                         [](const auto& info) { return info.param.name; });

struct SoundCase
{
    const char* name;
    Drivers drivers;
    Listening listening;
    double frequency;
    std::vector<double> levels; // each group's, dB
    std::optional<double> sum;  // dB, both connected alike
    double powerSum;            // dB
    bool inSoundPressure;
};

class SoundResponseTest : public testing::TestWithParam<SoundCase>
{
};

// A first-order woofer and tweeter crossed at 1 kHz into 8 ohms pass
// 1 / (1 + j f/fc) and (j f/fc) / (1 + j f/fc), which sum to 1: at fc each is
// 3.01 dB down and the sum and the power sum flat; at 20 Hz the woofer passes
// −0.0017 dB and the tweeter −33.98 dB. A baffle of 230 mm (f3 = 500 Hz)
// takes 6.01 dB at 20 Hz; a woofer 1 m below a listener 2 m away loses
// 20 log10(2 / √5) = 0.97 dB.
TEST_P(SoundResponseTest, MultipliesTransferLoudspeakerBaffleAndPath)
{
    const SoundCase& row = GetParam();
    const Design design{Slope::First, {.fc = 1000, .rvg = 8, .fc3 = 1000, .rvg2 = 8}, row.drivers};
    const Response response = responseOf(design);
    const SoundResponse sound(response, row.drivers, row.listening);
    ASSERT_EQ(sound.groups().size(), row.levels.size());
    for (std::size_t i = 0; i < row.levels.size(); ++i)
        EXPECT_NEAR(level(sound.pressure(i, row.frequency)), row.levels[i], 0.01) << i;
    if (row.sum) {
        EXPECT_NEAR(level(sound.sum({false, false}, row.frequency)), *row.sum, 0.01);
    }
    EXPECT_NEAR(sound.powerSum(row.frequency), row.powerSum, 0.01);
    EXPECT_EQ(sound.inSoundPressure(), row.inSoundPressure);
}

const Driver flat90 = withParameters({.re = 8, .spl = 90});

Driver stepped(Driver driver)
{
    driver.response.infiniteBaffle = true;
    return driver;
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundResponseTest,
    testing::Values(SoundCase{"FlatDriversSumFlat",
                              wooferAndTweeter(flat90, flat90),
                              {},
                              1000,
                              {86.99, 86.99},
                              90,
                              90,
                              true},
                    SoundCase{"BaffleStepTakesTheBass",
                              wooferAndTweeter(flat90, flat90),
                              {.baffleWidth = 230},
                              20,
                              {83.99, 50.01},
                              83.99,
                              83.99,
                              true},
                    SoundCase{"MeasuredResponseHoldsItsOwnBaffle",
                              wooferAndTweeter(flatFile(90), flat90),
                              {.baffleWidth = 230},
                              20,
                              {90.0, 50.01},
                              90.0,
                              90.0,
                              true},
                    // As makers publish it: 6.01 dB down at 20 Hz on 200 mm.
                    SoundCase{"ResponseFromAnInfiniteBaffleTakesTheStep",
                              wooferAndTweeter(stepped(flatFile(90)), flat90),
                              {.baffleWidth = 200},
                              20,
                              {83.99, 50.01},
                              83.99,
                              83.99,
                              true},
                    SoundCase{
                        "ListenerAtTheTweetersHeight",
                        wooferAndTweeter(flat90, withParameters({.re = 8, .spl = 90, .y = 1000})),
                        {},
                        20,
                        {89.03, 56.02},
                        std::nullopt,
                        89.03,
                        true},
                    SoundCase{"WithoutEveryLevelInDecibels",
                              wooferAndTweeter(flatFile(90), withParameters({.re = 8})),
                              {},
                              20,
                              {0.0, -33.98},
                              0.0,
                              0.0,
                              false}),
    [](const auto& info) { return info.param.name; });

struct PolarityCase
{
    const char* name;
    double tweeterDepth; // mm
    std::vector<bool> inverted;
};

class SoundPolarityTest : public testing::TestWithParam<PolarityCase>
{
};

// A second-order woofer and tweeter are in opposite phase at fc; half a
// wavelength further back, the tweeter is in phase again.
TEST_P(SoundPolarityTest, SumsNearestThePowerSum)
{
    const PolarityCase& row = GetParam();
    const Drivers drivers =
        wooferAndTweeter(flat90, withParameters({.re = 8, .spl = 90, .z = row.tweeterDepth}));
    const Design design{Slope::Second, {.fc = 2000, .rvg = 8, .fc3 = 2000, .rvg2 = 8}, drivers};
    const Response response = responseOf(design);
    EXPECT_EQ(choosePolarity(SoundResponse(response, drivers, {})), row.inverted);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundPolarityTest,
                         testing::Values(PolarityCase{"TweeterInverted", 0, {false, true}},
                                         PolarityCase{"HalfAWavelengthBack",
                                                      1000 * speedOfSound / 4000,
                                                      {false, false}}),
                         [](const auto& info) { return info.param.name; });

struct SampledCase
{
    const char* name;
    DriverParameters driver;
    double from, to; // Hz
    bool withPhase;
    double decibels, phaseDegrees; // tolerances
};

class SampledResponseTest : public testing::TestWithParam<SampledCase>
{
};

// The data sheet's model is of minimum phase: read back from its samples,
// with their phase or with the minimum phase of their level, it is the same.
TEST_P(SampledResponseTest, GivesTheDriversSound)
{
    const SampledCase& row = GetParam();
    MeasuredResponse response{{}, row.withPhase};
    for (double f = row.from; f <= row.to * (1 + 1e-9); f *= std::exp2(1.0 / 24)) {
        const Complex p = modelledSound(row.driver, f);
        response.points.push_back({f, level(p), row.withPhase ? degrees(p) : 0});
    }
    const MeasuredSound sound(response);
    for (double f : thirdOctaves) {
        const Complex expected = modelledSound(row.driver, f);
        EXPECT_NEAR(sound.level(f), level(expected), row.decibels) << f;
        EXPECT_NEAR(phaseDifference(sound.phase(f), degrees(expected)), 0, row.phaseDegrees) << f;
    }
}

const DriverParameters woofer{.re = 5.6, .le = 0.9, .fs = 38, .qes = 0.39, .qms = 3.1, .spl = 87};
const DriverParameters tweeter{.re = 4.7, .le = 0.05, .fs = 800, .qes = 0.8, .qms = 2.5, .spl = 91};
const DriverParameters boxedWoofer{
    .re = 5.6, .le = 0.9, .fs = 38, .qes = 0.39, .qms = 3.1, .vas = 40, .vb = 20};

INSTANTIATE_TEST_SUITE_P(
    Sound, SampledResponseTest,
    testing::Values(SampledCase{"WooferWithItsPhase", woofer, 10, 40000, true, 0.05, 0.5},
                    SampledCase{"TweeterWithItsPhase", tweeter, 10, 40000, true, 0.05, 0.5},
                    SampledCase{"WooferMinimumPhase", woofer, 5, 100000, false, 0.2, 2},
                    SampledCase{"TweeterMinimumPhase", tweeter, 5, 100000, false, 0.2, 2},
                    SampledCase{"BoxedWooferMinimumPhase", boxedWoofer, 5, 100000, false, 0.2, 2}),
    [](const auto& info) { return info.param.name; });

struct LeadCase
{
    double frequency;
    double phase; // degrees
};

class HighPassLeadTest : public testing::TestWithParam<LeadCase>
{
};

// A second-order Butterworth high-pass at 1 kHz, its level alone sampled,
// leads by 180° − atan2(√2 x, 1 − x²), x = f / 1 kHz: nearly 180° far below
// its corner, 90° at it.
TEST_P(HighPassLeadTest, LeadsByItsMinimumPhase)
{
    const MeasuredSound sound(
        {sampled([](double f) { return -10 * std::log10(1 + std::pow(1000 / f, 4)); }, 10, 100000),
         false});
    EXPECT_NEAR(sound.phase(GetParam().frequency), GetParam().phase, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sound, HighPassLeadTest,
                         testing::Values(LeadCase{20, 178.38}, LeadCase{1000, 90},
                                         LeadCase{10000, 8.13}));

// Bode's minimum phase in degrees at f of the level `sound` reads, by parts
// over `points`: (k_low + k_high) π/4 + Σ (k_{i−1} − k_i) G(ln f_i − ln f) / π,
// k the slopes in nepers per unit of ln f, G(±x) = ±∫₀ˣ ln coth(t/2) dt =
// ±[π²/4 − 2χ(e^−x)] = ±[2χ(v) − x ln v], v = tanh(x/2), χ(z) = Σ z^k/k², k odd.
double bodesPhase(const MeasuredSound& sound, const std::vector<ResponsePoint>& points, double f)
{
    const auto chi = [](double z) {
        double sum = 0;
        for (double power = z, k = 1; power > 1e-18; power *= z * z, k += 2)
            sum += power / (k * k);
        return sum;
    };
    const auto slope = [&](double from, double to) {
        return (sound.level(to) - sound.level(from)) / std::log(to / from) * std::log(10.0) / 20;
    };
    const double last = points.back().frequency;
    double before = slope(points.front().frequency / 2, points.front().frequency);
    double phase = (before + slope(last, 2 * last)) * pi / 4;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = std::fabs(std::log(points[i].frequency / f));
        const double w = std::exp(-x), v = std::tanh(x / 2);
        const double g = w < v   ? pi * pi / 4 - 2 * chi(w)
                         : v > 0 ? 2 * chi(v) - x * std::log(v)
                                 : 0;
        const double after =
            slope(points[i].frequency, i + 1 < points.size() ? points[i + 1].frequency : 2 * last);
        phase += (before - after) / pi * (points[i].frequency < f ? -g : g);
        before = after;
    }
    return phase * 180 / pi;
}

// The levels of a file of the measured example.
std::vector<ResponsePoint> levelsOf(const char* name)
{
    std::ifstream file(std::filesystem::path(BRELKOT_TEST_DATA) / name);
    std::vector<ResponsePoint> points;
    for (std::string line; std::getline(file, line);) {
        if (ResponsePoint point{0, 0, 0};
            std::istringstream(line) >> point.frequency >> point.level)
            points.push_back(point);
    }
    return points;
}

using MinimumPhaseTest = testing::TestWithParam<std::vector<ResponsePoint>>;

TEST_P(MinimumPhaseTest, KeepsWithinHalfADegreeOfBodesIntegral)
{
    ASSERT_GT(GetParam().size(), 100u);
    const MeasuredSound sound({GetParam(), false});
    for (double f = 20; f <= 20000; f *= std::exp2(1.0 / 48))
        EXPECT_NEAR(sound.phase(f), bodesPhase(sound, GetParam(), f), 0.5) << f;
}

// The measured example's levels; an eighth-order high-pass measured from
// 200 Hz; a band-pass with ±3 dB ripples, three to the octave.
INSTANTIATE_TEST_SUITE_P(
    Sound, MinimumPhaseTest,
    testing::Values(levelsOf("woofer.frd"), levelsOf("midrange.frd"), levelsOf("tweeter.frd"),
                    sampled([](double f) { return -10 * std::log10(1 + std::pow(1000 / f, 16)); },
                            200, 20000),
                    sampled(
                        [](double f) {
                            return 3 * std::sin(6 * pi * std::log2(f)) -
                                   20 *
                                       std::log10(1 + std::pow(100 / f, 2) + std::pow(f / 5000, 4));
                        },
                        10, 40000)));

struct EndCase
{
    const char* name;
    std::vector<ResponsePoint> points;
    double end, beyond; // Hz
    double change;      // dB from the end to beyond it
};

class EndSlopeTest : public testing::TestWithParam<EndCase>
{
};

TEST_P(EndSlopeTest, GoesOnAtTheLastHalfOctavesSlope)
{
    const EndCase& row = GetParam();
    const MeasuredSound sound({row.points, false});
    EXPECT_NEAR(sound.level(row.beyond) - sound.level(row.end), row.change, 0.05);
}

// A fourth-order Butterworth high-pass at 2 kHz falls at 80 log10 2 = 24.08
// dB per octave well below it, to within 0.01 dB over 500 to 707 Hz; a
// second-order low-pass at 100 Hz at 12.04 dB over 707 to 1000 Hz. Of 1000, 1189 and 1414.3 Hz
// (within 0.01 % of half an octave) at 80, 80 and 86 dB, the line's slope is 12 dB per octave; with
// 100 and 1000 Hz alone, at 80 and 90 dB, 10 dB per decade.
INSTANTIATE_TEST_SUITE_P(
    Sound, EndSlopeTest,
    testing::Values(
        EndCase{"TweeterGoesOnFalling",
                sampled([](double f) { return -10 * std::log10(1 + std::pow(2000 / f, 8)); }, 500,
                        20000),
                500, 125, -2 * 80 * std::log10(2.0)},
        EndCase{
            "WooferGoesOnFalling",
            sampled([](double f) { return -10 * std::log10(1 + std::pow(f / 100, 4)); }, 20, 1000),
            1000, 4000, -2 * 40 * std::log10(2.0)},
        EndCase{"RisingBottomHeldFlat",
                sampled([](double f) { return 90 - 6 * std::log2(f / 1000); }, 200, 20000), 200, 50,
                0},
        EndCase{"RisingTopHeldFlat",
                sampled([](double f) { return 90 + 3 * std::log2(f / 1000); }, 100, 10000), 10000,
                40000, 0},
        EndCase{"HalfAnOctaveIncluded",
                {{1000, 80, 0}, {1189.2, 80, 0}, {1414.3, 86, 0}, {4000, 86, 0}},
                1000,
                500,
                -12},
        EndCase{"TwoPointsAtLeast",
                {{100, 80, 0}, {1000, 90, 0}, {10000, 90, 0}},
                100,
                50,
                -10 * std::log10(2.0)}),
    [](const auto& info) { return info.param.name; });

struct DelayCase
{
    const char* name;
    double delay; // s
    double from, to;
};

class UnwrapTest : public testing::TestWithParam<DelayCase>
{
};

// A delay's phase −360° f τ, sampled wrapped to ±180°, comes back as the
// straight line at every point, and holds its end value beyond.
TEST_P(UnwrapTest, GivesTheDelaysStraightLine)
{
    const DelayCase& row = GetParam();
    const auto line = [&](double f) { return -360 * f * row.delay; };
    MeasuredResponse response{{}, true};
    for (double f = row.from; f <= row.to; f *= std::exp2(1.0 / 24))
        response.points.push_back({f, 90, std::remainder(line(f), 360.0)});
    const MeasuredSound sound(response);
    for (const ResponsePoint& point : response.points)
        EXPECT_NEAR(sound.phase(point.frequency), line(point.frequency), 1e-6) << point.frequency;
    const double last = response.points.back().frequency;
    EXPECT_NEAR(sound.phase(2 * last), line(last), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sound, UnwrapTest,
                         testing::Values(DelayCase{"QuarterMillisecond", 0.25e-3, 100, 5000},
                                         DelayCase{"OneMillisecond", 1e-3, 100, 5000},
                                         DelayCase{"ThreeMilliseconds", 3e-3, 20, 5000}),
                         [](const auto& info) { return info.param.name; });

struct SensitivityCase
{
    const char* name;
    Values values;
    Group group;
    Driver driver;
    std::optional<double> sensitivity;
};

class SensitivityTest : public testing::TestWithParam<SensitivityCase>
{
};

TEST_P(SensitivityTest, IsTheFilesMeanOverTheBand)
{
    const SensitivityCase& row = GetParam();
    const std::optional<double> sensitivity =
        sensitivityOf(crossover(Slope::Second), row.values, row.group, row.driver);
    ASSERT_EQ(sensitivity.has_value(), row.sensitivity.has_value());
    if (sensitivity) {
        EXPECT_NEAR(*sensitivity, *row.sensitivity, 1e-9);
    }
}

// Measured at the nominal third-octaves, 80 dB but for 90 dB at one.
Driver fileWithPeakAt(double peak, std::optional<double> spl = std::nullopt)
{
    Driver driver{{.re = 8, .spl = spl}, {}, {}};
    for (double f : thirdOctaves)
        driver.response.points.push_back({f, f == peak ? 90.0 : 80.0, 0});
    return driver;
}

// The woofer's band at fc = 500 Hz, 62.5 to 500 Hz, holds ten nominal
// third-octaves (63 to 500), the tweeter's at 3 kHz nine (3150 to 20 000),
// the midrange's from 500 to 3000 Hz eight: one at 90 dB lifts the mean
// from 80 dB by a tenth, a ninth, an eighth of 10 dB. From 1010 to 1200 Hz
// there is none: its centre, 1101 Hz, is nearest 1000; 1024 to 1220.703125
// Hz is centred on 1118.03, as far from 1000 as from 1250.
INSTANTIATE_TEST_SUITE_P(
    Sound, SensitivityTest,
    testing::Values(
        SensitivityCase{
            "WoofersMean", {.fc = 500, .rvg = 8}, Group::Woofer, fileWithPeakAt(100), 81},
        SensitivityCase{"TweetersMean",
                        {.fc3 = 3000, .rvg2 = 8},
                        Group::Tweeter,
                        fileWithPeakAt(5000),
                        80 + 10.0 / 9},
        SensitivityCase{"MidrangesMean",
                        {.fc1 = 500, .fc2 = 3000, .rvg1 = 8},
                        Group::Midrange,
                        fileWithPeakAt(3150),
                        80},
        SensitivityCase{"MidrangesMeanEndsIncluded",
                        {.fc1 = 500, .fc2 = 3000, .rvg1 = 8},
                        Group::Midrange,
                        fileWithPeakAt(500),
                        81.25},
        SensitivityCase{"NoneInTheBand",
                        {.fc1 = 1010, .fc2 = 1200, .rvg1 = 8},
                        Group::Midrange,
                        fileWithPeakAt(1000),
                        90},
        SensitivityCase{"TheLowerOnATie",
                        {.fc1 = 1024, .fc2 = 1220.703125, .rvg1 = 8},
                        Group::Midrange,
                        fileWithPeakAt(1000),
                        90},
        SensitivityCase{
            "SplOverTheFile", {.fc = 500, .rvg = 8}, Group::Woofer, fileWithPeakAt(100, 84), 84},
        SensitivityCase{"NeitherSplNorFile",
                        {.fc = 500, .rvg = 8},
                        Group::Woofer,
                        withParameters({.re = 8}),
                        std::nullopt}),
    [](const auto& info) { return info.param.name; });

struct ReferenceCase
{
    const char* name;
    Driver woofer;
    std::optional<double> reference;
};

class LevelFromFileTest : public testing::TestWithParam<ReferenceCase>
{
};

// A woofer measured at 84 dB and a 90 dB tweeter: the tweeter is padded down
// to the woofer, and both pass the reference in their bands.
TEST_P(LevelFromFileTest, SetsTheReferenceThePadAndTheResponse)
{
    const ReferenceCase& row = GetParam();
    const Design design{Slope::Second,
                        {.fc = 2000, .rvg = 8, .fc3 = 2000, .rvg2 = 8},
                        wooferAndTweeter(row.woofer, flat90),
                        {false, false, true}};
    const Crossover& described = crossover(design.slope);
    EXPECT_EQ(referenceSensitivity(described, design.values, design.drivers), row.reference);
    EXPECT_EQ(networkParts(described, design.values, design.drivers, design.networks).size(),
              row.reference ? 2u : 0u);
    const Response response = responseOf(design);
    EXPECT_EQ(response.inSoundPressure(), row.reference.has_value());
    EXPECT_NEAR(level(response.pressure(0, 20)), row.reference.value_or(0), 0.01);
    EXPECT_NEAR(level(response.pressure(1, 20000)), row.reference.value_or(0), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Sound, LevelFromFileTest,
                         testing::Values(ReferenceCase{"FileWithoutSpl", flatFile(84), 84},
                                         ReferenceCase{"SplOverTheFile", flatFile(84, 86), 86},
                                         ReferenceCase{"NoLevel", withParameters({.re = 8}),
                                                       std::nullopt}),
                         [](const auto& info) { return info.param.name; });

class BoxedNotchTest : public testing::TestWithParam<double>
{
};

// The notch sized from the driver in its box of Vb cancels that box's peak:
// with it the driver is Re at every frequency.
TEST_P(BoxedNotchTest, MakesTheBoxedDriverLookLikeRe)
{
    const DriverParameters d{
        .re = 5.6, .fs = 38, .qes = 0.39, .qms = 3.1, .vas = 40, .vb = GetParam()};
    Drivers drivers;
    drivers[indexOf(Group::Woofer)] = withParameters(d);
    const std::vector<NetworkPart> parts = networkParts(
        crossover(Slope::First), {.fc = 500, .rvg = 5.6}, drivers, {false, true, false});
    ASSERT_EQ(parts.size(), 3u);
    for (double f : thirdOctaves) {
        const double omega = 2 * pi * f;
        const Complex notch = Complex(parts[0].value, omega * parts[1].value * 1e-3 -
                                                          1 / (omega * parts[2].value * 1e-6));
        const Complex driver = modelledImpedance(d, f);
        EXPECT_NEAR(std::abs(driver * notch / (driver + notch) - 5.6), 0, 1e-9) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Sound, BoxedNotchTest, testing::Values(40.0, 10.0));

} // namespace
