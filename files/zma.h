#pragma once

#include "driver.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Measured impedance files (ZMA), as measuring programs and builders write
// them: UTF-8 or ASCII, with or without a byte-order mark, LF or CRLF lines.
// A line whose first non-blank character is not a digit, a sign or a point
// is a comment; a data line holds the frequency in Hz, |Z| in ohms and the
// phase in degrees, further columns ignored. Columns are set apart by tabs,
// semicolons, commas or runs of spaces; in a line without points whose
// columns are set apart otherwise, a comma between two digits is a decimal
// comma.

// The largest file taken, in bytes.
inline constexpr std::size_t largestZma = 16 * 1024 * 1024;

// Why a file's content cannot be taken: the line it is on, counted from 1,
// or 0 for the file as a whole, and what is wrong, in Bulgarian.
struct ZmaProblem
{
    std::size_t line;
    std::string what;

    bool operator==(const ZmaProblem&) const = default;
};

// The range a measured |Z| lies in, in ohms; its phase lies from −180° to
// 180°. Beyond them a number is a mistake, and would not stay finite
// through the circuit's solve.
inline constexpr double lowestMeasuredMagnitude = 0.001;
inline constexpr double highestMeasuredMagnitude = 1'000'000;

// What is wrong with a measured point, wherever it was read from: a
// frequency not above 0, |Z| or phase out of its range; nothing when none.
std::optional<std::string> measuredPointProblem(const ImpedancePoint& point);

// The points of a file's content, by rising frequency, or its first problem.
std::variant<std::vector<ImpedancePoint>, ZmaProblem> parseZma(std::string_view content);

// The points of the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<std::vector<ImpedancePoint>, std::string> readZma(const std::string& path);
