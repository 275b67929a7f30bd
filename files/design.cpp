/*
 * Reads and writes a design as JSON text. designText builds the file with Writer, which tracks
 * whether each open object or array is still empty to place commas, line breaks and indentation.
 * parseDesign checks the size and the first non-space character, zeroes numbers too small for a
 * double, and lets Qt parse the text. It then checks the program and format, looks for repeated
 * keys, and walks the object with readers that carry a Location and throw Invalid. Layout turns a
 * thrown path, or any other offset, into a line number for the message.
 */
#include "design.h"

#include "display.h"
#include "numbertext.h"
#include "readfile.h"
#include "savefile.h"
#include "zma.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

// Each entry that is given becomes the driver at the same index, with its parameters and measured
// impedance and the third member left empty; an entry not given leaves its slot as a default
// Drivers has it.
Drivers driversOf(const DriverEntries& entries)
{
    Drivers drivers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].given())
            drivers[i] = Driver{entries[i].parameters, entries[i].measured, {}};
    }
    return drivers;
}

namespace {

// Each group's key in the file, by group in window order.
constexpr std::string_view groupKeys[] = {"woofer", "midrange", "tweeter"};

// The networks' keys, in the file's order.
constexpr std::pair<std::string_view, bool NetworkChoices::*> networkKeys[] = {
    {"zobel", &NetworkChoices::zobel},
    {"notch", &NetworkChoices::notch},
    {"lpad", &NetworkChoices::lpad},
};

// The shortest text that reads back as the same double.
std::string exactText(double value)
{
    // to_chars with no format writes the shortest text that reads back as the same double; the
    // longest such text, a negative number with seventeen digits and a three-digit exponent, takes
    // 24 characters.
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Lays the file out one member to a line, four spaces a level; the entries
// and each point stay on one line, written straight into `text`.
class Writer
{
public:
    std::string text;

    void open() { openWith('{'); }
    void openArray() { openWith('['); }
    void close() { closeWith('}'); }
    void closeArray() { closeWith(']'); }

    // Starts a member on a line of its own.
    void member(std::string_view key)
    {
        element();
        appendString(text, key);
        text += ": ";
    }
    // Starts an element of an array on a line of its own.
    void element()
    {
        // A comma goes before every element but the first of its object or array.
        if (!m_empty.back())
            text += ',';
        m_empty.back() = false;
        // The line is indented by the count of open levels, so a member of the root object gets
        // four spaces.
        newLine();
    }

private:
    // Each opened level pushes `true`, since it holds nothing yet.
    void openWith(char bracket)
    {
        text += bracket;
        m_empty.push_back(true);
    }
    void closeWith(char bracket)
    {
        const bool empty = m_empty.back();
        m_empty.pop_back();
        // An empty level closes on the same line, as "{}", with no line break before its bracket.
        if (!empty)
            newLine();
        text += bracket;
    }
    void newLine()
    {
        text += '\n';
        // In closeWith this runs after the pop, so a closing bracket lines up with the line that
        // opened its level.
        text.append(4 * m_empty.size(), ' ');
    }

    std::vector<bool> m_empty; // of each open object or array, whether it has nothing yet
};

// Only the parameters that hold a value are written. "zma" is written only when the driver has a
// measured impedance, and each of its points is one line of frequency, |Z| and phase. A driver
// with neither becomes "{}".
void writeDriver(Writer& out, const DriverEntry& driver)
{
    out.open();
    for (const DriverField& field : driverFields) {
        // The field's pointer to member selects which optional parameter of the driver this is.
        if (const std::optional<double>& value = driver.parameters.*field.value) {
            out.member(field.key);
            out.text += exactText(*value);
        }
    }
    if (!driver.measured.empty()) {
        out.member("zma");
        out.open();
        out.member("name");
        appendString(out.text, driver.measuredName);
        out.member("points");
        out.openArray();
        for (const ImpedancePoint& point : driver.measured) {
            out.element();
            out.text += '[' + exactText(point.frequency) + ", " + exactText(point.magnitude) +
                        ", " + exactText(point.phase) + ']';
        }
        out.closeArray();
        out.close();
    }
    out.close();
}

// ---- Reading ----

// A step into the document: an object's key or an array's index.
struct Step
{
    QString key;
    // An index below 0 marks a step by key; 0 or more marks a step into an array.
    qsizetype index = -1;
};
using Path = std::vector<Step>;

// A value the windows would not take: where it is, and what is wrong.
struct Invalid
{
    Path path;
    std::string what;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where values sit in the text of a document Qt has already taken, which is
// then valid JSON: Qt keeps no places, but the messages name lines. Goes by
// loops rather than recursion, however deep the nesting.
class Layout
{
public:
    // The offsets this gives are into the text as passed. A leading UTF-8 byte-order mark is
    // stepped over, so the first value is looked for after it.
    explicit Layout(std::string_view text) : m_text(text)
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_start = 3;
    }

    // The offset of the value at `path`; where a step is missing, of the
    // value that lacks it.
    std::size_t find(const Path& path) const
    {
        // With an empty path this is the offset of the first non-space character, or the text's
        // size when there is none.
        std::size_t at = skipSpace(m_start);
        for (const Step& step : path) {
            const std::optional<std::size_t> inner =
                step.index < 0 ? member(at, step.key) : element(at, step.index);
            // A step that does not match stops the walk, so a message about a missing or wrongly
            // typed member points at the line of the value that should hold it.
            if (!inner)
                break;
            at = *inner;
        }
        return at;
    }

    // The offset of the first key, in the text's order, that an object has
    // already; Qt would keep only the last.
    std::optional<std::size_t> repeatedKey() const
    {
        std::optional<std::size_t> first;
        std::vector<std::vector<std::pair<QString, std::size_t>>> objects;
        std::string open; // the brackets not closed yet
        // A single pass over the text. A string followed by a colon is a key and is recorded in
        // the innermost open object. Skipping each string whole keeps brackets inside strings from
        // counting.
        for (std::size_t at = m_start; at < m_text.size();) {
            const char c = m_text[at];
            if (c == '"') {
                const std::size_t end = skipString(at);
                const std::size_t after = skipSpace(end);
                if (after < m_text.size() && m_text[after] == ':')
                    objects.back().emplace_back(key(at, end), at);
                at = end;
                continue;
            }
            if (c == '{' || c == '[') {
                open += c;
                if (c == '{')
                    objects.emplace_back();
            } else if (c == '}' || c == ']') {
                // Only a closing object has its keys checked; an array has no keys.
                if (open.back() == '{') {
                    if (const std::optional<std::size_t> repeat = firstRepeat(objects.back()))
                        first = std::min(first.value_or(*repeat), *repeat);
                    objects.pop_back();
                }
                open.pop_back();
            }
            ++at;
        }
        return first;
    }

    // The key at `offset`, as Qt reads it.
    QString keyAt(std::size_t offset) const { return key(offset, skipString(offset)); }

    std::size_t lineOf(std::size_t offset) const
    {
        offset = std::min(offset, m_text.size());
        return 1 + std::size_t(std::count(m_text.begin(), m_text.begin() + offset, '\n'));
    }

private:
    std::size_t skipSpace(std::size_t at) const
    {
        while (at < m_text.size() && isSpace(m_text[at]))
            ++at;
        return at;
    }

    // Past the string that starts at `at`.
    std::size_t skipString(std::size_t at) const
    {
        // A backslash skips the character after it, so an escaped quote does not end the string.
        // An unterminated string runs to the end of the text.
        for (++at; at < m_text.size(); ++at) {
            if (m_text[at] == '\\')
                ++at;
            else if (m_text[at] == '"')
                return at + 1;
        }
        return m_text.size();
    }

    // Past the value that starts at `at`.
    std::size_t skipValue(std::size_t at) const
    {
        if (at >= m_text.size())
            return at;
        if (m_text[at] == '"')
            return skipString(at);
        if (m_text[at] != '{' && m_text[at] != '[') {
            // A number, true, false or null ends at a space, a comma or a closing bracket.
            while (at < m_text.size() && !isSpace(m_text[at]) &&
                   std::string_view(",]}").find(m_text[at]) == std::string_view::npos)
                ++at;
            return at;
        }
        // For an object or array, brackets are counted until the one that opened it closes;
        // strings are skipped whole so their brackets do not count.
        std::size_t depth = 0;
        while (at < m_text.size()) {
            const char c = m_text[at];
            if (c == '"') {
                at = skipString(at);
                continue;
            }
            ++at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                break;
        }
        return at;
    }

    // Past the comma after a member or an element, if any, and the space.
    std::size_t next(std::size_t at) const
    {
        at = skipSpace(skipValue(at));
        // The offset after the comma is the start of the next member or element; without a comma
        // it is the closing bracket.
        return at < m_text.size() && m_text[at] == ',' ? skipSpace(at + 1) : at;
    }

    // A key as Qt reads it: escapes as Qt takes them, even unknown ones.
    QString key(std::size_t at, std::size_t end) const
    {
        const std::string_view quoted = m_text.substr(at, end - at);
        // Without escapes, the key is the bytes between the quotes read as UTF-8.
        if (quoted.find('\\') == std::string_view::npos)
            return QString::fromUtf8(quoted.data() + 1, qsizetype(quoted.size()) - 2);
        // With escapes, the quoted key is wrapped in an array and given to Qt, so it decodes
        // exactly as the keys of the parsed QJsonObject do, and equal keys compare equal.
        const QByteArray array = '[' + QByteArray(quoted.data(), qsizetype(quoted.size())) + ']';
        return QJsonDocument::fromJson(array).array().at(0).toString();
    }

    std::optional<std::size_t> member(std::size_t object, const QString& name) const
    {
        if (object >= m_text.size() || m_text[object] != '{')
            return std::nullopt;
        // The loop runs while `at` is on a key's opening quote and stops at the object's "}". The
        // value starts past the colon and the space around it.
        for (std::size_t at = skipSpace(object + 1); at < m_text.size() && m_text[at] == '"';) {
            const std::size_t end = skipString(at);
            const std::size_t value = skipSpace(skipSpace(end) + 1);
            if (key(at, end) == name)
                return value;
            at = next(value);
        }
        return std::nullopt;
    }

    std::optional<std::size_t> element(std::size_t array, qsizetype index) const
    {
        if (array >= m_text.size() || m_text[array] != '[')
            return std::nullopt;
        std::size_t at = skipSpace(array + 1);
        // Steps over `index` elements; an array that ends first has no such element.
        for (; index > 0 && at < m_text.size() && m_text[at] != ']'; --index)
            at = next(at);
        if (at >= m_text.size() || m_text[at] == ']')
            return std::nullopt;
        return at;
    }

    // Of an object's keys, the offset of the first one in the text that an
    // earlier one repeats.
    static std::optional<std::size_t> firstRepeat(std::vector<std::pair<QString, std::size_t>> keys)
    {
        // Sorted by key and, among equal keys, by offset.
        std::sort(keys.begin(), keys.end());
        std::optional<std::size_t> first;
        // Once sorted, a repeated key sits after its earlier copy. Keys a at 5, b at 9 and a at 20
        // sort as a@5, a@20, b@9, which gives 20.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].first == keys[i - 1].first)
                first = std::min(first.value_or(keys[i].second), keys[i].second);
        }
        return first;
    }

    std::string_view m_text;
    std::size_t m_start = 0;
};

using ::quotedText;

// Qt's toStdString gives UTF-8, which the std::string overload made visible above then quotes.
std::string quotedText(const QString& text)
{
    return quotedText(text.toStdString());
}

// A value as a message names what was found instead of what was wanted.
std::string shown(const QJsonValue& value)
{
    // An undefined value, which a missing member reads as, falls out of the switch and is shown as
    // "нищо".
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
        return exactText(value.toDouble());
    case QJsonValue::String:
        return quotedText(value.toString());
    case QJsonValue::Array:
        return "списък";
    case QJsonValue::Object:
        return "обект";
    case QJsonValue::Undefined:
        break;
    }
    return "нищо";
}

