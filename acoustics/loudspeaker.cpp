#include "loudspeaker.h"

#include "response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <utility>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// ln|P| in nepers per dB of level.
const double nepersPerDecibel = std::log(10.0) / 20;

// Σ w^k / k² (Legendre's chi) and Σ w^k / k (atanh w) over odd k, for
// 0 ≤ w ≤ √2 − 1, where they converge fast.
struct OddSeries
{
    double chi, atanh;
};
OddSeries oddSeries(double w)
{
    OddSeries sums{0, 0};
    for (double power = w, k = 1; power > 1e-18; power *= w * w, k += 2) {
        sums.chi += power / (k * k);
        sums.atanh += power / k;
    }
    return sums;
}

// G(x) = ∫₀ˣ ln coth(t/2) dt for x ≥ 0, the kernel of Bode's gain–phase
// integral, G(∞) = π²/4. Exactly, with w = e^−x, G(x) = π²/4 + Li₂(−w) −
// Li₂(w) = π²/4 − 2χ(w), and by Landen's identity χ(w) + χ(v) = π²/8 −
// ln w ln v / 2 with v = (1 − w)/(1 + w) = tanh(x/2), G(x) = 2χ(v) − x ln v:
// too slow for thousands of points at every frequency, so read instead from
// cubics through its exact values and slopes, within 1e-9; near 0, where
// the slope has its logarithmic pole, from its series.
class Kernel
{
public:
    static constexpr double end = pi * pi / 4;

    Kernel()
    {
        fill(m_fine, seriesEnd, fineEnd, finePerUnit);
        fill(m_coarse, fineEnd, coarseEnd, coarsePerUnit);
    }

    double operator()(double x) const
    {
        if (x < seriesEnd) {
            if (x == 0)
                return 0;
            // ln coth(t/2) = −ln(t/2) + t²/12 − 7t⁴/1440 + 31t⁶/90720 − …
            const double x2 = x * x;
            return x * (1 - std::log(x / 2) +
                        x2 * (1.0 / 36 + x2 * (-7.0 / 7200 + x2 * (31.0 / 635040))));
        }
        if (!(x < coarseEnd))
            return end; // within 2e^−36; and no index from a NaN
        const bool fine = x < fineEnd;
        const double position =
            fine ? (x - seriesEnd) * finePerUnit : (x - fineEnd) * coarsePerUnit;
        const std::vector<Cell>& cells = fine ? m_fine : m_coarse;
        const std::size_t index = std::min(std::size_t(position), cells.size() - 1);
        const double t = position - double(index);
        const Cell& cell = cells[index];
        return cell.value + t * (cell.slope + t * (cell.quadratic + t * cell.cubic));
    }

private:
    // A cell's Hermite cubic in t from 0 to 1 across it.
    struct Cell
    {
        double value, slope, quadratic, cubic;
    };

    // The interpolation's error grows as the slope's third derivative, 2/x³
    // near 0: finer cells there.
    static constexpr double seriesEnd = 1.0 / 16, fineEnd = 1, coarseEnd = 36;
    static constexpr double finePerUnit = 512, coarsePerUnit = 64;

    static void fill(std::vector<Cell>& cells, double from, double to, double perUnit)
    {
        const auto count = std::size_t((to - from) * perUnit);
        // G and its slope ln coth(x/2) times the cell's width.
        const auto exact = [&](std::size_t node) {
            const double x = from + double(node) / perUnit;
            const double w = std::exp(-x), v = (1 - w) / (1 + w);
            if (w <= v) {
                const OddSeries sums = oddSeries(w);
                return std::pair(end - 2 * sums.chi, 2 * sums.atanh / perUnit);
            }
            const double logV = std::log(v);
            return std::pair(2 * oddSeries(v).chi - x * logV, -logV / perUnit);
        };
        cells.reserve(count);
        auto [g0, d0] = exact(0);
        for (std::size_t i = 0; i < count; ++i) {
            const auto [g1, d1] = exact(i + 1);
            cells.push_back({g0, d0, 3 * (g1 - g0) - 2 * d0 - d1, 2 * (g0 - g1) + d0 + d1});
            g0 = g1;
            d0 = d1;
        }
    }

    std::vector<Cell> m_fine, m_coarse;
};

