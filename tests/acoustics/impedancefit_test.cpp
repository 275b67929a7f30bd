/*
 * Checks the impedance fit four ways: sampled from the model itself it must give back the seven
 * numbers it came from; on measured files its error must come within 1 % of the least reached by a
 * bounded search from four starts; measurements without points in the band or without a resonance
 * must be refused with a reason; and fitted keys are written to four significant digits. errorOf
 * is the common yardstick. driverOf fills a driver in driverFields' order, so the arrays,
 * fittedCount and driverFields must all list the fields alike.
 */
#include "impedancefit.h"
#include "minimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

// The tests read driverFields[0] to [6] as these seven, so its first entries must stay in this
// order.
constexpr std::size_t fittedCount = 7; // Re, Le, R2, L2, fs, Qes and Qms, as in driverFields
using Numbers = std::array<double, fittedCount>;

DriverParameters driverOf(const Numbers& numbers)
{
    DriverParameters driver;
    for (std::size_t i = 0; i < fittedCount; ++i)
        driver.*driverFields[i].value = numbers[i];
    return driver;
}

// E of the driver's model over the points from 10 Hz to 20 kHz.
double errorOf(const DriverParameters& driver, const std::vector<ImpedancePoint>& points)
{
    // A double count keeps sum / count a floating division; with no point from 10 Hz to 20 kHz
    // both are 0 and the result is NaN.
    double sum = 0, count = 0;
    for (const auto& [f, magnitude, phase] : points)
        if (f >= 10 && f <= 20000) {
            const auto z = std::polar(magnitude, phase * std::numbers::pi / 180);
            // Model over measurement minus one makes the error relative: a model 1 % above the
            // measured |Z| at the same phase adds 0.0001 to the sum.
            sum += std::norm(modelledImpedance(driver, f) / z - 1.0), ++count;
        }
    return std::sqrt(sum / count);
}

// The least E of NLopt's BOBYQA on the numbers' logarithms from Re 1 or 10 Ω, fs 30 or 300 Hz.
double referenceError(const std::vector<ImpedancePoint>& points)
{
    std::vector<double> lower(fittedCount), upper(fittedCount);
    // The bounds are taken in log space; a lowest of 0 is raised to 1e-6 first, since log 0 is
    // minus infinity.
    for (std::size_t i = 0; i < fittedCount; ++i)
        lower[i] = std::log(std::max(driverFields[i].lowest, 1e-6)),
        upper[i] = std::log(driverFields[i].highest);
    const auto error = [&](const double* x) {
        Numbers numbers;
        std::transform(x, x + fittedCount, numbers.begin(), [](double v) { return std::exp(v); });
        return errorOf(driverOf(numbers), points);
    };
    double least = INFINITY;
    for (const double re : {1.0, 10.0})
        for (const double fs : {30.0, 300.0}) {
            // Le 0.1, R2 2, L2 0.05, Qes 0.5 and Qms 2 start every search. Only Re and fs differ
            // between the four runs, and the least end value of the four is kept.
            std::vector<double> x{std::log(re), std::log(0.1), std::log(2.0), std::log(0.05),
                                  std::log(fs), std::log(0.5), std::log(2.0)};
            EXPECT_TRUE(minimise(error, x, lower, upper, 0.5, 1e-9, 3000, std::atomic<bool>{}));
            least = std::min(least, error(x.data()));
        }
    return least;
}

using FitOfSampledTest = testing::TestWithParam<Numbers>;
// 200 points from 10 Hz to 20 kHz, evenly spread on a log scale, of the model itself.
TEST_P(FitOfSampledTest, GivesBackTheNumbersItWasSampledFrom)
{
    std::vector<ImpedancePoint> points;
    for (int k = 0; k < 200; ++k) {
        // k = 0 gives 10 Hz and k = 199 gives 10 · 2000 = 20 kHz, each step about 3.9 % above the
        // last.
        const double f = 10 * std::pow(2000, k / 199.0);
        const auto z = modelledImpedance(driverOf(GetParam()), f);
        points.push_back({f, std::abs(z), std::arg(z) * 180 / std::numbers::pi});
    }
    // std::get throws if the fit was refused, which fails the test.
    const auto fit = std::get<ImpedanceFit>(fitImpedance(points));
    for (std::size_t i = 0; i < fittedCount; ++i)
        EXPECT_NEAR(*(fit.driver.*driverFields[i].value) / GetParam()[i], 1, 0.005)
            << driverFields[i].key;
}

