/*
 * Solves each group's crossover as a ladder of stages, from the loudspeaker back to an ideal
 * voltage source. From that it derives the group's transfer, sound pressure, input impedance and
 * the amplifier's load. circuitOf names each component by its order: the crossover's results
 * first, then the network parts. designComponents numbers the listed lines the same way, and a
 * Response's values are indexed by that order. A Response keeps one circuit per group and solves
 * it again at every frequency asked for. The free functions built on it choose the polarity at the
 * third-octaves, find the half-power edges and find the load's smallest magnitude.
 */
#include "response.h"

#include "display.h"
#include "loudspeaker.h"
#include "standardvalues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Complex = std::complex<double>;

// A component's impedance in ohms: the exact 2 pi, this is the physics of
// the parts, not one of the windows' formulas.
Complex impedance(Component kind, double value, double frequency)
{
    // Values arrive in µF, mH or ohms, hence the 1e-6 and 1e-3 scales. For example, 10 µF at 1 kHz
    // gives ω = 6283 rad/s and −j15.9 Ω. A resistor falls out of the switch and returns its value
    // as a real impedance that does not change with frequency.
    const double omega = 2 * std::numbers::pi * frequency;
    switch (kind) {
    case Component::Capacitor:
        return {0, -1 / (omega * value * 1e-6)};
    case Component::Coil:
        return {0, omega * value * 1e-3};
    case Component::Resistor:
        break;
    }
    return value;
}

// A default-constructed Drivers lent to the constructor that takes no drivers. A response keeps
// pointers into the drivers it is given, and this namespace-scope object lasts as long as the
// program.
const Drivers noDrivers;

} // namespace

double level(Complex figure)
{
    // A zero figure gives −∞ dB. A transfer of 1/√2 reads about −3.01 dB.
    return 20 * std::log10(std::abs(figure));
}

std::vector<ComponentValue> designComponents(const Crossover& crossover,
                                             const Calculation& calculation,
                                             const std::vector<NetworkPart>& networks,
                                             std::string_view decimalSeparator)
{
    std::vector<ComponentValue> components = componentValues(crossover, calculation);
    // A calculation that overflows stops within a group: only a group with
    // every result written has its networks listed, and of those only the
    // parts a double holds.
    std::array<int, 3> missing{};
    // Each group's count starts at its number of results and loses one per computed value. For
    // example, a group with three results and two values ends at 1, so its networks are left out.
    for (const Result& result : crossover.results)
        ++missing[indexOf(result.group)];
    for (const ComponentValue& component : components)
        --missing[indexOf(component.group)];
    for (std::size_t i = 0; i < networks.size(); ++i) {
        const NetworkPart& part = networks[i];
        if (missing[indexOf(part.group)] == 0 && std::isfinite(part.value)) {
            // A network part's order is the result count plus its place among the networks, the
            // same numbering circuitOf gives its elements.
            components.push_back({part.group, crossover.results.size() + i, part.label, part.kind,
                                  part.value, showResult(part.value, decimalSeparator)});
        }
    }
    // The parts were appended at the end, so they are sorted back by group and then by order. Each
    // group's results then come first and its network parts follow.
    std::stable_sort(components.begin(), components.end(),
                     [](const ComponentValue& a, const ComponentValue& b) {
                         return std::pair(a.group, a.order) < std::pair(b.group, b.order);
                     });
    return components;
}

double wireResistance(double millihenries, double coilResistance)
{
    // For example, with 0.3 Ω for 1 mH, a 4 mH coil gets 0.3·√4 = 0.6 Ω.
    return coilResistance * std::sqrt(millihenries);
}

Fitted fitted(Component kind, const std::vector<double>& parts, double coilResistance)
{
    // Values simply add for every kind. Only a coil adds resistance, each part's wire worked out
    // from its own inductance. So two 2 mH coils at 0.3 Ω per mH give 0.85 Ω, more than the 0.6 Ω
    // of one 4 mH coil.
    Fitted component{0, 0};
    for (double part : parts) {
        component.value += part;
        if (kind == Component::Coil)
            component.resistance += wireResistance(part, coilResistance);
    }
    return component;
}

