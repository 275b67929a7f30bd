/*
 * Reads and writes a crossover design as a JSON text. designText builds the text through
 * JsonWriter in a fixed member order, with helpers for the listening place, the aims, the
 * optimiser's kept choice and each driver's numbers and measured curves. parseDesign first limits
 * the size and parses the JSON, then checks the program and format before anything else, rejects
 * repeated keys, and hands the root object to designOf, whose readers check keys, types and ranges
 * member by member. Each problem is raised through a JsonPlace, which carries the path and a
 * readable name, and is caught in parseDesign as a FileProblem. readDesign and writeDesign add
 * reading or replacing the file and a message naming it.
 */
#include "designfile.h"

#include "curvefile.h"
#include "display.h"
#include "frd.h"
#include "jsonfile.h"
#include "partslist.h"
#include "readfile.h"
#include "savefile.h"
#include "zma.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Each group's key in the file, by group in window order.
constexpr std::string_view groupKeys[] = {"woofer", "midrange", "tweeter"};

// The networks' keys, in the file's order.
constexpr std::pair<std::string_view, bool NetworkChoices::*> networkKeys[] = {
    {"zobel", &NetworkChoices::zobel},
    {"notch", &NetworkChoices::notch},
    {"lpad", &NetworkChoices::lpad},
};

// The views' names, in the order of ResponseKind.
constexpr std::pair<std::string_view, ResponseKind> viewNames[] = {
    {"voltage", ResponseKind::Voltage},
    {"sound", ResponseKind::Sound},
};

// The baffle's width and the listener's distance and height, each keyed as
// "listening" holds it, in the ranges --baffle and --listen take.
constexpr DriverField keyed(DriverField field, std::string_view key)
{
    // Only the key changes: the copy keeps the range and range text of the command-line option it
    // comes from, so a file's number is held to the same limits as that option while being named
    // as the file names it.
    field.key = key;
    return field;
}
constexpr DriverField baffleWidthField = keyed(baffleWidths, "baffle");
constexpr DriverField listeningDistanceField = keyed(listeningDistances, "distance");
constexpr DriverField listeningHeightField = keyed(listeningHeights, "height");
constexpr DriverField coilResistanceField = keyed(coilResistances, "coil_dcr");
constexpr DriverField targetLevelField = keyed(targetLevels, "level");
constexpr DriverField leastLoadField = keyed(leastLoads, "min_load");
constexpr DriverField powerField = keyed(amplifierPowers, "power");

// Every number of a driver, in the file's order: the data sheet's, then its
// box's and its place's.
constexpr auto numberFields = [] {
    // Sized at compile time as the driver fields plus the place fields, with the driver fields
    // first, so both writing and the key lists in readDrivers follow this order.
    std::array<DriverField, driverFields.size() + placeFields.size()> fields{};
    std::copy(driverFields.begin(), driverFields.end(), fields.begin());
    // Each place field contributes only its DriverField; whatever else a PlaceField holds plays no
    // part in the file.
    std::transform(placeFields.begin(), placeFields.end(), fields.begin() + driverFields.size(),
                   [](const PlaceField& place) { return place.field; });
    return fields;
}();

// The numbers format 4 added, the coil's losses and the vented box: in a
// file of an older format they are as unknown as a mistyped key.
constexpr std::string_view formatFourNumbers[] = {"r2", "l2", "fb", "ql"};

// A number as the file holds it: −0 as 0, which is how Qt reads it back,
// so that a design saved again is the same file.
std::string fileNumber(double value)
{
    // value == 0 is also true for −0.0, so the ternary turns −0.0 into 0; for example, a phase of
    // −0.0 is written as "0", and saving the design again gives the same text.
    return shortestText(value == 0 ? 0 : value);
}

void writeNumber(JsonWriter& out, std::string_view key, double value)
{
    // The key and its separator come from member; the number is appended as raw text, unquoted, so
    // it reads back as a JSON number.
    out.member(key);
    out.text += fileNumber(value);
}

void writeListening(JsonWriter& out, const Listening& listening)
{
    out.open();
    // The baffle width and the height are optional and are left out when absent, which listeningAt
    // reads back as absent; the distance is always written.
    if (listening.baffleWidth)
        writeNumber(out, baffleWidthField.key, *listening.baffleWidth);
    writeNumber(out, listeningDistanceField.key, listening.distance);
    if (listening.height)
        writeNumber(out, listeningHeightField.key, *listening.height);
    out.close();
}

// The member "series": a series' name, or null for none.
void writeSeries(JsonWriter& out, std::optional<Series> series)
{
    // The name goes through appendJsonString for escaping; null is what seriesAt reads back as no
    // series.
    out.member("series");
    if (series)
        appendJsonString(out.text, name(*series));
    else
        out.text += "null";
}

