#include "optimiser.h"

#include "minimiser.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace {

using Complex = std::complex<double>;

// Runs task(0) to task(count − 1) on every core; each task keeps its result
// in a place of its own, so that they are the same whatever the cores.
template <typename Task> void onEveryCore(std::size_t count, const Task& task)
{
    const std::size_t workers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count);
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            task(i);
    };
    std::vector<std::jthread> threads;
    for (std::size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
}

// Where a choice's load falls below the least allowed, it stands above any
// deviation by this much for each ohm it falls short: any choice that keeps
// to it is better, and of those that do not, the nearer.
constexpr double shortLoad = 1e100;

// 10 log10 of a squared magnitude: a level in dB, kept finite at 0.
double levelOfNorm(double norm)
{
    return 10 * std::log10(std::max(norm, 1e-300));
}

// The groups a response has at most.
constexpr std::size_t mostGroups = std::tuple_size_v<Drivers>;

// a·b without the library's care for infinities, which no finite pressure
// needs: nine of them at each frequency of every trial.
Complex product(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// A component of one part at `value`, its coil's wire as fitted() gives it.
Fitted single(Component kind, double value, double coilResistance)
{
    return {value, kind == Component::Coil ? wireResistance(value, coilResistance) : 0};
}

// What stays fixed while the parts change: each group's circuit, its
// loudspeaker's load and what the listener hears of it at every frequency
// (the deviation's, then the third-octaves the polarity is chosen at, then
// those of the least load the deviation's leave out), toward the listening
// window too where the sum is heard there, and the intents.
class Problem
{
public:
    Problem(const Evaluation& evaluation, const Aims& aims);

    std::size_t groupCount() const { return m_settings.size(); }
    const std::vector<Fitted>& values() const { return m_values; }

    // A group's pressure at every frequency, with the components at `values`;
    // with a least load, then the admittance the source sees into the group
    // at every frequency; heard over the listening window, then its
    // pressure toward each of the window's directions at each of the
    // deviation's frequencies.
    void pressures(std::size_t group, const std::vector<Fitted>& values,
                   std::vector<Complex>& out) const;
    // Σ e² over the deviation's frequencies of a group's pressures.
    double groupError(std::size_t group, const std::vector<Complex>& pressures) const;
    // Which loudspeakers --spl's rule connects the other way round.
    std::vector<bool> polarity(const std::vector<const std::vector<Complex>*>& pressures,
                               PolarityTargets& scratch) const;
    // Σ e² of the sum with the loudspeakers connected as `inverted` says.
    double sumError(const std::vector<const std::vector<Complex>*>& pressures,
                    const std::vector<bool>& inverted) const;
    // The deviations from the errors.
    Deviation deviation(const std::vector<double>& groupErrors, double sumError) const;
    double total(const std::vector<double>& groupErrors, double sumError) const;
    // How a choice of `total` deviation stands with the groups at these
    // pressures: its deviation where its load keeps to the least, else
    // shortLoad for each ohm it falls short, and one more.
    double standing(double total, const std::vector<const std::vector<Complex>*>& pressures) const;

private:
    // Where a group's pressures toward the listening window begin among
    // those pressures() gives.
    std::size_t windowStart() const { return (m_leastLoad ? 2 : 1) * m_frequencies.size(); }

    struct Setting
    {
        Circuit circuit;
        std::vector<Complex> loads, heard; // at every frequency
        // Toward each of the window's directions at each of the deviation's
        // frequencies, where the sum is heard there.
        std::vector<Complex> heardInWindow;
        std::vector<double> intendedMagnitudes, intendedLevels;
    };

    std::vector<Group> m_groups;
    std::vector<double> m_frequencies;
    std::size_t m_told; // the deviation's frequencies, the first of them
    std::vector<Setting> m_settings;
    std::vector<double> m_intendedSumMagnitudes, m_intendedSumLevels;
    double m_levelMagnitude;
    std::vector<Fitted> m_values;
    std::optional<double> m_leastLoad;
    std::vector<std::size_t> m_loadAt; // the least load's frequencies, by place
    bool m_inWindow;
};

Problem::Problem(const Evaluation& evaluation, const Aims& aims)
{
    const Response& response = evaluation.response();
    const Crossover& crossover = evaluation.crossover();
    const Values& inputs = evaluation.design().values;
    m_groups = response.groups();
    m_frequencies = deviationFrequencies(aims.band.value_or(deviationBand(crossover, inputs)));
    m_told = m_frequencies.size();
    m_frequencies.insert(m_frequencies.end(), thirdOctaves.begin(), thirdOctaves.end());
    m_leastLoad = aims.leastLoad;
    m_inWindow = aims.heardAt == HeardAt::ListeningWindow;
    if (m_leastLoad) {
        // The same steps from 20 Hz to 20 kHz: the deviation's frequencies
        // are among them, the others are solved for the load alone.
        for (double frequency : deviationFrequencies({20, 20000})) {
            const auto told = m_frequencies.begin() + std::ptrdiff_t(m_told);
            const auto at = std::lower_bound(m_frequencies.begin(), told, frequency);
            if (at != told && *at == frequency) {
                m_loadAt.push_back(std::size_t(at - m_frequencies.begin()));
            } else {
                m_loadAt.push_back(m_frequencies.size());
                m_frequencies.push_back(frequency);
            }
        }
    }
    m_levelMagnitude =
        std::pow(10.0, aims.targetLevel.value_or(evaluation.reference().value_or(0)) / 20);
    m_values = response.values();

    // The window's own filters at their exact values, ideal coils, into
    // resistors of their Rвг.
    std::vector<Unsuggested> none;
    const Response intended(crossover,
                            takenValues(crossover, inputs,
                                        componentValues(crossover, evaluation.calculation()), {},
                                        {}, 0, none),
                            inputs);
    const SoundResponse& sound = evaluation.sound();
    // Each group's intent at every frequency, and the polarity of their sum.
    std::vector<std::vector<Complex>> intents;
    PolarityTargets polarityTargets;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const auto place =
            std::find(intended.groups().begin(), intended.groups().end(), m_groups[i]);
        Setting setting{response.circuit(i), {}, {}, {}, {}, {}};
        std::vector<Complex>& intent = intents.emplace_back();
        for (std::size_t k = 0; k < m_frequencies.size(); ++k) {
            const double frequency = m_frequencies[k];
            setting.loads.push_back(response.loudspeakerImpedance(i, frequency));
            setting.heard.push_back(sound.heard(i, frequency));
            for (std::size_t d = 0; m_inWindow && k < m_told && d < listeningWindow.size(); ++d)
                setting.heardInWindow.push_back(sound.heard(i, frequency, listeningWindow[d]));
            intent.push_back(
                intended.transfer(std::size_t(place - intended.groups().begin()), frequency) *
                m_levelMagnitude);
            if (k < m_told) {
                setting.intendedMagnitudes.push_back(std::abs(intent[k]));
                setting.intendedLevels.push_back(levelOfNorm(std::norm(intent[k])));
            } else if (k < m_told + thirdOctaves.size()) {
                polarityTargets.pressures[k - m_told].push_back(intent[k]);
            }
        }
        m_settings.push_back(std::move(setting));
    }
    for (std::size_t k = 0; k < thirdOctaves.size(); ++k)
        polarityTargets.levels[k] = powerSum(polarityTargets.pressures[k]);
    const std::vector<bool> inverted = choosePolarity(m_groups, polarityTargets);
    for (std::size_t k = 0; k < m_told; ++k) {
        Complex sum = 0;
        for (std::size_t i = 0; i < m_groups.size(); ++i)
            sum += inverted[i] ? -intents[i][k] : intents[i][k];
        m_intendedSumMagnitudes.push_back(std::abs(sum));
        m_intendedSumLevels.push_back(levelOfNorm(std::norm(sum)));
    }
}

