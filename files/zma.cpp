/*
 * Reads impedance files of three columns through the shared curve reader and checks each point
 * against its ranges. zma describes the format to that reader: the columns, three values per line
 * and pointProblem as the check for each line. parseZma works on text and readZma on a path; both
 * turn the reader's flat table into points.
 */
#include "zma.h"

#include <cmath>

namespace {

constexpr CurveColumn columns[] = {
    {"честотата", "честота"},
    {"|Z|", "|Z|"},
    {"фазата", "фаза"},
};

std::optional<std::string> pointProblem(std::span<const double> values)
{
    // The values come in column order: frequency, |Z|, phase.
    return measuredPointProblem({values[0], values[1], values[2]});
}

constexpr CurveFormat zma{columns, 3, pointProblem};

std::vector<ImpedancePoint> points(const CurveTable& table)
{
    std::vector<ImpedancePoint> points;
    // The table holds three values per point in one flat list, so 12 values give 4 points.
    points.reserve(table.values.size() / 3);
    for (std::size_t i = 0; i < table.values.size(); i += 3)
        points.push_back({table.values[i], table.values[i + 1], table.values[i + 2]});
    return points;
}

} // namespace

std::optional<std::string> measuredPointProblem(const ImpedancePoint& point)
{
    if (std::optional<std::string> problem = frequencyProblem(point.frequency))
        return problem;
    // The test is negated so that NaN, which fails every comparison, is refused too.
    if (!(point.magnitude >= lowestMeasuredMagnitude &&
          point.magnitude <= highestMeasuredMagnitude))
        return "|Z| трябва да е от 0.001 до 1000000";
    if (!(std::fabs(point.phase) <= 180))
        return "фазата трябва да е от −180 до 180";
    return std::nullopt;
}

std::variant<std::vector<ImpedancePoint>, FileProblem> parseZma(std::string_view content)
{
    auto parsed = parseCurve(content, zma);
    if (auto* problem = std::get_if<FileProblem>(&parsed))
        return std::move(*problem);
    return points(std::get<CurveTable>(parsed));
}

std::variant<std::vector<ImpedancePoint>, std::string> readZma(const std::string& path)
{
    auto read = readCurve(path, zma);
    if (auto* message = std::get_if<std::string>(&read))
        return std::move(*message);
    return points(std::get<CurveTable>(read));
}