// A list of numbers on one line.
std::string numbersText(const std::vector<double>& numbers)
{
    // Every element after the first is preceded by ", ", so {1, 2.5} becomes "[1, 2.5]".
    std::string text = "[";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i ? ", " : "") + fileNumber(numbers[i]);
    return text + ']';
}

// Only what is given: a missing member is its default.
void writeAims(JsonWriter& out, const Aims& aims)
{
    out.open();
    // Each optional aim is written only when given; aimsAt leaves a missing one at its default, so
    // the design reads back equal.
    if (aims.targetLevel)
        writeNumber(out, targetLevelField.key, *aims.targetLevel);
    if (aims.band) {
        out.member("band");
        out.text += numbersText({aims.band->low, aims.band->high});
    }
    const Tolerances& tolerances = aims.tolerances;
    // Default tolerances are left out, because aimsAt keeps the defaults when "tolerances" is
    // missing.
    if (tolerances != Tolerances{}) {
        out.member("tolerances");
        // The order C, L, R is the order in which aimsAt reads the three percentages back.
        out.text += numbersText({tolerances.capacitors, tolerances.coils, tolerances.resistors});
    }
    if (aims.leastLoad)
        writeNumber(out, leastLoadField.key, *aims.leastLoad);
    out.close();
}

// The parts chosen by group and label, as the window lists the components,
// each in µF, mH or ohms: labels stay the same where orders would shift
// with the networks.
void writeChoice(JsonWriter& out, const Design& design)
{
    // No kept choice is written as null; choiceAt treats null the same way as a missing member.
    if (!design.choice) {
        out.text += "null";
        return;
    }
    const PartsChoice& parts = design.choice->parts;
    out.open();
    writeSeries(out, parts.series);
    out.member("stopped");
    out.text += design.choice->stopped ? "true" : "false";
    out.member("parts");
    out.open();
    // Evaluating with an empty PartsChoice gives the exact component values and labels, the same
    // evaluation choiceAt checks against, so the written labels are the ones it will accept.
    const CrossoverDesign evaluated = crossoverDesign(design);
    const Evaluation exact(evaluated, PartsChoice{});
    std::optional<Group> open;
    for (const ComponentValue& component : exact.components()) {
        // Components with no chosen parts are skipped, so a group with none gets no object at all.
        const auto chosen = parts.chosen.find(nameOf(component));
        if (chosen == parts.chosen.end())
            continue;
        // A group's object is opened when the group changes and closed before the next one is
        // opened; each group gets one key only as long as components() lists a group's components
        // together.
        if (open != component.group) {
            if (open)
                out.close();
            open = component.group;
            out.member(groupKeys[indexOf(component.group)]);
            out.open();
        }
        out.member(component.label);
        std::vector<double> values;
        // Parts are held as whole thousandths of a µF, mH or ohm; 4700 is written as 4.7, and
        // boughtAt multiplies by 1000 to get 4700 back.
        for (std::int64_t part : chosen->second)
            values.push_back(double(part) / 1000);
        out.text += numbersText(values);
    }
    // Closes the last open group, then the "parts" object, then the choice object itself.
    if (open)
        out.close();
    out.close();
    out.close();
}

void writeResponse(JsonWriter& out, const DriverEntry& driver)
{
    // phaseMeasured decides the width of every point, three numbers or two; readResponse reads
    // "phase" first and expects exactly that width.
    const bool phase = driver.response.phaseMeasured;
    out.open();
    out.member("name");
    appendJsonString(out.text, driver.responseName);
    out.member("phase");
    out.text += phase ? "true" : "false";
    out.member("step");
    out.text += driver.response.infiniteBaffle ? "true" : "false";
    out.member("points");
    out.openArray();
    for (const ResponsePoint& point : driver.response.points) {
        out.element();
        // Without a measured phase the point's phase is not written, and reading it back leaves
        // the phase at 0.
        out.text += '[' + fileNumber(point.frequency) + ", " + fileNumber(point.level) +
                    (phase ? ", " + fileNumber(point.phase) : "") + ']';
    }
    out.closeArray();
    out.close();
}

void writeDriver(JsonWriter& out, const DriverEntry& driver)
{
    out.open();
    // Only the numbers that are given are written, in numberFields order; numberAt reads a missing
    // one back as nullopt.
    for (const DriverField& field : numberFields) {
        if (const std::optional<double>& value = driver.parameters.*field.value)
            writeNumber(out, field.key, *value);
    }
    // "zma" and "frd" are written only when there are points, since readPoints requires at least
    // two and a missing member means none.
    if (!driver.measured.empty()) {
        out.member("zma");
        out.open();
        out.member("name");
        appendJsonString(out.text, driver.measuredName);
        out.member("points");
        out.openArray();
        for (const ImpedancePoint& point : driver.measured) {
            out.element();
            // Frequency, |Z|, phase: the order readMeasured builds each ImpedancePoint from.
            out.text += '[' + fileNumber(point.frequency) + ", " + fileNumber(point.magnitude) +
                        ", " + fileNumber(point.phase) + ']';
        }
        out.closeArray();
        out.close();
    }
    if (!driver.response.points.empty()) {
        out.member("frd");
        writeResponse(out, driver);
    }
    out.close();
}

