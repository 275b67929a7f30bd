#include "box.h"
#include "loudspeaker.h"
#include "response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

struct ClassicCase
{
    const char* name;
    DriverParameters driver;
};

using ClassicModelTest = testing::TestWithParam<ClassicCase>;

// In free air and in a closed box the circuit is the textbook's driver with
// fs, Qes and Qms raised √(1 + Vas/Vb) times: Z = Ze + Res / (1 + jQms(f/fs
// − fs/f)) and H = s² / [(Ze/Re)(s² + s ωs/Qms + ωs²) + s ωs/Qes].
TEST_P(ClassicModelTest, IsTheTextbooksDriverWithItsBoxsStiffness)
{
    const DriverParameters& d = GetParam().driver;
    const double scale = d.vas ? std::sqrt(1 + *d.vas / *d.vb) : 1;
    const double fs = *d.fs * scale, qes = *d.qes * scale, qms = *d.qms * scale;
    for (double f = 10; f < 40000; f *= 1.5) {
        const Complex s(0, 2 * pi * f);
        const Complex ze = coilImpedance(d, s), omega = 2 * pi * fs;
        const Complex z = ze + *d.re * qms / qes / Complex(1, qms * (f / fs - fs / f));
        const Complex h =
            s * s / (ze / *d.re * (s * s + s * omega / qms + omega * omega) + s * omega / qes);
        EXPECT_NEAR(std::abs(modelledImpedance(d, f) / z - 1.0), 0, 1e-9) << f;
        EXPECT_NEAR(std::abs(modelledSound(d, f) / h - 1.0), 0, 1e-9) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Box, ClassicModelTest,
    testing::Values(
        ClassicCase{"FreeAir", {.re = 5.6, .le = 0.42, .fs = 38, .qes = 0.39, .qms = 3.1}},
        ClassicCase{
            "ClosedBox",
            {.re = 5.6, .le = 0.42, .fs = 38, .qes = 0.39, .qms = 3.1, .vas = 40, .vb = 20}},
        ClassicCase{"ClosedBoxLossyCoil",
                    {.re = 6.1,
                     .le = 0.3,
                     .fs = 30,
                     .qes = 0.5,
                     .qms = 6,
                     .vas = 90,
                     .vb = 30,
                     .r2 = 4.2,
                     .l2 = 0.8}}),
    [](const auto& info) { return info.param.name; });

struct CoilCase
{
    const char* name;
    double frequency;
    Complex impedance; // Ze, ohms
};

using LossyCoilTest = testing::TestWithParam<CoilCase>;

// Re 6 Ω, Le 0.5 mH, R2 5 Ω ∥ L2 1 mH: far below R2 / (2π L2) = 796 Hz the
// coil is Le + L2, far above it Le in series with R2.
TEST_P(LossyCoilTest, IsLePlusL2BelowAndLeWithR2Above)
{
    const CoilCase& row = GetParam();
    const DriverParameters coil{.re = 6, .le = 0.5, .r2 = 5, .l2 = 1};
    const Complex ze = modelledImpedance(coil, row.frequency);
    EXPECT_NEAR(std::abs(ze / row.impedance - 1.0), 0, 0.01) << ze;
}

INSTANTIATE_TEST_SUITE_P(Box, LossyCoilTest,
                         testing::Values(CoilCase{"Low", 20, {6, 2 * pi * 20 * 1.5e-3}},
                                         CoilCase{"High", 40000, {6 + 5, 2 * pi * 40000 * 0.5e-3}},
                                         CoilCase{"AtTheCorner", 5 / (2 * pi * 1e-3),
                                                  Complex(6 + 2.5, 2.5 + 2.5)}),
                         [](const auto& info) { return info.param.name; });

// The fourth-order Butterworth alignment: fb = fs, α = 1.41, Qts = 0.383,
// hardly any losses (Qms and Ql of 100).
const DriverParameters butterworth{.re = 6,
                                   .fs = 30,
                                   .qes = 1 / (1 / 0.383 - 0.01),
                                   .qms = 100,
                                   .vas = 141,
                                   .vb = 100,
                                   .fb = 30,
                                   .ql = 100};

TEST(VentedBoxTest, IsButterworthsMinusThreeAtFbFallingTwentyFourDecibelsAnOctave)
{
    EXPECT_EQ(boxKind(butterworth), BoxKind::Vented);
    EXPECT_NEAR(level(modelledSound(butterworth, 30)), halfPowerLevel, 0.2);
    EXPECT_NEAR(level(modelledSound(butterworth, 3000)), 0, 0.01);
    for (double f : {30.0 / 8, 30.0 / 16})
        EXPECT_NEAR(level(modelledSound(butterworth, f)) - level(modelledSound(butterworth, f / 2)),
                    24, 0.3)
            << f;
}

// The port's resonance splits the driver's peak in two, with a minimum
// between them near fb.
TEST(VentedBoxTest, HasTwoImpedancePeaksAndAMinimumNearFb)
{
    const auto z = [](double f) { return std::abs(modelledImpedance(butterworth, f)); };
    std::vector<double> turns; // where |Z| turns, up or down
    for (double f = 5; f < 300; f *= 1.001) {
        if ((z(f) - z(f / 1.001)) * (z(f * 1.001) - z(f)) < 0)
            turns.push_back(f);
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_GT(z(turns[0]), z(turns[1]));
    EXPECT_NEAR(turns[1], 30, 3);
}

} // namespace
