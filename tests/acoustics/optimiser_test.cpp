#include "loudspeaker.h"
#include "optimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace {

// The windows' example: woofer 500 Hz, midrange 500–3000 Hz, tweeter
// 3000 Hz, each 8 ohms.
const Values example{500, 8, 500, 3000, 8, 3000, 8};

const DriverParameters woofer{
    .re = 5.6, .le = 0.42, .fs = 38, .qes = 0.39, .qms = 3.1, .spl = 87.5};
const DriverParameters midrange{.re = 5.8, .le = 0.3, .fs = 60, .qes = 0.5, .qms = 4, .spl = 88};
const DriverParameters tweeter{.re = 5.2, .le = 0.05, .fs = 800, .qes = 0.9, .qms = 2.5, .spl = 91};
// The woofer and the midrange in closed boxes.
const DriverParameters boxedWoofer{
    .re = 5.6, .le = 0.42, .fs = 38, .qes = 0.39, .qms = 3.1, .spl = 87.5, .vas = 40, .vb = 20};
const DriverParameters boxedMidrange{
    .re = 5.8, .le = 0.3, .fs = 60, .qes = 0.5, .qms = 4, .spl = 88, .vas = 5, .vb = 5};

// A driver's data-sheet sound measured with its phase, delayed by `delay`
// seconds, at 1000·2^(k/48) Hz: every frequency the deviation is told at.
Driver measured(const DriverParameters& sheet, double delay)
{
    Driver driver{{.re = sheet.re}, {}, {{}, true}};
    for (int k = -240; k <= 260; ++k) {
        const double f = 1000 * std::exp2(k / 48.0);
        const std::complex<double> p = modelledSound(sheet, f);
        driver.response.points.push_back(
            {f, level(p),
             (std::arg(p) - 2 * std::numbers::pi * f * delay) * 180 / std::numbers::pi});
    }
    return driver;
}

// A 4 mH coil of wire of 0.5 ohms a millihenry has 1 ohm: into 8 ohms, the
// woofer's filter passes 8/9 of the voltage well below its frequency.
TEST(CoilResistance, AddsTheWireOfEachCoilToItsBranch)
{
    const CrossoverDesign design{Slope::First, {.fc = 3000, .rvg = 8}, {}, {}, 0.5};
    const Evaluation evaluation(design, {Series::E12, {{{Group::Woofer, "L"}, {4000}}}});
    EXPECT_DOUBLE_EQ(evaluation.response().values()[0].resistance, 1);
    EXPECT_NEAR(std::abs(evaluation.response().transfer(0, 0.01)), 8.0 / 9, 1e-9);
}

class IntentTest : public testing::TestWithParam<Slope>
{
};