// The file's format, of this program and no newer than its own.
int checkedFormat(const QJsonObject& root, const JsonPlace& top)
{
    // The program is checked first: when it is missing, the file as a whole is not a design;
    // another string names another program's file; any other type is reported as a wrong value.
    const QJsonValue program = memberOf(root, "program");
    if (program.isUndefined())
        top.fail("не е проект на Brelkot: липсва „program“");
    if (program != QJsonValue("brelkot")) {
        top.member("program").fail(program.isString()
                                       ? "файл на друга програма, " + shown(program) +
                                             ", а не проект на Brelkot"
                                       : "трябва да е „brelkot“, а не " + shown(program));
    }
    const JsonPlace place = top.member("format");
    // The format must be a JSON number that is whole and at least 1, so "1", 0 and 1.5 all fail
    // here.
    const QJsonValue format = required(root, "format", top);
    const double number = format.toDouble();
    if (!format.isDouble() || number < 1 || number != std::floor(number))
        place.fail("трябва да е цяло число от 1 нагоре, а не " + shown(format));
    // A format newer than designFormat is refused with a request to update, so keys this reader
    // does not know are never misread.
    if (number > designFormat) {
        place.fail("записан е с по-нова версия на Brelkot, във формат " + shortestText(number) +
                   "; обновете програмата, за да го отворите");
    }
    // Here the number is whole and between 1 and designFormat, so the conversion to int is exact.
    return int(number);
}

Slope slopeAt(const QJsonValue& value, const JsonPlace& place)
{
    // The slope is stored as decibels per octave and matched against each Slope's value; a value
    // that is not a number matches none.
    for (Slope slope : slopes) {
        if (value.isDouble() && value.toDouble() == decibelsPerOctave(slope))
            return slope;
    }
    place.fail("трябва да е 6, 12 или 18, а не " + shown(value));
}

void readEntries(const QJsonValue& value, const JsonPlace& place, Design& design)
{
    // "entries" must be an object with one array per group; checkKeys rejects any other key.
    const QJsonObject entries = objectAt(value, place);
    checkKeys(entries, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    const Crossover& described = crossover(design.slope);
    for (Group group : allGroups) {
        const std::string_view key = groupKeys[indexOf(group)];
        const JsonPlace groupPlace = place.member(key, std::string(caption(group)));
        const QJsonArray texts = arrayAt(required(entries, key, place), groupPlace);
        // The expected count is the number of this slope's inputs that belong to the group, so the
        // slope must already be read, as designOf does.
        const auto count = std::count_if(described.inputs.begin(), described.inputs.end(),
                                         [&](const Input& input) { return input.group == group; });
        if (texts.size() != count) {
            groupPlace.fail("трябва да има " + std::to_string(count) + " текста, а има " +
                            std::to_string(texts.size()));
        }
        // at walks the group's array while i walks every input, so the k-th text of a group lands
        // in design.entries at the index of that group's k-th input.
        qsizetype at = 0;
        for (std::size_t i = 0; i < described.inputs.size(); ++i) {
            const Input& input = described.inputs[i];
            if (input.group != group)
                continue;
            const JsonPlace textPlace = groupPlace.element(at, std::string(input.label));
            const QJsonValue text = texts.at(at++);
            if (!text.isString())
                textPlace.fail("трябва да е текст, а не " + shown(text));
            const std::string typed = text.toString().toStdString();
            // Each text must pass the same check an entry box applies while typing; CheckNumber
            // picks which of the two messages explains the rejection.
            if (handleTextChanged(typed, input.errorTolerant).action == EntryAction::Reject) {
                textPlace.fail(quotedText(typed) + (CheckNumber(typed)
                                                        ? " не е цяло число само от цифри"
                                                        : " е твърде голямо число"));
            }
            design.entries[i] = typed;
        }
    }
}

std::optional<Series> seriesAt(const QJsonValue& value, const JsonPlace& place)
{
    // A missing member and null both mean no series, matching the null that writeSeries writes.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString()) {
        // An unknown series name falls through to the failure below, just as a value of another
        // type does.
        if (const std::optional<Series> series = seriesOfName(value.toString().toStdString()))
            return series;
    }
    place.fail("трябва да е „E6“, „E12“, „E24“ или null, а не " + shown(value));
}

