#include "jsonfile.h"

#include "display.h"
#include "numbertext.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

// The shortest text that reads back as the same double.
std::string shortestText(double value)
{
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendJsonString(std::string& out, std::string_view text)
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

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where values sit in the text of a document Qt has already taken, which is
// then valid JSON: Qt keeps no places, but the messages name lines. Goes by
// loops rather than recursion, however deep the nesting.
} // namespace

class JsonLayout
{
public:
    explicit JsonLayout(std::string_view text) : m_text(text)
    {
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_start = 3;
    }

    // The offset of the value at `path`; where a step is missing, of the
    // value that lacks it.
    std::size_t find(const JsonPath& path) const
    {
        std::size_t at = skipSpace(m_start);
        for (const JsonStep& step : path) {
            const std::optional<std::size_t> inner =
                step.index < 0 ? member(at, step.key) : element(at, step.index);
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
            while (at < m_text.size() && !isSpace(m_text[at]) &&
                   std::string_view(",]}").find(m_text[at]) == std::string_view::npos)
                ++at;
            return at;
        }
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
        return at < m_text.size() && m_text[at] == ',' ? skipSpace(at + 1) : at;
    }

    // A key as Qt reads it: escapes as Qt takes them, even unknown ones.
    QString key(std::size_t at, std::size_t end) const
    {
        const std::string_view quoted = m_text.substr(at, end - at);
        if (quoted.find('\\') == std::string_view::npos)
            return QString::fromUtf8(quoted.data() + 1, qsizetype(quoted.size()) - 2);
        const QByteArray array = '[' + QByteArray(quoted.data(), qsizetype(quoted.size())) + ']';
        return QJsonDocument::fromJson(array).array().at(0).toString();
    }

    std::optional<std::size_t> member(std::size_t object, const QString& name) const
    {
        if (object >= m_text.size() || m_text[object] != '{')
            return std::nullopt;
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
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i].first == keys[i - 1].first)
                first = std::min(first.value_or(keys[i].second), keys[i].second);
        }
        return first;
    }

    std::string_view m_text;
    std::size_t m_start = 0;
};

namespace {

// Qt refuses a number too small for a double, such as 1e-400, which is 0
// as near as a double comes, and then judged by its range like any other:
// such numbers are written over with "0" and spaces, which keeps every
// offset and line where it was. Only a number with an exponent or of
// hundreds of digits can be one.
std::optional<std::string> withUnderflowsZeroed(std::string_view content)
{
    std::optional<std::string> zeroed;
    for (std::size_t at = 0; at < content.size();) {
        const char c = content[at];
        if (c == '"') {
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
        if (!exponent && number.size() < 300)
            continue;
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        if (end == number.data() + number.size() && error == std::errc::result_out_of_range &&
            underflowsToZero(number)) {
            if (!zeroed)
                zeroed.emplace(content);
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
    case QJsonParseError::NoError:
        break;
    }
    return "излишно съдържание след края";
}

} // namespace

std::string quotedText(const QString& text)
{
    return quotedText(text.toStdString());
}

// A value as a message names what was found instead of what was wanted.
std::string shown(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
        return shortestText(value.toDouble());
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

QJsonValue memberOf(const QJsonObject& object, std::string_view key)
{
    return object.value(QLatin1StringView(key.data(), qsizetype(key.size())));
}

// Every key of `object` is one of `known`: a key mistyped would otherwise
// lose its value without a word.
void checkKeys(const QJsonObject& object, const std::vector<std::string_view>& known,
               const JsonPlace& place)
{
    for (auto member = object.begin(); member != object.end(); ++member) {
        const QString key = member.key();
        if (std::none_of(known.begin(), known.end(), [&](std::string_view name) {
                return key == QLatin1StringView(name.data(), qsizetype(name.size()));
            })) {
            JsonPlace{place.member(key, {}).path, place.name}.fail("непознат ключ " +
                                                                   quotedText(key));
        }
    }
}

QJsonValue required(const QJsonObject& object, std::string_view key, const JsonPlace& place)
{
    const QJsonValue value = memberOf(object, key);
    if (value.isUndefined())
        place.fail("липсва " + quotedText(key));
    return value;
}

QJsonObject objectAt(const QJsonValue& value, const JsonPlace& place)
{
    if (!value.isObject())
        place.fail("трябва да е обект, а не " + shown(value));
    return value.toObject();
}

QJsonArray arrayAt(const QJsonValue& value, const JsonPlace& place)
{
    if (!value.isArray())
        place.fail("трябва да е списък, а не " + shown(value));
    return value.toArray();
}

JsonFile::JsonFile(std::string_view content)
    : m_content(content), m_layout(std::make_unique<JsonLayout>(content))
{
}

JsonFile::~JsonFile() = default;

std::optional<FileProblem> JsonFile::parse(std::string_view notAnObject)
{
    const std::size_t start = m_layout->find({});
    if (start == m_content.size())
        return FileProblem{0, "файлът е празен"};
    // Anything else, such as a measured impedance, is not JSON, or not the
    // object the file must hold.
    if (m_content[start] != '{') {
        return FileProblem{m_layout->lineOf(start),
                           std::string(notAnObject) + ": трябва да започва с обект на JSON, „{“"};
    }
    const std::optional<std::string> zeroed = withUnderflowsZeroed(m_content);
    const std::string_view json = zeroed ? std::string_view(*zeroed) : m_content;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // Where the text stops short, Qt points past its end.
        const std::size_t at = std::size_t(std::max(error.offset, 0));
        std::size_t end = m_content.size();
        while (end > start && isSpace(m_content[end - 1]))
            --end;
        const bool cutShort = at >= end;
        return FileProblem{m_layout->lineOf(std::min(at, end)),
                           (cutShort ? "файлът свършва преждевременно: " : "") +
                               syntaxText(error.error)};
    }
    m_object = document.object();
    return std::nullopt;
}

std::optional<FileProblem> JsonFile::repeatedKey() const
{
    const std::optional<std::size_t> repeat = m_layout->repeatedKey();
    if (!repeat)
        return std::nullopt;
    return FileProblem{m_layout->lineOf(*repeat), "ключът " + quotedText(m_layout->keyAt(*repeat)) +
                                                      " е даден повече от веднъж"};
}

FileProblem JsonFile::problemOf(const JsonInvalid& invalid) const
{
    return {m_layout->lineOf(m_layout->find(invalid.path)), invalid.what};
}
