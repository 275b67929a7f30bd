/*
 * Checks computed crossover responses against figures a builder works out by hand: levels at
 * chosen frequencies, how summed pairs flatten or cancel, the third-order midrange's shunt branch,
 * the polarity that sums flattest, and where the level passes -3 dB. Every case goes through
 * responseOf. It runs the slope's own calculation, rescales the taken values and optionally
 * changes one labelled component before building a Response. Each parameterised suite names its
 * instances after the case's name field.
 */
#include "evaluation.h"
#include "response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

namespace {

// The windows take 2 pi as 6.28, and every component value they give is in
// proportion to 1 / pi: times 6.28 / 2 pi, they are the exact parts of the
// same design.
constexpr double exactParts = 6.28 / (2 * std::numbers::pi);

// One test design. With the default scale the parts are the exact ones; a scale of 1 keeps the
// values as calculated with 6.28.
struct Design
{
    Slope slope;
    Values values;
    double scale = exactParts;
    // One component's value times this factor, the others as designed.
    std::string_view changed = {};
    double factor = 1;
};

// Builds the Response in the same order as the program: calculate, turn the results into component
// values, take them with no chosen parts, then evaluate.
Response responseOf(const Design& design)
{
    const Crossover& described = crossover(design.slope);
    std::vector<Unsuggested> unsuggested;
    ResponseValues taken =
        takenValues(described, design.values,
                    componentValues(described, described.calculate(design.values, ".")), {}, {}, 0,
                    unsuggested);
    // Indexing described.results with i assumes taken.values holds one entry per result, in the
    // same order.
    for (std::size_t i = 0; i < taken.values.size(); ++i) {
        taken.values[i].value *= design.scale;
        // This matches on the label alone. Every result with that label in any group is
        // multiplied.
        if (described.results[i].label == design.changed)
            taken.values[i].value *= design.factor;
    }
    // The rescaled values are moved in, so what the Response evaluates is exactly what this loop
    // left.
    return Response(described, std::move(taken), design.values);
}

Values woofer(double fc, double r)
{
    Values values;
    values.fc = fc;
    values.rvg = r;
    return values;
}

Values midrange(double fc1, double fc2, double r)
{
    Values values;
    values.fc1 = fc1;
    values.fc2 = fc2;
    values.rvg1 = r;
    return values;
}

Values wooferAndTweeter(double fc, double r)
{
    Values values = woofer(fc, r);
    values.fc3 = fc;
    values.rvg2 = r;
    return values;
}

// Copied into a vector so that it can fill a LevelCase's frequencies.
const std::vector<double> allThirdOctaves(thirdOctaves.begin(), thirdOctaves.end());
// Used as a lower bound so that an exact cancellation still passes. There the level of a zero sum
// is minus infinity.
constexpr double endless = std::numeric_limits<double>::infinity();

struct LevelCase
{
    const char* name;
    Design design;
    // Empty: the first group alone; else the sum, connected so.
    std::vector<bool> inverted;
    // Every frequency listed is checked against the same bounds.
    std::vector<double> frequencies;
    // Both bounds are inclusive.
    double lowest, highest; // dB
};

class LevelTest : public testing::TestWithParam<LevelCase>
{
};

TEST_P(LevelTest, LiesWhereABuilderWorksItOut)
{
    const LevelCase& row = GetParam();
    const Response response = responseOf(row.design);
    for (double frequency : row.frequencies) {
        // transfer(0, f) is the first group alone. sum takes one inversion flag per group.
        const double dB = level(row.inverted.empty() ? response.transfer(0, frequency)
                                                     : response.sum(row.inverted, frequency));
        EXPECT_GE(dB, row.lowest) << frequency << " Hz";
        EXPECT_LE(dB, row.highest) << frequency << " Hz";
    }
}

// Hand figures. First order at its corner: |1/(1+j)| = 0.707, which is -3.01 dB. An octave on:
// 1/√5, which is -6.99 dB. Second order at the crossover: each branch is 0.707, at -90° and +90°,
// so in phase they cancel and inverted they add to 1.414, which is +3.01 dB. Third-order pairs sum
// to magnitude 1 at every frequency, whichever way they are connected.
INSTANTIATE_TEST_SUITE_P(Responses, LevelTest,
                         testing::Values(LevelCase{"FirstOrderWooferAtItsCorner",
                                                   {Slope::First, woofer(3000, 8)},
                                                   {},
                                                   {3000},
                                                   -3.05,
                                                   -2.95},
                                         LevelCase{"FirstOrderWooferAnOctaveOn",
                                                   {Slope::First, woofer(3000, 8)},
                                                   {},
                                                   {6000},
                                                   -7.05,
                                                   -6.95},
                                         LevelCase{"SecondOrderPairInPhaseCancelsAtTheCrossover",
                                                   {Slope::Second, wooferAndTweeter(1000, 8)},
                                                   {false, false},
                                                   {1000},
                                                   -endless,
                                                   -40},
                                         LevelCase{
                                             "SecondOrderPairWithTheTweeterInvertedRisesBy3dB",
                                             {Slope::Second, wooferAndTweeter(1000, 8)},
                                             {false, true},
                                             {1000},
                                             2.95,
                                             3.05},
                                         LevelCase{"ThirdOrderPairSumsFlat",
                                                   {Slope::Third, wooferAndTweeter(1000, 8)},
                                                   {false, false},
                                                   allThirdOctaves,
                                                   -0.01,
                                                   0.01},
                                         LevelCase{"ThirdOrderPairSumsFlatInverted",
                                                   {Slope::Third, wooferAndTweeter(1000, 8)},
                                                   {false, true},
                                                   allThirdOctaves,
                                                   -0.01,
                                                   0.01}),
                         [](const auto& info) { return info.param.name; });

TEST(Response, ThirdOrderMidrangeShuntIsL3AndC3InParallel)
{
    // Where L3 and C3 resonate, the branch across the line takes no current:
    // the loudspeaker sees the five series parts alone.
    const Design design{Slope::Third, midrange(500, 3000, 8), 1};
    // Scale 1 here, so the response uses the same values as the calculation read below.
    const Response response = responseOf(design);
    const Crossover& described = crossover(Slope::Third);
    const Calculation calculation = described.calculate(design.values, ".");
    // Looks up a midrange component's calculated value by its label.
    const auto value = [&](std::string_view label) {
        for (const ResultValue& result : calculation.results) {
            const Result& component = described.results[result.result];
            if (component.group == Group::Midrange && component.label == label)
                return result.value;
        }
        return 0.0;
    };
    // The values are in mH and µF, hence the 1e-3 and 1e-6. f = 1/(2π√(L3·C3)) is where the
    // parallel pair's impedance becomes infinite.
    const double frequency =
        1 / (2 * std::numbers::pi * std::sqrt(value("L3") * 1e-3 * value("C3") * 1e-6));
    const std::complex<double> jw(0, 2 * std::numbers::pi * frequency);
    // The 8 Ω load in series with C1, L1, C2 and L2, their reactances taken at jω.
    const std::complex<double> chain = 8.0 + 1.0 / (jw * value("C1") * 1e-6) +
                                       jw * value("L1") * 1e-3 + 1.0 / (jw * value("C2") * 1e-6) +
                                       jw * value("L2") * 1e-3;
    // A plain voltage divider: the load's share of the chain.
    const std::complex<double> expected = 8.0 / chain;
    // Compares the complex values, so the phase must agree as well as the level.
    EXPECT_NEAR(std::abs(response.transfer(0, frequency) - expected), 0, 1e-9);
}

struct PolarityCase
{
    const char* name;
    Design design;
    // The expected flags, one per group in group order.
    std::vector<bool> inverted;
};

class PolarityTest : public testing::TestWithParam<PolarityCase>
{
};

TEST_P(PolarityTest, SumsFlattest)
{
    // Vectors compare element by element, so the length must also equal the number of groups.
    EXPECT_EQ(choosePolarity(responseOf(GetParam().design)), GetParam().inverted);
}

// Woofer below 500 Hz, midrange 500–3000 Hz, tweeter above 3000 Hz, each into 8 Ω.
Values threeWay()
{
    Values values = wooferAndTweeter(500, 8);
    values.fc3 = 3000;
    values.fc1 = 500;
    values.fc2 = 3000;
    values.rvg1 = 8;
    return values;
}

// In the second-order cases the inverted group turns the null at the crossover into +3 dB. The
// third-order pair is flat either way, so the choice falls on leaving both as connected.
INSTANTIATE_TEST_SUITE_P(
    Responses, PolarityTest,
    testing::Values(
        PolarityCase{"SecondOrderTweeterInverted",
                     {Slope::Second, wooferAndTweeter(1000, 8)},
                     {false, true}},
        // Both are flat: the one with nothing inverted.
        PolarityCase{"ThirdOrderAsItIs", {Slope::Third, wooferAndTweeter(1000, 8)}, {false, false}},
        PolarityCase{
            "SecondOrderMidrangeInverted", {Slope::Second, threeWay(), 1}, {false, true, false}},
        PolarityCase{"OneGroupAsItIs", {Slope::First, woofer(3000, 8)}, {false}}),
    [](const auto& info) { return info.param.name; });

struct PointsCase
{
    const char* name;
    Design design;
    // Each entry is a band edge in whole hertz, or nullopt where the level never reaches -3 dB.
    std::vector<std::optional<int>> points;
};

class Minus3dBTest : public testing::TestWithParam<PointsCase>
{
};

TEST_P(Minus3dBTest, FallsWhereTheLevelPasses3dB)
{
    EXPECT_EQ(minus3dBPoints(responseOf(GetParam().design), 0), GetParam().points);
}

// Worked midrange edges: f/3000 - 500/f = ±1 gives f² ∓ 3000f - 1.5e6 = 0. That puts the roots at
// (±3000 + √1.5e7)/2, which are 436.5 and 3436.5 Hz.
INSTANTIATE_TEST_SUITE_P(
    Responses, Minus3dBTest,
    testing::Values(
        PointsCase{"FirstOrderWooferAtItsCorner", {Slope::First, woofer(3000, 8)}, {3000}},
        // 6.28 for 2 pi makes the coil larger and the corner a twentieth of a per
        // cent lower.
        PointsCase{"FirstOrderWooferAsCalculated", {Slope::First, woofer(3000, 8), 1}, {2998}},
        // A series resonant circuit: |f/fc2 - fc1/f| = 1 at 436.5 and 3436.5 Hz.
        PointsCase{"FirstOrderMidrange", {Slope::First, midrange(500, 3000, 8)}, {436, 3436}},
        PointsCase{"ThirdOrderTweeter",
                   {Slope::Third,
                    [] {
                        // Only the tweeter's corner and load are set, and one edge is expected, at
                        // 5000 Hz.
                        Values values;
                        values.fc3 = 5000;
                        values.rvg2 = 6;
                        return values;
                    }()},
                   {5000}},
        // Its shunt branch a thousand times too large a capacitor: the band
        // never comes within 3 dB.
        PointsCase{"MidrangeTooNarrow",
                   {Slope::Third, midrange(500, 800, 8), exactParts, "C3", 1000},
                   {std::nullopt, std::nullopt}}),
    [](const auto& info) { return info.param.name; });

} // namespace