const Kernel& kernel()
{
    static const Kernel instance;
    return instance;
}

// Figures by point read at ln f = u: linearly between the points, beyond
// them along the given slopes (per unit of ln f).
double along(const std::vector<double>& logFrequencies, const std::vector<double>& values, double u,
             double lowSlope, double highSlope)
{
    if (u <= logFrequencies.front())
        return values.front() + lowSlope * (u - logFrequencies.front());
    if (u >= logFrequencies.back())
        return values.back() + highSlope * (u - logFrequencies.back());
    const std::size_t above = std::size_t(
        std::upper_bound(logFrequencies.begin(), logFrequencies.end(), u) - logFrequencies.begin());
    const double t =
        (u - logFrequencies[above - 1]) / (logFrequencies[above] - logFrequencies[above - 1]);
    return values[above - 1] + (values[above] - values[above - 1]) * t;
}

// The least-squares slope of the level against ln f through the points
// within half an octave of one end (the one at half an octave counted to
// within 0.01 %), at least the two outermost.
double endSlope(const std::vector<double>& logFrequencies, const std::vector<double>& levels,
                bool lowEnd)
{
    const std::size_t count = logFrequencies.size();
    if (count < 2)
        return 0;
    const double reach = std::log(std::sqrt(2.0) * 1.0001);
    const auto index = [&](std::size_t k) { return lowEnd ? k : count - 1 - k; };
    const double endU = logFrequencies[index(0)];
    std::size_t taken = 2;
    while (taken < count && std::fabs(logFrequencies[index(taken)] - endU) <= reach)
        ++taken;
    double meanU = 0, meanLevel = 0;
    for (std::size_t k = 0; k < taken; ++k) {
        meanU += logFrequencies[index(k)];
        meanLevel += levels[index(k)];
    }
    meanU /= double(taken);
    meanLevel /= double(taken);
    double covariance = 0, variance = 0;
    for (std::size_t k = 0; k < taken; ++k) {
        const double du = logFrequencies[index(k)] - meanU;
        covariance += du * (levels[index(k)] - meanLevel);
        variance += du * du;
    }
    return covariance / variance;
}

// Phases in degrees in order of frequency, a step of more than 180°
// between neighbours taken as a wrap.
std::vector<double> unwrapped(const std::vector<ResponsePoint>& points)
{
    std::vector<double> phases;
    phases.reserve(points.size());
    double offset = 0;
    for (const ResponsePoint& point : points) {
        if (!phases.empty()) {
            const double step = point.phase + offset - phases.back();
            if (step > 180)
                offset -= 360 * std::ceil((step - 180) / 360);
            else if (step < -180)
                offset += 360 * std::ceil((-180 - step) / 360);
        }
        phases.push_back(point.phase + offset);
    }
    return phases;
}

} // namespace

Complex modelledSound(const DriverParameters& given, double frequency)
{
    const DriverParameters d = inBox(given);
    const Complex s(0, 2 * pi * frequency);
    const double tau = d.re && d.le ? *d.le * 1e-3 / *d.re : 0;
    Complex h = 1.0 / (1.0 + s * tau);
    if (d.hasResonance()) {
        const double omega = 2 * pi * *d.fs;
        h = s * s /
            ((1.0 + s * tau) * (s * s + s * omega / *d.qms + omega * omega) + s * omega / *d.qes);
    }
    return d.spl ? h * std::pow(10.0, *d.spl / 20) : h;
}

MeasuredSound::MeasuredSound(const MeasuredResponse& response)
{
    const std::vector<ResponsePoint>& points = response.points;
    for (const ResponsePoint& point : points) {
        m_logFrequencies.push_back(std::log(point.frequency));
        m_levels.push_back(point.level);
    }
    m_lowSlope = std::max(0.0, endSlope(m_logFrequencies, m_levels, true));
    m_highSlope = std::min(0.0, endSlope(m_logFrequencies, m_levels, false));
    if (response.phaseMeasured) {
        m_phases = unwrapped(points);
        return;
    }
    // Summed by parts, Bode's integral over the piecewise-linear ln|P| is
    // (1/π) Σ k_i [G(u_{i+1} − u) − G(u_i − u)] = the tails' (k_low + k_high) π/4
    // plus (1/π) Σ (k_{i−1} − k_i) G(u_i − u) over the points.
    double before = m_lowSlope * nepersPerDecibel;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double after = i + 1 < points.size()
                                 ? (m_levels[i + 1] - m_levels[i]) /
                                       (m_logFrequencies[i + 1] - m_logFrequencies[i]) *
                                       nepersPerDecibel
                                 : m_highSlope * nepersPerDecibel;
        m_slopeChanges.push_back((before - after) / pi);
        before = after;
    }
    m_tailsPhase = (m_lowSlope + m_highSlope) * nepersPerDecibel * pi / 4;
}

