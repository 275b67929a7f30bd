#include "sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Complex = std::complex<double>;
constexpr double pi = std::numbers::pi;

// The same direction with its angle in (−180, 180], the axis and straight
// behind on the horizontal orbit, which the vertical one shares.
Direction canonical(Direction direction)
{
    direction.angle = std::remainder(direction.angle, 360.0);
    if (direction.angle == -180)
        direction.angle = 180;
    if (direction.angle == 0 || direction.angle == 180)
        direction.orbit = Orbit::Horizontal;
    return direction;
}

} // namespace

Complex baffleStep(double width, double frequency)
{
    const double f3 = 115 / (width / 1000);
    const double root2 = std::sqrt(2.0);
    return Complex(f3 / root2, frequency) / Complex(root2 * f3, frequency);
}

Complex pathToListener(const Position& driver, const Listening& listening, double height,
                       const Direction& toward, double frequency)
{
    const double d = listening.distance, radians = toward.angle * pi / 180;
    const double across = std::sin(radians), ahead = std::cos(radians);
    const bool vertical = toward.orbit == Orbit::Vertical;
    // From the driver to the point heard, in m; on the axis, with x = 0, the
    // listener's own distance to the last bit.
    const double dx = (vertical ? 0 : d * across) - driver.x / 1000;
    const double dy = (vertical ? d * across : 0) - (driver.y - height) / 1000;
    const double r = std::hypot(std::hypot(d * ahead + driver.z / 1000, dy), dx);
    return d / r * std::polar(1.0, -2 * pi * frequency * (r - d) / speedOfSound);
}

SoundResponse::SoundResponse(const Response& response, const Drivers& drivers,
                             const Listening& listening)
    : m_response(&response), m_listening(listening), m_height(0)
{
    for (std::size_t i = 0; i < response.groups().size(); ++i) {
        const std::optional<Driver>& driver = drivers[indexOf(response.groups()[i])];
        Source source{driver ? LoudspeakerSound(*driver) : LoudspeakerSound(), 1,
                      listening.baffleWidth};
        // A response measured on its own baffle holds its step already.
        source.ownBox = source.loudspeaker.measured() && !driver->response.infiniteBaffle;
        if (source.ownBox)
            source.baffleWidth.reset();
        if (driver)
            addPlaceAndDirectivity(*driver, source);
        // Out of dB SPL, each loudspeaker's level is told from its own
        // sensitivity, as the response's is.
        const std::optional<double> sensitivity = response.sensitivity(i);
        if (!response.inSoundPressure() && sensitivity)
            source.scale = std::pow(10.0, -*sensitivity / 20);
        m_sources.push_back(std::move(source));
    }
    // The groups are in window order: the last is the highest in frequency.
    m_height = listening.height.value_or(m_sources.empty() ? 0 : m_sources.back().place.y);
}

void SoundResponse::addPlaceAndDirectivity(const Driver& driver, Source& source)
{
    const DriverParameters& p = driver.parameters;
    source.place = {p.x.value_or(0), p.y.value_or(0), p.z.value_or(0)};
    source.diameter = p.d;
    if (!driver.horizontal.empty())
        source.horizontal = std::make_shared<const SetDirectivity>(driver.horizontal);
    if (!driver.vertical.empty())
        source.vertical = std::make_shared<const SetDirectivity>(driver.vertical);
    // A loudspeaker round about its axis: one set serves both orbits.
    if (!source.horizontal)
        source.horizontal = source.vertical;
    if (!source.vertical)
        source.vertical = source.horizontal;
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
    return heard(group, frequency, {Orbit::Horizontal, 0});
}

Complex SoundResponse::heard(std::size_t group, double frequency, const Direction& toward) const
{
    const Source& source = m_sources[group];
    const Direction direction = canonical(toward);
    Complex p = source.loudspeaker.pressure(frequency) * source.scale *
                pathToListener(source.place, m_listening, m_height, direction, frequency);
    if (source.baffleWidth)
        p *= baffleStep(*source.baffleWidth, frequency);
    // On the axis Dir is 1, and the pressure the listener's to the last bit.
    if (direction.angle != 0) {
        const bool horizontal = direction.orbit == Orbit::Horizontal;
        const SetDirectivity* set = horizontal ? source.horizontal.get() : source.vertical.get();
        p *= directivity({set, source.diameter, source.ownBox}, m_listening.baffleWidth, frequency,
                         direction.angle);
    }
    return p;
}

Complex SoundResponse::pressure(std::size_t group, double frequency) const
{
    return m_response->transfer(group, frequency) * heard(group, frequency);
}

Complex SoundResponse::pressure(std::size_t group, double frequency, const Direction& toward) const
{
    return m_response->transfer(group, frequency) * heard(group, frequency, toward);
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