// The exact values with ideal coils into resistors are the design's intent.
TEST_P(IntentTest, DeviatesNotAtAllWithTheExactValuesIntoResistors)
{
    const CrossoverDesign design{GetParam(), example};
    const Deviation deviation = deviationOf(Evaluation(design, {}), {});
    EXPECT_NEAR(deviation.total, 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Slopes, IntentTest,
                         testing::Values(Slope::First, Slope::Second, Slope::Third));

// What a microphone hears only later, from every loudspeaker alike, sums
// the same.
TEST(Deviation, IsUnchangedByADelayCommonToEveryResponseFile)
{
    CrossoverDesign design{Slope::Second, example};
    const auto deviation = [&](double delay) {
        design.loudspeakers.drivers = {measured(woofer, delay), measured(midrange, delay),
                                       measured(tweeter, delay)};
        return deviationOf(Evaluation(design, {Series::E12, {}}), {}).total;
    };
    const double now = deviation(0);
    EXPECT_GT(now, 0.1);
    EXPECT_NEAR(deviation(0.0001), now, 1e-9);
}

// Loudspeakers that are points at the baffle's centre sound alike in every
// direction of the listening window: its sum is the axis's.
TEST(Deviation, IsTheAxisWhereTheWindowHearsAlike)
{
    const CrossoverDesign design{Slope::Second, example, {{Driver{woofer}, Driver{midrange}}, {}}};
    const Evaluation evaluation(design, {Series::E12, {}});
    const Deviation axis = deviationOf(evaluation, {});
    EXPECT_GT(axis.sum, 0.1);
    EXPECT_NEAR(deviationOf(evaluation, {.heardAt = HeardAt::ListeningWindow}).sum, axis.sum, 1e-9);
}

// All its tolerances 0, every build is the parts as chosen.
TEST(Spread, IsTheDeviationWithoutTolerances)
{
    const CrossoverDesign design{Slope::Second, example, {{Driver{woofer}, Driver{midrange}}, {}}};
    const Evaluation evaluation(design, {Series::E12, {}});
    EXPECT_EQ(spreadOf(evaluation, {.tolerances = {0, 0, 0}}), deviationOf(evaluation, {}).total);
    EXPECT_GT(spreadOf(evaluation, {}), deviationOf(evaluation, {}).total);
}

// From a third to three times the value, each value once, each part at
// least 5 % of a pair's sum, a single value before a pair.
TEST(ValuesToBuy, AreEachValueOnceFromAThirdToThreeTimes)
{
    const std::vector<Bought> values = valuesToBuy(1, Series::E12);
    std::int64_t last = 333;
    for (const Bought& parts : values) {
        const std::int64_t sum = std::accumulate(parts.begin(), parts.end(), std::int64_t{0});
        EXPECT_GT(sum, last);
        EXPECT_GE(20 * parts.back(), sum);
        last = sum;
    }
    EXPECT_LE(last, 3000);
    // 2.2 is a value of E12, and 1.2 + 1 as well.
    EXPECT_NE(std::find(values.begin(), values.end(), Bought{2200}), values.end());
    EXPECT_EQ(std::find(values.begin(), values.end(), Bought{1200, 1000}), values.end());
    EXPECT_TRUE(valuesToBuy(0.001, Series::E12).empty());
}

// A driver of `diameter` mm, its centre `y` mm up the baffle: it beams
// as a piston.
Driver beaming(Driver driver, double diameter, double y)
{
    driver.parameters.d = diameter;
    driver.parameters.y = y;
    return driver;
}

using ChoiceTest = testing::TestWithParam<HeardAt>;

// The choice is no worse than the nearest parts, and no part's next value
// up or down in its list is better, on the axis and in the listening
// window alike.
TEST_P(ChoiceTest, FindsAChoiceNoNeighbourImprovesOn)
{
    const CrossoverDesign design{
        Slope::Second,
        {.fc = 2000, .rvg = 8, .fc3 = 2000, .rvg2 = 8},
        {{beaming(Driver{woofer}, 170, 200), {}, beaming(Driver{tweeter}, 25, 400)},
         {.lpad = true}},
        {.baffleWidth = 200},
        0.3,
        Series::E12,
        {.heardAt = GetParam()}};
    const auto found = optimise(design);
    ASSERT_TRUE(std::holds_alternative<Optimised>(found));
    const Optimised& optimised = std::get<Optimised>(found);
    ASSERT_TRUE(optimised.before);
    EXPECT_LE(optimised.deviation.total, *optimised.before);
    EXPECT_EQ(optimised.deviation.total,
              deviationOf(Evaluation(design, optimised.parts), design.aims).total);
    // The woofer's C and L, the tweeter's C and L, its L-pad's Rs and Rp.
    ASSERT_EQ(optimised.parts.chosen.size(), 6u);
    const Evaluation exact(design, {});
    for (const auto& [name, bought] : optimised.parts.chosen) {
        const auto component =
            std::find_if(exact.components().begin(), exact.components().end(),
                         [&](const ComponentValue& c) { return nameOf(c) == name; });
        const std::vector<Bought> values = valuesToBuy(component->value, Series::E12);
        const auto at = std::find(values.begin(), values.end(), bought);
        ASSERT_NE(at, values.end());
        for (const auto neighbour : {at - 1, at + 1}) {
            if (neighbour < values.begin() || neighbour >= values.end())
                continue;
            PartsChoice moved = optimised.parts;
            moved.chosen[name] = *neighbour;
            EXPECT_GE(deviationOf(Evaluation(design, moved), design.aims).total,
                      optimised.deviation.total - 0.001)
                << "part " << name.label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HeardAt, ChoiceTest,
                         testing::Values(HeardAt::Axis, HeardAt::ListeningWindow));

// Held to a least load the free choice falls below, the choice keeps to
// it at every frequency it is held at; where no choice can, the nearest
// parts' load is told.
TEST(Optimiser, KeepsTheLoadAtTheLeastGiven)
{
    CrossoverDesign design{Slope::Second,
                           {.fc = 500, .rvg = 8, .fc3 = 3000, .rvg2 = 8},
                           {{Driver{woofer}, {}, Driver{tweeter}}, {}},
                           {},
                           0,
                           Series::E12};
    const auto leastHeld = [&](const Aims& aims) {
        design.aims = aims;
        const auto found = optimise(design);
        const Evaluation chosen(design, std::get<Optimised>(found).parts);
        double least = std::numeric_limits<double>::infinity();
        for (double frequency : deviationFrequencies({20, 20000}))
            least = std::min(least, std::abs(chosen.response().load(frequency)));
        return least;
    };
    ASSERT_LT(leastHeld({}), 4.5);
    EXPECT_GE(leastHeld({.leastLoad = 4.5}), 4.5);

    design.aims = {.leastLoad = 100};
    const auto none = optimise(design);
    ASSERT_TRUE(std::holds_alternative<LoadBelowLeast>(none));
    EXPECT_EQ(std::get<LoadBelowLeast>(none).nearest.ohms,
              loadMinimum(Evaluation(design, {Series::E12, {}}).response()).ohms);
}

using SearchTest = testing::TestWithParam<CrossoverDesign>;

// A search from four times the starts, two parts moving six places at once,
// finds no choice better by 0.02 dB.
TEST_P(SearchTest, ComesWithinTwoHundredthsOfAHeavierSearch)
{
    const auto found = [&](const Effort& effort) {
        return std::get<Optimised>(optimiseWith(GetParam(), effort)).deviation;
    };
    EXPECT_LE(found({}).total, found({.starts = 64, .pairReach = 6}).total + 0.02);
}

// Third order, three ways in boxes with coils of wire: too long a search
// under the sanitizers.
const CrossoverDesign searched[] = {
    {Slope::First,
     example,
     {{measured(woofer, 0), measured(midrange, 0), measured(tweeter, 0)}, {}},
     {},
     0,
     Series::E12},
    {Slope::First,
     example,
     {{beaming(measured(woofer, 0), 170, 200), beaming(measured(midrange, 0), 100, 500),
       beaming(measured(tweeter, 0), 25, 700)},
      {}},
     {},
     0,
     Series::E12,
     {.heardAt = HeardAt::ListeningWindow}},
#ifndef __SANITIZE_ADDRESS__
    {Slope::Third,
     example,
     {{Driver{boxedWoofer}, Driver{boxedMidrange}, Driver{tweeter}}, {.lpad = true}},
     {.baffleWidth = 200},
     1.5,
     Series::E12},
#endif
};
INSTANTIATE_TEST_SUITE_P(Designs, SearchTest, testing::ValuesIn(searched));

} // namespace