// Woofers, a midrange and tweeters, one of them resonating above 1 kHz.
INSTANTIATE_TEST_SUITE_P(Drivers, FitOfSampledTest,
                         testing::Values(Numbers{5.6, 0.42, 4.5, 1.8, 38, 0.39, 3.1},
                                         Numbers{3.2, 0.9, 2.1, 3.3, 22, 0.31, 6.5},
                                         Numbers{7, 0.6, 20, 0.8, 45, 0.45, 12},
                                         Numbers{5.8, 0.15, 6.2, 0.45, 60, 0.5, 4},
                                         Numbers{4.7, 0.03, 1.6, 0.06, 850, 0.9, 2.5},
                                         Numbers{6.1, 0.08, 3, 0.09, 1500, 1.2, 1.8}));

using FitOfFileTest = testing::TestWithParam<const char*>;
TEST_P(FitOfFileTest, FitsAsWellAsASearchFromSeveralStartsAndTellsItsError)
{
    std::ifstream file(std::filesystem::path(BRELKOT_TEST_DATA) / GetParam());
    std::vector<ImpedancePoint> points;
    for (std::string line; std::getline(file, line);)
        if (ImpedancePoint point;
            std::istringstream(line) >> point.frequency >> point.magnitude >> point.phase)
            points.push_back(point);
    const auto fit = std::get<ImpedanceFit>(fitImpedance(points));
    // The reported error must be errorOf's own figure, so both use the same band and definition.
    EXPECT_NEAR(fit.error, errorOf(fit.driver, points), 1e-12);
    EXPECT_LE(fit.error, 1.01 * referenceError(points));
}

INSTANTIATE_TEST_SUITE_P(Files, FitOfFileTest,
                         testing::Values("woofer.zma", "midrange.zma", "tweeter.zma"));

using Refusal = std::pair<std::vector<ImpedancePoint>, std::string>; // words; none: fitted
using FitRefusalTest = testing::TestWithParam<Refusal>;
TEST_P(FitRefusalTest, RefusesWithoutPointsInTheBandOrAResonanceInIt)
{
    const auto fit = fitImpedance(GetParam().first);
    // Index 0 is the fit; any other index holds the refusal's reason.
    const std::string reason = fit.index() ? std::get<std::string>(fit) : "";
    EXPECT_EQ(reason.empty(), GetParam().second.empty());
    // find of an empty string gives 0, so this only bites on refusals: their reason must contain
    // the expected words.
    EXPECT_NE(reason.find(GetParam().second), std::string::npos);
}

// Both ends of the band count; a resonance is 1.5 times the least |Z| of all, from 10 Hz to 1 kHz.
INSTANTIATE_TEST_SUITE_P(
    Measurements, FitRefusalTest,
    testing::Values(Refusal{{{5, 6, 0}, {10, 9, 30}}, ""},
                    Refusal{{{20, 6, 0}, {100, 8.9, 30}, {5000, 8, 40}}, "резонанс"},
                    Refusal{{{20, 6, 0}, {1001, 9, 30}}, "резонанс"},
                    Refusal{{{20000, 6, 0}, {25000, 9, 0}}, "резонанс"},
                    Refusal{{{25000, 6, 0}, {30000, 20, 30}}, "10 Hz до 20 kHz"}));

using Keys = std::pair<DriverParameters, std::string>;
using FittedKeysTest = testing::TestWithParam<Keys>;
TEST_P(FittedKeysTest, WritesFourSignificantDigits)
{
    EXPECT_EQ(fittedKeys(GetParam().first), GetParam().second);
}

// Trailing zeros go (3.5, not 3.500), fields without a value such as r2 and l2 are left out, small
// numbers stay in decimals (0.000001), and rounding carries: 9.99951 becomes 10 and 12345 becomes
// 12350.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FittedKeysTest,
    testing::Values(
        Keys{driverOf({5.6, 0.0421, 3.21, 0.1234, 34.56, 0.4012, 3.5}),
             "re=5.6,le=0.0421,r2=3.21,l2=0.1234,fs=34.56,qes=0.4012,qms=3.5"},
        Keys{{.re = 9.99951, .le = 0.000001, .fs = 12345, .qes = 0.000123456, .qms = 1234.0},
             "re=10,le=0.000001,fs=12350,qes=0.0001235,qms=1234"}));

} // namespace
