#include "impedancefit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <thread>

#include <Eigen/Cholesky>

namespace {

using Complex = std::complex<double>;

// The numbers fitted, in driverFields' order.
enum Number : std::size_t
{
    Re,
    Le,
    R2,
    L2,
    Fs,
    Qes,
    Qms,
    numberCount
};
static_assert(driverFields[Re].key == "re" && driverFields[Qms].key == "qms");

using Column = std::array<double, numberCount>;
using Square = std::array<Column, numberCount>;

// The least a number is searched down to: its range's lowest or, where that is 0, a millionth.
// Le then stays above 0, as R2 and L2 need it to; its 0.000001 mH is a ten-thousandth of an
// ohm at 20 kHz, below anything measured.
double lowest(std::size_t number)
{
    return std::max(driverFields[number].lowest, 1e-6);
}

double highest(std::size_t number)
{
    return driverFields[number].highest;
}

// A point of the measurement the error is told over: its frequency, Z and 1/|Z|².
struct Point
{
    double frequency;
    Complex z;
    double weight;
};

std::vector<Point> pointsOfBand(const std::vector<ImpedancePoint>& points)
{
    std::vector<Point> band;
    for (const ImpedancePoint& point : points)
        if (point.frequency >= 10 && point.frequency <= 20000)
            band.push_back({point.frequency,
                            std::polar(point.magnitude, point.phase * std::numbers::pi / 180),
                            1 / (point.magnitude * point.magnitude)});
    return band;
}

// Whether some point from 10 Hz to 1 kHz rises to 1.5 times the measurement's least |Z|.
bool hasResonance(const std::vector<ImpedancePoint>& points)
{
    double least = points.front().magnitude;
    for (const ImpedancePoint& point : points)
        least = std::min(least, point.magnitude);
    return std::any_of(points.begin(), points.end(), [&](const ImpedancePoint& point) {
        return point.frequency >= 10 && point.frequency <= 1000 && point.magnitude >= 1.5 * least;
    });
}

// modelledImpedance's free-air model at `frequency`, by the numbers' own arithmetic without
// complex division, and its derivatives by each number's logarithm for the search.
struct Terms
{
    Complex z;
    std::array<Complex, numberCount> slopes;
};

Terms termsAt(const Column& x, double frequency)
{
    const double omega = 2 * std::numbers::pi * frequency;
    const double a = omega * x[L2] * 1e-3, r2 = x[R2];
    const Complex lossy = r2 * Complex(a * a, a * r2) / (r2 * r2 + a * a); // R2·sL2/(R2 + sL2)
    const double ratio = frequency / x[Fs], u = ratio - 1 / ratio, v = ratio + 1 / ratio;
    const Complex over = Complex(1, -x[Qms] * u) / (1 + x[Qms] * x[Qms] * u * u); // 1/(1 + jQms·u)
    const Complex motion = x[Re] * x[Qms] / x[Qes] * over;
    const Complex inductive(0, omega * x[Le] * 1e-3);
    return {x[Re] + inductive + lossy + motion,
            {x[Re] + motion, inductive, lossy * lossy / r2, lossy * (1.0 - lossy / r2),
             motion * Complex(0, x[Qms] * v) * over, -motion, motion * over}};
}

// Re(a·conj(b)): the two real errors' product summed.
double dot(Complex a, Complex b)
{
    return a.real() * b.real() + a.imag() * b.imag();
}

// Σ |Zmodel − Zfile|² / |Zfile|².
double costOf(const Column& x, const std::vector<Point>& band)
{
    double cost = 0;
    for (const Point& point : band)
        cost += std::norm(termsAt(x, point.frequency).z - point.z) * point.weight;
    return cost;
}

// The cost at x and the normal equations of its errors' derivatives by the logarithms of the
// numbers there: JᵀJ and Jᵀe.
struct Linearisation
{
    double cost = 0;
    Square normal{};
    Column gradient{};
};

Linearisation linearise(const Column& x, const std::vector<Point>& band)
{
    Linearisation at;
    for (const Point& point : band) {
        const Terms terms = termsAt(x, point.frequency);
        const Complex error = terms.z - point.z;
        at.cost += std::norm(error) * point.weight;
        for (std::size_t i = 0; i < numberCount; ++i) {
            at.gradient[i] += dot(terms.slopes[i], error) * point.weight;
            for (std::size_t j = 0; j <= i; ++j)
                at.normal[i][j] += dot(terms.slopes[i], terms.slopes[j]) * point.weight;
        }
    }
    for (std::size_t i = 0; i < numberCount; ++i)
        for (std::size_t j = 0; j < i; ++j)
            at.normal[j][i] = at.normal[i][j];
    return at;
}

// a·x = b for the x[i] that are `used`, the others 0; false where a is not
// positive definite enough on them for x to be finite.
bool solveOn(const Square& a, const Column& b, const std::array<bool, numberCount>& used, Column& x)
{
    std::array<std::size_t, numberCount> index{};
    Eigen::Index n = 0;
    for (std::size_t i = 0; i < numberCount; ++i)
        if (used[i])
            index[std::size_t(n++)] = i;
    Eigen::MatrixXd on(n, n);
    Eigen::VectorXd right(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        right(i) = b[index[std::size_t(i)]];
        for (Eigen::Index j = 0; j < n; ++j)
            on(i, j) = a[index[std::size_t(i)]][index[std::size_t(j)]];
    }
    const Eigen::LLT<Eigen::MatrixXd> cholesky(on);
    if (cholesky.info() != Eigen::Success)
        return false;
    const Eigen::VectorXd solved = cholesky.solve(right);
    x = {};
    for (Eigen::Index i = 0; i < n; ++i)
        x[index[std::size_t(i)]] = solved(i);
    return std::all_of(x.begin(), x.end(), [](double value) { return std::isfinite(value); });
}

// The least squares solution of a·c = b with no c below 0, the first four numbers only: the
// best of the plain solutions, each on a set of them let above 0, that keep them there.
Column positiveLeastSquares(const Square& a, const Column& b)
{
    Column best{};
    double bestGain = 0; // the cost's fall below that of c = 0, Σ c·b at a plain solution
    for (unsigned set = 1; set < 16; ++set) {
        const std::array<bool, numberCount> used{bool(set & 1), bool(set & 2), bool(set & 4),
                                                 bool(set & 8)};
        Column c;
        if (!solveOn(a, b, used, c) ||
            std::any_of(c.begin(), c.end(), [](double v) { return v < 0; }))
            continue;
        const double gain = c[0] * b[0] + c[1] * b[1] + c[2] * b[2] + c[3] * b[3];
        if (gain > bestGain)
            bestGain = gain, best = c;
    }
    return best;
}

Column clamped(Column x)
{
    for (std::size_t i = 0; i < numberCount; ++i)
        x[i] = std::clamp(x[i], lowest(i), highest(i));
    return x;
}

// A search's start at fs, Qms and L2/R2 = tau, where the model is linear in Re, Le, R2 and
// Res = Re·Qms/Qes: those four as least squares keeps them above 0, each then in its range.
Column startAt(double fs, double qms, double tau, const std::vector<Point>& band)
{
    Square a{};
    Column b{};
    for (const Point& point : band) {
        const Complex s(0, 2 * std::numbers::pi * point.frequency);
        const double ratio = point.frequency / fs;
        const std::array<Complex, 4> basis{1, s * 1e-3, s * tau / (1.0 + s * tau),
                                           1.0 / Complex(1, qms * (ratio - 1 / ratio))};
        for (std::size_t i = 0; i < basis.size(); ++i) {
            b[i] += dot(basis[i], point.z) * point.weight;
            for (std::size_t j = 0; j < basis.size(); ++j)
                a[i][j] += dot(basis[i], basis[j]) * point.weight;
        }
    }
    const Column c = positiveLeastSquares(a, b);
    const double re = std::clamp(c[0], lowest(Re), highest(Re));
    return clamped({re, c[1], c[2], c[2] * tau * 1e3, fs, re * qms / c[3], qms});
}

// The resonance as a measuring program reads it off the peak of |Z| from 10 Hz to 1 kHz: fs
// there, and Qms = fs·√r0 / (f2 − f1), r0 the peak over the least |Z| and f1, f2 where |Z|
// falls to √r0 times the least on either side.
struct Resonance
{
    double fs, qms;
};

Resonance resonanceOf(const std::vector<Point>& band)
{
    const auto magnitude = [&](std::size_t k) { return std::abs(band[k].z); };
    std::size_t peak = 0, least = 0;
    for (std::size_t k = 0; k < band.size(); ++k) {
        if (band[k].frequency <= 1000 && magnitude(k) > magnitude(peak))
            peak = k;
        if (magnitude(k) < magnitude(least))
            least = k;
    }
    const double r0 = magnitude(peak) / magnitude(least);
    const double level = magnitude(least) * std::sqrt(r0);
    std::size_t below = peak, above = peak;
    while (below > 0 && magnitude(below) > level)
        --below;
    while (above + 1 < band.size() && magnitude(above) > level)
        ++above;
    const double fs = band[peak].frequency;
    const double width = band[above].frequency - band[below].frequency;
    return {fs, std::clamp(fs * std::sqrt(r0) / width, lowest(Qms), highest(Qms))};
}

// Where the coil's losses may turn from an inductance into a resistance, 1/(2π·L2/R2): the
// k-th of every half decade from 3 Hz to 300 kHz, well beyond the band either way, where they
// are all through it a resistance beside Re or an inductance beside Le.
constexpr std::size_t lossCornerCount = 11;

double lossCorner(std::size_t k)
{
    return 3 * std::pow(10, k / 2.0);
}

// The best start for a corner, over a grid about the peak's resonance.
Column bestStart(const Resonance& resonance, double corner, const std::vector<Point>& band)
{
    const double tau = 1 / (2 * std::numbers::pi * corner);
    Column best{};
    double bestCost = std::numeric_limits<double>::infinity();
    for (const double fsTimes : {0.9, 1.0, 1.1})
        for (const double qmsTimes : {0.25, 0.5, 1.0, 2.0, 4.0}) {
            const Column start =
                startAt(resonance.fs * fsTimes,
                        std::clamp(resonance.qms * qmsTimes, lowest(Qms), highest(Qms)), tau, band);
            const double cost = costOf(start, band);
            if (cost < bestCost)
                best = start, bestCost = cost;
        }
    return best;
}

struct Fitted
{
    Column x;
    double cost;
};

// A step of Levenberg–Marquardt on the numbers' logarithms from x, each kept within its range:
// a number at an end of it that the step would take beyond stays where it is. None where the
// damped equations cannot be solved.
std::optional<Column> stepFrom(const Column& x, const Linearisation& at, double damping)
{
    double largest = 0;
    for (std::size_t i = 0; i < numberCount; ++i)
        largest = std::max(largest, at.normal[i][i]);
    std::array<bool, numberCount> free{};
    Square a = at.normal;
    Column down{}, move;
    for (std::size_t i = 0; i < numberCount; ++i) {
        free[i] = !(x[i] <= lowest(i) && at.gradient[i] > 0) &&
                  !(x[i] >= highest(i) && at.gradient[i] < 0);
        a[i][i] += damping * std::max(a[i][i], 1e-9 * largest);
        down[i] = -at.gradient[i];
    }
    if (!solveOn(a, down, free, move))
        return std::nullopt;
    Column trial;
    for (std::size_t i = 0; i < numberCount; ++i)
        trial[i] = std::clamp(x[i] * std::exp(move[i]), lowest(i), highest(i));
    return trial;
}

// The search from x: steps that lower the cost taken, each less damped than the last, until
// the numbers move by less than a billionth.
Fitted search(Column x, const std::vector<Point>& band, const std::stop_token& stop)
{
    Linearisation at = linearise(x, band);
    double damping = 1e-3;
    for (int step = 0; step < 300 && damping < 1e12 && !stop.stop_requested(); ++step) {
        const std::optional<Column> trial = stepFrom(x, at, damping);
        const Linearisation there = trial ? linearise(*trial, band)
                                          : Linearisation{std::numeric_limits<double>::infinity()};
        if (!(there.cost < at.cost)) {
            damping *= 10;
            continue;
        }
        double moved = 0;
        for (std::size_t i = 0; i < numberCount; ++i)
            moved = std::max(moved, std::abs(std::log((*trial)[i] / x[i])));
        x = *trial, at = there, damping = std::max(damping / 3, 1e-9);
        if (moved < 1e-9)
            break;
    }
    return {x, at.cost};
}

// Runs task(0) … task(count − 1), each core a fixed run of them; each task keeps its result in
// a place of its own, so that the results are the same whatever the cores.
template <typename Task> void onEveryCore(std::size_t count, const Task& task)
{
    const std::size_t cores =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, count);
    const auto run = [&](std::size_t core) {
        for (std::size_t i = count * core / cores; i < count * (core + 1) / cores; ++i)
            task(i);
    };
    std::vector<std::jthread> threads;
    for (std::size_t core = 1; core < cores; ++core)
        threads.emplace_back(run, core);
    run(0);
}

