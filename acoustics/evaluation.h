#pragma once

#include "aims.h"
#include "crossover.h"
#include "networks.h"
#include "partslist.h"
#include "response.h"
#include "sound.h"
#include "standardvalues.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// A crossover as a builder designs it: the window's values, the real
// loudspeakers with the networks chosen, where they are heard from, the
// resistance of the coils' wire, the series its parts are bought from and
// what the optimiser aims at in choosing them. An evaluation takes neither
// of the last two: the parts it is given say what it takes.
struct CrossoverDesign
{
    Slope slope = Slope::First;
    Values values{};
    Loudspeakers loudspeakers{};
    Listening listening{};
    // Ohms of a coil of 1 mH; each coil of the filters and networks has
    // wireResistance() of its own in series. 0: ideal coils.
    double coilResistance = 0;
    // None: the exact values, where nothing asks for parts.
    std::optional<Series> series{};
    Aims aims{};

    bool operator==(const CrossoverDesign&) const = default;
};

// The resistance of a coil of 1 mH as a builder gives it, ohms.
inline constexpr DriverField coilResistances{"R", nullptr, 0, 10, false};

// A component as the design file and the lists name it, the same whichever
// networks come before it: its group and its label, the crossover's or the
// networks' own text.
struct ComponentName
{
    Group group;
    std::string_view label;

    auto operator<=>(const ComponentName&) const = default;
};
inline ComponentName nameOf(const ComponentValue& component)
{
    return {component.group, component.label};
}

// The values a design's components take into its circuit: their exact
// values, or the parts of a series --parts takes for each, some of them
// bought otherwise.
struct PartsChoice
{
    std::optional<Series> series;           // none: every component at its exact value
    std::map<ComponentName, Bought> chosen; // in place of the series' nearest

    bool operator==(const PartsChoice&) const = default;
};

// What keeps a table or a file of a design's response from being made with
// a series: the components it has no parts for, and the networks' parts no
// double holds. Without them the sum would leave out a group the amplifier
// does drive.
struct MissingParts
{
    std::vector<Unsuggested> unsuggested;
    std::vector<Unsuggested> tooLarge;

    bool any() const { return !unsuggested.empty() || !tooLarge.empty(); }
};
MissingParts missingParts(const Crossover& crossover, const std::vector<ComponentValue>& components,
                          const std::vector<NetworkPart>& networks, Series series);

// The values a response is built from: each component's exact value or the
// parts `parts` takes for it, its coils with their wire. A group is in it
// when it is given and each of its components has a value; `unsuggested`
// gets the components without parts.
ResponseValues takenValues(const Crossover& crossover, const Values& inputs,
                           const std::vector<ComponentValue>& components,
                           const std::vector<NetworkPart>& networks, const PartsChoice& parts,
                           double coilResistance, std::vector<Unsuggested>& unsuggested);

// Everything a design comes to with its parts, worked out once for the
// command line, the windows, the plot and the optimiser alike: the
// calculation and its lines with the networks' parts, what parts are
// missing, the response of the circuit and what a microphone at the
// listener will measure, with the polarity chosen for its sum.
class Evaluation
{
public:
    // The design, its measured files among it, is not copied: it must
    // outlive the evaluation. Texts take `decimalSeparator`.
    Evaluation(const CrossoverDesign& design, PartsChoice parts,
               std::string_view decimalSeparator = ".");
    Evaluation(CrossoverDesign&&, PartsChoice, std::string_view = ".") = delete;
    // Of the same design with other parts: what the listener hears of the
    // loudspeakers is shared with `heard`, the dearest figure of a plot.
    Evaluation(const Evaluation& heard, PartsChoice parts);
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;
    ~Evaluation();

    const CrossoverDesign& design() const { return *m_design; }
    const Crossover& crossover() const { return *m_crossover; }
    const PartsChoice& parts() const { return m_parts; }
    const Calculation& calculation() const { return m_calculation; }
    const std::vector<NetworkPart>& networks() const { return m_networks; }
    // The lines: the results and the networks' parts, as designComponents.
    const std::vector<ComponentValue>& components() const { return m_components; }
    // The least sensitive given group's level, where every one has a level.
    std::optional<double> reference() const { return m_reference; }
    // With a series: the components it has no parts for; always: the
    // networks' parts no double holds.
    const MissingParts& missing() const { return m_missing; }
    // The parts bought for each component, by order; none at the exact
    // values or where the series has none.
    const std::vector<std::optional<Bought>>& bought() const { return m_bought; }

    const Response& response() const { return m_response; }
    // What a microphone at the listener measures, and which loudspeakers to
    // connect the other way round for its sum; worked out when first asked.
    const SoundResponse& sound() const;
    const std::vector<bool>& inverted() const;

private:
    struct Heard;

    const CrossoverDesign* m_design;
    const Crossover* m_crossover;
    PartsChoice m_parts;
    Calculation m_calculation;
    std::vector<NetworkPart> m_networks;
    std::vector<ComponentValue> m_components;
    std::optional<double> m_reference;
    MissingParts m_missing;
    std::vector<std::optional<Bought>> m_bought;
    Response m_response;
    const Evaluation* m_sharedWith = nullptr;
    mutable std::unique_ptr<Heard> m_heard;
};