NetworkChoices networksAt(const QJsonValue& value, const JsonPlace& place)
{
    NetworkChoices networks;
    // Without "networks", every network keeps its default choice.
    if (value.isUndefined())
        return networks;
    const QJsonObject object = objectAt(value, place);
    checkKeys(object, {networkKeys[0].first, networkKeys[1].first, networkKeys[2].first}, place);
    for (const auto& [key, chosen] : networkKeys) {
        const QJsonValue member = memberOf(object, key);
        // A missing network keeps its default; one that is given must be true or false.
        if (member.isUndefined())
            continue;
        if (!member.isBool())
            place.member(key).fail("трябва да е true или false, а не " + shown(member));
        networks.*chosen = member.toBool();
    }
    return networks;
}

// A number of the file in its field's range, which the windows can show in
// its field.
double checkedNumber(const QJsonValue& number, const DriverField& field,
                     const JsonPlace& fieldPlace)
{
    // Three checks in order: a number, inside its option's range, and short enough for the
    // window's field; a value within range but longer than longestDriverNumber characters fails
    // only the third.
    if (!number.isDouble())
        fieldPlace.fail("трябва да е число, а не " + shown(number));
    if (!field.inRange(number.toDouble()))
        fieldPlace.fail("трябва да е " + field.rangeText() + ", а не " + shown(number));
    if (!fitsDriverField(number.toDouble())) {
        fieldPlace.fail(shown(number) + " не се побира в полето на прозореца: повече от " +
                        std::to_string(longestDriverNumber) + " знака");
    }
    return number.toDouble();
}

// A number of an object checked as above; nothing where it is absent.
std::optional<double> numberAt(const QJsonObject& object, const DriverField& field,
                               const JsonPlace& place)
{
    // A missing number is not range-checked and becomes nullopt; callers choose the default.
    const QJsonValue number = memberOf(object, field.key);
    if (number.isUndefined())
        return std::nullopt;
    return checkedNumber(number, field, place.member(field.key));
}

// A list of one number for each of `fields`, each checked as above and
// named by its field's key; nothing where it is absent.
std::vector<double> numbersAt(const QJsonObject& object, std::string_view key,
                              const std::vector<const DriverField*>& fields, std::string_view form,
                              const JsonPlace& place)
{
    // A missing list gives an empty vector, which callers take as absent; a list that is given
    // must have exactly one number per field.
    const QJsonValue value = memberOf(object, key);
    if (value.isUndefined())
        return {};
    const JsonPlace listPlace = place.member(key);
    const QJsonArray list = arrayAt(value, listPlace);
    if (list.size() != qsizetype(fields.size())) {
        listPlace.fail("трябва да има " + std::to_string(fields.size()) + " числа, " +
                       std::string(form) + ", а има " + std::to_string(list.size()));
    }
    std::vector<double> numbers;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each element is checked against its own field, and its place is named by that field's
        // key, so a bad F2 in "band" is reported as F2.
        numbers.push_back(
            checkedNumber(list.at(qsizetype(i)), *fields[i],
                          listPlace.element(qsizetype(i), std::string(fields[i]->key))));
    }
    return numbers;
}

// A measured file's own name, which the file need not give.
std::string nameAt(const QJsonObject& curve, const JsonPlace& place)
{
    // The name is optional; when it is missing, toString of an undefined QJsonValue gives an empty
    // string.
    const QJsonValue name = memberOf(curve, "name");
    if (!name.isUndefined() && !name.isString())
        place.member("name").fail("трябва да е текст, а не " + shown(name));
    return name.toString().toStdString();
}

// The points of a measured curve as the curves' reader takes a file's: at
// least two, each of `width` finite numbers (`shape` says which), the first
// a frequency above 0 and above the one before. `take` gets each point's
// numbers and its place, for a problem of its own.
template <typename Take>
void readPoints(const QJsonObject& curve, const JsonPlace& place, qsizetype width,
                const std::string& shape, Take take)
{
    // Points are required and there must be at least two of them, the same minimum the curve
    // readers apply.
    const JsonPlace pointsPlace = place.member("points");
    const QJsonArray points = arrayAt(required(curve, "points", place), pointsPlace);
    if (points.size() < 2)
        JsonPlace{pointsPlace.path, place.name}.fail("има по-малко от две точки");
    double previous = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Each point's place adds its 1-based number to the curve's name, so the message tells
        // which point is wrong.
        const JsonPlace pointPlace{pointsPlace.element(i, {}).path,
                                   place.name + ", точка " + std::to_string(i + 1)};
        // toArray of a value that is not an array gives an empty array; the isArray test is made
        // first, so such a point still fails.
        const QJsonArray array = points.at(i).toArray();
        if (!points.at(i).isArray() || array.size() != width ||
            std::any_of(array.begin(), array.end(), [](const QJsonValue& number) {
                return !number.isDouble() || !std::isfinite(number.toDouble());
            }))
            pointPlace.fail("трябва да е " + shape);
        // There is room for three numbers; with a width of 2 the third stays 0, which becomes the
        // phase of a point without one.
        std::array<double, 3> numbers{};
        for (qsizetype j = 0; j < width; ++j)
            numbers[std::size_t(j)] = array.at(j).toDouble();
        if (const std::optional<std::string> problem = frequencyProblem(numbers[0]))
            pointPlace.fail(*problem);
        // Frequencies must rise strictly, so a repeated frequency fails; the first point is held
        // only by frequencyProblem.
        if (i > 0 && !(numbers[0] > previous))
            pointPlace.fail("честотата трябва да е над тази на предишната точка");
        previous = numbers[0];
        // take runs after the shared checks, so its own problem is reported at this point's place.
        take(numbers, pointPlace);
    }
}

