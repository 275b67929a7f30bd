/*
 * Reads and writes a measured response as a table with one row per point: frequency, level and,
 * where present, phase. Reading goes through the shared curve reader, using this table's column
 * names and its check on each point, and the flat list of values it returns is then cut into
 * points. Writing puts the comment lines first, then each point in fixed decimals, separated by
 * tabs.
 */
#include "frd.h"

#include "display.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr CurveColumn columns[] = {
    {"честотата", "честота"},
    {"нивото", "ниво"},
    {"фазата", "фаза"},
};

std::optional<std::string> pointProblem(std::span<const double> values)
{
    // A row of only two values is checked as if its phase were 0, so only its frequency can fail.
    return responsePointProblem({values[0], values[1], values.size() > 2 ? values[2] : 0});
}

constexpr CurveFormat frd{columns, 2, pointProblem};

MeasuredResponse response(const CurveTable& table)
{
    MeasuredResponse response;
    response.phaseMeasured = table.width > 2;
    // Values are stored row after row, so with width 3 and nine values the points start at 0, 3
    // and 6.
    response.points.reserve(table.values.size() / table.width);
    for (std::size_t i = 0; i < table.values.size(); i += table.width)
        response.points.push_back({table.values[i], table.values[i + 1],
                                   response.phaseMeasured ? table.values[i + 2] : 0});
    return response;
}

void appendFixed(std::string& text, double value, int decimals)
{
    // The largest double in full: a sign, 309 digits, a point and the decimals.
    char buffer[320];
    char* end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals)
            .ptr;
    // A value that rounds to zero has no sign: "0.0000", not "-0.0000".
    const bool zero =
        std::all_of(buffer, end, [](char c) { return c == '-' || c == '0' || c == '.'; });
    // Skips the first character when it is a minus: -0.00001 with four decimals becomes "0.0000".
    text.append(buffer + (zero && buffer[0] == '-'), end);
}

} // namespace

std::optional<std::string> responsePointProblem(const ResponsePoint& point)
{
    if (std::optional<std::string> problem = frequencyProblem(point.frequency))
        return problem;
    // The negated comparison also rejects NaN, since every comparison with NaN is false.
    if (!(std::fabs(point.phase) <= largestResponsePhase))
        return "фазата трябва да е от −1000000 до 1000000";
    return std::nullopt;
}

std::variant<MeasuredResponse, FileProblem> parseFrd(std::string_view content)
{
    auto parsed = parseCurve(content, frd);
    if (auto* problem = std::get_if<FileProblem>(&parsed))
        return std::move(*problem);
    return response(std::get<CurveTable>(parsed));
}

std::variant<MeasuredResponse, std::string> readFrd(const std::string& path)
{
    auto read = readCurve(path, frd);
    if (auto* message = std::get_if<std::string>(&read))
        return std::move(*message);
    return response(std::get<CurveTable>(read));
}

std::string frdText(const std::vector<std::string>& comments,
                    const std::vector<ResponsePoint>& points)
{
    std::string text;
    for (const std::string& comment : comments)
        text += "* " + escapedText(comment) + '\n';
    for (const ResponsePoint& point : points) {
        appendFixed(text, point.frequency, 4);
        text += '\t';
        appendFixed(text, point.level, 4);
        text += '\t';
        appendFixed(text, point.phase, 2);
        text += '\n';
    }
    return text;
}