Circuit circuitOf(const Crossover& crossover, Group group, const std::vector<NetworkPart>& networks)
{
    Circuit circuit{group, {}};
    // The notch's and the Zobel's components in series each make one branch
    // across the line; then the L-pad's Rp across it and its Rs in it.
    for (Branch branch : {Branch::Zobel, Branch::Notch, Branch::LPadShunt, Branch::LPadSeries}) {
        // All elements of one branch go into a single stage, so their impedances add in series.
        // Only the L-pad's Rs is in the line; the other branches are across it. A branch with no
        // parts adds no stage.
        Circuit::Stage stage{
            branch == Branch::LPadSeries ? Connection::InSeries : Connection::Shunt, {}};
        for (std::size_t i = 0; i < networks.size(); ++i) {
            if (networks[i].group == group && networks[i].branch == branch)
                stage.elements.push_back({crossover.results.size() + i, networks[i].kind});
        }
        if (!stage.elements.empty())
            circuit.stages.push_back(std::move(stage));
    }
    // The group's highest filter step. It stays 0 when the group has no results, which leaves only
    // the networks.
    int steps = 0;
    for (const Result& result : crossover.results) {
        if (result.group == group)
            steps = std::max(steps, result.place.step);
    }
    // Going from the highest step down to 1 puts the filter's last step next to the networks, in
    // the order solve walks outward from the load. Each result is a stage of its own, named by its
    // place among the results.
    for (int step = steps; step >= 1; --step) {
        for (std::size_t i = 0; i < crossover.results.size(); ++i) {
            const Result& result = crossover.results[i];
            if (result.group == group && result.place.step == step)
                circuit.stages.push_back({result.place.connection, {{i, result.kind}}});
        }
    }
    return circuit;
}

Solved solve(const Circuit& circuit, const std::vector<Fitted>& values, Complex load,
             double frequency)
{
    // From the loudspeaker back to the input: with 1 V across it, a stage
    // across the line adds the current through it, one in the line the
    // voltage across it; the source must then give `voltage`.
    Complex voltage = 1;
    // Worked example: an 8 Ω load behind one series coil of j8 Ω gives a current of 0.125 A, then
    // a voltage of 1 + j1 V. The transfer 1/(1 + j) has a size of 0.707, about −3 dB.
    Complex current = 1.0 / load;
    for (const Circuit::Stage& stage : circuit.stages) {
        Complex z = 0;
        for (const Circuit::Element& element : stage.elements) {
            // values must hold an entry for every order the circuit names. An element's wire
            // resistance adds to its reactance.
            const Fitted& component = values[element.order];
            z += impedance(element.kind, component.value, frequency) + component.resistance;
        }
        // A series stage keeps the current and raises the voltage; a shunt stage keeps the voltage
        // and draws more current. This is why the stages must be visited in the circuit's order.
        if (stage.connection == Connection::InSeries)
            voltage += current * z;
        else
            current += voltage / z;
    }
    return {voltage, current};
}