void Problem::pressures(std::size_t group, const std::vector<Fitted>& values,
                        std::vector<Complex>& out) const
{
    const Setting& setting = m_settings[group];
    const std::size_t count = m_frequencies.size();
    const std::size_t window = windowStart();
    out.resize(window + setting.heardInWindow.size());
    // As SoundResponse::pressure: the transfer times what is heard.
    for (std::size_t k = 0; k < count; ++k) {
        const Solved source = solve(setting.circuit, values, setting.loads[k], m_frequencies[k]);
        const Complex transfer = 1.0 / source.voltage;
        out[k] = transfer * setting.heard[k];
        if (m_leastLoad)
            out[count + k] = source.current / source.voltage;
        if (k < m_told && m_inWindow) {
            for (std::size_t d = 0; d < listeningWindow.size(); ++d) {
                const std::size_t at = k * listeningWindow.size() + d;
                out[window + at] = product(transfer, setting.heardInWindow[at]);
            }
        }
    }
}

double Problem::groupError(std::size_t group, const std::vector<Complex>& pressures) const
{
    const Setting& setting = m_settings[group];
    double sum = 0;
    for (std::size_t k = 0; k < m_told; ++k) {
        const double norm = std::norm(pressures[k]);
        const double weight =
            std::max(std::sqrt(norm), setting.intendedMagnitudes[k]) / m_levelMagnitude;
        const double error = weight * (levelOfNorm(norm) - setting.intendedLevels[k]);
        sum += error * error;
    }
    return sum;
}

