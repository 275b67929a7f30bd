#include "command.h"

#include "designfile.h"
#include "display.h"
#include "driveroptions.h"
#include "standardvalues.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

const Crossover& crossoverOf(std::string_view decibels)
{
    if (const std::optional<Slope> slope = slopeOfDecibels(decibels))
        return crossover(*slope);
    throw UsageProblem{"--slope трябва да е 6, 12 или 18, а не " + quotedText(decibels)};
}

// Stores the values of one group into the inputs of that group, in their
// order, each checked as its entry box checks a text. Unlike the window's
// error-tolerant box, a number too large for a double is a mistake here too.
void fillGroup(const Crossover& crossover, const GroupOption& group, std::string_view text,
               Values& values)
{
    std::vector<const Input*> inputs;
    for (const Input& input : crossover.inputs) {
        if (input.group == group.group)
            inputs.push_back(&input);
    }
    const std::vector<std::string_view> texts = split(text, ',');
    if (texts.size() != inputs.size()) {
        throw UsageProblem{std::string(group.option) + " иска " + std::string(group.values) +
                           ", а не " + quotedText(text)};
    }
    const std::string option(group.option);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const EntryResult entry = handleTextChanged(texts[i], false);
        switch (entry.action) {
        case EntryAction::Store:
            values.*inputs[i]->value = entry.value;
            break;
        case EntryAction::Ignore:
            throw UsageProblem{option + " " + quotedText(text) + ": липсва стойност"};
        case EntryAction::Reject:
            throw UsageProblem{option + ": " + quotedText(texts[i]) +
                               (CheckNumber(texts[i]) ? " не е цяло число само от цифри"
                                                      : " е твърде голямо число")};
        }
    }
}

std::optional<Series> seriesOf(const Request& request, std::optional<Series> designed)
{
    if (!request.series) {
        // The design's, or E12 for the parts to buy or to choose.
        return designed                                               ? designed
               : request.parts || request.optimise || request.ratings ? std::optional(Series::E12)
                                                                      : std::nullopt;
    }
    if (const std::optional<Series> series = seriesOfName(*request.series))
        return series;
    throw UsageProblem{"--series трябва да е E6, E12 или E24, а не " + quotedText(*request.series)};
}

double optionNumber(std::string_view option, std::string_view text, const DriverField& field,
                    bool signedNumber)
{
    return checkedNumber(std::string(option) + ": ", field, text, signedNumber);
}

// Where the loudspeakers are heard from: as the design says, but for the
// baffle's width where --baffle gives it and the listener's distance and
// height where --listen does.
Listening listeningOf(const Request& request, Listening listening)
{
    if (request.baffle)
        listening.baffleWidth = optionNumber("--baffle", *request.baffle, baffleWidths, false);
    if (request.listen) {
        const std::vector<std::string_view> texts = split(*request.listen, ',');
        if (texts.size() > 2)
            throw UsageProblem{"--listen иска D или D,H, а не " + quotedText(*request.listen)};
        listening.distance = optionNumber("--listen", texts[0], listeningDistances, false);
        listening.height.reset();
        if (texts.size() == 2)
            listening.height = optionNumber("--listen", texts[1], listeningHeights, true);
    }
    return listening;
}

// A number of an option that takes one or several, as a driver's are
// written, each checked against its field.
std::vector<double> optionNumbers(std::string_view option, std::string_view text,
                                  const std::vector<const DriverField*>& fields,
                                  std::string_view form)
{
    const std::vector<std::string_view> texts = split(text, ',');
    if (texts.size() != fields.size()) {
        throw UsageProblem{std::string(option) + " иска " + std::string(form) + ", а не " +
                           quotedText(text)};
    }
    std::vector<double> numbers;
    for (std::size_t i = 0; i < texts.size(); ++i)
        numbers.push_back(optionNumber(option, texts[i], *fields[i], false));
    return numbers;
}

