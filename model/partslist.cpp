/*
 * Turns one calculation's results into component values and, from the parts bought for each
 * component (looked up by its order), into a merged list of parts to order for two loudspeakers,
 * while collecting the components that have no parts. partsTaken chooses what is bought from a
 * suggestion. The text functions format bought values, ratings and the names of components without
 * parts.
 */
#include "partslist.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

std::string boughtText(const Bought& parts, std::string_view decimalSeparator)
{
    std::string text;
    // The " + " goes only between parts, so a single value shows alone.
    for (std::int64_t part : parts)
        text += (text.empty() ? "" : " + ") + valueText(part, decimalSeparator);
    return text;
}

std::string ratingNumber(Component kind, double rating, std::string_view decimalSeparator)
{
    // The rating is taken in thousandths and written the way valueText writes values, which drops
    // trailing zeros: 1.0 mm becomes 1000, then "1", and a coil then gets the separator and "0";
    // 0.71 becomes "0.71".
    std::string text = valueText(std::llround(rating * 1000), decimalSeparator);
    if (kind == Component::Coil && text.find(decimalSeparator) == std::string::npos)
        text += std::string(decimalSeparator) + '0';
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
    std::vector<PartToOrder> oneLoudspeaker;
    for (const ComponentValue& component : components) {
        // bought must hold an entry for every component's order; an empty entry sends the
        // component to unsuggested.
        const std::optional<Bought>& parts = bought[component.order];
        if (!parts) {
            unsuggested.push_back({component.group, component.order, component.label});
            continue;
        }
        for (std::int64_t part : *parts)
            oneLoudspeaker.push_back({component.kind, part, 1});
    }
    return forStereoPair(oneLoudspeaker);
}

std::vector<PartToOrder> forStereoPair(const std::vector<PartToOrder>& oneLoudspeaker)
{
    constexpr int loudspeakers = 2;
    // By kind, value, whether unrated and rating: none after every rating.
    std::map<std::tuple<Component, std::int64_t, bool, double>, int> counts;
    for (const PartToOrder& part : oneLoudspeaker) {
        // The key orders lines by kind in enum order, then value, rated before unrated, then
        // rating. Equal parts merge, and each is counted twice: two unrated 27 µF lines of count 1
        // become one line of count 4.
        counts[{part.kind, part.thousandths, !part.rating, part.rating.value_or(0)}] +=
            loudspeakers * part.count;
    }
    std::vector<PartToOrder> parts;
    for (const auto& [part, count] : counts) {
        const auto& [kind, thousandths, unrated, rating] = part;
        parts.push_back({kind, thousandths, count, unrated ? std::nullopt : std::optional(rating)});
    }
    return parts;
}

std::string namesOfComponents(std::vector<Unsuggested> components)
{
    // Sorting by group, order and label, then unique, leaves each component once in line order,
    // even when it is given twice.
    std::sort(components.begin(), components.end());
    components.erase(std::unique(components.begin(), components.end()), components.end());
    std::string names;
    for (const Unsuggested& component : components) {
        names += (names.empty() ? "" : ", ") + std::string(caption(component.group)) + ' ' +
                 std::string(component.label);
    }
    return names;
}
