#pragma once

#include "fileproblem.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Files of measured curves, impedance (ZMA) and response (FRD) alike, as
// measuring programs and builders write them: UTF-8 or ASCII, with or
// without a byte-order mark, LF or CRLF lines, the last perhaps without its
// end, in any order of frequency. A line whose first non-blank character is
// not a digit, a sign or a point is a comment; a data line holds the
// frequency in Hz and then the format's numbers, further columns ignored.
// Columns are set apart by tabs, semicolons, commas or runs of spaces; in a
// line without points whose columns are set apart otherwise, a comma between
// two digits is a decimal comma. Every number is finite.

// The largest file taken, in bytes.
inline constexpr std::size_t largestCurveFile = 16 * 1024 * 1024;

// A column of a format, as messages name it.
struct CurveColumn
{
    const char* subject; // before "не е число": "честотата"
    const char* noun;    // in a list of what a line lacks: "честота"
};

// What a format reads from each data line.
struct CurveFormat
{
    // Its columns in order, the frequency first. The first `required` are on
    // every data line; of the rest a line has, in order, as many as the
    // file's first data line has.
    std::span<const CurveColumn> columns;
    std::size_t required;
    // What is wrong with a data line's numbers, one for each column it has;
    // nothing when none.
    std::optional<std::string> (*pointProblem)(std::span<const double> values);
};

// A file's data lines by rising frequency: `width` numbers each, in the
// format's order of columns.
struct CurveTable
{
    std::vector<double> values;
    std::size_t width;
};

// What is wrong with a measured frequency, whatever the format: not above 0;
// nothing when none.
std::optional<std::string> frequencyProblem(double frequency);

// The table of a file's content: its first problem, or at least two data
// lines, each frequency once.
std::variant<CurveTable, FileProblem> parseCurve(std::string_view content,
                                                 const CurveFormat& format);

// The table of the file at `path`, or a message that names the file and, for
// a line, its number.
std::variant<CurveTable, std::string> readCurve(const std::string& path, const CurveFormat& format);
