#pragma once

#include "curvefile.h"
#include "driver.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Measured impedance files (ZMA), read as curvefile.h says: a data line
// holds the frequency in Hz, |Z| in ohms and the phase in degrees.

// The largest file taken, in bytes.
inline constexpr std::size_t largestZma = largestCurveFile;

// The range a measured |Z| lies in, in ohms; its phase lies from −180° to
// 180°. Beyond them a number is a mistake, and would not stay finite
// through the circuit's solve.
inline constexpr double lowestMeasuredMagnitude = 0.001;
inline constexpr double highestMeasuredMagnitude = 1'000'000;

// What is wrong with a measured point, wherever it was read from: a
// frequency not above 0, |Z| or phase out of its range; nothing when none.
std::optional<std::string> measuredPointProblem(const ImpedancePoint& point);

// The points of a file's content, by rising frequency, or its first problem.
std::variant<std::vector<ImpedancePoint>, FileProblem> parseZma(std::string_view content);

// The points of the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<std::vector<ImpedancePoint>, std::string> readZma(const std::string& path);
