#pragma once

#include "driver.h"

#include <cstddef>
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

// The points of a file's content, by rising frequency, or its first problem.
std::variant<std::vector<ImpedancePoint>, ZmaProblem> parseZma(std::string_view content);

// The points of the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<std::vector<ImpedancePoint>, std::string> readZma(const std::string& path);