// A measured impedance as the measured-impedance reader takes a file's:
// |Z| and phase in their ranges.
void readMeasured(const QJsonValue& value, const JsonPlace& place, DriverEntry& driver)
{
    // A measured impedance holds only "name" and "points".
    const QJsonObject zma = objectAt(value, place);
    checkKeys(zma, {"name", "points"}, place);
    driver.measuredName = nameAt(zma, place);
    readPoints(zma, place, 3, "три числа: честота, |Z| и фаза",
               [&](const std::array<double, 3>& numbers, const JsonPlace& pointPlace) {
                   // Each point is checked by measuredPointProblem before it is kept; a failure
                   // ends the read.
                   const ImpedancePoint point{numbers[0], numbers[1], numbers[2]};
                   if (const std::optional<std::string> problem = measuredPointProblem(point))
                       pointPlace.fail(*problem);
                   driver.measured.push_back(point);
               });
}

// A boolean member the file must give.
bool requiredBool(const QJsonObject& object, std::string_view key, const JsonPlace& place)
{
    // A missing key fails through required; a value that is not a boolean fails at its own member.
    const QJsonValue value = required(object, key, place);
    if (!value.isBool())
        place.member(key).fail("трябва да е true или false, а не " + shown(value));
    return value.toBool();
}

// A measured response as the response-file reader takes a file's: with
// "phase", each point its frequency, level and phase, else its frequency and
// level; from format 4 on with "step", before it never in an infinite baffle.
void readResponse(const QJsonValue& value, const JsonPlace& place, int format, DriverEntry& driver)
{
    const QJsonObject frd = objectAt(value, place);
    // "step" is a key only from format 4 on; in an older file it is rejected as unknown.
    if (format >= 4)
        checkKeys(frd, {"name", "phase", "step", "points"}, place);
    else
        checkKeys(frd, {"name", "phase", "points"}, place);
    driver.responseName = nameAt(frd, place);
    // "phase" is read before the points because it sets each point's width and the shape named in
    // messages.
    const bool measured = requiredBool(frd, "phase", place);
    driver.response.phaseMeasured = measured;
    // Before format 4, infiniteBaffle keeps whatever value the entry already holds.
    if (format >= 4)
        driver.response.infiniteBaffle = requiredBool(frd, "step", place);
    readPoints(frd, place, measured ? 3 : 2,
               measured ? "три числа: честота, ниво и фаза" : "две числа: честота и ниво",
               [&](const std::array<double, 3>& numbers, const JsonPlace& pointPlace) {
                   const ResponsePoint point{numbers[0], numbers[1], numbers[2]};
                   if (const std::optional<std::string> problem = responsePointProblem(point))
                       pointPlace.fail(*problem);
                   driver.response.points.push_back(point);
               });
}

