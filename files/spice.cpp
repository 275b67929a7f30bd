#include "spice.h"

#include "box.h"
#include "display.h"
#include "response.h"
#include "savefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The node of a group's loudspeaker, and the start of the names of the
// group's elements and other nodes.
std::string nodeOf(Group group)
{
    switch (group) {
    case Group::Woofer:
        return "woofer";
    case Group::Midrange:
        return "midrange";
    case Group::Tweeter:
        break;
    }
    return "tweeter";
}

char letterOf(Component kind)
{
    switch (kind) {
    case Component::Capacitor:
        return 'C';
    case Component::Coil:
        return 'L';
    case Component::Resistor:
        break;
    }
    return 'R';
}

// The power of ten of a component's unit: µF, mH or ohms.
int exponentOf(Component kind)
{
    switch (kind) {
    case Component::Capacitor:
        return -6;
    case Component::Coil:
        return -3;
    case Component::Resistor:
        break;
    }
    return 0;
}

// `value` times ten to `shift` in exponent form ("4.69e-06"): the shortest
// digits that read back as `value`, with the exponent moved rather than the
// number multiplied, so that no rounding adds digits. std::to_chars writes
// the C locale's point whatever the locale.
std::string exponentText(double value, int shift)
{
    char digits[32];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific).ptr;
    const std::string_view text(digits, std::size_t(end - digits));
    const std::size_t e = text.find('e');
    int exponent = 0;
    std::from_chars(text.data() + e + 2, end, exponent);
    exponent = (text[e + 1] == '-' ? -exponent : exponent) + shift;
    const std::string magnitude = std::to_string(std::abs(exponent));
    return std::string(text.substr(0, e + 1)) + (exponent < 0 ? '-' : '+') +
           (magnitude.size() < 2 ? "0" : "") + magnitude;
}

// What a simulator takes as a value: positive, neither 0 nor subnormal
// nor infinite in its SPICE unit.
bool inRange(double value, int shift)
{
    return value > 0 && std::isnormal(value * std::pow(10.0, shift));
}

// The loudspeaker's numbers as a comment gives them, with the keys of the
// command line.
std::string driverNumbers(const DriverParameters& driver)
{
    std::string text;
    const auto add = [&](const DriverField& field) {
        if (const std::optional<double>& value = driver.*field.value)
            text +=
                (text.empty() ? "" : ",") + std::string(field.key) + '=' + numberText(*value, ".");
    };
    for (const DriverField& field : driverFields)
        add(field);
    // The box changes the circuit; the place on the baffle does not.
    for (const PlaceField& place : placeFields) {
        if (place.field.value != &DriverParameters::y && place.field.value != &DriverParameters::z)
            add(place.field);
    }
    return text;
}

// The moving system in its box, from node `from` down to ground, its
// elements per ohm of Re scaled by `re`, each given to `add`.
template <typename Add>
void addMotion(const Motion& motion, double re, const std::string& from, const Add& add)
{
    // Res ∥ Lces ∥ Cmes, and the box's air across them, its port in series.
    // A closed box's Lceb is one inductor with Lces: two side by side make a
    // loop SPICE cannot solve at its operating point.
    const bool closed = motion.box == BoxKind::Closed;
    add('R', "Res", from, "0", motion.res * re, 0);
    add('L', "Lces", from, "0",
        (closed ? 1 / (1 / motion.lces + 1 / motion.lceb) : motion.lces) * re, 0);
    add('C', "Cmes", from, "0", motion.cmes / re, 0);
    if (motion.box == BoxKind::Vented) {
        add('L', "Lceb", from, from + "_lceb", motion.lceb * re, 0);
        add('C', "Cmep", from + "_lceb", from + "_cmep", motion.cmep / re, 0);
        add('R', "Rel", from + "_cmep", "0", motion.rel * re, 0);
    }
}

