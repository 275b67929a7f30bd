/*
 * Works out what each bought part of a crossover must withstand at a given amplifier power, and
 * the least stock rating that covers it. takenByOrder drives each of the response's group circuits
 * at 1 V over ratingFrequencies(), keeping per component order the largest and summed squared
 * current, or capacitor voltage. rated scales those figures by the amplifier's volts squared and
 * picks from fixed lists of resistor watts, capacitor volts and wire diameters. partRatings gives
 * one rating per part of each bought value.
 */
#include "ratings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace {

// Of a part's figures over the frequencies: the largest and the mean of
// what it takes, |I|² or |V_C|² per volt of the source squared.
struct Taken
{
    double largest = 0;
    double sum = 0;

    void add(double squared)
    {
        largest = std::max(largest, squared);
        sum += squared;
    }
};

// The lists rise, so the first fit is the least. It is nullopt when the need exceeds the largest
// rating.
template <std::size_t N>
std::optional<double> leastAtOrAbove(const std::array<double, N>& ratings, double needed)
{
    for (double rating : ratings) {
        if (rating >= needed)
            return rating;
    }
    return std::nullopt;
}

// Each component of the response's groups: the largest and the summed
// |I|² (of a capacitor, |V|²) at 1 V from the source, by order.
std::vector<Taken> takenByOrder(const Response& response)
{
    const std::vector<double>& frequencies = ratingFrequencies();
    // Sized by all values so that a component's order indexes it directly. Orders outside the
    // response's groups stay at zero; partRatings skips them.
    std::vector<Taken> taken(response.values().size());
    std::vector<Carried> carriedByOrder(response.values().size());
    for (std::size_t group = 0; group < response.groups().size(); ++group) {
        const Circuit& circuit = response.circuit(group);
        for (double frequency : frequencies) {
            carried(circuit, response.values(), response.loudspeakerImpedance(group, frequency),
                    frequency, carriedByOrder);
            for (const Circuit::Stage& stage : circuit.stages) {
                for (const Circuit::Element& element : stage.elements) {
                    const Carried& part = carriedByOrder[element.order];
                    taken[element.order].add(std::norm(
                        element.kind == Component::Capacitor ? part.voltage : part.current));
                }
            }
        }
    }
    return taken;
}

// One part of `thousandths` of a component that takes `taken` at 1 V.
PartRating rated(const ComponentValue& component, char ofPair, std::int64_t thousandths,
                 const Taken& taken, double volts)
{
    const double squared = volts * volts;
    // Divides by the same frequency count that takenByOrder summed over.
    const double mean = taken.sum / double(ratingFrequencies().size());
    PartRating rating{
        component.group, component.order, component.label, component.kind, ofPair, thousandths, 0,
        std::nullopt,    std::nullopt};
    switch (component.kind) {
    case Component::Resistor: {
        const double ohms = double(thousandths) / 1000;
        // With 50 W (20 V, 400 V²), a largest of 0.0025 and 4 Ω, the peak is 4 W.
        rating.peak = taken.largest * squared * ohms;
        rating.music = mean * squared * ohms / 8;
        rating.toBuy = resistorRating(rating.peak, *rating.music);
        break;
    }
    case Component::Capacitor:
        // amplifierVolts gives the rms voltage, so the factor 2 under the root turns the rms
        // voltage into its peak.
        rating.peak = std::sqrt(2 * taken.largest * squared);
        rating.toBuy = capacitorRating(rating.peak);
        break;
    case Component::Coil:
        rating.peak = std::sqrt(taken.largest * squared);
        rating.music = std::sqrt(mean * squared / 8);
        rating.toBuy = wireDiameter(*rating.music);
        break;
    }
    return rating;
}

} // namespace

// The rms voltage that delivers `watts` into 8 Ω: 50 W gives 20 V.
double amplifierVolts(double watts)
{
    return std::sqrt(8 * watts);
}

const std::vector<double>& ratingFrequencies()
{
    static const std::vector<double> frequencies = [] {
        std::vector<double> list;
        // Only k from −135 to 103 fall within 20 Hz to 20 kHz, which gives 239 frequencies.
        for (int k = -200; k <= 200; ++k) {
            const double frequency = 1000 * std::exp2(k / 24.0);
            if (frequency >= 20 && frequency <= 20000)
                list.push_back(frequency);
        }
        return list;
    }();
    return frequencies;
}

std::optional<double> resistorRating(double peakWatts, double musicWatts)
{
    static constexpr std::array<double, 5> watts = {5, 10, 20, 50, 100};
    // With 3 W of music and a 40 W peak, the need is max(6, 8) = 8 W, so 10 W is bought.
    return leastAtOrAbove(watts, std::max(2 * musicWatts, peakWatts / 5));
}

std::optional<double> capacitorRating(double peakVolts)
{
    static constexpr std::array<double, 6> volts = {63, 100, 160, 250, 400, 630};
    return leastAtOrAbove(volts, peakVolts);
}

std::optional<double> wireDiameter(double musicAmperes)
{
    static constexpr std::array<double, 10> millimetres = {0.5, 0.6, 0.71, 0.8, 1.0,
                                                           1.2, 1.4, 1.6,  1.8, 2.0};
    // The copper's cross-section, π d²/4, carries 4 A per mm².
    const double least = std::sqrt(4 * musicAmperes / (currentDensity * std::acos(-1.0)));
    // At 4 A per mm², 2 A needs 0.798 mm, so 0.8 mm is chosen.
    return leastAtOrAbove(millimetres, least);
}

std::vector<PartRating> partRatings(const Evaluation& evaluation, double watts)
{
    const Response& response = evaluation.response();
    const std::vector<Taken> taken = takenByOrder(response);
    const double volts = amplifierVolts(watts);
    std::vector<PartRating> ratings;
    for (const ComponentValue& component : evaluation.components()) {
        const std::optional<Bought>& bought = evaluation.bought()[component.order];
        // Components whose group the response leaves out have no figures in takenByOrder, so they
        // get no rating.
        const bool inResponse = std::find(response.groups().begin(), response.groups().end(),
                                          component.group) != response.groups().end();
        if (!bought || !inResponse)
            continue;
        // Capacitors side by side share the voltage, coils and resistors one
        // after the other the current: each part of a pair takes its figure.
        for (std::size_t i = 0; i < bought->size(); ++i) {
            // A single part gets 0; the parts of a pair get 'a' and 'b', each with its own value
            // in thousandths.
            const char ofPair = bought->size() == 1 ? 0 : char('a' + i);
            ratings.push_back(
                rated(component, ofPair, (*bought)[i], taken[component.order], volts));
        }
    }
    return ratings;
}
