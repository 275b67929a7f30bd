#include "partslist.h"

#include <map>
#include <utility>

std::vector<std::int64_t> partsTaken(const Suggestion& suggestion)
{
    if (suggestion.hasPair && suggestion.pairIsNearer)
        return {suggestion.larger, suggestion.smaller};
    return {suggestion.nearest};
}

std::vector<ComponentValue> componentValues(const Crossover& crossover,
                                            const Calculation& calculation)
{
    std::vector<ComponentValue> values;
    for (const ResultValue& result : calculation.results) {
        const Result& described = crossover.results[result.result];
        values.push_back({described.group, result.result, described.label, described.kind,
                          result.value, result.text});
    }
    return values;
}

std::vector<PartToOrder> partsToOrder(const std::vector<ComponentValue>& components, Series series,
                                      std::vector<Unsuggested>& unsuggested)
{
    constexpr int loudspeakers = 2;
    std::map<std::pair<Component, std::int64_t>, int> counts;
    for (const ComponentValue& component : components) {
        const std::optional<Suggestion> suggestion = suggest(component.value, series);
        if (!suggestion) {
            unsuggested.push_back({component.group, component.order, component.label});
            continue;
        }
        for (std::int64_t part : partsTaken(*suggestion))
            counts[{component.kind, part}] += loudspeakers;
    }
    std::vector<PartToOrder> parts;
    for (const auto& [part, count] : counts)
        parts.push_back({part.first, part.second, count});
    return parts;
}
