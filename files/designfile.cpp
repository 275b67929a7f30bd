#include "designfile.h"

#include "display.h"
#include "jsonfile.h"
#include "readfile.h"
#include "savefile.h"
#include "zma.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Each group's key in the file, by group in window order.
constexpr std::string_view groupKeys[] = {"woofer", "midrange", "tweeter"};

// The networks' keys, in the file's order.
constexpr std::pair<std::string_view, bool NetworkChoices::*> networkKeys[] = {
    {"zobel", &NetworkChoices::zobel},
    {"notch", &NetworkChoices::notch},
    {"lpad", &NetworkChoices::lpad},
};

void writeDriver(JsonWriter& out, const DriverEntry& driver)
{
    out.open();
    for (const DriverField& field : driverFields) {
        if (const std::optional<double>& value = driver.parameters.*field.value) {
            out.member(field.key);
            out.text += shortestText(*value);
        }
    }
    if (!driver.measured.empty()) {
        out.member("zma");
        out.open();
        out.member("name");
        appendJsonString(out.text, driver.measuredName);
        out.member("points");
        out.openArray();
        for (const ImpedancePoint& point : driver.measured) {
            out.element();
            out.text += '[' + shortestText(point.frequency) + ", " + shortestText(point.magnitude) +
                        ", " + shortestText(point.phase) + ']';
        }
        out.closeArray();
        out.close();
    }
    out.close();
}

void checkProgramAndFormat(const QJsonObject& root, const JsonPlace& top)
{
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
    const QJsonValue format = required(root, "format", top);
    const double number = format.toDouble();
    if (!format.isDouble() || number < 1 || number != std::floor(number))
        place.fail("трябва да е цяло число от 1 нагоре, а не " + shown(format));
    if (number > designFormat) {
        place.fail("записан е с по-нова версия на Brelkot, във формат " + shortestText(number) +
                   "; обновете програмата, за да го отворите");
    }
}

Slope slopeAt(const QJsonValue& value, const JsonPlace& place)
{
    for (Slope slope : slopes) {
        if (value.isDouble() && value.toDouble() == decibelsPerOctave(slope))
            return slope;
    }
    place.fail("трябва да е 6, 12 или 18, а не " + shown(value));
}

void readEntries(const QJsonValue& value, const JsonPlace& place, Design& design)
{
    const QJsonObject entries = objectAt(value, place);
    checkKeys(entries, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    const Crossover& described = crossover(design.slope);
    for (Group group : allGroups) {
        const std::string_view key = groupKeys[indexOf(group)];
        const JsonPlace groupPlace = place.member(key, std::string(caption(group)));
        const QJsonArray texts = arrayAt(required(entries, key, place), groupPlace);
        const auto count = std::count_if(described.inputs.begin(), described.inputs.end(),
                                         [&](const Input& input) { return input.group == group; });
        if (texts.size() != count) {
            groupPlace.fail("трябва да има " + std::to_string(count) + " текста, а има " +
                            std::to_string(texts.size()));
        }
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
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString()) {
        if (const std::optional<Series> series = seriesOfName(value.toString().toStdString()))
            return series;
    }
    place.fail("трябва да е „E6“, „E12“, „E24“ или null, а не " + shown(value));
}

NetworkChoices networksAt(const QJsonValue& value, const JsonPlace& place)
{
    NetworkChoices networks;
    if (value.isUndefined())
        return networks;
    const QJsonObject object = objectAt(value, place);
    checkKeys(object, {networkKeys[0].first, networkKeys[1].first, networkKeys[2].first}, place);
    for (const auto& [key, chosen] : networkKeys) {
        const QJsonValue member = memberOf(object, key);
        if (member.isUndefined())
            continue;
        if (!member.isBool())
            place.member(key).fail("трябва да е true или false, а не " + shown(member));
        networks.*chosen = member.toBool();
    }
    return networks;
}

// A measured impedance as the measured-impedance reader takes a file's:
// at least two points, frequency and |Z| above 0, frequencies rising.
void readMeasured(const QJsonValue& value, const JsonPlace& place, DriverEntry& driver)
{
    const QJsonObject zma = objectAt(value, place);
    checkKeys(zma, {"name", "points"}, place);
    const QJsonValue name = memberOf(zma, "name");
    if (!name.isUndefined() && !name.isString())
        place.member("name").fail("трябва да е текст, а не " + shown(name));
    driver.measuredName = name.toString().toStdString();

    const JsonPlace pointsPlace = place.member("points");
    const QJsonArray points = arrayAt(required(zma, "points", place), pointsPlace);
    if (points.size() < 2)
        JsonPlace{pointsPlace.path, place.name}.fail("има по-малко от две точки");
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto fail = [&](const std::string& what) {
            JsonPlace{pointsPlace.element(i, {}).path,
                      place.name + ", точка " + std::to_string(i + 1)}
                .fail(what);
        };
        const QJsonArray numbers = points.at(i).toArray();
        if (!points.at(i).isArray() || numbers.size() != 3 ||
            std::any_of(numbers.begin(), numbers.end(), [](const QJsonValue& number) {
                return !number.isDouble() || !std::isfinite(number.toDouble());
            }))
            fail("трябва да е три числа: честота, |Z| и фаза");
        const ImpedancePoint point{numbers.at(0).toDouble(), numbers.at(1).toDouble(),
                                   numbers.at(2).toDouble()};
        if (const std::optional<std::string> problem = measuredPointProblem(point))
            fail(*problem);
        if (!driver.measured.empty() && !(point.frequency > driver.measured.back().frequency))
            fail("честотата трябва да е над тази на предишната точка");
        driver.measured.push_back(point);
    }
}