std::vector<bool> Problem::polarity(const std::vector<const std::vector<Complex>*>& pressures,
                                    PolarityTargets& scratch) const
{
    for (std::size_t k = 0; k < thirdOctaves.size(); ++k) {
        std::vector<Complex>& each = scratch.pressures[k];
        each.clear();
        for (const std::vector<Complex>* group : pressures)
            each.push_back((*group)[m_told + k]);
        scratch.levels[k] = powerSum(each);
    }
    return choosePolarity(m_groups, scratch);
}

double Problem::sumError(const std::vector<const std::vector<Complex>*>& pressures,
                         const std::vector<bool>& inverted) const
{
    // Each group's pressures and sign, read once: this is the search's
    // innermost loop.
    std::array<const Complex*, mostGroups> each{};
    std::array<double, mostGroups> sign{};
    for (std::size_t i = 0; i < pressures.size(); ++i) {
        each[i] = pressures[i]->data();
        sign[i] = inverted[i] ? -1 : 1;
    }
    const auto signedSum = [&](std::size_t at) {
        Complex total = 0;
        for (std::size_t i = 0; i < pressures.size(); ++i)
            total += sign[i] * each[i][at];
        return total;
    };
    const std::size_t window = windowStart();
    double sum = 0;
    for (std::size_t k = 0; k < m_told; ++k) {
        double norm = 0;
        if (m_inWindow) {
            for (std::size_t d = 0; d < listeningWindow.size(); ++d)
                norm += std::norm(signedSum(window + k * listeningWindow.size() + d));
            norm /= double(listeningWindow.size());
        } else {
            norm = std::norm(signedSum(k));
        }
        const double weight =
            std::max(std::sqrt(norm), m_intendedSumMagnitudes[k]) / m_levelMagnitude;
        const double error = weight * (levelOfNorm(norm) - m_intendedSumLevels[k]);
        sum += error * error;
    }
    return sum;
}

Deviation Problem::deviation(const std::vector<double>& groupErrors, double sumError) const
{
    Deviation deviation{{}, std::sqrt(sumError / double(m_told)), total(groupErrors, sumError)};
    for (double error : groupErrors)
        deviation.groups.push_back(std::sqrt(error / double(m_told)));
    return deviation;
}

double Problem::total(const std::vector<double>& groupErrors, double sumError) const
{
    double sum = sumError;
    for (double error : groupErrors)
        sum += error;
    return std::sqrt(sum / double(m_told));
}

double Problem::standing(double total,
                         const std::vector<const std::vector<Complex>*>& pressures) const
{
    if (!m_leastLoad)
        return total;
    // As Response::load: the groups in parallel.
    double shortfall = 0;
    for (std::size_t k : m_loadAt) {
        Complex admittance = 0;
        for (const std::vector<Complex>* group : pressures)
            admittance += (*group)[m_frequencies.size() + k];
        shortfall = std::max(shortfall, *m_leastLoad - 1 / std::abs(admittance));
    }
    return shortfall > 0 ? shortLoad * (1 + shortfall) : total;
}

// One search's components and what it knows of them: each group's
// pressures and error, kept while one part at a time is tried.
class State
{
public:
    State(const Problem& problem, std::vector<Fitted> values)
        : m_problem(problem), m_values(std::move(values)), m_pressures(problem.groupCount()),
          m_errors(problem.groupCount()), m_pointers(problem.groupCount())
    {
        setAll(m_values);
    }

    const std::vector<Fitted>& values() const { return m_values; }
    double total() const { return m_total; }

