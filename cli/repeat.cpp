/*
 * Builds a brelkot command line that recreates a design. repeatable first brings the design to the
 * form its options give it. commandLineFor then writes either --design with only what differs from
 * the opened file, through openedLine, or, where that gives nothing, every value starting from
 * --slope. Numbers are written with driverNumberText, and file names are escaped as
 * parseDriverOption splits them.
 */
#include "repeat.h"

#include "driver.h"
#include "request.h"

#include <algorithm>
#include <cmath>
#include <utility>

CrossoverDesign repeatable(CrossoverDesign design)
{
    Loudspeakers& loudspeakers = design.loudspeakers;
    // Levels are kept only where referenceSensitivity finds one for the slope's crossover.
    // Otherwise every driver loses its spl and its measured response, and keptByRules then trims
    // each driver's parameters.
    const bool levels =
        referenceSensitivity(crossover(design.slope), design.values, loudspeakers.drivers)
            .has_value();
    for (std::optional<Driver>& driver : loudspeakers.drivers) {
        if (!driver)
            continue;
        if (!levels) {
            driver->parameters.spl.reset();
            driver->response = {};
        }
        driver->parameters = keptByRules(driver->parameters);
    }
    return design;
}

namespace {

// A number as a driver's option writes it, with a minus where negative.
std::string signedText(double value)
{
    // The magnitude is written and a minus put in front: -2.5 becomes "-" followed by the text of
    // 2.5.
    return (value < 0 ? "-" : "") + driverNumberText(std::fabs(value));
}

// A group's option with its values.
std::string groupText(const Crossover& described, const GroupOption& group, const Values& values)
{
    // The option is followed by the group's input values in the crossover's order,
    // comma-separated: two inputs of 1.5 and 3 give " <option> 1.5,3".
    std::string text = ' ' + std::string(group.option);
    char separator = ' ';
    for (const Input& input : described.inputs) {
        if (input.group != group.group)
            continue;
        // Every value came from a string of digits, and the shortest
        // text of a whole double reads back as the same double.
        text += separator + driverNumberText(values.*input.value);
        separator = ',';
    }
    return text;
}

// A group's driver option: its numbers, and its measured files by their
// paths.
std::string driverText(std::size_t group, const Driver& driver, const Repeated& repeated)
{
    // Keys are joined by commas, driver fields first and place fields next, then zma, frd and
    // step. The whole is passed through shellWord as one argument.
    const DriverParameters& p = driver.parameters;
    std::string keys;
    const auto add = [&](std::string_view key, const std::string& value) {
        keys += (keys.empty() ? "" : ",") + std::string(key) + '=' + value;
    };
    for (const DriverField& field : driverFields) {
        if (const std::optional<double>& value = p.*field.value)
            add(field.key, signedText(*value));
    }
    for (const PlaceField& place : placeFields) {
        if (const std::optional<double>& value = p.*place.field.value)
            add(place.field.key, signedText(*value));
    }
    // A comma or a backslash in a file's name, as a driver's option takes it.
    const auto path = [](std::string_view name) {
        std::string written;
        for (char c : name)
            written += c == ',' || c == '\\' ? std::string{'\\', c} : std::string(1, c);
        return written;
    };
    // Paths come from `repeated` by group index and are written only where the driver holds
    // measured data.
    if (!driver.measured.empty())
        add("zma", path(repeated.measuredPaths[group]));
    if (!driver.response.points.empty())
        add("frd", path(repeated.responsePaths[group]));
    if (driver.response.infiniteBaffle)
        add("step", "1");
    return ' ' + std::string(driverOptions[group]) + ' ' + shellWord(keys);
}

// The networks' flags, in the order of the help.
constexpr std::pair<bool NetworkChoices::*, std::string_view> networkFlags[] = {
    {&NetworkChoices::zobel, " --zobel"},
    {&NetworkChoices::notch, " --notch"},
    {&NetworkChoices::lpad, " --lpad"},
};

std::string listenText(const Listening& listening)
{
    return " --listen " + signedText(listening.distance) +
           (listening.height ? ',' + signedText(*listening.height) : "");
}

// --optimise with each aim that differs from `from`; nothing where `from`
// has one that `aims` takes away, which no option says.
std::optional<std::string> optimiseText(const Aims& aims, const Aims& from)
{
    // Aims equal to those in `from` are left out. A tolerance that differs is written in full, as
    // capacitors, coils and resistors.
    std::string text = " --optimise";
    if (aims.targetLevel != from.targetLevel) {
        if (!aims.targetLevel)
            return std::nullopt;
        text += " --target-level " + driverNumberText(*aims.targetLevel);
    }
    if (aims.band != from.band) {
        if (!aims.band)
            return std::nullopt;
        text +=
            " --band " + driverNumberText(aims.band->low) + ',' + driverNumberText(aims.band->high);
    }
    const Tolerances& tolerances = aims.tolerances;
    if (tolerances != from.tolerances) {
        text += " --tolerance " + driverNumberText(tolerances.capacitors) + ',' +
                driverNumberText(tolerances.coils) + ',' + driverNumberText(tolerances.resistors);
    }
    if (aims.leastLoad != from.leastLoad) {
        if (!aims.leastLoad)
            return std::nullopt;
        text += " --min-load " + driverNumberText(*aims.leastLoad);
    }
    if (aims.heardAt != from.heardAt)
        text += aims.heardAt == HeardAt::ListeningWindow ? " --aim lw" : " --aim on";
    return text;
}

// The command line of a design opened from a file: --design and what
// differs from it; nothing where something the file gives is taken away.
std::optional<std::string> openedLine(const CrossoverDesign& given, const Repeated& repeated)
{
    // Requires repeated.opened; commandLineFor calls this only when it is set.
    const Opened& opened = *repeated.opened;
    const CrossoverDesign& file = opened.design;
    // The inputs and their groups are the same in every window.
    const Crossover& described = crossover(given.slope);
    std::string command = "brelkot --design " + shellWord(opened.path);
    if (given.slope != file.slope)
        command += " --slope " + std::to_string(decibelsPerOctave(given.slope));
    for (const GroupOption& group : groupOptions) {
        const bool now = described.given(group.group, given.values);
        // A group the file gives but the design no longer does cannot be expressed by any option,
        // so there is no line.
        if (!now && described.given(group.group, file.values))
            return std::nullopt;
        // A group is written whole as soon as any one of its inputs differs from the file's.
        if (now &&
            std::any_of(described.inputs.begin(), described.inputs.end(), [&](const Input& input) {
                return input.group == group.group &&
                       given.values.*input.value != file.values.*input.value;
            }))
            command += groupText(described, group, given.values);
    }
    // Both sides are brought to form by repeatable, so the drivers are compared as their options
    // would give them.
    const Loudspeakers loudspeakers = repeatable(given).loudspeakers;
    const Loudspeakers designed = repeatable(file).loudspeakers;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        const std::optional<Driver>& driver = loudspeakers.drivers[i];
        if (!described.given(groupOptions[i].group, given.values) || driver == designed.drivers[i])
            continue;
        // A driver the file has but the design dropped cannot be expressed; a driver added or
        // changed is written in full.
        if (!driver)
            return std::nullopt;
        command += driverText(i, *driver, repeated);
    }
    // A network added is written as its flag, while a network the file has but the design turned
    // off gives no line.
    for (const auto& [chosen, flag] : networkFlags) {
        if (designed.networks.*chosen && !(loudspeakers.networks.*chosen))
            return std::nullopt;
        if (loudspeakers.networks.*chosen && !(designed.networks.*chosen))
            command += flag;
    }
    if (given.series != file.series) {
        if (!given.series)
            return std::nullopt;
        command += " --series " + std::string(name(*given.series));
    }
    const Listening &listening = given.listening, &heard = file.listening;
    if (listening.baffleWidth != heard.baffleWidth) {
        if (!listening.baffleWidth)
            return std::nullopt;
        command += " --baffle " + signedText(*listening.baffleWidth);
    }
    // Distance and height are written together, because listenText always writes the distance.
    if (listening.distance != heard.distance || listening.height != heard.height)
        command += listenText(listening);
    if (given.coilResistance != file.coilResistance)
        command += " --coil-dcr " + signedText(given.coilResistance);
    // With --optimise, the taken aims are compared with the file's, and an aim the file has that
    // was taken away gives no line.
    if (repeated.optimised) {
        const std::optional<std::string> aims = optimiseText(takenAims(given), file.aims);
        if (!aims)
            return std::nullopt;
        command += *aims;
    }
    if (repeated.sound)
        command += " --spl";
    return command;
}

} // namespace