void readDrivers(const QJsonValue& value, const JsonPlace& place, int format, Design& design)
{
    // The numbers and the measured files, of this format and of the older.
    const auto keysOf = [](bool older) {
        std::vector<std::string_view> keys;
        for (const DriverField& field : numberFields) {
            if (!older || std::find(std::begin(formatFourNumbers), std::end(formatFourNumbers),
                                    field.key) == std::end(formatFourNumbers))
                keys.push_back(field.key);
        }
        keys.push_back("zma");
        keys.push_back("frd");
        return keys;
    };
    static const std::vector<std::string_view> driverKeys = keysOf(false);
    static const std::vector<std::string_view> olderKeys = keysOf(true);
    // Without "drivers", every group keeps its default entry.
    if (value.isUndefined())
        return;
    const QJsonObject drivers = objectAt(value, place);
    checkKeys(drivers, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    for (Group group : allGroups) {
        const std::string_view groupKey = groupKeys[indexOf(group)];
        const QJsonValue member = memberOf(drivers, groupKey);
        // A group left out of the file keeps its default entry.
        if (member.isUndefined())
            continue;
        const JsonPlace groupPlace = place.member(groupKey, std::string(caption(group)));
        const QJsonObject object = objectAt(member, groupPlace);
        checkKeys(object, format >= 4 ? driverKeys : olderKeys, groupPlace);
        DriverEntry& driver = design.drivers[indexOf(group)];
        // Every number field is assigned, so one missing from the file becomes nullopt.
        for (const DriverField& field : numberFields)
            driver.parameters.*field.value = numberAt(object, field, groupPlace);
        const QJsonValue zma = memberOf(object, "zma");
        if (!zma.isUndefined())
            readMeasured(zma, groupPlace.member("zma"), driver);
        const QJsonValue frd = memberOf(object, "frd");
        if (!frd.isUndefined())
            readResponse(frd, groupPlace.member("frd"), format, driver);
    }
}

Listening listeningAt(const QJsonValue& value, const JsonPlace& place)
{
    Listening listening;
    if (value.isUndefined())
        return listening;
    // The three keys are the ones writeListening uses; a missing distance keeps the default from
    // Listening, while the baffle width and height stay absent.
    const QJsonObject object = objectAt(value, place);
    checkKeys(object, {baffleWidthField.key, listeningDistanceField.key, listeningHeightField.key},
              place);
    listening.baffleWidth = numberAt(object, baffleWidthField, place);
    listening.distance =
        numberAt(object, listeningDistanceField, place).value_or(listening.distance);
    listening.height = numberAt(object, listeningHeightField, place);
    return listening;
}

ResponseKind viewAt(const QJsonValue& value, const JsonPlace& place)
{
    // Without "view", the voltage response is shown.
    if (value.isUndefined())
        return ResponseKind::Voltage;
    for (const auto& [name, view] : viewNames) {
        // The name must match exactly, letter case included; any other value falls through to the
        // failure.
        if (value.isString() &&
            value.toString() == QLatin1StringView(name.data(), qsizetype(name.size())))
            return view;
    }
    place.fail("трябва да е „voltage“ или „sound“, а не " + shown(value));
}

// What the optimiser aims at, each number in the range of its option; the
// least load from format 5 on, before it as unknown as a mistyped key.
Aims aimsAt(const QJsonValue& value, const JsonPlace& place, int format)
{
    Aims aims;
    if (value.isUndefined())
        return aims;
    const QJsonObject object = objectAt(value, place);
    // The allowed keys depend on the format: "min_load" only from format 5 on.
    std::vector<std::string_view> keys = {targetLevelField.key, "band", "tolerances"};
    if (format >= 5)
        keys.push_back(leastLoadField.key);
    checkKeys(object, keys, place);
    aims.targetLevel = numberAt(object, targetLevelField, place);
    // The band is two numbers, F1 in the range of bandLows and F2 in that of bandHighs.
    const std::vector<double> band =
        numbersAt(object, "band", {&bandLows, &bandHighs}, "F1 и F2", place);
    if (!band.empty()) {
        aims.band = Band{band[0], band[1]};
        const JsonPlace bandPlace = place.member("band");
        // The negated test also rejects F1 equal to F2.
        if (!(band[0] < band[1]))
            bandPlace.fail("F1 трябва да е под F2, а не " + numbersText(band));
        // The deviation is told at these frequencies alone.
        if (deviationFrequencies(*aims.band).empty())
            bandPlace.fail("в лентата няма честота 1000·2^(k/24) Hz");
    }
    // The three percentages are read in the order C, L, R, each in its own range, the order
    // writeAims uses.
    const std::vector<double> percents = numbersAt(
        object, "tolerances", {&tolerancePercents[0], &tolerancePercents[1], &tolerancePercents[2]},
        "C, L и R", place);
    if (!percents.empty())
        aims.tolerances = {percents[0], percents[1], percents[2]};
    aims.leastLoad = numberAt(object, leastLoadField, place);
    return aims;
}

// The parts bought for `component`: one or two numbers, each a whole number
// of thousandths, together one of the values one can buy of `series`.
Bought boughtAt(const QJsonValue& value, const JsonPlace& place, const ComponentValue& component,
                Series series)
{
    // The value must be a list of one or two parts; toArray of anything else is empty, and the
    // isArray test catches that case.
    const QJsonArray list = value.toArray();
    if (!value.isArray() || list.isEmpty() || list.size() > 2)
        place.fail("трябва да е списък от една или две части, а не " + shown(value));
    Bought bought;
    for (const QJsonValue& part : list) {
        const double number = part.toDouble();
        // Numbers at or below 0 or above 1e12 map to 0 before llround sees them, so they all fail
        // the test below; 2.2 gives 2200, and 2200 / 1000 equals 2.2, so it passes, while 2.2004
        // also rounds to 2200 but fails the equality test because it has more than three decimals.
        const std::int64_t thousandths =
            number > 0 && number <= 1e12 ? std::llround(number * 1000) : 0;
        if (!part.isDouble() || thousandths <= 0 || double(thousandths) / 1000 != number) {
            place.fail("трябва да е число над 0 с най-много три знака след точката, а не " +
                       shown(part));
        }
        bought.push_back(thousandths);
    }
    // The parts must equal one of the buyable combinations exactly, order included, for this
    // component's exact value and the series.
    const std::vector<Bought> values = valuesToBuy(component.value, series);
    if (std::find(values.begin(), values.end(), bought) == values.end()) {
        place.fail(boughtText(bought, ".") + " не е стойност, която може да се купи за " +
                   component.text + " " + std::string(unit(component.kind)) + ": стойност от " +
                   std::string(name(series)) +
                   " или сума на две, по-голямата първа и всяка поне 5 % от сумата, от една "
                   "трета до три пъти точната стойност");
    }
    return bought;
}

// The parts a file keeps of the optimiser's choice: for each group given
// in full each of the parts the optimiser chooses, none other, each one
// that can be bought for its exact value, which the design's own entries
// and drivers give.
std::optional<KeptChoice> choiceAt(const QJsonValue& value, const JsonPlace& place,
                                   const Design& design)
{
    // A missing choice and null both mean none kept.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QJsonObject object = objectAt(value, place);
    checkKeys(object, {"series", "stopped", "parts"}, place);
    const QJsonValue seriesName = required(object, "series", place);
    // Unlike the top-level "series", the series here is required and may not be null: it must name
    // a known series.
    const std::optional<Series> series =
        seriesName.isString() ? seriesOfName(seriesName.toString().toStdString()) : std::nullopt;
    if (!series)
        place.member("series").fail("трябва да е „E6“, „E12“ или „E24“, а не " + shown(seriesName));
    // The kept choice starts with the series and no parts; "stopped" is required.
    KeptChoice kept{{series, {}}, requiredBool(object, "stopped", place)};

    const JsonPlace partsPlace = place.member("parts");
    const QJsonObject parts = objectAt(required(object, "parts", place), partsPlace);
    checkKeys(parts, {groupKeys[0], groupKeys[1], groupKeys[2]}, partsPlace);
    // The exact values come from the design built so far, so entries, slope and drivers must
    // already be read, as designOf does.
    const CrossoverDesign evaluated = crossoverDesign(design);
    const Evaluation exact(evaluated, PartsChoice{});
    // Only groups present in the exact response have parts chosen; a key for any other group
    // fails.
    const std::vector<Group>& chosenGroups = exact.response().groups();
    for (Group group : allGroups) {
        const std::string_view key = groupKeys[indexOf(group)];
        const JsonPlace groupPlace = partsPlace.member(key);
        if (std::find(chosenGroups.begin(), chosenGroups.end(), group) == chosenGroups.end()) {
            if (!memberOf(parts, key).isUndefined())
                groupPlace.fail("групата не е дадена с всички стойности над 0: за нея не се "
                                "избират части");
            continue;
        }
        const QJsonObject labels = objectAt(required(parts, key, partsPlace), groupPlace);
        std::vector<const ComponentValue*> components;
        for (const ComponentValue& component : exact.components()) {
            // For this group, only the components the optimiser chooses may appear in the file.
            if (component.group == group && chosenByOptimiser(exact, component.order))
                components.push_back(&component);
        }
        // Every label in the file must be one of those components; any other fails with the list
        // of labels that are allowed.
        for (auto label = labels.begin(); label != labels.end(); ++label) {
            if (std::any_of(components.begin(), components.end(), [&](const auto* component) {
                    return label.key().toStdString() == component->label;
                }))
                continue;
            // "C, L, Rs и Rp".
            std::string names;
            for (const ComponentValue* component : components)
                names += (names.empty() ? "" : ", ") + std::string(component->label);
            // The last ", " becomes " и ", so the list reads like the example above.
            if (const std::size_t last = names.rfind(", "); last != std::string::npos)
                names.replace(last, 2, " и ");
            JsonPlace{groupPlace.member(label.key(), {}).path, groupPlace.name}.fail(
                quotedText(label.key()) + " не е част, която се избира; избират се " + names);
        }
        // Each chosen component is required, so a group present in the file must give every one of
        // its components, each checked against its own exact value.
        for (const ComponentValue* component : components) {
            kept.parts.chosen[nameOf(*component)] =
                boughtAt(required(labels, component->label, groupPlace),
                         groupPlace.member(component->label), *component, *series);
        }
    }
    return kept;
}

// The design of a file of this program and `format`.
Design designOf(const QJsonObject& root, int format)
{
    // An empty place stands for the root, where problems name the file's top level.
    const JsonPlace top{};
    std::vector<std::string_view> keys = {"program",  "format",   "slope",     "entries",
                                          "series",   "networks", "listening", "view",
                                          "coil_dcr", "aims",     "choice",    "drivers"};
    // The amplifier's power from format 6 on, before it unknown.
    if (format >= 6)
        keys.push_back(powerField.key);
    checkKeys(root, keys, top);
    Design design;
    // The slope is read before the entries, because the number of texts per group depends on it.
    design.slope = slopeAt(required(root, "slope", top), top.member("slope"));
    readEntries(required(root, "entries", top), top.member("entries"), design);
    design.series = seriesAt(memberOf(root, "series"), top.member("series"));
    design.networks = networksAt(memberOf(root, "networks"), top.member("networks"));
    design.listening = listeningAt(memberOf(root, "listening"), top.member("listening"));
    design.view = viewAt(memberOf(root, "view"), top.member("view"));
    // A missing coil resistance becomes 0.
    design.coilResistance = numberAt(root, coilResistanceField, top).value_or(0);
    design.aims = aimsAt(memberOf(root, "aims"), top.member("aims"), format);
    readDrivers(memberOf(root, "drivers"), top.member("drivers"), format, design);
    // Told against the exact values, which need every other key.
    design.choice = choiceAt(memberOf(root, "choice"), top.member("choice"), design);
    // A missing power becomes usualPower, matching designText, which leaves the key out for that
    // value.
    design.power = numberAt(root, powerField, top).value_or(usualPower);
    return design;
}

} // namespace

