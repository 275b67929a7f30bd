#pragma once

#include "crossover.h"
#include "networks.h"
#include "partslist.h"

#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

enum class Series;

// The nominal third-octave frequencies from 20 Hz to 20 kHz, at which the
// response is told and the polarity chosen.
inline constexpr std::array<double, 31> thirdOctaves = {
    20,  25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,   315,   400,   500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// A figure's level in dB.
double level(std::complex<double> figure);

// The level builders call "−3 dB": half the power, which a Butterworth
// filter passes exactly at its corner frequency.
inline const double halfPowerLevel = -10 * std::log10(2.0);

// A component as it goes into the circuit: its value in µF, mH or ohms
// and the resistance in series with it, a coil's wire, in ohms.
struct Fitted
{
    double value;
    double resistance = 0;

    bool operator==(const Fitted&) const = default;
};

// The resistance of the wire of a coil of `millihenries`, where a coil of
// 1 mH has `coilResistance` ohms: coilResistance·√(L / 1 mH), as a coil
// wound for more inductance takes more wire of the same gauge.
double wireResistance(double millihenries, double coilResistance);

// A component bought as `parts` (µF, mH or ohms; its exact value is one
// part): capacitors side by side and coils and resistors one after the
// other add their values, and each coil brings its own wire.
Fitted fitted(Component kind, const std::vector<double>& parts, double coilResistance);

// The component values of a design as they go into its response: each
// component by its order (the crossover's results, then each network's
// part), and the groups whose every component has a value.
struct ResponseValues
{
    std::vector<Group> groups;
    std::vector<Fitted> values;
    std::vector<NetworkPart> networks;
};

// One group's circuit as it is solved, from its loudspeaker back to the
// source: each stage across the line or in it, one component or the
// components of a branch in series with each other (the Zobel's, the
// notch's), each by its order among the design's components. Stages across
// the line one after the other are in parallel.
struct Circuit
{
    struct Element
    {
        std::size_t order;
        Component kind;
    };
    struct Stage
    {
        Connection connection;
        std::vector<Element> elements;
    };

    Group group;
    std::vector<Stage> stages;
};

// The circuit of a group's filter with its networks: from the loudspeaker
// the Zobel, the notch, the L-pad's Rp across the line and its Rs in it,
// then the filter's steps from the last to the first.
Circuit circuitOf(const Crossover& crossover, Group group,
                  const std::vector<NetworkPart>& networks);

// The source's voltage and current for 1 V across a loudspeaker of
// impedance `load`, the components at `values` by their order.
struct Solved
{
    std::complex<double> voltage, current;
};
Solved solve(const Circuit& circuit, const std::vector<Fitted>& values, std::complex<double> load,
             double frequency);

// What one component of a circuit carries with 1 V from the source: the
// current through it and the voltage across it, its wire's included.
struct Carried
{
    std::complex<double> current, voltage;
};
// Each component of `circuit` by its order among `values`; the others are
// left as they are.
void carried(const Circuit& circuit, const std::vector<Fitted>& values, std::complex<double> load,
             double frequency, std::vector<Carried>& byOrder);

// The lines of a design: its filters' results and, after each group's, the
// parts of its networks, shown as results are. A group's networks are listed
// only where all of its results are, and a part too large for a double
// (from extreme data-sheet numbers) never: its group then has no response.
std::vector<ComponentValue> designComponents(const Crossover& crossover,
                                             const Calculation& calculation,
                                             const std::vector<NetworkPart>& networks,
                                             std::string_view decimalSeparator);

// What a design's groups pass to their loudspeakers and sum to in the air,
// each group's circuit fed by an ideal voltage source: its filter, its
// networks and its loudspeaker, the group's driver or else a resistor of its
// Rвг.
class Response
{
public:
    // `taken.groups` in window order, each into the resistor of its Rвг.
    Response(const Crossover& crossover, ResponseValues taken, const Values& inputs);
    // Each group into its driver where it has one. With a reference
    // sensitivity, every group's driver has one (sensitivityOf) and the
    // levels are in dB SPL.
    // The drivers, a measurement of thousands of points among them, are not
    // copied: they must outlive the response.
    Response(const Crossover& crossover, ResponseValues taken, const Values& inputs,
             const Drivers& drivers, std::optional<double> reference);
    Response(const Crossover&, ResponseValues, const Values&, Drivers&&,
             std::optional<double>) = delete;

    const Crossover& crossover() const { return *m_crossover; }
    const std::vector<Group>& groups() const { return m_groups; }
    bool inSoundPressure() const { return m_inSoundPressure; }
    // The level the groups are matched to: the least sensitive group's, or 0 dB.
    double reference() const { return m_reference; }

    // What a group's loudspeaker is to its circuit: its driver's impedance,
    // or the resistor of its Rвг.
    std::complex<double> loudspeakerImpedance(std::size_t group, double frequency) const;
    const Circuit& circuit(std::size_t group) const { return m_circuits[group].circuit; }
    const std::vector<Fitted>& values() const { return m_values; }
    double gain(std::size_t group) const { return m_circuits[group].gain; }

    // A group's driver's sensitivity (sensitivityOf), dB SPL; none without.
    std::optional<double> sensitivity(std::size_t group) const
    {
        return m_circuits[group].sensitivity;
    }

    // The voltage across a group's loudspeaker over that of the source.
    std::complex<double> transfer(std::size_t group, double frequency) const;
    // The group's sound pressure: its transfer times its sensitivity's.
    std::complex<double> pressure(std::size_t group, double frequency) const;
    // The sum of every group's pressure, negated where `inverted` (by place
    // in the groups) says its loudspeaker is connected the other way round.
    std::complex<double> sum(const std::vector<bool>& inverted, double frequency) const;
    // The impedance the source sees into one group's circuit, and into all
    // of them in parallel: the amplifier's load, in ohms.
    std::complex<double> inputImpedance(std::size_t group, double frequency) const;
    std::complex<double> load(double frequency) const;

private:
    struct Loaded
    {
        Circuit circuit;
        const Driver* driver; // none: the resistor
        double resistance;    // its Rвг, where it has no driver
        std::optional<double> sensitivity;
        double gain; // 10^(sensitivity/20) where the levels are in dB SPL; else 1
    };
    Solved solved(std::size_t group, double frequency) const;

    const Crossover* m_crossover;
    std::vector<Group> m_groups;
    std::vector<Fitted> m_values;
    std::vector<Loaded> m_circuits;
    bool m_inSoundPressure;
    double m_reference;
};

// The sum of the groups' pressures, each negated where `inverted` (by place
// in the groups) says its loudspeaker is connected the other way round.
std::complex<double> signedSum(const std::vector<std::complex<double>>& pressures,
                               const std::vector<bool>& inverted);

// At each third-octave frequency, each group's pressure by place in the
// groups, and the level in dB its sum is to keep near.
struct PolarityTargets
{
    std::array<std::vector<std::complex<double>>, thirdOctaves.size()> pressures;
    std::array<double, thirdOctaves.size()> levels;
};

// Which loudspeakers to connect the other way round, by place in `groups`:
// the first group never; of the choices for the others, the one whose sum
// has the smallest largest |level − target| over the third-octave
// frequencies. Choices within 0.05 dB of it count as good: of those, the one
// with fewer groups inverted, then the one that inverts the midrange rather
// than the tweeter.
std::vector<bool> choosePolarity(const std::vector<Group>& groups, const PolarityTargets& targets);
// The same for the response's sum, whose target is its reference.
std::vector<bool> choosePolarity(const Response& response);

// The frequencies in whole hertz where a group's level passes half the
// power below the reference, from 1 Hz to 1 MHz, as the edges of the band
// it passes: the woofer's highest fall through it, the tweeter's highest
// rise, the midrange's highest fall and the highest rise below that;
// nothing where there is none.
std::vector<std::optional<int>> minus3dBPoints(const Response& response, std::size_t group);

// The smallest |Z| of the amplifier's load from 20 Hz to 20 kHz, found at
// least every 1/48 octave and then refined, and where it falls.
struct LoadMinimum
{
    double ohms;
    double frequency;
};
LoadMinimum loadMinimum(const Response& response);