double MeasuredSound::minimumPhase(double u) const
{
    const Kernel& g = kernel();
    const std::size_t split =
        std::size_t(std::lower_bound(m_logFrequencies.begin(), m_logFrequencies.end(), u) -
                    m_logFrequencies.begin());
    // G is odd: the points below take −G of their distance.
    double below = 0, above = 0;
    for (std::size_t i = 0; i < split; ++i)
        below += m_slopeChanges[i] * g(u - m_logFrequencies[i]);
    for (std::size_t i = split; i < m_logFrequencies.size(); ++i)
        above += m_slopeChanges[i] * g(m_logFrequencies[i] - u);
    return m_tailsPhase + above - below;
}

double MeasuredSound::level(double frequency) const
{
    return along(m_logFrequencies, m_levels, std::log(frequency), m_lowSlope, m_highSlope);
}

double MeasuredSound::phase(double frequency) const
{
    const double u = std::log(frequency);
    if (m_phases.empty())
        return minimumPhase(u) * 180 / pi;
    return along(m_logFrequencies, m_phases, u, 0, 0);
}

Complex MeasuredSound::pressure(double frequency) const
{
    return std::polar(std::pow(10.0, level(frequency) / 20), phase(frequency) * pi / 180);
}

LoudspeakerSound::LoudspeakerSound(const Driver& driver) : m_parameters(driver.parameters)
{
    if (!driver.response.points.empty())
        m_measured = std::make_shared<Measured>(Measured{MeasuredSound(driver.response), {}});
}

Complex LoudspeakerSound::pressure(double frequency) const
{
    if (!m_measured)
        return modelledSound(m_parameters, frequency);
    const auto [at, added] = m_measured->heard.try_emplace(frequency);
    if (added)
        at->second = m_measured->sound.pressure(frequency);
    return at->second;
}

std::optional<Band> bandOf(const Crossover& crossover, const Values& inputs, Group group)
{
    // Every group has a frequency; only the midrange has two.
    double lowest = std::numeric_limits<double>::infinity(), highest = 0;
    for (const Input& input : crossover.inputs) {
        if (input.group == group && input.quantity == Quantity::Frequency) {
            lowest = std::min(lowest, inputs.*input.value);
            highest = std::max(highest, inputs.*input.value);
        }
    }
    if (!(lowest > 0) || !std::isfinite(highest))
        return std::nullopt;
    switch (group) {
    case Group::Woofer:
        return Band{highest / 8, highest};
    case Group::Midrange:
        return Band{lowest, highest};
    case Group::Tweeter:
        break;
    }
    return Band{lowest, lowest * 8};
}

std::optional<double> sensitivityOf(const Crossover& crossover, const Values& inputs, Group group,
                                    const Driver& driver)
{
    if (driver.parameters.spl)
        return driver.parameters.spl;
    const std::optional<Band> band = bandOf(crossover, inputs, group);
    if (driver.response.points.empty() || !band)
        return std::nullopt;
    const MeasuredSound sound(driver.response);
    double total = 0;
    int count = 0;
    for (double frequency : thirdOctaves) {
        if (frequency >= band->low && frequency <= band->high) {
            total += sound.level(frequency);
            ++count;
        }
    }
    if (count > 0)
        return total / count;
    // Going up, a later frequency must be nearer by more than rounding to
    // count: on a tie the lower stays.
    const double centre = std::sqrt(band->low * band->high);
    double nearest = thirdOctaves.front();
    for (double frequency : thirdOctaves) {
        if (std::fabs(std::log(frequency / centre)) < std::fabs(std::log(nearest / centre)) - 1e-12)
            nearest = frequency;
    }
    return sound.level(nearest);
}
