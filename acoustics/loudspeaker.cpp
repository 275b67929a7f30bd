#include "loudspeaker.h"

#include "box.h"
#include "response.h"

#include <kiss_fftr.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// ln|P| in nepers per dB of level.
const double nepersPerDecibel = std::log(10.0) / 20;

// The minimum phase is worked out on a grid even in ln f = u, on which
// Bode's gain–phase integral, φ(u) = (1/π) ∫ A'(v) ln coth(|u − v|/2) dv for
// A = ln|P|, is a convolution: in the Fourier domain of u, A times
// j tanh(πω/2), a Hilbert transform whose kernel falls as e^−|u|. Such a grid
// holds every octave alike; the cepstrum's, even in f, would need a point
// every few hertz up to far beyond the data to hold 20 Hz as well. From
// 20 Hz to 20 kHz it comes within 0.1° of the integral for a response
// measured every 1/48 octave, KISS FFT's floats included.
constexpr std::size_t gridPoints = 2048;
// How far in ln f the grid reaches beyond the data and beyond 20 Hz to
// 20 kHz: the transform wraps round the grid's ends, and what comes round
// to these is weighed by e^(−2 · 4) or less.
constexpr double gridMargin = 4;

// KISS FFT's real transforms of the grid, from its library opened when
// first needed, as NLopt's is: linked, it came first in the dynamic loader's
// search order and cost every start 0.6 M instructions of symbol look-ups.
// The plans are made once, since their twiddles cost as much as a transform,
// and serve one thread at a time, since they hold its scratch space.
class GridTransforms
{
public:
    GridTransforms()
    {
        void* library = dlopen("libkissfft-float.so.131", RTLD_NOW | RTLD_LOCAL);
        decltype(&kiss_fftr_alloc) plan = nullptr;
        if (library) {
            find(library, plan, "kiss_fftr_alloc");
            find(library, m_forward, "kiss_fftr");
            find(library, m_inverse, "kiss_fftri");
        }
        if (!plan || !m_forward || !m_inverse) {
            const char* problem = dlerror();
            throw std::runtime_error(problem ? problem : "libkissfft-float.so.131");
        }
        m_forwardPlan = plan(gridPoints, 0, nullptr, nullptr);
        m_inversePlan = plan(gridPoints, 1, nullptr, nullptr);
    }
    GridTransforms(const GridTransforms&) = delete;
    GridTransforms& operator=(const GridTransforms&) = delete;
    ~GridTransforms()
    {
        kiss_fftr_free(m_forwardPlan);
        kiss_fftr_free(m_inversePlan);
    }

    // Turns levels in nepers on the grid, `step` apart in ln f, into their
    // phase in radians, in place.
    void levelToPhase(std::vector<float>& grid, double step)
    {
        std::vector<kiss_fft_cpx> bins(gridPoints / 2 + 1);
        const std::lock_guard lock(m_busy);
        m_forward(m_forwardPlan, grid.data(), bins.data());
        // The last bin, at half the grid's rate, is real and carries no
        // phase; the inverse does not divide by the points, so the factor
        // does.
        bins.back() = {0, 0};
        for (std::size_t k = 0; k + 1 < bins.size(); ++k) {
            const double omega = 2 * pi * double(k) / (double(gridPoints) * step);
            const auto factor = float(std::tanh(pi * omega / 2) / double(gridPoints));
            bins[k] = {-bins[k].i * factor, bins[k].r * factor};
        }
        m_inverse(m_inversePlan, bins.data(), grid.data());
    }

private:
    template <typename Function>
    static void find(void* library, Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(library, name));
    }

    decltype(&kiss_fftr) m_forward = nullptr;
    decltype(&kiss_fftri) m_inverse = nullptr;
    kiss_fftr_cfg m_forwardPlan = nullptr, m_inversePlan = nullptr;
    std::mutex m_busy;
};

// Made by whichever thread first asks; the library stays loaded.
void levelToPhase(std::vector<float>& grid, double step)
{
    static GridTransforms transforms;
    transforms.levelToPhase(grid, step);
}

