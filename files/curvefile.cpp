#include "curvefile.h"

#include "display.h"
#include "numbertext.h"
#include "readfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A comma is a decimal comma only in a line without points whose columns are
// set apart otherwise, and only where it sits between two digits: "100, 8, -12"
// is still three columns.
bool hasDecimalCommas(std::string_view line)
{
    if (line.find(',') == std::string_view::npos || line.find('.') != std::string_view::npos)
        return false;
    if (std::none_of(line.begin(), line.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == ';'; }))
        return false;
    for (std::size_t at = line.find(','); at != std::string_view::npos;
         at = line.find(',', at + 1)) {
        if (at == 0 || at + 1 == line.size() || !isDigit(line[at - 1]) || !isDigit(line[at + 1]))
            return false;
    }
    return true;
}

enum class Number
{
    Fine,
    NotANumber,
    NotFinite
};

// A column as a number, the sign, a decimal comma and an exponent included.
Number readNumber(std::string_view column, bool decimalCommas, double& value)
{
    // A decimal comma becomes a point in a copy; a number longer than any
    // a measuring program writes is copied whole.
    char buffer[64];
    std::string longer;
    std::string_view text = column;
    if (decimalCommas && column.find(',') != std::string_view::npos) {
        char* copy = buffer;
        if (column.size() > sizeof buffer) {
            longer.assign(column);
            copy = longer.data();
        }
        std::replace_copy(column.begin(), column.end(), copy, ',', '.');
        text = std::string_view(copy, column.size());
    }
    // from_chars takes a minus only.
    std::size_t start = 0;
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        start = 1;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    double parsed = 0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (end != last || (error != std::errc() && error != std::errc::result_out_of_range))
        return Number::NotANumber;
    if (error == std::errc::result_out_of_range) {
        if (!underflowsToZero(std::string_view(first, last - first)))
            return Number::NotFinite;
        parsed = *first == '-' ? -0.0 : 0.0;
    }
    if (!std::isfinite(parsed))
        return Number::NotFinite;
    value = parsed;
    return Number::Fine;
}

bool separates(char c, bool decimalCommas)
{
    return c == ' ' || c == '\t' || c == ';' || (c == ',' && !decimalCommas);
}

// One column of a data line, and its number where it is the usual number of
// a measurement: [sign] digits [point digits], at most 15 digits. Those are
// read on the way, since a file of twenty thousand lines is read while the
// user waits: the digits make a whole number a double holds exactly, and one
// division by an exact power of ten rounds it correctly. Anything else is
// NaN, which no such number is, and left to readNumber. The column, from
// `at` on with a run of separators counting as one, goes to `column`: empty
// at the end of the line. Scalars rather than a structure, which the
// compiler would copy through memory on every column; the runs of digits
// each in a loop of their own, which does little more than add a digit.
double nextColumn(std::string_view line, std::size_t& at, bool decimalCommas,
                  std::string_view& column)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr double notPlain = std::numeric_limits<double>::quiet_NaN();
    const char* next = line.data() + at;
    const char* const end = line.data() + line.size();
    while (next != end && separates(*next, decimalCommas))
        ++next;
    const char* const start = next;
    const bool negative = next != end && *next == '-';
    if (next != end && (*next == '-' || *next == '+'))
        ++next;
    std::uint64_t digits = 0;
    const auto readDigits = [&digits, end](const char*& from) {
        const char* const first = from;
        for (unsigned digit = 0; from != end && (digit = unsigned(*from - '0')) <= 9; ++from)
            digits = digits * 10 + digit;
        return std::size_t(from - first);
    };
    std::size_t count = readDigits(next), decimals = 0;
    if (next != end && *next == (decimalCommas ? ',' : '.')) {
        ++next;
        decimals = readDigits(next);
        count += decimals;
    }
    // Whatever else the column holds makes it other than plain.
    const char* const plainEnd = next;
    while (next != end && !separates(*next, decimalCommas))
        ++next;
    column = std::string_view(start, std::size_t(next - start));
    at = std::size_t(next - line.data());
    if (next != plainEnd || count == 0 || count > 15)
        return notPlain;
    const double magnitude = double(digits) / powers[decimals];
    return negative ? -magnitude : magnitude;
}

// What a line lacks from its first missing column on, of the required ones:
// "липсва фаза", "липсват |Z| и фаза".
std::string missing(std::span<const CurveColumn> columns)
{
    if (columns.size() == 1)
        return std::string("липсва ") + columns.front().noun;
    std::string text = "липсват ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += columns[i].noun;
        if (i + 2 < columns.size())
            text += ", ";
        else if (i + 2 == columns.size())
            text += " и ";
    }
    return text;
}

// The data lines read so far, and the shape the first of them gave the file.
struct Table
{
    const CurveFormat& format;
    std::vector<double> values;
    std::vector<std::uint32_t> lines; // the line each point came from, for the messages
    std::size_t width = 0;
};

// What is wrong with the shape of a data line of `count` columns: a
// required one missing, or the optional ones unlike the first data line's.
std::optional<std::string> shapeProblem(const Table& table, std::size_t count)
{
    const std::span<const CurveColumn> columns = table.format.columns;
    if (count < table.format.required)
        return missing(columns.subspan(count, table.format.required - count));
    if (table.lines.empty() || count == table.width)
        return std::nullopt;
    const std::string first = std::to_string(table.lines.front());
    if (count < table.width)
        return "липсва " + std::string(columns[count].noun) + ", а ред " + first + " има";
    return "има " + std::string(columns[table.width].noun) + ", а ред " + first + " няма";
}

