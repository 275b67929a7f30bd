#include "directivity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// ln|P| in nepers per dB of level.
const double nepersPerDecibel = std::log(10.0) / 20;

// One side's angles from 0 up, as magnitudes, with the place of each one's
// sound, of responses by rising angle: those after the axis on the positive
// side, those before it on the negative; the file at 180° closes both.
std::vector<std::pair<double, std::size_t>> sideOf(const std::vector<AngleResponse>& responses,
                                                   std::size_t axis, bool positive)
{
    std::vector<std::pair<double, std::size_t>> angles{{0, axis}};
    if (positive) {
        for (std::size_t i = axis + 1; i < responses.size() && responses[i].angle < 180; ++i)
            angles.emplace_back(responses[i].angle, i);
    } else {
        for (std::size_t i = axis; i-- > 0;)
            angles.emplace_back(-responses[i].angle, i);
    }
    if (responses.back().angle == 180)
        angles.emplace_back(180, responses.size() - 1);
    return angles;
}

} // namespace

double pistonDirectivity(double diameter, double frequency, double angle)
{
    // J1 is odd, so 2·J1(v)/v is even in v, and the library takes v ≥ 0.
    const double v =
        std::fabs(2 * pi * frequency / speedOfSound * diameter / 2000 * std::sin(angle * pi / 180));
    return v == 0 ? 1 : 2 * std::cyl_bessel_j(1.0, v) / v;
}

BaffleParts baffleParts(double width, double frequency)
{
    const double corner = std::sqrt(2.0) * 115 / (width / 1000);
    const Complex denominator(corner, frequency);
    return {corner / denominator, Complex(0, frequency) / denominator};
}

double frontShare(double angle)
{
    const double apart = std::fabs(std::remainder(angle, 360.0));
    return apart < 90 ? 1 : apart == 90 ? 0.5 : 0;
}

SetDirectivity::SetDirectivity(const std::vector<AngleResponse>& responses)
{
    m_sounds.reserve(responses.size());
    for (const AngleResponse& measured : responses)
        m_sounds.emplace_back(measured.response);
    const auto axis =
        std::find_if(responses.begin(), responses.end(),
                     [](const AngleResponse& measured) { return measured.angle == 0; });
    m_axis = std::size_t(axis - responses.begin());
    m_right = sideOf(responses, m_axis, true);
    m_left = sideOf(responses, m_axis, false);
    // A loudspeaker alike on both sides: the side without angles of its own
    // takes the other's.
    const std::size_t closing = responses.back().angle == 180 ? 2 : 1;
    if (m_left.size() == closing)
        m_left = m_right;
    else if (m_right.size() == closing)
        m_right = m_left;
}

Complex SetDirectivity::logarithm(std::size_t sound, double frequency) const
{
    const MeasuredSound &measured = m_sounds[sound], &axis = m_sounds[m_axis];
    return {(measured.level(frequency) - axis.level(frequency)) * nepersPerDecibel,
            (measured.phase(frequency) - axis.phase(frequency)) * pi / 180};
}

Complex SetDirectivity::at(double frequency, double angle) const
{
    angle = std::remainder(angle, 360.0);
    const auto& side = angle < 0 ? m_left : m_right;
    const double apart = std::fabs(angle);
    const auto above = std::lower_bound(side.begin(), side.end(), apart,
                                        [](const std::pair<double, std::size_t>& measured,
                                           double wanted) { return measured.first < wanted; });
    // Beyond the side's largest angle, its value; at a measured angle, its own.
    if (above == side.end())
        return std::exp(logarithm(side.back().second, frequency));
    if (above->first == apart)
        return std::exp(logarithm(above->second, frequency));
    const auto& below = *(above - 1);
    const double t = (apart - below.first) / (above->first - below.first);
    const Complex low = logarithm(below.second, frequency);
    Complex high = logarithm(above->second, frequency);
    // The second's phase within (−π, π] of the first's.
    double turn = std::remainder(high.imag() - low.imag(), 2 * pi);
    if (turn == -pi)
        turn = pi;
    high.imag(low.imag() + turn);
    return std::exp((1 - t) * low + t * high);
}

Complex directivity(const Radiation& radiation, std::optional<double> baffleWidth, double frequency,
                    double angle)
{
    if (radiation.set && radiation.ownBox)
        return radiation.set->at(frequency, angle);
    const Complex shaped = radiation.set ? radiation.set->at(frequency, angle)
                           : radiation.diameter
                               ? Complex(pistonDirectivity(*radiation.diameter, frequency, angle))
                               : Complex(1);
    const double share = frontShare(angle);
    if (!baffleWidth)
        return share * shaped;
    const BaffleParts parts = baffleParts(*baffleWidth, frequency);
    return (0.5 * parts.around + share * parts.front * shaped) / (0.5 * parts.around + parts.front);
}
