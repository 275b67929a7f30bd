#include "evaluation.h"
#include "spin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// A file flat in frequency at `decibels` and `degrees`.
MeasuredResponse flatResponse(double decibels, double degrees)
{
    MeasuredResponse response{{}, true, false};
    for (double f = 10; f <= 40000; f *= 10)
        response.points.push_back({f, decibels, degrees});
    return response;
}

// A set measured every 10° of one side, from 0 to 180, of levels in dB.
std::vector<AngleResponse> setOf(double (*decibels)(double angle))
{
    std::vector<AngleResponse> set;
    for (int angle = 0; angle <= 180; angle += 10)
        set.push_back({angle, flatResponse(90 + decibels(angle), 0)});
    return set;
}

// A first-order woofer at 1 kHz into the group's drivers.
Response wooferInto(const Drivers& drivers)
{
    static const Values values{.fc = 1000, .rvg = 8};
    const Crossover& described = crossover(Slope::First);
    std::vector<Unsuggested> none;
    ResponseValues taken = takenValues(
        described, values, designComponents(described, described.calculate(values, "."), {}, "."),
        {}, {}, 0, none);
    return Response(described, std::move(taken), values, drivers, std::nullopt);
}

double cosine(double angle)
{
    return std::cos(angle * pi / 180);
}

struct SpinCase
{
    const char* name;
    double (*decibels)(double angle);
    double onLessPower;
};

class SpinTest : public testing::TestWithParam<SpinCase>
{
};