class Netlist
{
public:
    explicit Netlist(const Evaluation& evaluation)
        : m_evaluation(evaluation), m_crossover(evaluation.crossover()),
          m_networks(evaluation.networks()),
          m_components(m_crossover.results.size() + m_networks.size(), nullptr)
    {
        for (const ComponentValue& component : evaluation.components())
            m_components[component.order] = &component;
    }

    void line(std::string_view text)
    {
        m_text += text;
        m_text += '\n';
    }

    void addGroup(Group group, const Values& inputs, const std::optional<Driver>& driver);

    std::variant<std::string, NetlistProblem> finished()
    {
        if (m_problem.unsuggested.empty() && m_problem.outOfRange.empty())
            return std::move(m_text);
        return std::move(m_problem);
    }

private:
    // One element between two nodes, its value in `shift` powers of ten
    // of its SPICE unit.
    void element(Group group, std::size_t order, char letter, std::string_view name,
                 const std::string& from, const std::string& to, double value, int shift);
    // A result or a network's part, commented with its line's name: its
    // exact value or the parts bought for it, each coil with its wire.
    void component(std::size_t order, const std::string& from, const std::string& to);
    void loudspeaker(Group group, const Values& inputs, const std::optional<Driver>& driver,
                     const std::string& terminal);

    const Evaluation& m_evaluation;
    const Crossover& m_crossover;
    const std::vector<NetworkPart>& m_networks;
    std::vector<const ComponentValue*> m_components; // by order
    std::string m_text;
    NetlistProblem m_problem;
};

void Netlist::element(Group group, std::size_t order, char letter, std::string_view name,
                      const std::string& from, const std::string& to, double value, int shift)
{
    if (!inRange(value, shift)) {
        m_problem.outOfRange.push_back({group, order, name});
        return;
    }
    line(std::string(1, letter) + '_' + nodeOf(group) + '_' + std::string(name) + ' ' + from + ' ' +
         to + ' ' + exponentText(value, shift));
}

void Netlist::component(std::size_t order, const std::string& from, const std::string& to)
{
    const ComponentValue& component = *m_components[order];
    const Group group = component.group;
    const PartsChoice& choice = m_evaluation.parts();
    std::string comment = "* " + std::string(caption(group)) + ' ' + std::string(component.label) +
                          ' ' + showResult(component.value, ".") + ' ' +
                          std::string(unit(component.kind));
    const char letter = letterOf(component.kind);
    const int shift = exponentOf(component.kind);
    const std::string label(component.label);
    // Each part by its name and its value as written: a part bought in
    // thousandths of the unit, so that no rounding adds digits.
    struct Part
    {
        std::string name;
        double written;
        int shift;
        double value; // in the component's unit
    };
    std::vector<Part> parts;
    if (const std::optional<Bought>& bought = m_evaluation.bought()[order]) {
        comment += ": " + boughtText(*bought, ".");
        for (std::size_t i = 0; i < bought->size(); ++i) {
            const double thousandths = double((*bought)[i]);
            parts.push_back({label + (bought->size() == 1 ? ""
                                      : i == 0            ? "a"
                                                          : "b"),
                             thousandths, shift - 3, thousandths / 1000});
        }
    } else if (choice.series || choice.chosen.contains(nameOf(component))) {
        m_problem.unsuggested.push_back({group, order, component.label});
        return;
    } else {
        parts.push_back({label, component.value, shift, component.value});
    }
    const double coilResistance = m_evaluation.design().coilResistance;
    const bool wired = component.kind == Component::Coil && coilResistance > 0;
    if (wired) {
        comment += std::string(parts.size() == 1 ? ", с жицата си" : ", всяка с жицата си") + " (" +
                   numberText(coilResistance, ".") + " Ом при 1 mH)";
    }
    line(comment);
    // Capacitors add side by side; coils, their wires and resistors one
    // after the other through nodes named after the component.
    if (component.kind == Component::Capacitor) {
        for (const Part& part : parts)
            element(group, order, letter, part.name, from, to, part.written, part.shift);
        return;
    }
    std::vector<std::pair<char, Part>> chain;
    for (const Part& part : parts) {
        chain.emplace_back(letter, part);
        if (wired)
            chain.emplace_back('R',
                               Part{part.name, wireResistance(part.value, coilResistance), 0, 0});
    }
    const std::string middle = nodeOf(group) + '_' + label;
    std::string node = from;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const std::string next = i + 1 == chain.size() ? to
                                 : i == 0              ? middle
                                                       : middle + '_' + std::to_string(i + 1);
        const auto& [elementLetter, part] = chain[i];
        element(group, order, elementLetter, part.name, node, next, part.written, part.shift);
        node = next;
    }
}

