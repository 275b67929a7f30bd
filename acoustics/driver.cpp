/*
 * Checks a data sheet's numbers against the rules that tie them together and drops any group that
 * breaks them, passing the box's rules on to boxRules and keptBox after its own. It works out a
 * driver's impedance either from a measurement, read between its points, or from the model of coil
 * plus moving system. It also reads and writes data-sheet numbers as plain digits with at most one
 * point.
 */
#include "driver.h"

#include "box.h"
#include "display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

using Complex = std::complex<double>;

std::vector<DriverRule> brokenRules(const DriverParameters& driver)
{
    std::vector<DriverRule> broken;
    // Any one of fs, Qes or Qms given without the other two breaks the rule; if none is given,
    // nothing is broken.
    if ((driver.fs || driver.qes || driver.qms) && !driver.hasResonance())
        broken.push_back(DriverRule::ResonanceWhole);
    // The else keeps an incomplete R2/L2 pair from also being reported as lacking Le; a whole pair
    // with Le absent or equal to 0 breaks the second rule.
    if ((driver.r2 || driver.l2) && !driver.hasLossyCoil())
        broken.push_back(DriverRule::LossyCoilWhole);
    else if (driver.hasLossyCoil() && !driver.hasInductance())
        broken.push_back(DriverRule::LossyCoilWithInductance);
    const std::vector<DriverRule> box = boxRules(driver);
    broken.insert(broken.end(), box.begin(), box.end());
    return broken;
}

DriverParameters keptByRules(DriverParameters driver)
{
    if (!driver.hasResonance())
        driver.fs.reset(), driver.qes.reset(), driver.qms.reset();
    // Either coil rule broken removes both R2 and L2, so a kept pair always has Le above 0.
    if (!driver.hasLossyCoil() || !driver.hasInductance())
        driver.r2.reset(), driver.l2.reset();
    return keptBox(driver);
}

bool levelsAgree(const std::vector<bool>& levels)
{
    return std::all_of(levels.begin(), levels.end(), [](bool level) { return level; }) ||
           std::none_of(levels.begin(), levels.end(), [](bool level) { return level; });
}

Complex coilImpedance(const DriverParameters& driver, Complex s)
{
    Complex z = driver.re.value_or(0);
    // Le and L2 are in mH, so the factor 1e-3 turns them into henries before multiplying by s.
    if (driver.le)
        z += s * (*driver.le * 1e-3);
    if (driver.hasLossyCoil()) {
        const Complex sL2 = s * (*driver.l2 * 1e-3);
        // This term tends to 0 as the frequency falls and to R2 as it rises.
        z += *driver.r2 * sL2 / (*driver.r2 + sL2);
    }
    return z;
}

Complex modelledImpedance(const DriverParameters& driver, double frequency)
{
    const Complex s(0, 2 * std::numbers::pi * frequency);
    Complex z = coilImpedance(driver, s);
    // The motional part is scaled by Re, so without Re only the coil is modelled even when the
    // resonance is given.
    if (driver.re && driver.hasResonance())
        z += *driver.re / motionOf(driver).admittance(s);
    return z;
}

Complex measuredImpedance(const std::vector<ImpedancePoint>& points, double frequency)
{
    const auto polar = [](double magnitude, double degrees) {
        return std::polar(magnitude, degrees * std::numbers::pi / 180);
    };
    // Outside the measured span, the nearest end's values are held rather than extrapolated.
    if (frequency <= points.front().frequency)
        return polar(points.front().magnitude, points.front().phase);
    if (frequency >= points.back().frequency)
        return polar(points.back().magnitude, points.back().phase);
    // Here the frequency lies strictly between the ends, so the first point above it is neither
    // the first point nor past the last, and above - 1 is a valid point.
    const auto above =
        std::upper_bound(points.begin(), points.end(), frequency,
                         [](double f, const ImpedancePoint& point) { return f < point.frequency; });
    const ImpedancePoint& a = *(above - 1);
    const ImpedancePoint& b = *above;
    // t is the position on a log-frequency axis: with a at 100 Hz and b at 1000 Hz, 316 Hz gives t
    // ≈ 0.5.
    const double t = std::log(frequency / a.frequency) / std::log(b.frequency / a.frequency);
    return polar(a.magnitude + (b.magnitude - a.magnitude) * t, a.phase + (b.phase - a.phase) * t);
}

Complex Driver::impedance(double frequency) const
{
    // When a measurement is present, it replaces the data-sheet model entirely.
    if (!measured.empty())
        return measuredImpedance(measured, frequency);
    return modelledImpedance(parameters, frequency);
}

std::string DriverField::rangeText() const
{
    return (aboveLowest ? "над " : "от ") + numberText(lowest, ".") + " до " +
           numberText(highest, ".");
}

std::optional<double> driverNumber(std::string_view digits)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Signs, exponents, a lone point and empty text all fail here, before from_chars sees them.
    const bool digitsAndPoint =
        std::any_of(digits.begin(), digits.end(), isDigit) &&
        std::all_of(digits.begin(), digits.end(), [&](char c) { return isDigit(c) || c == '.'; }) &&
        std::count(digits.begin(), digits.end(), '.') <= 1;
    if (!digitsAndPoint)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (end != digits.data() + digits.size())
        return std::nullopt;
    if (error == std::errc())
        return value;
    // Beyond a double: too large, or with only zeros before its point too
    // near 0, and then 0 as a design file takes it.
    const std::string_view whole = digits.substr(0, digits.find('.'));
    // Text without a point makes whole the full text, because find returns npos; so "000" beyond
    // range gives 0, and any nonzero digit before the point gives infinity.
    return std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; })
               ? 0
               : std::numeric_limits<double>::infinity();
}

std::string driverNumberText(double value)
{
    // The fixed notation of extreme doubles runs to hundreds of characters; 1e308 alone prints 309
    // digits.
    char digits[400];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    return {digits, end};
}

bool fitsDriverField(double value)
{
    return driverNumberText(value).size() <= longestDriverNumber;
}
