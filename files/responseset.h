#pragma once

#include "driver.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A set of response files measured off a loudspeaker's axis, named by a
// pattern: a file's path with one `*` in its file name standing for the
// angle, such as "meas/woofer *.frd". The set is every file of that folder,
// but a folder, whose name is the pattern's with `*` a whole number of
// degrees from −180 to 180 with an optional sign ("30", "-30", "+30",
// "030"); −180 and 180 are one angle, as "0", "-0", "+0" and "000" are.
// Each file is read as a response file (frd.h).

// The most bytes a set's files take together.
inline constexpr std::size_t largestSetFiles = 64 * 1024 * 1024;

// Why a pattern names no set, or nothing: no `*` in its file name, more
// than one, or one in its folder.
std::optional<std::string> setPatternProblem(std::string_view pattern);

// The angle a file named `name` stands for in the set of a file name with
// one `*`; none where it is not the set's.
std::optional<int> angleOfName(std::string_view namePattern, std::string_view name);

// The set of a pattern without a problem, by rising angle, −180 read as
// 180; or a message that names the pattern and the files: its folder cannot
// be listed, no file matches, none is at 0°, one angle is in two files (both
// named), the files are larger together than one response file may be, or a
// file cannot be read (its name and line).
std::variant<std::vector<AngleResponse>, std::string> readResponseSet(const std::string& pattern);