// A place in the document: its path, for the line, and its name in the
// messages, such as "„drivers“, Ниски"; the file's top has none.
struct Location
{
    Path path;
    std::string name;

    Location member(const QString& key, std::string shownAs) const
    {
        Path inner = path;
        inner.push_back({key});
        // At the top the name is the shown text alone; deeper places join their names with ", ".
        return {std::move(inner), name.empty() ? shownAs : name + ", " + shownAs};
    }
    Location member(std::string_view key, std::string shownAs) const
    {
        return member(QString::fromLatin1(key.data(), qsizetype(key.size())), std::move(shownAs));
    }
    Location member(std::string_view key) const { return member(key, quotedText(key)); }
    Location element(qsizetype index, std::string shownAs) const
    {
        Path inner = path;
        inner.push_back({{}, index});
        return {std::move(inner), name + ", " + shownAs};
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        // parseDesign catches this and turns the path into a line through Layout; the name
        // prefixes the message.
        throw Invalid{path, name.empty() ? what : name + ": " + what};
    }
};

QJsonValue memberOf(const QJsonObject& object, std::string_view key)
{
    return object.value(QLatin1StringView(key.data(), qsizetype(key.size())));
}

// Every key of `object` is one of `known`: a key mistyped would otherwise
// lose its value without a word.
void checkKeys(const QJsonObject& object, const std::vector<std::string_view>& known,
               const Location& place)
{
    for (auto member = object.begin(); member != object.end(); ++member) {
        const QString key = member.key();
        if (std::none_of(known.begin(), known.end(), [&](std::string_view name) {
                return key == QLatin1StringView(name.data(), qsizetype(name.size()));
            })) {
            // The path leads to the unknown key itself, so its line is given, while the name stays
            // that of the object that holds it.
            Location{place.member(key, {}).path, place.name}.fail("непознат ключ " +
                                                                  quotedText(key));
        }
    }
}

