#include "ratings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

struct RatingCase
{
    std::string_view name;
    CrossoverDesign design;
    Series series;
    std::string_view label; // the first part of this label
    double peakOverVolts;   // its peak over √2·V (a capacitor) or V/8 Ω (a coil)
};

Values woofer(double fc, double r)
{
    Values values;
    values.fc = fc;
    values.rvg = r;
    return values;
}

Values tweeter(double fc, double r)
{
    Values values;
    values.fc3 = fc;
    values.rvg2 = r;
    return values;
}

DriverParameters notchedWoofer()
{
    DriverParameters driver;
    driver.re = 6;
    driver.fs = 60;
    driver.qes = 2;
    driver.qms = 5;
    return driver;
}

PartRating partNamed(const std::vector<PartRating>& ratings, std::string_view label)
{
    const auto found = std::find_if(ratings.begin(), ratings.end(),
                                    [&](const PartRating& r) { return r.label == label; });
    return found == ratings.end() ? PartRating{} : *found;
}

class PartRatingTest : public testing::TestWithParam<RatingCase>
{
};

// Figures a builder works out by hand: a coil of 1 mH into 8 Ω takes the
// full amplifier's current at the lowest frequency; a first-order tweeter's
// capacitor holds the whole voltage below its corner, a second-order's
// rises 1.27 times above it just below; a notch's capacitor at a resonance
// of Qes·Qms/(Qes + Qms) > 1 sees more than the amplifier's voltage.
TEST_P(PartRatingTest, PeaksAsWorkedOutByHand)
{
    const RatingCase& c = GetParam();
    const Evaluation evaluation(c.design, PartsChoice{c.series, {}});
    const double volts = amplifierVolts(100);
    const PartRating part = partNamed(partRatings(evaluation, 100), c.label);
    const double scale = part.kind == Component::Capacitor ? std::sqrt(2.0) * volts : volts / 8;
    EXPECT_NEAR(part.peak / scale, c.peakOverVolts, 0.01);

    // A quarter of the power: half the volts and amperes, a quarter of the watts.
    const PartRating quarter = partNamed(partRatings(evaluation, 25), c.label);
    EXPECT_NEAR(quarter.peak / part.peak, part.kind == Component::Resistor ? 0.25 : 0.5, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Ratings, PartRatingTest,
    testing::Values(RatingCase{"CoilOfOneMillihenryIntoEightOhms",
                               {Slope::First, woofer(1274, 8)},
                               Series::E12,
                               "L",
                               0.99987},
                    RatingCase{"FirstOrderTweeterCapacitor",
                               {Slope::First, tweeter(3000, 8)},
                               Series::E12,
                               "C",
                               0.99961},
                    RatingCase{"SecondOrderTweeterCapacitor",
                               {Slope::Second, tweeter(3000, 8)},
                               Series::E12,
                               "C",
                               1.27},
                    RatingCase{"NotchCapacitorAtAResonanceOfHighQ",
                               {Slope::Second,
                                woofer(600, 6),
                                {{Driver{notchedWoofer()}, {}, {}}, {.notch = true}}},
                               Series::E24,
                               "Cn",
                               1.52}),
    [](const testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

// The least of each list at or above what the part takes; nothing above it.
TEST(PartRatings, BuysTheLeastRatingEnough)
{
    EXPECT_EQ(resistorRating(20, 2.6), 10.0); // twice the music's
    EXPECT_EQ(resistorRating(60, 1), 20.0);   // a fifth of the peak
    EXPECT_EQ(resistorRating(501, 1), std::nullopt);
    EXPECT_EQ(capacitorRating(63), 63.0);
    EXPECT_EQ(capacitorRating(631), std::nullopt);
    EXPECT_EQ(wireDiameter(0.79), 0.6);          // 0.5 mm carries 0.785 A
    EXPECT_EQ(wireDiameter(12.6), std::nullopt); // 2.0 mm carries 12.57 A
}

// A tweeter's L-pad behind a capacitor so large that it passes everything,
// into a driver of Re alone: its resistors' currents are the same at every
// frequency, so each takes at its peak eight times its music.
TEST(PartRatings, SteadyCurrentPeaksAtEightTimesTheMusic)
{
    Values values = woofer(1000, 8);
    values.fc3 = 3000;
    values.rvg2 = 8;
    const CrossoverDesign design{
        Slope::First,
        values,
        {{Driver{{.re = 8, .spl = 88}}, {}, Driver{{.re = 8, .spl = 94}}}, {.lpad = true}}};
    const Evaluation nearest(design, PartsChoice{Series::E12, {}});
    const auto capacitor = std::find_if(
        nearest.components().begin(), nearest.components().end(),
        [](const ComponentValue& c) { return c.group == Group::Tweeter && c.label == "C"; });
    ASSERT_NE(capacitor, nearest.components().end());
    const Evaluation evaluation(design,
                                PartsChoice{Series::E12, {{nameOf(*capacitor), {1'000'000'000}}}});
    int resistors = 0;
    for (const PartRating& part : partRatings(evaluation, 100)) {
        if (part.kind != Component::Resistor || part.group != Group::Tweeter)
            continue;
        ++resistors;
        EXPECT_NEAR(part.peak / *part.music, 8, 1e-3) << part.label;
    }
    EXPECT_GE(resistors, 2);
}

} // namespace