std::string designText(const Design& design)
{
    // Members are written in a fixed order, so the same design always gives the same text.
    JsonWriter out;
    out.open();
    out.member("program");
    appendJsonString(out.text, "brelkot");
    out.member("format");
    out.text += std::to_string(designFormat);
    out.member("slope");
    out.text += std::to_string(decibelsPerOctave(design.slope));

    out.member("entries");
    out.open();
    const Crossover& described = crossover(design.slope);
    for (Group group : allGroups) {
        out.member(groupKeys[indexOf(group)]);
        const char* separator = "[";
        // Entries are regrouped by group in input order, the layout readEntries maps back to
        // indices.
        for (std::size_t i = 0; i < described.inputs.size(); ++i) {
            if (described.inputs[i].group == group) {
                out.text += separator;
                appendJsonString(out.text, design.entries[i]);
                separator = ", ";
            }
        }
        out.text += ']';
    }
    out.close();

    writeSeries(out, design.series);

    out.member("networks");
    out.open();
    // Every network is written as true or false, so reading back gives the same choices.
    for (const auto& [key, chosen] : networkKeys) {
        out.member(key);
        out.text += design.networks.*chosen ? "true" : "false";
    }
    out.close();

    out.member("listening");
    writeListening(out, design.listening);
    out.member("view");
    // The view is written by its name from viewNames.
    for (const auto& [name, view] : viewNames) {
        if (view == design.view)
            appendJsonString(out.text, name);
    }
    // The coil resistance is always written, even when it is 0.
    writeNumber(out, coilResistanceField.key, design.coilResistance);
    out.member("aims");
    writeAims(out, design.aims);
    out.member("choice");
    writeChoice(out, design);

    out.member("drivers");
    out.open();
    // All three groups are written, an empty entry as {}, which readDrivers reads back as the
    // default entry.
    for (Group group : allGroups) {
        out.member(groupKeys[indexOf(group)]);
        writeDriver(out, design.drivers[indexOf(group)]);
    }
    out.close();
    // An amplifier of the usual power, as in files before the key.
    if (design.power != usualPower)
        writeNumber(out, powerField.key, design.power);
    out.close();
    out.text += '\n';
    return std::move(out.text);
}