QJsonValue required(const QJsonObject& object, std::string_view key, const Location& place)
{
    const QJsonValue value = memberOf(object, key);
    // A missing member is reported at the object's own place, since the key has no line.
    if (value.isUndefined())
        place.fail("липсва " + quotedText(key));
    return value;
}

QJsonObject objectAt(const QJsonValue& value, const Location& place)
{
    if (!value.isObject())
        place.fail("трябва да е обект, а не " + shown(value));
    return value.toObject();
}

QJsonArray arrayAt(const QJsonValue& value, const Location& place)
{
    if (!value.isArray())
        place.fail("трябва да е списък, а не " + shown(value));
    return value.toArray();
}

void checkProgramAndFormat(const QJsonObject& root, const Location& top)
{
    const QJsonValue program = memberOf(root, "program");
    // A root object with no "program" member is treated as not a design at all, before anything
    // else in it is looked at.
    if (program.isUndefined())
        top.fail("не е проект на Brelkot: липсва „program“");
    // A string other than the expected one names the file as another program's; any other type
    // gets the plain "must be" message.
    if (program != QJsonValue("brelkot")) {
        top.member("program").fail(program.isString()
                                       ? "файл на друга програма, " + shown(program) +
                                             ", а не проект на Brelkot"
                                       : "трябва да е „brelkot“, а не " + shown(program));
    }
    const Location place = top.member("format");
    const QJsonValue format = required(root, "format", top);
    const double number = format.toDouble();
    // The number must be a whole number from 1 upward: 0, -2 and 1.5 all fail, and so does a
    // non-number, which isDouble catches first.
    if (!format.isDouble() || number < 1 || number != std::floor(number))
        place.fail("трябва да е цяло число от 1 нагоре, а не " + shown(format));
    // A whole format above designFormat is refused with a request to update rather than read as if
    // it were known.
    if (number > designFormat) {
        place.fail("записан е с по-нова версия на Brelkot, във формат " + exactText(number) +
                   "; обновете програмата, за да го отворите");
    }
}