std::string commandLineFor(const CrossoverDesign& given, const Repeated& repeated)
{
    // Where openedLine gives nothing, the full line written from --slope is used instead.
    if (repeated.opened) {
        if (std::optional<std::string> command = openedLine(given, repeated))
            return *std::move(command);
    }
    const Values& values = given.values;
    const Crossover& described = crossover(given.slope);
    std::string command = "brelkot --slope " + std::to_string(decibelsPerOctave(given.slope));
    for (const GroupOption& group : groupOptions) {
        if (described.given(group.group, values))
            command += groupText(described, group, values);
    }
    const Loudspeakers loudspeakers = repeatable(given).loudspeakers;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (loudspeakers.drivers[i] && described.given(groupOptions[i].group, values))
            command += driverText(i, *loudspeakers.drivers[i], repeated);
    }
    for (const auto& [chosen, flag] : networkFlags) {
        if (loudspeakers.networks.*chosen)
            command += flag;
    }
    if (given.series)
        command += " --series " + std::string(name(*given.series));
    const Listening& listening = given.listening;
    if (listening.baffleWidth)
        command += " --baffle " + signedText(*listening.baffleWidth);
    // --listen is written only where the distance differs from a default Listening's or a height
    // is given; --coil-dcr only where it is above zero.
    if (listening.distance != Listening().distance || listening.height)
        command += listenText(listening);
    if (given.coilResistance > 0)
        command += " --coil-dcr " + signedText(given.coilResistance);
    // With no file to compare against, the aims are compared with a default Aims, so only those
    // set beyond it are written.
    if (repeated.optimised)
        command += *optimiseText(takenAims(given), Aims{});
    if (repeated.sound)
        command += " --spl";
    return command;
}
