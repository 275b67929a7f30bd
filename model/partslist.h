#pragma once

#include "crossover.h"
#include "standardvalues.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of what to order: a distinct part, in a rated list what to buy
// for it, and how many of it.
struct PartToOrder
{
    Component kind;
    std::int64_t thousandths; // of µF, mH or ohms
    int count;
    // A resistor's W, a capacitor's V or a coil's wire in mm; none where
    // nothing listed is enough, and in a list without ratings.
    std::optional<double> rating{};

    bool operator==(const PartToOrder&) const = default;
};

// What a part is called in a list of parts to order.
constexpr std::string_view partName(Component kind)
{
    switch (kind) {
    case Component::Capacitor:
        return "кондензатор";
    case Component::Coil:
        return "бобина";
    case Component::Resistor:
        break;
    }
    return "резистор";
}

// The unit of a part's rating.
constexpr std::string_view ratingUnit(Component kind)
{
    switch (kind) {
    case Component::Capacitor:
        return "V";
    case Component::Coil:
        return "mm";
    case Component::Resistor:
        break;
    }
    return "W";
}

// A rating to buy as shops write it: watts and volts whole, a wire's
// millimetres with a decimal at least ("1.0", "0.71").
std::string ratingNumber(Component kind, double rating, std::string_view decimalSeparator);

// The parts bought for one component, in thousandths of its unit: one value
// of a series, or a pair, the larger first, whose values add (capacitors side
// by side, coils and resistors one after the other).
using Bought = std::vector<std::int64_t>;

// "27", or a pair "18 + 10".
std::string boughtText(const Bought& parts, std::string_view decimalSeparator);

// The parts taken for one result: the pair where there is one and it comes
// strictly nearer than the single value, else the single value.
Bought partsTaken(const Suggestion& suggestion);

// One component value of a design as its lines list it: a result of the
// window's filter, or a part of a network added between the filter and the
// loudspeaker.
struct ComponentValue
{
    Group group;
    // Orders the lines: a result's place in the crossover's results; a
    // network's parts after all of them, and the lines sort by group first.
    std::size_t order;
    std::string_view label;
    Component kind;
    double value;     // µF, mH or ohms
    std::string text; // as a result box shows it

    bool operator==(const ComponentValue&) const = default;
};

// The results of one calculation as component values, in window order.
std::vector<ComponentValue> componentValues(const Crossover& crossover,
                                            const Calculation& calculation);

// A component the series has no parts for, named as its line names it.
struct Unsuggested
{
    Group group;
    std::size_t order;
    std::string_view label;

    auto operator<=>(const Unsuggested&) const = default;
};

// Components as their lines name them, each once and in the lines' order:
// "Ниски Cn, Високи Rp".
std::string namesOfComponents(std::vector<Unsuggested> components);

// The parts for the components of one design, for a stereo pair of
// loudspeakers: for each component the parts bought for it (`bought`, by
// order), each distinct part once, capacitors first, then coils, then
// resistors, each by value. `unsuggested` gets the components without parts.
std::vector<PartToOrder> partsToOrder(const std::vector<ComponentValue>& components,
                                      const std::vector<std::optional<Bought>>& bought,
                                      std::vector<Unsuggested>& unsuggested);

// The parts of one loudspeaker, each `count` times, for a stereo pair: each
// distinct part once, as partsToOrder orders them, and parts of one value
// with different ratings apart, the lower rating first and none last.
std::vector<PartToOrder> forStereoPair(const std::vector<PartToOrder>& oneLoudspeaker);

// What to buy for a stereo pair from what each part of one loudspeaker must
// withstand: PartRating's of acoustics/ratings.h, or anything with the
// part's kind, its thousandths and toBuy, its rating.
template <typename Rated>
std::vector<PartToOrder> ratedPartsToOrder(const std::vector<Rated>& ratings)
{
    std::vector<PartToOrder> parts;
    for (const Rated& part : ratings)
        parts.push_back({part.kind, part.thousandths, 1, part.toBuy});
    return forStereoPair(parts);
}
