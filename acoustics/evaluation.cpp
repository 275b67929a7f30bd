/*
 * Turns a design and a choice of parts into everything shown about it. The crossover is calculated
 * and the networks' parts are added. Each component then takes its exact value, a part chosen for
 * it by name, or the series' nearest. The response keeps only groups whose every component got a
 * value. Results and network parts share one index space, results first, so a component's order
 * indexes both the fitted values and the bought parts. What the listener hears is built on the
 * first call to sound() or inverted(), and may reuse another evaluation's sound.
 */
#include "evaluation.h"

#include <cmath>

namespace {

// The networks' parts no double holds, from extreme data-sheet numbers.
std::vector<Unsuggested> tooLargeParts(const Crossover& crossover,
                                       const std::vector<NetworkPart>& networks)
{
    std::vector<Unsuggested> tooLarge;
    for (std::size_t i = 0; i < networks.size(); ++i) {
        // Network part i sits at order results.size() + i, the same place takenValues gives it.
        if (!std::isfinite(networks[i].value))
            tooLarge.push_back(
                {networks[i].group, crossover.results.size() + i, networks[i].label});
    }
    return tooLarge;
}

// The parts `parts` takes for a component: the one chosen for it, else the
// series' nearest as --parts takes it; none at the exact values or where
// the series has none.
std::optional<Bought> boughtFor(const PartsChoice& parts, const ComponentValue& component)
{
    // A part chosen by name wins even without a series, so one component can be bought while the
    // rest stay exact.
    if (const auto chosen = parts.chosen.find(nameOf(component)); chosen != parts.chosen.end())
        return chosen->second;
    if (!parts.series)
        return std::nullopt;
    if (const std::optional<Suggestion> suggestion = suggest(component.value, *parts.series))
        return partsTaken(*suggestion);
    return std::nullopt;
}

std::vector<double> valuesOf(const Bought& parts)
{
    std::vector<double> values;
    for (std::int64_t part : parts)
        values.push_back(double(part) / 1000);
    return values;
}

} // namespace

MissingParts missingParts(const Crossover& crossover, const std::vector<ComponentValue>& components,
                          const std::vector<NetworkPart>& networks, Series series)
{
    MissingParts missing{{}, tooLargeParts(crossover, networks)};
    for (const ComponentValue& component : components) {
        // Every component is checked against the given series, even one that has a part chosen for
        // it by name.
        if (!suggest(component.value, series))
            missing.unsuggested.push_back({component.group, component.order, component.label});
    }
    return missing;
}

ResponseValues takenValues(const Crossover& crossover, const Values& inputs,
                           const std::vector<ComponentValue>& components,
                           const std::vector<NetworkPart>& networks, const PartsChoice& parts,
                           double coilResistance, std::vector<Unsuggested>& unsuggested)
{
    const std::size_t count = crossover.results.size() + networks.size();
    // The found flags, not the values, tell which slots were filled.
    ResponseValues taken{{}, std::vector<Fitted>(count, Fitted{0, 0}), networks};
    std::vector<bool> found(count, false);
    for (const ComponentValue& component : components) {
        std::vector<double> values{component.value};
        // A component takes its exact value unless there is a series or a chosen part for it. One
        // with no parts is reported and left unfound, which later drops its whole group.
        if (parts.series || parts.chosen.contains(nameOf(component))) {
            const std::optional<Bought> bought = boughtFor(parts, component);
            if (!bought) {
                unsuggested.push_back({component.group, component.order, component.label});
                continue;
            }
            values = valuesOf(*bought);
        }
        taken.values[component.order] = fitted(component.kind, values, coilResistance);
        found[component.order] = true;
    }
    for (Group group : allGroups) {
        bool complete = crossover.given(group, inputs);
        // A group is complete only when it is given and each result and network part belonging to
        // it was found; parts of other groups leave the flag unchanged.
        for (std::size_t i = 0; i < crossover.results.size(); ++i)
            complete = complete && (crossover.results[i].group != group || found[i]);
        for (std::size_t i = 0; i < networks.size(); ++i)
            complete =
                complete && (networks[i].group != group || found[crossover.results.size() + i]);
        if (complete)
            taken.groups.push_back(group);
    }
    return taken;
}

// What the listener hears: worked out once, when first asked.
struct Evaluation::Heard
{
    SoundResponse sound;
    std::vector<bool> inverted;
};

Evaluation::Evaluation(const CrossoverDesign& design, PartsChoice parts,
                       std::string_view decimalSeparator)
    : m_design(&design), m_crossover(&::crossover(design.slope)), m_parts(std::move(parts)),
      m_calculation(m_crossover->calculate(design.values, decimalSeparator)),
      m_networks(networkParts(*m_crossover, design.values, design.loudspeakers.drivers,
                              design.loudspeakers.networks)),
      m_components(designComponents(*m_crossover, m_calculation, m_networks, decimalSeparator)),
      m_reference(referenceSensitivity(*m_crossover, design.values, design.loudspeakers.drivers)),
      m_missing{{}, tooLargeParts(*m_crossover, m_networks)},
      m_response(*m_crossover,
                 takenValues(*m_crossover, design.values, m_components, m_networks, m_parts,
                             design.coilResistance, m_missing.unsuggested),
                 design.values, design.loudspeakers.drivers, m_reference)
{
    // Slots with no component in m_components stay empty.
    m_bought.resize(m_crossover->results.size() + m_networks.size());
    for (const ComponentValue& component : m_components)
        m_bought[component.order] = boughtFor(m_parts, component);
}

Evaluation::Evaluation(const Evaluation& heard, PartsChoice parts)
    : Evaluation(heard.design(), std::move(parts))
{
    m_sharedWith = &heard;
}

Evaluation::~Evaluation() = default;

const SoundResponse& Evaluation::sound() const
{
    // m_heard is mutable so that a const call can fill it; later calls return the same object.
    if (!m_heard) {
        SoundResponse sound =
            m_sharedWith
                ? SoundResponse(m_response, m_sharedWith->sound())
                : SoundResponse(m_response, m_design->loudspeakers.drivers, m_design->listening);
        // Polarity is chosen from the sound just built and stored with it, so inverted() always
        // matches sound().
        std::vector<bool> inverted = choosePolarity(sound);
        m_heard = std::make_unique<Heard>(Heard{std::move(sound), std::move(inverted)});
    }
    return m_heard->sound;
}

const std::vector<bool>& Evaluation::inverted() const
{
    // This call is made only to ensure m_heard is filled.
    sound();
    return m_heard->inverted;
}
