#include "zma.h"

#include "display.h"
#include "numbertext.h"
#include "readfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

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

struct Column
{
    const char* name;
    const char* missing; // where it is the first column missing
};

constexpr Column wanted[] = {
    {"честотата", "липсват честота, |Z| и фаза"},
    {"|Z|", "липсват |Z| и фаза"},
    {"фазата", "липсва фаза"},
};

bool separates(char c, bool decimalCommas)
{
    return c == ' ' || c == '\t' || c == ';' || (c == ',' && !decimalCommas);
}

// One column of a data line, and its number where it is the usual number of
// a measurement: [sign] digits [point digits], at most 15 digits. Those are
// read on the way, since a file of twenty thousand lines is read while the
// user waits: the digits make a whole number a double holds exactly, and one
// division by an exact power of ten rounds it correctly. Anything else is
// left to readNumber.
struct Scanned
{
    std::string_view text;
    std::optional<double> plain;
};

// The column from `at` on, a run of separators counting as one; none at the
// end of the line.
std::optional<Scanned> nextColumn(std::string_view line, std::size_t& at, bool decimalCommas)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    while (at < line.size() && separates(line[at], decimalCommas))
        ++at;
    if (at == line.size())
        return std::nullopt;
    const std::size_t start = at;
    const bool negative = line[at] == '-';
    if (line[at] == '-' || line[at] == '+')
        ++at;
    const char point = decimalCommas ? ',' : '.';
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool seenPoint = false, plain = true;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (isDigit(c)) {
            digits = digits * 10 + std::uint64_t(c - '0');
            ++count;
            decimals += seenPoint;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
        } else if (separates(c, decimalCommas)) {
            break;
        } else {
            plain = false;
        }
    }
    Scanned column{line.substr(start, at - start), std::nullopt};
    if (plain && count > 0 && count <= 15) {
        const double magnitude = double(digits) / powers[decimals];
        column.plain = negative ? -magnitude : magnitude;
    }
    return column;
}

// A data line's point, or what is wrong with it.
std::optional<std::string> readLine(std::string_view line, ImpedancePoint& point)
{
    const bool decimalCommas = hasDecimalCommas(line);
    double values[3] = {};
    std::size_t at = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const Column& column = wanted[i];
        const std::optional<Scanned> scanned = nextColumn(line, at, decimalCommas);
        if (!scanned)
            return std::string(column.missing);
        const Number number = scanned->plain ? (values[i] = *scanned->plain, Number::Fine)
                                             : readNumber(scanned->text, decimalCommas, values[i]);
        switch (number) {
        case Number::NotANumber:
            return std::string(column.name) + " не е число";
        case Number::NotFinite:
            return std::string(column.name) + " не е крайно число";
        case Number::Fine:
            break;
        }
    }
    point = {values[0], values[1], values[2]};
    return measuredPointProblem(point);
}

// Sorts the points by frequency, keeping the file's order among equal
// ones, with the line each came from; most files come sorted already.
void sortByFrequency(std::vector<ImpedancePoint>& points, std::vector<std::uint32_t>& lines)
{
    const auto lower = [](const ImpedancePoint& a, const ImpedancePoint& b) {
        return a.frequency < b.frequency;
    };
    if (std::is_sorted(points.begin(), points.end(), lower))
        return;
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return points[a].frequency < points[b].frequency;
    });
    std::vector<ImpedancePoint> sortedPoints;
    std::vector<std::uint32_t> sortedLines;
    sortedPoints.reserve(points.size());
    sortedLines.reserve(points.size());
    for (std::size_t i : order) {
        sortedPoints.push_back(points[i]);
        sortedLines.push_back(lines[i]);
    }
    points = std::move(sortedPoints);
    lines = std::move(sortedLines);
}

// The first line, in the file's order, whose frequency an earlier line has,
// of points sorted by frequency.
std::optional<ZmaProblem> firstRepeat(const std::vector<ImpedancePoint>& points,
                                      const std::vector<std::uint32_t>& lines)
{
    std::optional<ZmaProblem> first;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].frequency != points[i - 1].frequency)
            continue;
        // Only the group's second line can be the first repeat of its frequency.
        if ((i < 2 || points[i - 2].frequency != points[i - 1].frequency) &&
            (!first || lines[i] < first->line))
            first = ZmaProblem{lines[i],
                               "честотата е същата като на ред " + std::to_string(lines[i - 1])};
    }
    return first;
}

std::string quoted(const std::string& path)
{
    return "файлът " + quotedName(path);
}

} // namespace

std::optional<std::string> measuredPointProblem(const ImpedancePoint& point)
{
    if (!(point.frequency > 0))
        return "честотата трябва да е над 0";
    if (!(point.magnitude >= lowestMeasuredMagnitude &&
          point.magnitude <= highestMeasuredMagnitude))
        return "|Z| трябва да е от 0.001 до 1000000";
    if (!(std::fabs(point.phase) <= 180))
        return "фазата трябва да е от −180 до 180";
    return std::nullopt;
}

std::variant<std::vector<ImpedancePoint>, ZmaProblem> parseZma(std::string_view content)
{
    if (content.size() > largestZma)
        return ZmaProblem{0, "по-голям е от 16 MiB"};
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);

    // The points as they come, and the line of each for the messages.
    // Reserved once for every line, which costs a pass over the bytes
    // but spares the copies and fresh pages of growing.
    std::vector<ImpedancePoint> points;
    std::vector<std::uint32_t> lines;
    const std::size_t lineCount = std::size_t(std::count(content.begin(), content.end(), '\n')) + 1;
    points.reserve(lineCount);
    lines.reserve(lineCount);
    std::optional<ZmaProblem> problem;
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

        ImpedancePoint point{};
        if (std::optional<std::string> what = readLine(line, point))
            problem = ZmaProblem{number, std::move(*what)};
        else {
            points.push_back(point);
            lines.push_back(std::uint32_t(number));
        }
    }

    // The lines before a bad one may already repeat a frequency, which is
    // then the first problem.
    sortByFrequency(points, lines);
    if (auto repeat = firstRepeat(points, lines))
        return *repeat;
    if (problem)
        return *problem;
    if (points.size() < 2)
        return ZmaProblem{0, "има по-малко от две точки"};
    return points;
}

std::variant<std::vector<ImpedancePoint>, std::string> readZma(const std::string& path)
{
    std::string content;
    if (const std::optional<std::string> failure = readWholeFile(path, largestZma, content))
        return quoted(path) + ": " + *failure;

    auto parsed = parseZma(content);
    if (auto* problem = std::get_if<ZmaProblem>(&parsed)) {
        std::string message = quoted(path);
        if (problem->line != 0)
            message += ", ред " + std::to_string(problem->line);
        return message + ": " + problem->what;
    }
    return std::get<std::vector<ImpedancePoint>>(std::move(parsed));
}