void readDrivers(const QJsonValue& value, const JsonPlace& place, Design& design)
{
    // The data sheet's numbers and the measured impedance.
    static const std::vector<std::string_view> driverKeys = [] {
        std::vector<std::string_view> keys;
        for (const DriverField& field : driverFields)
            keys.push_back(field.key);
        keys.push_back("zma");
        return keys;
    }();
    if (value.isUndefined())
        return;
    const QJsonObject drivers = objectAt(value, place);
    checkKeys(drivers, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    for (Group group : allGroups) {
        const std::string_view groupKey = groupKeys[indexOf(group)];
        const QJsonValue member = memberOf(drivers, groupKey);
        if (member.isUndefined())
            continue;
        const JsonPlace groupPlace = place.member(groupKey, std::string(caption(group)));
        const QJsonObject object = objectAt(member, groupPlace);
        checkKeys(object, driverKeys, groupPlace);
        DriverEntry& driver = design.drivers[indexOf(group)];
        for (const DriverField& field : driverFields) {
            const QJsonValue number = memberOf(object, field.key);
            if (number.isUndefined())
                continue;
            const JsonPlace fieldPlace = groupPlace.member(field.key);
            if (!number.isDouble())
                fieldPlace.fail("трябва да е число, а не " + shown(number));
            if (!field.inRange(number.toDouble()))
                fieldPlace.fail("трябва да е " + field.rangeText() + ", а не " + shown(number));
            if (!fitsDriverField(number.toDouble())) {
                fieldPlace.fail(shown(number) + " не се побира в полето на прозореца: повече от " +
                                std::to_string(longestDriverNumber) + " знака");
            }
            driver.parameters.*field.value = number.toDouble();
        }
        const QJsonValue zma = memberOf(object, "zma");
        if (!zma.isUndefined())
            readMeasured(zma, groupPlace.member("zma"), driver);
    }
}

// The design of a file of this program and format.
Design designOf(const QJsonObject& root)
{
    const JsonPlace top{};
    checkKeys(root, {"program", "format", "slope", "entries", "series", "networks", "drivers"},
              top);
    Design design;
    design.slope = slopeAt(required(root, "slope", top), top.member("slope"));
    readEntries(required(root, "entries", top), top.member("entries"), design);
    design.series = seriesAt(memberOf(root, "series"), top.member("series"));
    design.networks = networksAt(memberOf(root, "networks"), top.member("networks"));
    readDrivers(memberOf(root, "drivers"), top.member("drivers"), design);
    return design;
}

} // namespace

std::string designText(const Design& design)
{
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

    out.member("series");
    if (design.series)
        appendJsonString(out.text, name(*design.series));
    else
        out.text += "null";

    out.member("networks");
    out.open();
    for (const auto& [key, chosen] : networkKeys) {
        out.member(key);
        out.text += design.networks.*chosen ? "true" : "false";
    }
    out.close();

    out.member("drivers");
    out.open();
    for (Group group : allGroups) {
        out.member(groupKeys[indexOf(group)]);
        writeDriver(out, design.drivers[indexOf(group)]);
    }
    out.close();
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
        checkProgramAndFormat(file.object(), JsonPlace{});
        if (std::optional<FileProblem> repeat = file.repeatedKey())
            return *std::move(repeat);
        return designOf(file.object());
    } catch (const JsonInvalid& invalid) {
        return file.problemOf(invalid);
    }
}

std::variant<Design, std::string> readDesign(const std::string& path)
{
    const std::string cannot = "Проектът " + quotedName(path) + " не може да се отвори: ";
    std::string content;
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
    if (const std::optional<std::string> problem = replaceFile(path, designText(design)))
        return "Проектът не може да се запише в " + quotedName(path) + ": " + *problem;
    return std::nullopt;
}