    // Every component at once.
    double setAll(const std::vector<Fitted>& values)
    {
        m_values = values;
        for (std::size_t i = 0; i < m_pressures.size(); ++i) {
            m_problem.pressures(i, m_values, m_pressures[i]);
            m_errors[i] = m_problem.groupError(i, m_pressures[i]);
        }
        m_total = withGroup(0, m_pressures[0], m_errors[0]);
        return m_total;
    }
    // The deviation with one component of `group` at `value`, kept or not.
    double tried(std::size_t group, std::size_t order, Fitted value)
    {
        const Fitted kept = m_values[order];
        m_values[order] = value;
        m_problem.pressures(group, m_values, m_trial);
        m_values[order] = kept;
        return withGroup(group, m_trial, m_problem.groupError(group, m_trial));
    }
    void set(std::size_t group, std::size_t order, Fitted value)
    {
        m_values[order] = value;
        m_problem.pressures(group, m_values, m_pressures[group]);
        m_errors[group] = m_problem.groupError(group, m_pressures[group]);
        m_total = withGroup(group, m_pressures[group], m_errors[group]);
    }

private:
    // The whole deviation with `group` at these pressures and error.
    double withGroup(std::size_t group, const std::vector<Complex>& pressures, double error)
    {
        for (std::size_t i = 0; i < m_pressures.size(); ++i)
            m_pointers[i] = i == group ? &pressures : &m_pressures[i];
        std::vector<double> errors = m_errors;
        errors[group] = error;
        const std::vector<bool> inverted = m_problem.polarity(m_pointers, m_scratch);
        return m_problem.standing(m_problem.total(errors, m_problem.sumError(m_pointers, inverted)),
                                  m_pointers);
    }

    const Problem& m_problem;
    std::vector<Fitted> m_values;
    std::vector<std::vector<Complex>> m_pressures;
    std::vector<double> m_errors;
    std::vector<const std::vector<Complex>*> m_pointers;
    std::vector<Complex> m_trial;
    PolarityTargets m_scratch;
    double m_total = 0;
};

// A part the optimiser chooses, with the values it may be bought as.
struct Variable
{
    std::size_t group; // by place among the response's groups
    std::size_t order;
    ComponentName name;
    Component kind;
    std::vector<Bought> options;
    std::vector<Fitted> fitted; // of each option
    std::vector<double> logs;   // ln of each option's value
    double exact;               // the component's exact value
};

double valueOf(const Bought& parts)
{
    std::int64_t sum = 0;
    for (std::int64_t part : parts)
        sum += part;
    return double(sum) / 1000;
}

std::vector<double> partValues(const Bought& parts)
{
    std::vector<double> values;
    for (std::int64_t part : parts)
        values.push_back(double(part) / 1000);
    return values;
}

// The parts chosen: an option's place in its variable's list each.
using Choice = std::vector<std::size_t>;

struct Found
{
    Choice choice;
    double total;
};

std::vector<Fitted> valuesOf(const Problem& problem, const std::vector<Variable>& variables,
                             const Choice& choice)
{
    std::vector<Fitted> values = problem.values();
    for (std::size_t v = 0; v < variables.size(); ++v)
        values[variables[v].order] = variables[v].fitted[choice[v]];
    return values;
}

// The option nearest `logValue` on a log scale.
std::size_t nearestOption(const Variable& variable, double logValue)
{
    const auto above = std::lower_bound(variable.logs.begin(), variable.logs.end(), logValue);
    if (above == variable.logs.begin())
        return 0;
    if (above == variable.logs.end())
        return variable.logs.size() - 1;
    const std::size_t i = std::size_t(above - variable.logs.begin());
    return logValue - variable.logs[i - 1] <= variable.logs[i] - logValue ? i - 1 : i;
}

// The places of a variable's options within `reach` of `at`, ends included.
std::pair<std::size_t, std::size_t> around(const Variable& variable, std::size_t at,
                                           std::size_t reach)
{
    const std::size_t last = variable.options.size() - 1;
    return {at > reach ? at - reach : 0, last - at > reach ? at + reach : last};
}

// A reach that takes in every option of a list.
constexpr std::size_t everywhere = std::numeric_limits<std::size_t>::max();