Slope slopeAt(const QJsonValue& value, const Location& place)
{
    for (Slope slope : slopes) {
        // The value must equal one slope's decibels per octave exactly; the message lists 6, 12
        // and 18.
        if (value.isDouble() && value.toDouble() == decibelsPerOctave(slope))
            return slope;
    }
    place.fail("трябва да е 6, 12 или 18, а не " + shown(value));
}

void readEntries(const QJsonValue& value, const Location& place, Design& design)
{
    const QJsonObject entries = objectAt(value, place);
    // The entries object must hold the three group keys and no others.
    checkKeys(entries, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    // The inputs depend on the slope, so designOf reads the slope before the entries.
    const Crossover& described = crossover(design.slope);
    for (Group group : allGroups) {
        const std::string_view key = groupKeys[indexOf(group)];
        const Location groupPlace = place.member(key, std::string(caption(group)));
        const QJsonArray texts = arrayAt(required(entries, key, place), groupPlace);
        const auto count = std::count_if(described.inputs.begin(), described.inputs.end(),
                                         [&](const Input& input) { return input.group == group; });
        // A group's array must hold one text for each input of that group, in the order the
        // crossover lists them.
        if (texts.size() != count) {
            groupPlace.fail("трябва да има " + std::to_string(count) + " текста, а има " +
                            std::to_string(texts.size()));
        }
        qsizetype at = 0;
        for (std::size_t i = 0; i < described.inputs.size(); ++i) {
            const Input& input = described.inputs[i];
            if (input.group != group)
                continue;
            const Location textPlace = groupPlace.element(at, std::string(input.label));
            const QJsonValue text = texts.at(at++);
            if (!text.isString())
                textPlace.fail("трябва да е текст, а не " + shown(text));
            const std::string typed = text.toString().toStdString();
            // A text is held to the same rule the window applies while typing; a rejected text
            // fails, with the message chosen by CheckNumber.
            if (handleTextChanged(typed, input.errorTolerant).action == EntryAction::Reject) {
                textPlace.fail(quotedText(typed) + (CheckNumber(typed)
                                                        ? " не е цяло число само от цифри"
                                                        : " е твърде голямо число"));
            }
            // The text is stored at the input's index among all inputs, not its index within the
            // group's array.
            design.entries[i] = typed;
        }
    }
}

std::optional<Series> seriesAt(const QJsonValue& value, const Location& place)
{
    // An absent or null series means no series is chosen.
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (value.isString()) {
        if (const std::optional<Series> series = seriesOfName(value.toString().toStdString()))
            return series;
    }
    place.fail("трябва да е „E6“, „E12“, „E24“ или null, а не " + shown(value));
}

NetworkChoices networksAt(const QJsonValue& value, const Location& place)
{
    NetworkChoices networks;
    // Without "networks", every choice keeps NetworkChoices' default, and so does each network
    // whose key is left out.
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
void readMeasured(const QJsonValue& value, const Location& place, DriverEntry& driver)
{
    // "name" may be left out and then reads as an empty string; "points" is required.
    const QJsonObject zma = objectAt(value, place);
    checkKeys(zma, {"name", "points"}, place);
    const QJsonValue name = memberOf(zma, "name");
    if (!name.isUndefined() && !name.isString())
        place.member("name").fail("трябва да е текст, а не " + shown(name));
    driver.measuredName = name.toString().toStdString();

    const Location pointsPlace = place.member("points");
    const QJsonArray points = arrayAt(required(zma, "points", place), pointsPlace);
    // The line is that of "points", but the name is the zma place's, so points.array's own name is
    // not repeated.
    if (points.size() < 2)
        Location{pointsPlace.path, place.name}.fail("има по-малко от две точки");
    for (qsizetype i = 0; i < points.size(); ++i) {
        const auto fail = [&](const std::string& what) {
            Location{pointsPlace.element(i, {}).path,
                     place.name + ", точка " + std::to_string(i + 1)}
                .fail(what);
        };
        // toArray gives an empty array for a non-array, so the isArray test below is what decides;
        // points are numbered from 1 in the messages.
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
        // Each frequency must exceed the previous one, so equal or falling frequencies fail at the
        // second point.
        if (!driver.measured.empty() && !(point.frequency > driver.measured.back().frequency))
            fail("честотата трябва да е над тази на предишната точка");
        driver.measured.push_back(point);
    }
}

void readDrivers(const QJsonValue& value, const Location& place, Design& design)
{
    // The data sheet's numbers and the measured impedance.
    static const std::vector<std::string_view> driverKeys = [] {
        std::vector<std::string_view> keys;
        for (const DriverField& field : driverFields)
            keys.push_back(field.key);
        keys.push_back("zma");
        return keys;
    }();
    // Without "drivers", every driver keeps its default entry.
    if (value.isUndefined())
        return;
    const QJsonObject drivers = objectAt(value, place);
    checkKeys(drivers, {groupKeys[0], groupKeys[1], groupKeys[2]}, place);
    for (Group group : allGroups) {
        const std::string_view groupKey = groupKeys[indexOf(group)];
        const QJsonValue member = memberOf(drivers, groupKey);
        // A group, a field or "zma" left out leaves that part of the driver as it was.
        if (member.isUndefined())
            continue;
        const Location groupPlace = place.member(groupKey, std::string(caption(group)));
        const QJsonObject object = objectAt(member, groupPlace);
        checkKeys(object, driverKeys, groupPlace);
        DriverEntry& driver = design.drivers[indexOf(group)];
        for (const DriverField& field : driverFields) {
            const QJsonValue number = memberOf(object, field.key);
            if (number.isUndefined())
                continue;
            const Location fieldPlace = groupPlace.member(field.key);
            if (!number.isDouble())
                fieldPlace.fail("трябва да е число, а не " + shown(number));
            // Each number is checked in turn against the field's range and then against the room
            // the window's field has.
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
    const Location top{};
    // Only the listed top-level keys are taken; "slope" and "entries" are required, and the rest
    // may be left out.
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

// Qt refuses a number too small for a double, such as 1e-400, which is 0
// as near as a double comes, and then judged by its range like any other:
// such numbers are written over with "0" and spaces, which keeps every
// offset and line where it was. Only a number with an exponent or of
// hundreds of digits can be one.
std::optional<std::string> withUnderflowsZeroed(std::string_view content)
{
    // Scans the text outside strings for numbers. Only a number with an exponent, or of at least
    // 300 characters, is parsed here, which keeps most numbers from costing a conversion.
    std::optional<std::string> zeroed;
    for (std::size_t at = 0; at < content.size();) {
        const char c = content[at];
        if (c == '"') {
            // A backslash inside a string skips the character after it, so an escaped quote does
            // not end the string.
            for (++at; at < content.size() && content[at] != '"'; ++at)
                at += content[at] == '\\';
            ++at;
            continue;
        }
        if (c != '-' && !(c >= '0' && c <= '9')) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        bool exponent = false;
        for (; at < content.size() &&
               std::string_view("+-.0123456789eE").find(content[at]) != std::string_view::npos;
             ++at)
            exponent |= content[at] == 'e' || content[at] == 'E';
        const std::string_view number = content.substr(start, at - start);
        // A number with neither can be neither too small nor too large for a double.
        if (!exponent && number.size() < 300)
            continue;
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // A number that is out of range but not an underflow, such as 1e400, is left for Qt to
        // refuse.
        if (end == number.data() + number.size() && error == std::errc::result_out_of_range &&
            underflowsToZero(number)) {
            // The copy is made only on the first replacement, so a text without such numbers
            // returns nothing and is parsed as it stands.
            if (!zeroed)
                zeroed.emplace(content);
            // The replacement keeps the length: "1e-400" becomes "0" and five spaces.
            zeroed->replace(start, number.size(), "0" + std::string(number.size() - 1, ' '));
        }
    }
    return zeroed;
}

// What Qt found wrong with the text, in Bulgarian.
std::string syntaxText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return "липсва „,“ или „}“";
    case QJsonParseError::MissingNameSeparator:
        return "липсва „:“ след ключа";
    case QJsonParseError::UnterminatedArray:
        return "липсва „,“ или „]“";
    case QJsonParseError::MissingValueSeparator:
        return "липсва „,“ между стойностите";
    case QJsonParseError::IllegalValue:
        return "неприемлива стойност";
    case QJsonParseError::TerminationByNumber:
        return "числото не е завършено";
    case QJsonParseError::IllegalNumber:
        return "неправилно число";
    case QJsonParseError::IllegalEscapeSequence:
        return "неправилна поредица с „\\“ в текст";
    case QJsonParseError::IllegalUTF8String:
        return "текстът не е в UTF-8";
    case QJsonParseError::UnterminatedString:
        return "текстът не е затворен с „\"“";
    case QJsonParseError::MissingObject:
        return "след „,“ липсва стойност";
    case QJsonParseError::DeepNesting:
        return "твърде много вложени обекти и списъци";
    case QJsonParseError::DocumentTooLarge:
        return "твърде голям за четене";
    case QJsonParseError::GarbageAtEnd:
    // Text left after the document, and any code not listed, get the message below.
    case QJsonParseError::NoError:
        break;
    }
    return "излишно съдържание след края";
}

} // namespace

std::string designText(const Design& design)
{
    Writer out;
    out.open();
    out.member("program");
    appendString(out.text, "brelkot");
    out.member("format");
    // Every file is written in the current format.
    out.text += std::to_string(designFormat);
    out.member("slope");
    out.text += std::to_string(decibelsPerOctave(design.slope));

    out.member("entries");
    out.open();
    const Crossover& described = crossover(design.slope);
    for (Group group : allGroups) {
        out.member(groupKeys[indexOf(group)]);
        // Each group's texts go straight into `text` on one line, with "[" before the first and ",
        // " before each later one.
        const char* separator = "[";
        for (std::size_t i = 0; i < described.inputs.size(); ++i) {
            if (described.inputs[i].group == group) {
                out.text += separator;
                appendString(out.text, design.entries[i]);
                separator = ", ";
            }
        }
        out.text += ']';
    }
    out.close();

    out.member("series");
    // With no series chosen, null is written, which seriesAt reads back as no series.
    if (design.series)
        appendString(out.text, name(*design.series));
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
    // Every group is written, and a driver with nothing given becomes an empty object.
    for (Group group : allGroups) {
        out.member(groupKeys[indexOf(group)]);
        writeDriver(out, design.drivers[indexOf(group)]);
    }
    out.close();
    // The first close ends "drivers", the second the root object; the file ends with a line feed.
    out.close();
    out.text += '\n';
    return std::move(out.text);
}

std::variant<Design, DesignProblem> parseDesign(std::string_view content)
{
    if (content.size() > largestDesign)
        return DesignProblem{0, "по-голям е от 16 MiB"};
    const Layout layout(content);
    const std::size_t start = layout.find({});
    // Nothing but space, or a byte-order mark and space, counts as an empty file.
    if (start == content.size())
        return DesignProblem{0, "файлът е празен"};
    // Anything else, such as a measured impedance, is not JSON, or not the
    // object a design is.
    if (content[start] != '{') {
        // This check also keeps document.object() below from being read when the top value is not
        // an object.
        return DesignProblem{layout.lineOf(start),
                             "не е проект на Brelkot: трябва да започва с обект на JSON, „{“"};
    }

    // The zeroed text keeps every offset, so Qt's error offsets and Layout's offsets over the
    // original content agree.
    const std::optional<std::string> zeroed = withUnderflowsZeroed(content);
    const std::string_view json = zeroed ? std::string_view(*zeroed) : content;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // Where the text stops short, Qt points past its end.
        std::size_t at = std::size_t(std::max(error.offset, 0));
        std::size_t end = content.size();
        while (end > start && isSpace(content[end - 1]))
            --end;
        // An error at or past the last non-space character means the text ended too soon; the line
        // reported is never past that character's line.
        const bool cutShort = at >= end;
        return DesignProblem{layout.lineOf(std::min(at, end)),
                             (cutShort ? "файлът свършва преждевременно: " : "") +
                                 syntaxText(error.error)};
    }
    try {
        // Any other JSON is named as such before anything in it is looked at.
        checkProgramAndFormat(document.object(), Location{});
        // Repeated keys are looked for only once the file is known to be a design, and before the
        // values are read.
        if (const std::optional<std::size_t> repeat = layout.repeatedKey()) {
            return DesignProblem{layout.lineOf(*repeat), "ключът " +
                                                             quotedText(layout.keyAt(*repeat)) +
                                                             " е даден повече от веднъж"};
        }
        return designOf(document.object());
    } catch (const Invalid& invalid) {
        // The line is that of the deepest value on the thrown path that the text holds.
        return DesignProblem{layout.lineOf(layout.find(invalid.path)), invalid.what};
    }
}

std::variant<Design, std::string> readDesign(const std::string& path)
{
    const std::string cannot = "Проектът " + quotedName(path) + " не може да се отвори: ";
    std::string content;
    if (const std::optional<std::string> failure = readWholeFile(path, largestDesign, content))
        return cannot + *failure;
    auto parsed = parseDesign(content);
    if (const auto* problem = std::get_if<DesignProblem>(&parsed)) {
        return cannot + (problem->line ? "ред " + std::to_string(problem->line) + ": " : "") +
               problem->what;
    }
    return std::get<Design>(std::move(parsed));
}

std::optional<std::string> writeDesign(const std::string& path, const Design& design)
{
    // The whole text is built first and then handed to replaceFile; any problem it reports is
    // returned with the path named.
    if (const std::optional<std::string> problem = replaceFile(path, designText(design)))
        return "Проектът не може да се запише в " + quotedName(path) + ": " + *problem;
    return std::nullopt;
}