void carried(const Circuit& circuit, const std::vector<Fitted>& values, Complex load,
             double frequency, std::vector<Carried>& byOrder)
{
    // The walk of solve, with 1 V across the loudspeaker, each element's
    // share noted; then scaled to 1 V from the source.
    Complex voltage = 1;
    Complex current = 1.0 / load;
    for (const Circuit::Stage& stage : circuit.stages) {
        // Each element's impedance is kept because one current runs through all of a stage's
        // elements, and each gets its own share of the voltage.
        std::vector<Complex> z;
        Complex total = 0;
        for (const Circuit::Element& element : stage.elements) {
            const Fitted& component = values[element.order];
            z.push_back(impedance(element.kind, component.value, frequency) + component.resistance);
            total += z.back();
        }
        // In the line, every element carries the running current. Across it, the branch's elements
        // carry the current that the line voltage drives through their total.
        const Complex through =
            stage.connection == Connection::InSeries ? current : voltage / total;
        for (std::size_t i = 0; i < z.size(); ++i)
            byOrder[stage.elements[i].order] = {through, through * z[i]};
        if (stage.connection == Connection::InSeries)
            voltage += through * total;
        else
            current += through;
    }
    // The walk fixed 1 V at the loudspeaker and found the source's voltage. The circuit is linear,
    // so dividing by that voltage rescales every element to 1 V at the source.
    for (const Circuit::Stage& stage : circuit.stages) {
        for (const Circuit::Element& element : stage.elements) {
            byOrder[element.order].current /= voltage;
            byOrder[element.order].voltage /= voltage;
        }
    }
}

Response::Response(const Crossover& crossover, ResponseValues taken, const Values& inputs)
    : Response(crossover, std::move(taken), inputs, noDrivers, std::nullopt)
{
}

Response::Response(const Crossover& crossover, ResponseValues taken, const Values& inputs,
                   const Drivers& drivers, std::optional<double> reference)
    : m_crossover(&crossover), m_groups(std::move(taken.groups)), m_values(std::move(taken.values)),
      m_inSoundPressure(reference.has_value()), m_reference(reference.value_or(0))
{
    // m_circuits follows m_groups place for place, so a group index means the same group in both.
    for (Group group : m_groups) {
        const std::optional<Driver>& driver = drivers[indexOf(group)];
        // designLoad gives the resistance used where the group has no driver. A sensitivity exists
        // only where there is a driver.
        Loaded loaded{circuitOf(crossover, group, taken.networks), driver ? &*driver : nullptr,
                      designLoad(crossover, group, inputs),
                      driver ? sensitivityOf(crossover, inputs, group, *driver) : std::nullopt, 1};
        // gain turns the sensitivity in dB SPL into a pressure factor: 88 dB gives 10^4.4 ≈ 25119,
        // so level(pressure) is the transfer's level plus 88 dB. Without a reference, gain stays 1
        // even where a sensitivity is known.
        if (reference && loaded.sensitivity)
            loaded.gain = std::pow(10.0, *loaded.sensitivity / 20);
        m_circuits.push_back(std::move(loaded));
    }
}

Complex Response::loudspeakerImpedance(std::size_t group, double frequency) const
{
    const Loaded& loaded = m_circuits[group];
    return loaded.driver ? loaded.driver->impedance(frequency) : Complex(loaded.resistance);
}

Solved Response::solved(std::size_t group, double frequency) const
{
    return solve(m_circuits[group].circuit, m_values, loudspeakerImpedance(group, frequency),
                 frequency);
}

Complex Response::transfer(std::size_t group, double frequency) const
{
    // solve puts 1 V across the loudspeaker, so the loudspeaker's voltage over the source's is the
    // inverse of the source voltage it found.
    return 1.0 / solved(group, frequency).voltage;
}

Complex Response::pressure(std::size_t group, double frequency) const
{
    return transfer(group, frequency) * m_circuits[group].gain;
}

Complex Response::sum(const std::vector<bool>& inverted, double frequency) const
{
    Complex total = 0;
    // inverted is indexed by group place and must have an entry for each group.
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        total += inverted[i] ? -pressure(i, frequency) : pressure(i, frequency);
    return total;
}

Complex Response::inputImpedance(std::size_t group, double frequency) const
{
    const Solved source = solved(group, frequency);
    return source.voltage / source.current;
}

Complex Response::load(double frequency) const
{
    Complex admittance = 0;
    for (std::size_t i = 0; i < m_circuits.size(); ++i) {
        const Solved source = solved(i, frequency);
        // The groups hang on one source, so their input admittances add, and the load is the
        // inverse of that sum.
        admittance += source.current / source.voltage;
    }
    return 1.0 / admittance;
}