std::variant<Design, FileProblem> parseDesign(std::string_view content)
{
    if (content.size() > largestDesign)
        return FileProblem{0, "по-голям е от 16 MiB"};
    JsonFile file(content);
    if (std::optional<FileProblem> problem = file.parse("не е проект на Brelkot"))
        return *std::move(problem);
    try {
        // Any other JSON is named as such before anything in it is looked at.
        const int format = checkedFormat(file.object(), JsonPlace{});
        // Repeated keys are reported after the program and format checks, so another program's
        // file is named as such first.
        if (std::optional<FileProblem> repeat = file.repeatedKey())
            return *std::move(repeat);
        return designOf(file.object(), format);
    } catch (const JsonInvalid& invalid) {
        // Every failure raised by the readers arrives here as a JsonInvalid, and file turns it
        // into a problem with its line.
        return file.problemOf(invalid);
    }
}

std::variant<Design, std::string> readDesign(const std::string& path)
{
    const std::string cannot = "Проектът " + quotedName(path) + " не може да се отвори: ";
    std::string content;
    // The same size limit as parseDesign applies while reading, so the file is not read past it.
    if (const std::optional<std::string> failure = readWholeFile(path, largestDesign, content))
        return cannot + *failure;
    auto parsed = parseDesign(content);
    if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
        return cannot + (problem->line ? "ред " + std::to_string(problem->line) + ": " : "") +
               problem->what;
    }
    return std::get<Design>(std::move(parsed));
}

std::optional<std::string> writeDesign(const std::string& path, const Design& design)
{
    // The whole text is built before replaceFile is called; its message is prefixed with the
    // file's name, and success returns nothing.
    if (const std::optional<std::string> problem = replaceFile(path, designText(design)))
        return "Проектът не може да се запише в " + quotedName(path) + ": " + *problem;
    return std::nullopt;
}