// From `choice` down, one part at a time: each part takes the best of the
// options within `reach` places of its own, until none is better. Ends
// where no part's next larger or smaller option is better, or once `stop`
// is set.
Found descend(const Problem& problem, const std::vector<Variable>& variables, Choice choice,
              std::size_t reach, const std::atomic<bool>& stop)
{
    State state(problem, valuesOf(problem, variables, choice));
    for (bool better = true; better && !stop;) {
        better = false;
        for (std::size_t v = 0; v < variables.size() && !stop; ++v) {
            const Variable& variable = variables[v];
            const auto [from, to] = around(variable, choice[v], reach);
            double best = state.total();
            std::size_t bestAt = choice[v];
            for (std::size_t i = from; i <= to; ++i) {
                if (i == choice[v])
                    continue;
                const double total =
                    state.tried(variable.group, variable.order, variable.fitted[i]);
                if (total < best) {
                    best = total;
                    bestAt = i;
                }
            }
            if (bestAt != choice[v]) {
                choice[v] = bestAt;
                state.set(variable.group, variable.order, variable.fitted[bestAt]);
                better = true;
            }
        }
    }
    return {std::move(choice), state.total()};
}

// From `choice` down, two parts at a time: each pair of parts takes the
// best of the options within `reach` places of their own, until none is
// better, or once `stop` is set; a part that moves alone is descend()'s.
Found inPairs(const Problem& problem, const std::vector<Variable>& variables, Choice choice,
              std::size_t reach, const std::atomic<bool>& stop)
{
    State state(problem, valuesOf(problem, variables, choice));
    for (bool better = true; better && !stop;) {
        better = false;
        for (std::size_t a = 0; a < variables.size() && !stop; ++a) {
            for (std::size_t b = a + 1; b < variables.size() && !stop; ++b) {
                const Variable &va = variables[a], &vb = variables[b];
                const auto [fromA, toA] = around(va, choice[a], reach);
                const auto [fromB, toB] = around(vb, choice[b], reach);
                double best = state.total();
                std::size_t bestA = choice[a], bestB = choice[b];
                for (std::size_t i = fromA; i <= toA; ++i) {
                    state.set(va.group, va.order, va.fitted[i]);
                    for (std::size_t j = fromB; j <= toB; ++j) {
                        if (i == choice[a] && j == choice[b])
                            continue;
                        const double total = j == choice[b]
                                                 ? state.total()
                                                 : state.tried(vb.group, vb.order, vb.fitted[j]);
                        if (total < best) {
                            best = total;
                            bestA = i;
                            bestB = j;
                        }
                    }
                }
                state.set(va.group, va.order, va.fitted[bestA]);
                state.set(vb.group, vb.order, vb.fitted[bestB]);
                if (bestA != choice[a] || bestB != choice[b]) {
                    choice[a] = bestA;
                    choice[b] = bestB;
                    better = true;
                }
            }
        }
    }
    return {std::move(choice), state.total()};
}

// The continuous search: each part a single value free between its list's
// ends, on a log scale, from `start`; then each part the option nearest.
Choice continuous(const Problem& problem, const std::vector<Variable>& variables,
                  double coilResistance, std::vector<double> logs, const std::atomic<bool>& stop)
{
    std::vector<Fitted> values = problem.values();
    State state(problem, values);
    const auto deviation = [&](const double* x) {
        for (std::size_t v = 0; v < variables.size(); ++v) {
            const Variable& variable = variables[v];
            values[variable.order] = single(variable.kind, std::exp(x[v]), coilResistance);
        }
        return state.setAll(values);
    };
    std::vector<double> lower, upper;
    for (std::size_t v = 0; v < variables.size(); ++v) {
        lower.push_back(variables[v].logs.front());
        upper.push_back(variables[v].logs.back());
        logs[v] = std::clamp(logs[v], lower[v], upper[v]);
    }
    // Steps of a tenth, down to a hundredth of a per cent of the value.
    minimise(deviation, logs, lower, upper, 0.1, 1e-4, int(100 + 60 * variables.size()), stop);
    Choice choice;
    for (std::size_t v = 0; v < variables.size(); ++v)
        choice.push_back(nearestOption(variables[v], logs[v]));
    return choice;
}

} // namespace

Aims takenAims(const CrossoverDesign& design)
{
    Aims aims = design.aims;
    if (!referenceSensitivity(crossover(design.slope), design.values, design.loudspeakers.drivers))
        aims.targetLevel.reset();
    return aims;
}

Band deviationBand(const Crossover& crossover, const Values& inputs)
{
    double lowest = std::numeric_limits<double>::infinity(), highest = 0;
    for (const Input& input : crossover.inputs) {
        if (input.quantity == Quantity::Frequency && crossover.given(input.group, inputs)) {
            lowest = std::min(lowest, inputs.*input.value);
            highest = std::max(highest, inputs.*input.value);
        }
    }
    return {std::max(20.0, lowest / 8), std::min(20000.0, highest * 8)};
}