// The least cost of a search from each corner's best start; the first of equal ones.
Column bestFit(const std::vector<Point>& band, const std::stop_token& stop)
{
    const Resonance resonance = resonanceOf(band);
    std::vector<Fitted> fits(lossCornerCount);
    onEveryCore(fits.size(), [&](std::size_t k) {
        fits[k] = search(bestStart(resonance, lossCorner(k), band), band, stop);
    });
    return std::min_element(fits.begin(), fits.end(),
                            [](const Fitted& a, const Fitted& b) { return a.cost < b.cost; })
        ->x;
}

// `value` to four significant digits, a half away from 0: 12345 to 12350. Numbers below
// 1e-300, whose scale would overflow and which no data sheet has, stay as they are.
double fourDigits(double value)
{
    if (!(std::abs(value) >= 1e-300) || !std::isfinite(value))
        return value;
    const int shift = 3 - int(std::floor(std::log10(std::abs(value))));
    const double scale = std::pow(10.0, std::abs(shift));
    const double digits = std::round(shift >= 0 ? value * scale : value / scale);
    return shift >= 0 ? digits / scale : digits * scale;
}

double errorOf(const DriverParameters& driver, const std::vector<Point>& band)
{
    double sum = 0;
    for (const Point& point : band)
        sum += std::norm(modelledImpedance(driver, point.frequency) - point.z) * point.weight;
    return std::sqrt(sum / double(band.size()));
}

} // namespace

std::variant<ImpedanceFit, std::string> fitImpedance(const std::vector<ImpedancePoint>& points,
                                                     std::stop_token stop)
{
    const std::vector<Point> band = pointsOfBand(points);
    if (band.empty())
        return "няма точки от 10 Hz до 20 kHz, от които да се изведат данните";
    if (!hasResonance(points))
        return "няма резонанс, от който да се изведат данните: никоя точка от 10 Hz до 1 kHz "
               "няма |Z| поне 1.5 пъти най-малкия";
    const Column x = bestFit(band, stop);
    if (stop.stop_requested())
        return "прекъснато";
    ImpedanceFit fit{};
    for (std::size_t i = 0; i < numberCount; ++i)
        fit.driver.*driverFields[i].value = std::clamp(fourDigits(x[i]), lowest(i), highest(i));
    fit.error = errorOf(fit.driver, band);
    return fit;
}

std::string fittedKeys(const DriverParameters& driver)
{
    std::string keys;
    for (std::size_t i = 0; i < numberCount; ++i)
        if (const std::optional<double>& value = driver.*driverFields[i].value)
            keys += (keys.empty() ? "" : ",") + std::string(driverFields[i].key) + "=" +
                    driverNumberText(fourDigits(*value));
    return keys;
}