// What --optimise aims at: the design's aims, each option in the place of
// its own, which only --optimise takes. The target level needs a level for
// every given group.
Aims aimsOf(const Request& request, bool everyLevel, const Aims& designed)
{
    if (!request.optimise) {
        for (const auto& [given, option] :
             {std::pair(request.targetLevel, "--target-level"), std::pair(request.band, "--band"),
              std::pair(request.tolerance, "--tolerance"),
              std::pair(request.leastLoad, "--min-load")}) {
            if (given)
                throw UsageProblem{std::string(option) + " е за --optimise: иска и --optimise"};
        }
        return designed;
    }
    Aims aims = designed;
    // The design's level, as the windows take it, only with every level.
    if (!everyLevel)
        aims.targetLevel.reset();
    if (request.targetLevel) {
        if (!everyLevel) {
            throw UsageProblem{"--target-level иска ниво (spl или frd) на всяка дадена група"};
        }
        aims.targetLevel =
            optionNumber("--target-level", *request.targetLevel, targetLevels, false);
    }
    if (request.band) {
        const std::vector<double> ends =
            optionNumbers("--band", *request.band, {&bandLows, &bandHighs}, "F1,F2");
        if (!(ends[0] < ends[1]))
            throw UsageProblem{"--band: F1 трябва да е под F2, а не " + quotedText(*request.band)};
        aims.band = Band{ends[0], ends[1]};
    }
    if (request.tolerance) {
        const std::vector<double> percents = optionNumbers(
            "--tolerance", *request.tolerance,
            {&tolerancePercents[0], &tolerancePercents[1], &tolerancePercents[2]}, "C,L,R");
        aims.tolerances = {percents[0], percents[1], percents[2]};
    }
    if (request.leastLoad)
        aims.leastLoad = optionNumber("--min-load", *request.leastLoad, leastLoads, false);
    return aims;
}

// The amplifier's rating into 8 ohms: --power's, else the design's.
double powerOf(const Request& request, double designed)
{
    return request.power ? optionNumber("--power", *request.power, amplifierPowers, false)
                         : designed;
}

// The design's texts as its window takes them, then each group given on
// the command line in their place.
Values valuesOf(const Request& request, const Design& file, const Crossover& crossover)
{
    Values values;
    for (std::size_t i = 0; i < crossover.inputs.size(); ++i) {
        const Input& input = crossover.inputs[i];
        const EntryResult entry = handleTextChanged(file.entries[i], input.errorTolerant);
        if (entry.action == EntryAction::Store)
            values.*input.value = entry.value;
    }
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (request.groupValues[i])
            fillGroup(crossover, groupOptions[i], *request.groupValues[i], values);
    }
    return values;
}

// What tells or writes something of the design needs a group with all its
// values.
void requireGroup(const Request& request, const Crossover& crossover, const Values& values)
{
    if (std::any_of(groupOptions.begin(), groupOptions.end(),
                    [&](const GroupOption& g) { return crossover.given(g.group, values); }))
        return;
    if (request.spin || request.polar) {
        throw UsageProblem{std::string(request.spin ? "--spin" : "--polar") +
                           " иска група с всички стойности над 0: --woofer, --midrange или "
                           "--tweeter"};
    }
    if (request.tells() || request.plot || request.frd || request.spice)
        throw UsageProblem{"--parts, --response, --impedance, --spl, --plot, --frd и --spice "
                           "искат група с всички стойности над 0: --woofer, --midrange или "
                           "--tweeter"};
    if (request.ratings)
        throw UsageProblem{"--ratings иска група с всички стойности над 0: --woofer, --midrange "
                           "или --tweeter"};
    if (request.sheet)
        throw UsageProblem{"--sheet иска група с всички стойности над 0: --woofer, --midrange или "
                           "--tweeter"};
    if (request.optimise)
        throw UsageProblem{"--optimise иска група с всички стойности над 0: --woofer, --midrange "
                           "или --tweeter"};
}

// Whether every group with all its values has a level, from its option or
// the design's driver.
bool everyLevel(const Crossover& crossover, const Values& values, const Design& file,
                const std::array<std::optional<DriverOption>, 3>& given)
{
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        const DriverParameters& designed = file.drivers[i].parameters;
        const bool level = given[i]
                               ? given[i]->hasLevel()
                               : file.drivers[i].given() &&
                                     (designed.spl || !file.drivers[i].response.points.empty());
        if (crossover.given(groupOptions[i].group, values) && !level)
            return false;
    }
    return true;
}