std::vector<double> deviationFrequencies(const Band& band)
{
    std::vector<double> frequencies;
    // 1000·2^(k/24) from the first k at or above the band's low end.
    for (int k = int(std::ceil(24 * std::log2(band.low / 1000)));; ++k) {
        const double frequency = 1000 * std::exp2(k / 24.0);
        if (frequency < band.low)
            continue;
        if (frequency > band.high)
            break;
        frequencies.push_back(frequency);
    }
    return frequencies;
}

namespace {

// The deviation with the components at `values`.
Deviation deviationAt(const Problem& problem, const std::vector<Fitted>& values)
{
    std::vector<std::vector<Complex>> pressures(problem.groupCount());
    std::vector<const std::vector<Complex>*> pointers;
    std::vector<double> errors;
    for (std::size_t i = 0; i < problem.groupCount(); ++i) {
        problem.pressures(i, values, pressures[i]);
        errors.push_back(problem.groupError(i, pressures[i]));
        pointers.push_back(&pressures[i]);
    }
    PolarityTargets scratch;
    return problem.deviation(errors,
                             problem.sumError(pointers, problem.polarity(pointers, scratch)));
}

// How the builds of the evaluation's parts spread, told with `problem` at
// `values`, the evaluation's.
double spreadAt(const Problem& problem, const std::vector<Fitted>& values,
                const Evaluation& evaluation, const Tolerances& tolerance)
{
    const std::size_t count = problem.groupCount();
    // The polarity of the parts as chosen: a builder wires it once.
    std::vector<std::vector<Complex>> nominal(count);
    std::vector<const std::vector<Complex>*> pointers;
    for (std::size_t i = 0; i < count; ++i) {
        problem.pressures(i, values, nominal[i]);
        pointers.push_back(&nominal[i]);
    }
    PolarityTargets scratch;
    const std::vector<bool> inverted = problem.polarity(pointers, scratch);

    // Every part bought, each of a pair on its own: its kind and value.
    struct Part
    {
        std::size_t order;
        Component kind;
        double value;
    };
    std::vector<Part> parts;
    for (const ComponentValue& component : evaluation.components()) {
        const std::optional<Bought>& bought = evaluation.bought()[component.order];
        for (double value : bought ? partValues(*bought) : std::vector<double>{component.value})
            parts.push_back({component.order, component.kind, value});
    }
    const auto percentOf = [&](Component kind) {
        return kind == Component::Capacitor ? tolerance.capacitors
               : kind == Component::Coil    ? tolerance.coils
                                            : tolerance.resistors;
    };
    constexpr std::size_t builds = 1000;
    std::mt19937_64 draws(20261213);
    std::vector<double> factors;
    for (std::size_t b = 0; b < builds; ++b) {
        for (const Part& part : parts) {
            // Uniform in [−1, 1) from the generator's own bits, the same on
            // every machine.
            const double uniform = double(draws() >> 11) * 0x1.0p-52 - 1;
            factors.push_back(1 + percentOf(part.kind) / 100 * uniform);
        }
    }
    const double coilResistance = evaluation.design().coilResistance;
    std::vector<double> totals(builds);
    onEveryCore(builds, [&](std::size_t b) {
        std::map<std::size_t, std::vector<double>> drawn;
        for (std::size_t p = 0; p < parts.size(); ++p)
            drawn[parts[p].order].push_back(parts[p].value * factors[b * parts.size() + p]);
        std::vector<Fitted> built = values;
        for (const ComponentValue& component : evaluation.components())
            built[component.order] = fitted(component.kind, drawn[component.order], coilResistance);
        std::vector<std::vector<Complex>> pressures(count);
        std::vector<const std::vector<Complex>*> each;
        std::vector<double> errors;
        for (std::size_t i = 0; i < count; ++i) {
            problem.pressures(i, built, pressures[i]);
            errors.push_back(problem.groupError(i, pressures[i]));
            each.push_back(&pressures[i]);
        }
        totals[b] = problem.total(errors, problem.sumError(each, inverted));
    });
    std::sort(totals.begin(), totals.end());
    return totals[949];
}

} // namespace

Deviation deviationOf(const Evaluation& evaluation, const Aims& aims)
{
    const Problem problem(evaluation, aims);
    return deviationAt(problem, problem.values());
}

