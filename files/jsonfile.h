#pragma once

#include "display.h"
#include "fileproblem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JSON files as the program writes and reads them: laid out for people,
// and read with the line of every value, for messages that name it.

// ---- Writing ----

// The shortest text that reads back as the same double.
std::string shortestText(double value);

// A JSON string of UTF-8 text, control characters escaped.
void appendJsonString(std::string& out, std::string_view text);

// Lays the file out one member to a line, four spaces a level; the entries
// and each point stay on one line, written straight into `text`.
class JsonWriter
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
        appendJsonString(text, key);
        text += ": ";
    }
    // Starts an element of an array on a line of its own.
    void element()
    {
        if (!m_empty.back())
            text += ',';
        m_empty.back() = false;
        newLine();
    }

private:
    void openWith(char bracket)
    {
        text += bracket;
        m_empty.push_back(true);
    }
    void closeWith(char bracket)
    {
        const bool empty = m_empty.back();
        m_empty.pop_back();
        if (!empty)
            newLine();
        text += bracket;
    }
    void newLine()
    {
        text += '\n';
        text.append(4 * m_empty.size(), ' ');
    }

    std::vector<bool> m_empty; // of each open object or array, whether it has nothing yet
};

// ---- Reading ----

// A step into the document: an object's key or an array's index.
struct JsonStep
{
    QString key;
    qsizetype index = -1;
};
using JsonPath = std::vector<JsonStep>;

// A value a reader does not take: where it is, and what is wrong.
struct JsonInvalid
{
    JsonPath path;
    std::string what;
};

// A text of the document as a message names it.
std::string quotedText(const QString& text);

// A value as a message names what was found instead of what was wanted.
std::string shown(const QJsonValue& value);

// A place in the document: its path, for the line, and its name in the
// messages, such as "„drivers“, Ниски"; the file's top has none.
struct JsonPlace
{
    JsonPath path;
    std::string name;

    JsonPlace member(const QString& key, std::string shownAs) const
    {
        JsonPath inner = path;
        inner.push_back({key});
        return {std::move(inner), name.empty() ? shownAs : name + ", " + shownAs};
    }
    JsonPlace member(std::string_view key, std::string shownAs) const
    {
        return member(QString::fromLatin1(key.data(), qsizetype(key.size())), std::move(shownAs));
    }
    JsonPlace member(std::string_view key) const { return member(key, quotedText(key)); }
    JsonPlace element(qsizetype index, std::string shownAs) const
    {
        JsonPath inner = path;
        inner.push_back({{}, index});
        return {std::move(inner), name + ", " + shownAs};
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        throw JsonInvalid{path, name.empty() ? what : name + ": " + what};
    }
};

QJsonValue memberOf(const QJsonObject& object, std::string_view key);

// Every key of `object` is one of `known`: a key mistyped would otherwise
// lose its value without a word.
void checkKeys(const QJsonObject& object, const std::vector<std::string_view>& known,
               const JsonPlace& place);

QJsonValue required(const QJsonObject& object, std::string_view key, const JsonPlace& place);
QJsonObject objectAt(const QJsonValue& value, const JsonPlace& place);
QJsonArray arrayAt(const QJsonValue& value, const JsonPlace& place);

class JsonLayout;

// One JSON object read from a file's content, which keeps where its values
// sit, so that a problem names its line.
class JsonFile
{
public:
    explicit JsonFile(std::string_view content);
    ~JsonFile();
    JsonFile(const JsonFile&) = delete;
    JsonFile& operator=(const JsonFile&) = delete;

    // Reads the content; a problem where it is empty, does not start with
    // an object (`notAnObject` says what it then is not) or is not JSON.
    std::optional<FileProblem> parse(std::string_view notAnObject);
    const QJsonObject& object() const { return m_object; }
    // The first key, in the text's order, that its object has already; Qt
    // would keep only the last.
    std::optional<FileProblem> repeatedKey() const;
    // The line of the value a reader found wrong.
    FileProblem problemOf(const JsonInvalid& invalid) const;

private:
    std::string_view m_content;
    std::unique_ptr<JsonLayout> m_layout;
    QJsonObject m_object;
};