// The loudspeakers: each option's driver with its files read, else the
// design's; the networks of both. A file that cannot be read is named in
// `problem`.
Loudspeakers loudspeakersOf(const Request& request, const Design& file,
                            const std::array<std::optional<DriverOption>, 3>& given,
                            std::string& problem)
{
    Loudspeakers loudspeakers{readDrivers(given, problem), request.networks};
    const Drivers designed = driversOf(file.drivers);
    for (std::size_t i = 0; i < designed.size(); ++i) {
        if (!given[i])
            loudspeakers.drivers[i] = designed[i];
    }
    loudspeakers.networks.zobel |= file.networks.zobel;
    loudspeakers.networks.notch |= file.networks.notch;
    loudspeakers.networks.lpad |= file.networks.lpad;
    return loudspeakers;
}

// The deviation is told at 1000·2^(k/24) Hz in the band: one given, or the
// one the crossover frequencies span.
void requireFrequencies(const Aims& aims, const Crossover& crossover, const Values& values)
{
    if (!deviationFrequencies(aims.band.value_or(deviationBand(crossover, values))).empty())
        return;
    if (aims.band)
        throw UsageProblem{"--optimise: в честотната лента няма честота 1000·2^(k/24) Hz"};
    throw UsageProblem{"--optimise: честотите на разделяне не оставят честота за отклонението: то "
                       "се мери на 1000·2^(k/24) Hz от 1/8 от най-ниската до 8 пъти най-високата "
                       "от тях и от 20 Hz до 20 kHz"};
}

// A target level within 40 dB of the groups' own: the deviation weighs each
// error by the pressures over the target's, and far below them runs to
// millions of dB.
void requireReachableLevel(std::string_view text, double level, std::optional<double> reference)
{
    if (reference && std::fabs(level - *reference) > 40) {
        throw UsageProblem{"--target-level: DB трябва да е до 40 dB от нивото на най-слабата "
                           "група, " +
                           oneDecimalText(*reference, ".") + " dB, а не " + quotedText(text)};
    }
}

} // namespace

std::optional<Command> commandOf(const Request& request, const Design& file, std::string& problem)
{
    Command command;
    CrossoverDesign& design = command.design;
    design.slope = request.slope ? crossoverOf(*request.slope).slope : file.slope;
    const Crossover& crossover = ::crossover(design.slope);
    design.series = seriesOf(request, file.series);
    design.values = valuesOf(request, file, crossover);
    std::array<bool, 3> groupGiven{}, designedDriver{};
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        groupGiven[i] =
            request.groupValues[i] || crossover.given(groupOptions[i].group, design.values);
        designedDriver[i] = file.drivers[i].given();
    }
    const auto given = driverOptionsOf(request, groupGiven, designedDriver);
    requireGroup(request, crossover, design.values);
    design.listening = listeningOf(request, file.listening);
    design.coilResistance =
        request.coilResistance
            ? optionNumber("--coil-dcr", *request.coilResistance, coilResistances, false)
            : file.coilResistance;
    command.power = powerOf(request, file.power);
    command.optimise = request.optimise;
    design.aims = aimsOf(request, everyLevel(crossover, design.values, file, given), file.aims);
    if (command.optimise)
        requireFrequencies(design.aims, crossover, design.values);
    design.loudspeakers = loudspeakersOf(request, file, given, problem);
    if (!problem.empty())
        return std::nullopt;
    if (request.targetLevel) {
        requireReachableLevel(
            *request.targetLevel, *design.aims.targetLevel,
            referenceSensitivity(crossover, design.values, design.loudspeakers.drivers));
    }
    // The parts the file keeps were chosen for its design in their series:
    // an option that changes either leaves the nearest parts. Without
    // --series, they are of their own.
    if (file.choice && !request.optimise) {
        CrossoverDesign chosenFor = crossoverDesign(file);
        chosenFor.series = file.choice->parts.series;
        CrossoverDesign asked = design;
        if (!request.series)
            asked.series = chosenFor.series;
        if (asked == chosenFor)
            command.saved = file.choice->parts;
    }
    return command;
}

std::optional<Design> designFile(const Request& request)
{
    if (!request.design)
        return Design{};
    auto read = readDesign(std::string(*request.design));
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        write(stderr, "brelkot: " + *problem + '\n');
        return std::nullopt;
    }
    return std::get<Design>(std::move(read));
}