double spreadOf(const Evaluation& evaluation, const Aims& aims)
{
    const Problem problem(evaluation, aims);
    return spreadAt(problem, problem.values(), evaluation, aims.tolerances);
}

bool chosenByOptimiser(const Evaluation& evaluation, std::size_t order)
{
    const std::size_t results = evaluation.crossover().results.size();
    if (order < results)
        return true;
    const Branch branch = evaluation.networks()[order - results].branch;
    return branch == Branch::LPadSeries || branch == Branch::LPadShunt;
}

std::vector<Bought> valuesToBuy(double value, Series series)
{
    const std::vector<std::int64_t>& all = seriesValues(series);
    // In thousandths, from a third to three times the value, ends included.
    const auto inRange = [&](std::int64_t sum) {
        return sum >= smallestSuggested && sum <= largestSuggested &&
               double(sum) * 3 >= value * 1000 && double(sum) <= value * 3000;
    };
    std::map<std::int64_t, Bought> bySum;
    for (std::int64_t single : all) {
        if (inRange(single))
            bySum[single] = {single};
    }
    for (std::int64_t larger : all) {
        for (std::int64_t smaller : all) {
            // Each part at least 5 % of the sum: 19 × smaller ≥ larger.
            if (smaller > larger || 19 * smaller < larger || !inRange(larger + smaller))
                continue;
            Bought& kept = bySum[larger + smaller];
            if (kept.empty() || (kept.size() == 2 && larger > kept.front()))
                kept = {larger, smaller};
        }
    }
    std::vector<Bought> values;
    for (auto& [sum, parts] : bySum)
        values.push_back(std::move(parts));
    return values;
}

namespace {

// The parts chosen for the groups the exact values give in full, each with
// the values to buy for it; `unbuyable` gets those without any.
std::vector<Variable> variablesOf(const Evaluation& exact, Series series, double coilResistance,
                                  std::vector<Unsuggested>& unbuyable)
{
    std::vector<Variable> variables;
    const std::vector<Group>& groups = exact.response().groups();
    for (const ComponentValue& component : exact.components()) {
        const auto place = std::find(groups.begin(), groups.end(), component.group);
        if (!chosenByOptimiser(exact, component.order) || place == groups.end())
            continue;
        Variable variable{std::size_t(place - groups.begin()),
                          component.order,
                          nameOf(component),
                          component.kind,
                          valuesToBuy(component.value, series),
                          {},
                          {},
                          component.value};
        if (variable.options.empty()) {
            unbuyable.push_back({component.group, component.order, component.label});
            continue;
        }
        for (const Bought& option : variable.options) {
            variable.fitted.push_back(fitted(component.kind, partValues(option), coilResistance));
            variable.logs.push_back(std::log(valueOf(option)));
        }
        variables.push_back(std::move(variable));
    }
    return variables;
}

// The searches: down from `nearest`, and down from the continuous search's
// best from the exact values and from points drawn around them, half of
// them within a quarter of each value and half within twice it; then the
// best of all, the first on a tie, one part at a time over its whole list
// and two parts at a time until neither is better: a part's better value
// may lie far along its list, beyond where the rounding left it. Each
// search that ends says so to `watch`; stopped, the best found so far.
Found search(const Problem& problem, const std::vector<Variable>& variables, const Choice& nearest,
             double coilResistance, const Effort& effort, Watch& watch)
{
    constexpr std::size_t reach = 8;
    const std::size_t searches = effort.starts;
    std::vector<std::vector<double>> starts(searches);
    std::mt19937_64 draws(1);
    for (std::size_t s = 0; s < searches; ++s) {
        const double spread = std::log(s < searches / 2 ? 1.25 : 2.0);
        for (const Variable& variable : variables) {
            const double uniform = double(draws() >> 11) * 0x1.0p-52 - 1;
            starts[s].push_back(std::log(variable.exact) + (s == 0 ? 0 : uniform * spread));
        }
    }
    // The searches and the polish after them, each a step of the progress.
    const double steps = searches + 2;
    std::mutex reporting;
    std::size_t ended = 0;
    double least = std::numeric_limits<double>::infinity();
    const auto report = [&](double total) {
        const std::lock_guard lock(reporting);
        if (total < shortLoad)
            least = std::min(least, total);
        if (watch.report)
            watch.report(double(++ended) / steps, least);
    };
    std::vector<Found> found(searches + 1);
    onEveryCore(searches + 1, [&](std::size_t s) {
        found[s] =
            s == searches
                ? descend(problem, variables, nearest, reach, watch.stop)
                : descend(problem, variables,
                          continuous(problem, variables, coilResistance, starts[s], watch.stop),
                          reach, watch.stop);
        report(found[s].total);
    });
    Found best = *std::min_element(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.total < b.total;
    });
    for (double before = std::numeric_limits<double>::infinity();
         best.total < before && !watch.stop;) {
        before = best.total;
        best = inPairs(problem, variables,
                       descend(problem, variables, best.choice, everywhere, watch.stop).choice,
                       effort.pairReach, watch.stop);
    }
    report(best.total);
    return best;
}

} // namespace