// Adds a data line's numbers to the table, or says what is wrong with it and
// leaves the table as it was.
std::optional<std::string> readLine(std::string_view line, Table& table)
{
    const std::span<const CurveColumn> columns = table.format.columns;
    const bool decimalCommas = hasDecimalCommas(line);
    const std::size_t start = table.values.size();
    std::size_t count = 0, at = 0;
    for (; count < columns.size(); ++count) {
        std::string_view column;
        double value = nextColumn(line, at, decimalCommas, column);
        if (column.empty())
            break;
        const Number number =
            std::isnan(value) ? readNumber(column, decimalCommas, value) : Number::Fine;
        if (number != Number::Fine) {
            table.values.resize(start);
            return std::string(columns[count].subject) +
                   (number == Number::NotANumber ? " не е число" : " не е крайно число");
        }
        table.values.push_back(value);
    }
    // Most lines have the shape of those before them.
    std::optional<std::string> problem;
    if (count != table.width || table.lines.empty())
        problem = shapeProblem(table, count);
    if (!problem)
        problem = table.format.pointProblem(std::span(table.values).subspan(start));
    if (problem)
        table.values.resize(start);
    else
        table.width = count;
    return problem;
}

// Sorts the points by frequency, keeping the file's order among equal
// ones, with the line each came from; most files come sorted already.
void sortByFrequency(Table& table)
{
    const std::vector<double>& values = table.values;
    const std::size_t width = table.width;
    const std::size_t count = table.lines.size();
    bool sorted = true;
    for (std::size_t i = 1; i < count && sorted; ++i)
        sorted = !(values[i * width] < values[(i - 1) * width]);
    if (sorted)
        return;
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return values[a * width] < values[b * width];
    });
    std::vector<double> sortedValues;
    std::vector<std::uint32_t> sortedLines;
    sortedValues.reserve(values.size());
    sortedLines.reserve(count);
    for (std::size_t i : order) {
        sortedValues.insert(sortedValues.end(), values.begin() + std::ptrdiff_t(i * width),
                            values.begin() + std::ptrdiff_t((i + 1) * width));
        sortedLines.push_back(table.lines[i]);
    }
    table.values = std::move(sortedValues);
    table.lines = std::move(sortedLines);
}

// The first line, in the file's order, whose frequency an earlier line has,
// of points sorted by frequency.
std::optional<FileProblem> firstRepeat(const Table& table)
{
    const auto frequency = [&](std::size_t i) { return table.values[i * table.width]; };
    const std::vector<std::uint32_t>& lines = table.lines;
    std::optional<FileProblem> first;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (frequency(i) != frequency(i - 1))
            continue;
        // Only the group's second line can be the first repeat of its frequency.
        if ((i < 2 || frequency(i - 2) != frequency(i - 1)) && (!first || lines[i] < first->line))
            first = FileProblem{lines[i],
                                "честотата е същата като на ред " + std::to_string(lines[i - 1])};
    }
    return first;
}

} // namespace

std::optional<std::string> frequencyProblem(double frequency)
{
    if (!(frequency > 0))
        return "честотата трябва да е над 0";
    return std::nullopt;
}

std::variant<CurveTable, FileProblem> parseCurve(std::string_view content,
                                                 const CurveFormat& format)
{
    if (content.size() > largestCurveFile)
        return FileProblem{0, "по-голям е от 16 MiB"};
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);

    // Reserved once for as many data lines as the content could hold, each a
    // digit and a separator for every required column, which spares the
    // copies of growing and costs only address space: a page no point is
    // written to is never touched. Counting the lines instead took a fifth of
    // the reading.
    Table table{format, {}, {}};
    const std::size_t most = content.size() / (2 * format.required) + 1;
    table.values.reserve(most * format.columns.size());
    table.lines.reserve(most);
    std::optional<FileProblem> problem;
    std::size_t number = 0;
    while (!content.empty() && !problem) {
        ++number;
        const std::size_t end = std::min(content.find('\n'), content.size());
        std::string_view line = content.substr(0, end);
        content.remove_prefix(std::min(end + 1, content.size()));

        if (line.ends_with('\r'))
            line.remove_suffix(1);
        while (!line.empty() && isBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && isBlank(line.back()))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const char lead = line.front();
        if (!isDigit(lead) && lead != '+' && lead != '-' && lead != '.')
            continue;

        if (std::optional<std::string> what = readLine(line, table))
            problem = FileProblem{number, std::move(*what)};
        else
            table.lines.push_back(std::uint32_t(number));
    }

    // The lines before a bad one may already repeat a frequency, which is
    // then the first problem.
    sortByFrequency(table);
    if (auto repeat = firstRepeat(table))
        return *repeat;
    if (problem)
        return *problem;
    if (table.lines.size() < 2)
        return FileProblem{0, "има по-малко от две точки"};
    return CurveTable{std::move(table.values), table.width};
}

std::variant<CurveTable, std::string> readCurve(const std::string& path, const CurveFormat& format)
{
    const std::string file = "файлът " + quotedName(path);
    std::string content;
    if (const std::optional<std::string> failure = readWholeFile(path, largestCurveFile, content))
        return file + ": " + *failure;

    auto parsed = parseCurve(content, format);
    if (auto* problem = std::get_if<FileProblem>(&parsed)) {
        std::string message = file;
        if (problem->line != 0)
            message += ", ред " + std::to_string(problem->line);
        return message + ": " + problem->what;
    }
    return std::get<CurveTable>(std::move(parsed));
}
