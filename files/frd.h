#pragma once

#include "curvefile.h"
#include "driver.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Measured response files (FRD), read as curvefile.h says: a data line holds
// the frequency in Hz, the level in dB SPL and, on every data line of the
// file or on none, the phase in degrees, as the measuring program wrote it,
// wrapped or not. The level may be any finite number.

// The phase of a measured response, which some measuring programs write
// unwrapped: within a million degrees either way, ends included.
inline constexpr double largestResponsePhase = 1e6;

// Why a point of a measured response cannot be taken, or nothing: its
// frequency, or a phase beyond largestResponsePhase.
std::optional<std::string> responsePointProblem(const ResponsePoint& point);

// The response of a file's content, by rising frequency, or its first
// problem.
std::variant<MeasuredResponse, FileProblem> parseFrd(std::string_view content);

// The response of the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<MeasuredResponse, std::string> readFrd(const std::string& path);

// A response file of finite points, the program's own: each comment on a
// line of its own after "* ", escaped so that it stays one line, then a line
// for each point, its frequency and level to four decimals and its phase, as
// given, to two, with points for decimals and tabs between them; no sign
// before a figure that rounds to zero.
std::string frdText(const std::vector<std::string>& comments,
                    const std::vector<ResponsePoint>& points);