Complex signedSum(const std::vector<Complex>& pressures, const std::vector<bool>& inverted)
{
    Complex total = 0;
    for (std::size_t i = 0; i < pressures.size(); ++i)
        total += inverted[i] ? -pressures[i] : pressures[i];
    return total;
}

std::vector<bool> choosePolarity(const std::vector<Group>& groups, const PolarityTargets& targets)
{
    const std::size_t count = groups.size();
    // With no groups there is nothing to choose.
    if (count == 0)
        return {};
    struct Choice
    {
        std::vector<bool> inverted;
        double worst;
        int invertedCount;
        bool invertsTweeter;
    };
    std::vector<Choice> choices;
    // The first group stays as it is; every combination of the others.
    for (unsigned bits = 0; bits < 1u << (count - 1); ++bits) {
        Choice choice{std::vector<bool>(count, false), 0, 0, false};
        for (std::size_t i = 1; i < count; ++i) {
            if (bits >> (i - 1) & 1) {
                choice.inverted[i] = true;
                ++choice.invertedCount;
                choice.invertsTweeter |= groups[i] == Group::Tweeter;
            }
        }
        // worst is the largest gap in dB from the target over the 31 frequencies. A sum of zero
        // gives an infinite gap there.
        for (std::size_t k = 0; k < thirdOctaves.size(); ++k) {
            const Complex sum = signedSum(targets.pressures[k], choice.inverted);
            choice.worst = std::max(choice.worst, std::fabs(level(sum) - targets.levels[k]));
        }
        choices.push_back(std::move(choice));
    }
    double best = choices.front().worst;
    for (const Choice& choice : choices)
        best = std::min(best, choice.worst);
    const Choice* chosen = nullptr;
    for (const Choice& choice : choices) {
        // The negated test also skips a NaN worst. If every worst is NaN, nothing is chosen and
        // the fallback inverts no group.
        if (!(choice.worst <= best + 0.05))
            continue;
        // Among the choices within 0.05 dB, fewer inversions win, then not inverting the tweeter,
        // because false orders before true. A full tie keeps the earlier combination.
        if (!chosen || std::pair(choice.invertedCount, choice.invertsTweeter) <
                           std::pair(chosen->invertedCount, chosen->invertsTweeter))
            chosen = &choice;
    }
    return chosen ? chosen->inverted : choices.front().inverted;
}

std::vector<bool> choosePolarity(const Response& response)
{
    // Each group's pressure at each frequency, once for all the choices.
    PolarityTargets targets;
    // Each pressure is computed once here rather than once per combination. Every target is the
    // reference level.
    for (std::size_t k = 0; k < thirdOctaves.size(); ++k) {
        for (std::size_t i = 0; i < response.groups().size(); ++i)
            targets.pressures[k].push_back(response.pressure(i, thirdOctaves[k]));
        targets.levels[k] = response.reference();
    }
    return choosePolarity(response.groups(), targets);
}

