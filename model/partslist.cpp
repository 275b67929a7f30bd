#include "partslist.h"

#include <algorithm>
#include <map>
#include <utility>

std::string boughtText(const Bought& parts, std::string_view decimalSeparator)
{
    std::string text;
    for (std::int64_t part : parts)
        text += (text.empty() ? "" : " + ") + valueText(part, decimalSeparator);
    return text;
}

Bought partsTaken(const Suggestion& suggestion)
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

std::vector<PartToOrder> partsToOrder(const std::vector<ComponentValue>& components,
                                      const std::vector<std::optional<Bought>>& bought,
                                      std::vector<Unsuggested>& unsuggested)
{
    constexpr int loudspeakers = 2;
    std::map<std::pair<Component, std::int64_t>, int> counts;
    for (const ComponentValue& component : components) {
        const std::optional<Bought>& parts = bought[component.order];
        if (!parts) {
            unsuggested.push_back({component.group, component.order, component.label});
            continue;
        }
        for (std::int64_t part : *parts)
            counts[{component.kind, part}] += loudspeakers;
    }
    std::vector<PartToOrder> parts;
    for (const auto& [part, count] : counts)
        parts.push_back({part.first, part.second, count});
    return parts;
}

std::string namesOfComponents(std::vector<Unsuggested> components)
{
    std::sort(components.begin(), components.end());
    components.erase(std::unique(components.begin(), components.end()), components.end());
    std::string names;
    for (const Unsuggested& component : components) {
        names += (names.empty() ? "" : ", ") + std::string(caption(component.group)) + ' ' +
                 std::string(component.label);
    }
    return names;
}
