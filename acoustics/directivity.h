#pragma once

#include "driver.h"
#include "loudspeaker.h"

#include <complex>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// A loudspeaker off its axis: what it radiates toward the angle α of an
// orbit round it, over what it radiates on its axis, Dir(f, α), c the speed
// of sound:
// - a piston of diameter d mm: Dpist = 2·J1(v)/v, v = (2πf/c)·(d/2000)·sin α,
//   1 where v = 0; without d, 1 (a point);
// - a set of responses P_a measured at angles a, 0 among them:
//   Dset(f, a) = P_a(f) / P_0(f); between two measured angles a and b,
//   Dset = exp((1 − t)·ln Dset(a) + t·ln Dset(b)), t = (α − a)/(b − a), the
//   second's phase taken within (−180°, 180°] of the first's. A set of one
//   side serves the other as its mirror; a file at ±180° serves both and
//   closes the circle; without one, beyond the largest angle of a side the
//   value at that angle;
// - the baffle step B = ½·Lo + Hi splits into what goes round the box,
//   Lo = √2·f3 / (jf + √2·f3), and what only the front hears,
//   Hi = jf / (jf + √2·f3), which is heard only in front:
//   g(α) = 1 for |α| < 90°, ½ at 90°, 0 beyond.
// With F the set's Dset or else the piston's:
// - a response measured in its own box with a set: Dir = Dset (the files
//   hold the box);
// - without a baffle (the loudspeaker in a wall, nothing behind it):
//   Dir = g(α)·F;
// - with a baffle: Dir = (½·Lo + g(α)·Hi·F) / B.
// On the axis Dir = 1 in every case.

// The speed of sound in m/s.
inline constexpr double speedOfSound = 343;

// Dpist of a piston `diameter` mm across at `angle` degrees.
double pistonDirectivity(double diameter, double frequency, double angle);

// The baffle step's two parts, Lo and Hi, of a baffle `width` mm wide.
struct BaffleParts
{
    std::complex<double> around, front;
};
BaffleParts baffleParts(double width, double frequency);

// g(α): the share of the front's part heard at `angle` degrees.
double frontShare(double angle);

// Dset of a set of measured responses, each read as a measured response is
// (loudspeaker.h): a minimum phase where a file has none, so that Dset of
// such files is a ratio of minimum phases.
class SetDirectivity
{
public:
    // The responses by rising angle from −179 to 180, each with at least
    // one point, 0 among them.
    explicit SetDirectivity(const std::vector<AngleResponse>& responses);

    std::complex<double> at(double frequency, double angle) const;

private:
    // ln Dset at a measured angle, by place among the sounds.
    std::complex<double> logarithm(std::size_t sound, double frequency) const;

    std::vector<MeasuredSound> m_sounds;
    std::size_t m_axis;
    // Each side's angles from 0 up to its largest, 180 where the set has it,
    // with the place of each one's sound.
    std::vector<std::pair<double, std::size_t>> m_right, m_left;
};

// What decides a driver's Dir on one orbit.
struct Radiation
{
    const SetDirectivity* set; // measured on that orbit; none: a piston
    std::optional<double> diameter;
    bool ownBox; // its response measured in its own box, which its files hold
};

// Dir at `angle` degrees, with a baffle `baffleWidth` mm wide where given.
std::complex<double> directivity(const Radiation& radiation, std::optional<double> baffleWidth,
                                 double frequency, double angle);