std::vector<std::optional<int>> minus3dBPoints(const Response& response, std::size_t group)
{
    // The level is sampled every 1/48 octave; between the two samples on
    // either side of a crossing, halving the interval finds it.
    constexpr double lowest = 1, highest = 1e6, perOctave = 48;
    // halfPowerLevel is about −3.01 dB, so a reference of 0 dB gives a threshold of −3.01 dB.
    const double threshold = response.reference() + halfPowerLevel;
    const auto passes = [&](double logFrequency) {
        return level(response.pressure(group, std::exp2(logFrequency))) >= threshold;
    };
    const auto crossing = [&](double inside, double outside) {
        // Sixty halvings shrink a 1/48-octave bracket to about 2e-20 octave, far below the
        // rounding to whole hertz. inside always stays on the passing side.
        for (int i = 0; i < 60; ++i) {
            const double middle = (inside + outside) / 2;
            (passes(middle) ? inside : outside) = middle;
        }
        return std::optional<int>(int(std::lround(std::exp2((inside + outside) / 2))));
    };
    const double first = std::log2(lowest), last = std::log2(highest);
    // log2(1e6) ≈ 19.93 octaves times 48 rounds to 957 samples, so each step is a little under
    // 1/48 octave.
    const int samples = int(std::lround((last - first) * perOctave));
    const auto at = [&](int i) { return first + (last - first) * i / samples; };
    // Down from the top, each sample once, until the group's edges are
    // found: the highest fall (between samples i and i + 1) and, below it
    // for the midrange, the highest rise; without any fall, the highest rise.
    const Group which = response.groups()[group];
    std::optional<int> fall, rise, riseAboveNoFall;
    // above tells whether the sample just above the current one passes; each sample is compared
    // with it.
    bool above = passes(at(samples));
    for (int i = samples - 1; i >= 0; --i) {
        const bool here = passes(at(i));
        // Passing here while failing above is a fall between i and i + 1. The woofer needs only
        // its highest fall, so its walk stops there.
        if (here && !above && !fall) {
            fall = i;
            if (which == Group::Woofer)
                break;
        } else if (!here && above && !rise) {
            // A rise counts at once for the tweeter, and for the midrange only once a fall has
            // been found above it. A midrange rise seen before any fall is remembered in case no
            // fall turns up.
            if (which == Group::Tweeter || fall) {
                rise = i;
                break;
            }
            if (!riseAboveNoFall)
                riseAboveNoFall = i;
        }
        above = here;
    }
    // A midrange that never falls within range keeps its highest rise as its lower edge.
    if (which == Group::Midrange && !fall)
        rise = riseAboveNoFall;
    const auto fallAt = [&](std::optional<int> i) {
        // At a fall, sample i passes and i + 1 fails; at a rise it is the other way round. Either
        // way, the passing end goes in first as inside.
        return i ? crossing(at(*i), at(*i + 1)) : std::nullopt;
    };
    const auto riseAt = [&](std::optional<int> i) {
        return i ? crossing(at(*i + 1), at(*i)) : std::nullopt;
    };
    // The woofer gives one edge, the midrange its lower and then its upper edge, and the tweeter
    // one edge.
    switch (which) {
    case Group::Woofer:
        return {fallAt(fall)};
    case Group::Midrange:
        return {riseAt(rise), fallAt(fall)};
    case Group::Tweeter:
        break;
    }
    return {riseAt(rise)};
}

LoadMinimum loadMinimum(const Response& response)
{
    constexpr double lowest = 20, highest = 20000, perOctave = 48;
    const auto ohmsAt = [&](double logFrequency) {
        return std::abs(response.load(std::exp2(logFrequency)));
    };
    const double first = std::log2(lowest), last = std::log2(highest);
    // ceil(log2(1000) · 48) = ceil(478.4) = 479 samples.
    const int samples = int(std::ceil((last - first) * perOctave));
    // The search starts from the value at 20 Hz. Only a strictly smaller value replaces it, so
    // among equal magnitudes the lowest frequency wins.
    LoadMinimum minimum{ohmsAt(first), lowest};
    double where = first;
    const auto search = [&](double from, double to, int steps) {
        for (int i = 0; i <= steps; ++i) {
            const double at = from + (to - from) * i / steps;
            const double ohms = ohmsAt(at);
            if (ohms < minimum.ohms) {
                minimum.ohms = ohms;
                where = at;
            }
        }
    };
    search(first, last, samples);
    // Ten times finer around the smallest sample.
    const double step = (last - first) / samples;
    // The second pass covers one coarse step on each side in 20 parts, a tenth of a step each,
    // kept within 20 Hz to 20 kHz.
    search(std::max(first, where - step), std::min(last, where + step), 20);
    minimum.frequency = std::exp2(where);
    return minimum;
}