// Figures by point read at x, `above` the first point above it: linearly
// against ln f between the points, beyond them along the given slopes (per
// unit of ln f), `apart(a, b)` being ln f at b less ln f at a.
template <typename Apart>
double along(const std::vector<double>& points, const std::vector<double>& values, double x,
             double lowSlope, double highSlope, std::size_t above, Apart apart)
{
    if (above == 0)
        return values.front() + lowSlope * apart(points.front(), x);
    if (above == points.size())
        return values.back() + highSlope * apart(points.back(), x);
    const double t = apart(points[above - 1], x) / apart(points[above - 1], points[above]);
    return values[above - 1] + (values[above] - values[above - 1]) * t;
}

// The same at a frequency, of points by frequency: a measured response is
// built more often than its minimum phase is worked out, and the logarithms
// of all its points would cost more than the rest of its building.
double along(const std::vector<double>& frequencies, const std::vector<double>& values,
             double frequency, double lowSlope, double highSlope)
{
    const auto above = std::upper_bound(frequencies.begin(), frequencies.end(), frequency);
    return along(frequencies, values, frequency, lowSlope, highSlope,
                 std::size_t(above - frequencies.begin()),
                 [](double a, double b) { return std::log(b / a); });
}

// The least-squares slope of the level against ln f through the points
// within half an octave of one end (the one at half an octave counted to
// within 0.01 %), at least the two outermost.
double endSlope(const std::vector<double>& frequencies, const std::vector<double>& levels,
                bool lowEnd)
{
    const std::size_t count = frequencies.size();
    if (count < 2)
        return 0;
    const double reach = std::log(std::sqrt(2.0) * 1.0001);
    const auto index = [&](std::size_t k) { return lowEnd ? k : count - 1 - k; };
    std::vector<double> us; // ln f of those taken, from the end's
    for (std::size_t k = 0; k < count; ++k) {
        const double u = std::log(frequencies[index(k)] / frequencies[index(0)]);
        if (k >= 2 && std::fabs(u) > reach)
            break;
        us.push_back(u);
    }
    double meanU = 0, meanLevel = 0;
    for (std::size_t k = 0; k < us.size(); ++k) {
        meanU += us[k];
        meanLevel += levels[index(k)];
    }
    meanU /= double(us.size());
    meanLevel /= double(us.size());
    double covariance = 0, variance = 0;
    for (std::size_t k = 0; k < us.size(); ++k) {
        const double du = us[k] - meanU;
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

Complex modelledSound(const DriverParameters& d, double frequency)
{
    const Complex s(0, 2 * pi * frequency);
    const Complex coil = d.re ? coilImpedance(d, s) / *d.re : 1.0;
    const Complex h = boxedResponse(d, coil, s);
    return d.spl ? h * std::pow(10.0, *d.spl / 20) : h;
}

// The grid holds the minimum phase of the level less its low line, a factor
// (jf)^k, and two corners, each a factor (1 + jf/fc)^k, whose own phases,
// kπ/2 and k atan(f/fc), are added when read: beyond the data the level goes
// on along a line each way, which they follow, so that what the grid holds
// dies away towards its ends rather than wrap round as a step.
struct MeasuredSound::MinimumPhase
{
    struct Corner
    {
        double at, slope; // ln fc; k
    };

    std::once_flag worked;
    double start = 0, step = 0; // the grid's first ln f and its spacing
    std::vector<float> rest;    // radians
    double lowSlope = 0;        // of the low line, nepers per unit of ln f
    std::array<Corner, 2> corners{};
};

MeasuredSound::MeasuredSound(const MeasuredResponse& response)
{
    const std::vector<ResponsePoint>& points = response.points;
    m_frequencies.reserve(points.size());
    m_levels.reserve(points.size());
    for (const ResponsePoint& point : points) {
        m_frequencies.push_back(point.frequency);
        m_levels.push_back(point.level);
    }
    m_lowSlope = std::max(0.0, endSlope(m_frequencies, m_levels, true));
    m_highSlope = std::min(0.0, endSlope(m_frequencies, m_levels, false));
    if (response.phaseMeasured)
        m_phases = unwrapped(points);
    else
        m_minimumPhase = std::make_shared<MinimumPhase>();
}

void MeasuredSound::workOut(MinimumPhase& phase) const
{
    std::vector<double> logFrequencies(m_frequencies.size());
    std::transform(m_frequencies.begin(), m_frequencies.end(), logFrequencies.begin(),
                   [](double f) { return std::log(f); });
    const double low = std::min(logFrequencies.front(), std::log(20.0)) - gridMargin;
    const double high = std::max(logFrequencies.back(), std::log(20000.0)) + gridMargin;
    phase.start = low;
    phase.step = (high - low) / double(gridPoints);
    // The corners a whole number of steps, about 1, either side of the
    // grid's middle point, so that the grid takes their levels from one table.
    const auto middle = std::ptrdiff_t(gridPoints / 2);
    const auto apart = std::max<std::ptrdiff_t>(1, std::lround(1 / phase.step));
    const double centre = low + double(middle) * phase.step, reach = double(apart) * phase.step;
    const auto lowLine = [&](double u) {
        return (m_levels.front() + m_lowSlope * (u - logFrequencies.front())) * nepersPerDecibel;
    };
    const double highAtCentre =
        (m_levels.back() + m_highSlope * (centre - logFrequencies.back())) * nepersPerDecibel;
    // Far above both corners they add (k1 + k2)(u − centre) + (k1 − k2) reach
    // to the low line: the high line.
    const double turn = (m_highSlope - m_lowSlope) * nepersPerDecibel;
    const double gap = highAtCentre - lowLine(centre);
    phase.lowSlope = m_lowSlope * nepersPerDecibel;
    phase.corners = {
        {{centre - reach, (turn + gap / reach) / 2}, {centre + reach, (turn - gap / reach) / 2}}};
    // ln|1 + je^x| = max(x, 0) + ln(1 + e^−2|x|) / 2 at x = i steps, the
    // second term by powers of e^−2 step.
    std::vector<double> bend(std::size_t(middle + apart + 1));
    const double ratio = std::exp(-2 * phase.step);
    for (double power = 1; double& term : bend) {
        term = std::log1p(power) / 2;
        power *= ratio;
    }
    const auto corner = [&](std::ptrdiff_t i) {
        return double(std::max<std::ptrdiff_t>(i, 0)) * phase.step + bend[std::size_t(std::abs(i))];
    };
    std::vector<float> grid(gridPoints);
    std::size_t above = 0;
    for (std::size_t j = 0; j < gridPoints; ++j) {
        const double u = low + double(j) * phase.step;
        while (above < logFrequencies.size() && logFrequencies[above] <= u)
            ++above;
        const std::ptrdiff_t i = std::ptrdiff_t(j) - middle;
        const double corners =
            phase.corners[0].slope * corner(i + apart) + phase.corners[1].slope * corner(i - apart);
        const double level = along(logFrequencies, m_levels, u, m_lowSlope, m_highSlope, above,
                                   [](double a, double b) { return b - a; }) *
                             nepersPerDecibel;
        grid[j] = float(level - lowLine(u) - corners);
    }
    levelToPhase(grid, phase.step);
    phase.rest = std::move(grid);
}

double MeasuredSound::minimumPhase(double u) const
{
    MinimumPhase& table = *m_minimumPhase;
    std::call_once(table.worked, [&] { workOut(table); });
    double phase = table.lowSlope * pi / 2;
    for (const auto& [at, slope] : table.corners)
        phase += slope * std::atan(std::exp(u - at));
    // Catmull–Rom through the grid's four nearest points, round its ends as
    // the transform goes; beyond them what it holds has all but died away.
    const double position = (u - table.start) / table.step;
    if (position >= 0 && position < double(gridPoints)) {
        const auto i = std::size_t(position);
        const double t = position - double(i);
        const auto at = [&](std::size_t k) { return double(table.rest[k % gridPoints]); };
        const double p0 = at(i + gridPoints - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        phase +=
            p1 +
            t / 2 * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
    }
    return phase;
}

double MeasuredSound::level(double frequency) const
{
    return along(m_frequencies, m_levels, frequency, m_lowSlope, m_highSlope);
}

double MeasuredSound::phase(double frequency) const
{
    if (m_phases.empty())
        return minimumPhase(std::log(frequency)) * 180 / pi;
    return along(m_frequencies, m_phases, frequency, 0, 0);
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
