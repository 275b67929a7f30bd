#include "driver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Complex = std::complex<double>;

Complex modelledImpedance(const DriverParameters& driver, double frequency)
{
    Complex z = driver.re.value_or(0);
    if (driver.le)
        z += Complex(0, 2 * std::numbers::pi * frequency * *driver.le * 1e-3);
    if (driver.re && driver.hasResonance()) {
        const double res = *driver.re * *driver.qms / *driver.qes;
        const double detuning = frequency / *driver.fs - *driver.fs / frequency;
        z += res / Complex(1, *driver.qms * detuning);
    }
    return z;
}

Complex measuredImpedance(const std::vector<ImpedancePoint>& points, double frequency)
{
    const auto polar = [](double magnitude, double degrees) {
        return std::polar(magnitude, degrees * std::numbers::pi / 180);
    };
    if (frequency <= points.front().frequency)
        return polar(points.front().magnitude, points.front().phase);
    if (frequency >= points.back().frequency)
        return polar(points.back().magnitude, points.back().phase);
    const auto above =
        std::upper_bound(points.begin(), points.end(), frequency,
                         [](double f, const ImpedancePoint& point) { return f < point.frequency; });
    const ImpedancePoint& a = *(above - 1);
    const ImpedancePoint& b = *above;
    const double t = std::log(frequency / a.frequency) / std::log(b.frequency / a.frequency);
    return polar(a.magnitude + (b.magnitude - a.magnitude) * t, a.phase + (b.phase - a.phase) * t);
}

Complex Driver::impedance(double frequency) const
{
    if (!measured.empty())
        return measuredImpedance(measured, frequency);
    return modelledImpedance(parameters, frequency);
}