void Netlist::addGroup(Group group, const Values& inputs, const std::optional<Driver>& driver)
{
    const std::string terminal = nodeOf(group);
    line("");
    line("* " + std::string(caption(group)));
    // The components in the line, from the input on: the filter's in series
    // and the L-pad's Rs; after the last of them comes the loudspeaker's node.
    int inLine = 0, steps = 0;
    for (const Result& result : m_crossover.results) {
        if (result.group != group)
            continue;
        inLine += result.place.connection == Connection::InSeries;
        steps = std::max(steps, result.place.step);
    }
    for (const NetworkPart& part : m_networks)
        inLine += part.group == group && part.branch == Branch::LPadSeries;
    int passed = 0;
    std::string node = "in";
    const auto along = [&](std::size_t order) {
        const std::string next =
            ++passed == inLine ? terminal : terminal + '_' + std::to_string(passed);
        component(order, node, next);
        node = next;
    };
    for (int step = 1; step <= steps; ++step) {
        for (std::size_t i = 0; i < m_crossover.results.size(); ++i) {
            const Result& result = m_crossover.results[i];
            if (result.group != group || result.place.step != step)
                continue;
            if (result.place.connection == Connection::InSeries)
                along(i);
            else
                component(i, node, "0");
        }
    }
    const std::size_t first = m_crossover.results.size();
    for (std::size_t i = 0; i < m_networks.size(); ++i) {
        if (m_networks[i].group == group && m_networks[i].branch == Branch::LPadSeries)
            along(first + i);
    }
    // Each branch across the line is its parts one after the other, from
    // the line to ground.
    const struct
    {
        Branch branch;
        std::string_view name;
    } branches[] = {
        {Branch::LPadShunt, "lpad"}, {Branch::Notch, "notch"}, {Branch::Zobel, "zobel"}};
    for (const auto& [branch, name] : branches) {
        std::vector<std::size_t> parts;
        for (std::size_t i = 0; i < m_networks.size(); ++i) {
            if (m_networks[i].group == group && m_networks[i].branch == branch)
                parts.push_back(first + i);
        }
        std::string from = node;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::string to = k + 1 == parts.size()
                                       ? "0"
                                       : terminal + '_' + std::string(name) + std::to_string(k + 1);
            component(parts[k], from, to);
            from = to;
        }
    }
    loudspeaker(group, inputs, driver, node);
}