std::variant<Optimised, MissingParts, LoadBelowLeast> optimise(const CrossoverDesign& design,
                                                               Watch* watch)
{
    return optimiseWith(design, Effort{}, watch);
}

std::variant<Optimised, MissingParts, LoadBelowLeast>
optimiseWith(const CrossoverDesign& design, const Effort& effort, Watch* watch)
{
    const Series series = *design.series;
    // The parts to choose and the values each may take, from the exact
    // values; the networks' other parts must have their nearest.
    const Evaluation exact(design, PartsChoice{});
    const Evaluation nearest(design, PartsChoice{series, {}});
    std::vector<Unsuggested> unbuyable = nearest.missing().unsuggested;
    std::erase_if(unbuyable,
                  [&](const Unsuggested& part) { return chosenByOptimiser(nearest, part.order); });
    const std::vector<Variable> variables =
        variablesOf(exact, series, design.coilResistance, unbuyable);
    if (!unbuyable.empty() || !nearest.missing().tooLarge.empty())
        return MissingParts{std::move(unbuyable), nearest.missing().tooLarge};

    // Every part at first the option nearest its exact value; the nearest
    // parts where they lie in the lists.
    PartsChoice start{series, {}};
    Choice fromNearest;
    bool nearestInLists = true;
    for (const Variable& variable : variables) {
        const std::size_t exactOption = nearestOption(variable, std::log(variable.exact));
        start.chosen[variable.name] = variable.options[exactOption];
        const std::optional<Bought>& bought = nearest.bought()[variable.order];
        const auto at = bought
                            ? std::find(variable.options.begin(), variable.options.end(), *bought)
                            : variable.options.end();
        nearestInLists = nearestInLists && at != variable.options.end();
        fromNearest.push_back(at != variable.options.end()
                                  ? std::size_t(at - variable.options.begin())
                                  : exactOption);
    }
    const Evaluation started(design, start);
    const Problem problem(started, takenAims(design));
    Watch unwatched;
    Watch& watched = watch ? *watch : unwatched;
    const Found best =
        search(problem, variables, fromNearest, design.coilResistance, effort, watched);
    if (best.total >= shortLoad)
        return LoadBelowLeast{loadMinimum(nearest.response())};

    KeptChoice chosen{{series, {}}, watched.stop};
    for (std::size_t v = 0; v < variables.size(); ++v)
        chosen.parts.chosen[variables[v].name] = variables[v].options[best.choice[v]];
    return judged(design, chosen);
}

Optimised judged(const CrossoverDesign& design, const KeptChoice& kept)
{
    const Aims aims = takenAims(design);
    const Evaluation exact(design, PartsChoice{});
    const Evaluation nearest(design, PartsChoice{kept.parts.series, {}});
    const Evaluation chosen(design, kept.parts);
    const Problem problem(chosen, aims);
    Optimised optimised{kept.parts, deviationAt(problem, problem.values()), std::nullopt, 0,
                        kept.stopped};
    // The nearest parts count where each lies in its part's list.
    const Series series = kept.parts.series.value_or(Series::E12);
    const bool inLists = std::all_of(
        exact.components().begin(), exact.components().end(), [&](const ComponentValue& component) {
            if (!kept.parts.chosen.contains(nameOf(component)))
                return true;
            const std::optional<Bought>& bought = nearest.bought()[component.order];
            const std::vector<Bought> values = valuesToBuy(component.value, series);
            return bought && std::find(values.begin(), values.end(), *bought) != values.end();
        });
    if (inLists && nearest.response().groups() == chosen.response().groups())
        optimised.before = deviationAt(problem, nearest.response().values()).total;
    optimised.spread = spreadAt(problem, problem.values(), chosen, aims.tolerances);
    optimised.load = loadMinimum(chosen.response());
    return optimised;
}
