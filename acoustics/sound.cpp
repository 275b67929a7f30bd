#include "sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

} // namespace

Complex baffleStep(double width, double frequency)
{
    const double f3 = 115 / (width / 1000);
    const double root2 = std::sqrt(2.0);
    return Complex(f3 / root2, frequency) / Complex(root2 * f3, frequency);
}

Complex pathToListener(double y, double z, const Listening& listening, double height,
                       double frequency)
{
    const double d = listening.distance;
    const double r = std::hypot(d + z / 1000, (y - height) / 1000);
    return d / r * std::polar(1.0, -2 * pi * frequency * (r - d) / speedOfSound);
}

SoundResponse::SoundResponse(const Response& response, const Drivers& drivers,
                             const Listening& listening)
    : m_response(&response), m_listening(listening), m_height(0)
{
    for (std::size_t i = 0; i < response.groups().size(); ++i) {
        const std::optional<Driver>& driver = drivers[indexOf(response.groups()[i])];
        Source source{driver ? LoudspeakerSound(*driver) : LoudspeakerSound(), 1,
                      listening.baffleWidth, 0, 0};
        // A response measured on its own baffle holds its step already.
        if (source.loudspeaker.measured() && !driver->response.infiniteBaffle)
            source.baffleWidth.reset();
        if (driver) {
            source.y = driver->parameters.y.value_or(0);
            source.z = driver->parameters.z.value_or(0);
        }
        // Out of dB SPL, each loudspeaker's level is told from its own
        // sensitivity, as the response's is.
        const std::optional<double> sensitivity = response.sensitivity(i);
        if (!response.inSoundPressure() && sensitivity)
            source.scale = std::pow(10.0, -*sensitivity / 20);
        m_sources.push_back(std::move(source));
    }
    // The groups are in window order: the last is the highest in frequency.
    m_height = listening.height.value_or(m_sources.empty() ? 0 : m_sources.back().y);
}

SoundResponse::SoundResponse(const Response& response, const SoundResponse& heard)
    : m_response(&response), m_listening(heard.m_listening), m_height(heard.m_height)
{
    // The same listener hears the same loudspeakers, whichever groups this
    // response has of them.
    for (Group group : response.groups()) {
        const auto place = std::find(heard.groups().begin(), heard.groups().end(), group);
        m_sources.push_back(heard.m_sources[std::size_t(place - heard.groups().begin())]);
    }
}

Complex SoundResponse::heard(std::size_t group, double frequency) const
{
    const Source& source = m_sources[group];
    Complex p = source.loudspeaker.pressure(frequency) * source.scale *
                pathToListener(source.y, source.z, m_listening, m_height, frequency);
    if (source.baffleWidth)
        p *= baffleStep(*source.baffleWidth, frequency);
    return p;
}

Complex SoundResponse::pressure(std::size_t group, double frequency) const
{
    return m_response->transfer(group, frequency) * heard(group, frequency);
}

std::vector<Complex> SoundResponse::pressures(double frequency) const
{
    std::vector<Complex> each;
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        each.push_back(pressure(i, frequency));
    return each;
}

Complex SoundResponse::sum(const std::vector<bool>& inverted, double frequency) const
{
    return signedSum(pressures(frequency), inverted);
}

double SoundResponse::powerSum(double frequency) const
{
    return ::powerSum(pressures(frequency));
}

double powerSum(const std::vector<Complex>& pressures)
{
    double power = 0;
    for (const Complex& p : pressures)
        power += std::norm(p);
    return 10 * std::log10(power);
}

std::vector<bool> choosePolarity(const SoundResponse& sound)
{
    PolarityTargets targets;
    for (std::size_t k = 0; k < thirdOctaves.size(); ++k) {
        targets.pressures[k] = sound.pressures(thirdOctaves[k]);
        targets.levels[k] = powerSum(targets.pressures[k]);
    }
    return choosePolarity(sound.groups(), targets);
}