void Netlist::loudspeaker(Group group, const Values& inputs, const std::optional<Driver>& driver,
                          const std::string& terminal)
{
    const std::string name(caption(group));
    // After the components, each in its place in the order.
    std::size_t order = m_components.size();
    const auto add = [&](char letter, std::string_view label, const std::string& from,
                         const std::string& to, double value, int shift) {
        element(group, order++, letter, label, from, to, value, shift);
    };
    if (!driver) {
        const double load = designLoad(m_crossover, group, inputs);
        line("* " + name + " Rвг " + showResult(load, ".") +
             " Ом: високоговорителят като резистор");
        add('R', "load", terminal, "0", load, 0);
        return;
    }
    const std::string measured = "; програмата смята с измерения му импеданс";
    if (!driver->parameters.re) {
        const double z = std::abs(measuredImpedance(driver->measured, 1000));
        line("* " + name + " високоговорител: резистор от |Z| при 1 kHz, " + showResult(z, ".") +
             " Ом" + measured);
        add('R', "load", terminal, "0", z, 0);
        return;
    }
    line("* " + name + " високоговорител: " + driverNumbers(driver->parameters) +
         (driver->measured.empty() ? "" : measured + ", схемата е по данните му"));
    // Re, Le and the coil's losses (R2 ∥ L2) one after the other, then the
    // moving system in its box down to ground, each where the data sheet
    // gives it.
    const DriverParameters& d = driver->parameters;
    const bool coil = d.hasInductance(), losses = d.hasLossyCoil(), resonance = d.hasResonance();
    const auto next = [&](bool more, const char* node) {
        return more ? terminal + node : std::string("0");
    };
    std::string to = next(coil || resonance, "_re");
    add('R', "Re", terminal, to, *d.re, 0);
    std::string from = to;
    if (coil) {
        to = next(losses || resonance, "_le");
        add('L', "Le", from, to, *d.le, -3);
        from = to;
    }
    if (losses) {
        // R2e, L2e and their node "_l2e", not L2: SPICE reads names without
        // regard to case, and a filter's coil L2 has its elements and, bought
        // as a pair or with its wire, a node "_L2".
        to = next(resonance, "_l2e");
        add('R', "R2e", from, to, *d.r2, 0);
        add('L', "L2e", from, to, *d.l2, -3);
        from = to;
    }
    if (resonance)
        addMotion(motionOf(d), *d.re, from, add);
}

} // namespace

std::variant<std::string, NetlistProblem> spiceNetlist(const Evaluation& evaluation,
                                                       std::string_view commandLine)
{
    const Crossover& crossover = evaluation.crossover();
    const CrossoverDesign& design = evaluation.design();
    std::vector<Unsuggested> ignored;
    const std::vector<Group> groups = takenValues(crossover, design.values, evaluation.components(),
                                                  evaluation.networks(), {}, 0, ignored)
                                          .groups;
    Netlist netlist(evaluation);
    netlist.line("Brelkot: честотен разделител " +
                 std::to_string(decibelsPerOctave(crossover.slope)) + " dB / Oct");
    netlist.line("* " + escapedText(commandLine));
    netlist.line("* Схемата за SPICE (ngspice, LTspice): източник 1 V AC на възел in и всяка");
    netlist.line("* група от него през филтъра и мрежите си до високоговорителя си.");
    if (const std::optional<Series> series = evaluation.parts().series) {
        netlist.line("* Стойностите: частите от " + std::string(name(*series)) +
                     (evaluation.parts().chosen.empty() ? ", които взима --parts (двойка"
                                                        : ", избрани с --optimise (двойка"));
        netlist.line("* кондензатори успоредно, бобини и резистори последователно).");
    } else {
        netlist.line("* Стойностите: точните резултати.");
    }
    std::string plot;
    for (Group group : groups)
        plot += " vdb(" + nodeOf(group) + ")";
    netlist.line("* В ngspice: run, после plot" + plot + ";");
    netlist.line("* товарът на усилвателя: plot mag(v(in)/i(vin))");
    netlist.line("");
    netlist.line("Vin in 0 DC 0 AC 1");
    for (Group group : groups)
        netlist.addGroup(group, design.values, design.loudspeakers.drivers[indexOf(group)]);
    netlist.line("");
    netlist.line(".ac dec 100 10 40k");
    netlist.line(".end");
    return netlist.finished();
}

std::optional<std::string> saveNetlist(const std::string& path, std::string_view netlist)
{
    if (const std::optional<std::string> problem = replaceFile(path, netlist))
        return "схемата не може да се запише в " + quotedName(path) + ": " + *problem;
    return std::nullopt;
}