// One group whose driver stands at O with a set measured in its own box: of
// the standard's 70 directions, an ideal cardioid's sound power is 4.68 dB
// below its axis (4.77 over the whole sphere) and a dipole's 4.42 dB; an
// omnidirectional loudspeaker's every figure is its axis'.
TEST_P(SpinTest, WeighsTheDirectionsAsTheStandard)
{
    const SpinCase& row = GetParam();
    Drivers drivers;
    drivers[0] = Driver{{.re = 8}, {}, flatResponse(90, 0), setOf(row.decibels)};
    const Response response = wooferInto(drivers);
    const SoundResponse sound(response, drivers, {});
    const Spin spin = spinAt(sound, {false}, 500);
    EXPECT_NEAR(spin.on - spin.power, row.onLessPower, 0.005);
    if (row.onLessPower == 0) {
        for (double figure : {spin.window, spin.reflections, spin.inRoom})
            EXPECT_NEAR(figure, spin.on, 0.005);
        EXPECT_NEAR(spin.powerIndex, 0, 0.005);
        EXPECT_NEAR(spin.reflectionsIndex, 0, 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directivity, SpinTest,
    testing::Values(
        SpinCase{"Omnidirectional", [](double) { return 0.0; }, 0},
        SpinCase{"Cardioid",
                 [](double a) { return a == 180 ? -200 : 20 * std::log10((1 + cosine(a)) / 2); },
                 4.68},
        SpinCase{"Dipole",
                 [](double a) { return a == 90 ? -200 : 20 * std::log10(std::fabs(cosine(a))); },
                 4.42}),
    [](const auto& info) { return info.param.name; });

TEST(Directivity, SoundPowerWeightsCoverTheSeventyDirections)
{
    std::set<std::pair<Orbit, double>> directions;
    double weights = 0;
    for (std::size_t k = 0; k < spinDirections; ++k) {
        const Direction direction = spinDirection(k);
        directions.insert({direction.orbit, direction.angle});
        weights += soundPowerWeight(direction);
    }
    EXPECT_EQ(directions.size(), spinDirections);
    EXPECT_NEAR(weights, 0.996373, 1e-6);
}

struct SetCase
{
    const char* name;
    std::vector<AngleResponse> set; // each file flat
    double angle;
    double decibels, degrees;
};

class SetTest : public testing::TestWithParam<SetCase>
{
};

TEST_P(SetTest, InterpolatesTheLogarithmRoundTheCircle)
{
    const SetCase& row = GetParam();
    const Complex d = SetDirectivity(row.set).at(1000, row.angle);
    EXPECT_NEAR(level(d), row.decibels, 1e-9);
    EXPECT_NEAR(std::remainder(std::arg(d) * 180 / pi - row.degrees, 360), 0, 1e-9);
}

const AngleResponse axis{0, flatResponse(90, 0)};

INSTANTIATE_TEST_SUITE_P(
    Directivity, SetTest,
    testing::Values(SetCase{"ThirdOfTheWay", {axis, {30, flatResponse(84, -60)}}, 10, -2, -20},
                    SetCase{"PhaseTheShortWayRound",
                            {axis, {10, flatResponse(90, 170)}, {20, flatResponse(90, -170)}},
                            15,
                            0,
                            180},
                    SetCase{"MirroredSide", {axis, {30, flatResponse(84, -60)}}, -30, -6, -60},
                    SetCase{
                        "BeyondTheLargestAngle", {axis, {30, flatResponse(84, -60)}}, 100, -6, -60},
                    SetCase{"ClosedThroughTheRear",
                            {{-90, flatResponse(80, 0)},
                             axis,
                             {90, flatResponse(86, 0)},
                             {180, flatResponse(60, 0)}},
                            -135,
                            -20,
                            0}),
    [](const auto& info) { return info.param.name; });

struct OffAxisCase
{
    const char* name;
    DriverParameters driver;
    Listening listening;
    Direction toward;
    double frequency;
    double decibels; // from the axis
};

class OffAxisTest : public testing::TestWithParam<OffAxisCase>
{
};

// A driver at O, so that each direction's way is the same.
TEST_P(OffAxisTest, FallsFromTheAxisByItsDirectivity)
{
    const OffAxisCase& row = GetParam();
    Drivers drivers;
    drivers[0] = Driver{row.driver};
    const Response response = wooferInto(drivers);
    const SoundResponse sound(response, drivers, row.listening);
    EXPECT_NEAR(level(sound.heard(0, row.frequency, row.toward)) -
                    level(sound.heard(0, row.frequency)),
                row.decibels, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Directivity, OffAxisTest,
    testing::Values(
        // 2·J1(v)/v is half the power at v = ka·sin 30° = 1.616.
        OffAxisCase{"PistonAtThirtyDegrees",
                    {.re = 8, .d = 200},
                    {},
                    {Orbit::Vertical, -30},
                    1.616 * 2 * speedOfSound / (2 * pi * 0.1),
                    -3.01},
        // Behind a baffle of 230 mm (f3 = 500 Hz) only what goes round the
        // box, ½·√2·f3 / (jf + √2·f3) of its step: all of it at 5 Hz, 1/1414
        // at 500 kHz.
        OffAxisCase{
            "RoundTheBoxLow", {.re = 8}, {.baffleWidth = 230}, {Orbit::Horizontal, 180}, 5, 0},
        OffAxisCase{"RoundTheBoxHigh",
                    {.re = 8},
                    {.baffleWidth = 230},
                    {Orbit::Vertical, 180},
                    500000,
                    -63.01},
        OffAxisCase{"HalfTheFrontAtNinetyDegrees",
                    {.re = 8},
                    {.baffleWidth = 230},
                    {Orbit::Horizontal, -90},
                    500000,
                    -6.02}),
    [](const auto& info) { return info.param.name; });

// Two drivers 200 mm apart across the baffle, heard from 100 m: in phase
// straight ahead, the left one's path 200 mm longer at 90° to the right.
TEST(Directivity, DriversAcrossTheBaffleDifferByTheirPathsToTheSide)
{
    const Listening listening{.distance = 100};
    const double f = 1000;
    for (const auto& [angle, metres] : {std::pair(0.0, 0.0), std::pair(90.0, 0.2)}) {
        const Direction toward{Orbit::Horizontal, angle};
        const Complex right = pathToListener({100, 0, 0}, listening, 0, toward, f);
        const Complex left = pathToListener({-100, 0, 0}, listening, 0, toward, f);
        EXPECT_NEAR(
            std::remainder(std::arg(right / left) - 2 * pi * f * metres / speedOfSound, 2 * pi), 0,
            1e-6)
            << angle;
    }
}

} // namespace
