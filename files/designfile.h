#pragma once

#include "design.h"
#include "fileproblem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The file's format, written into every file; a reader takes this one and
// any older. Format 2 added the box, the place and the measured response of
// each driver, the baffle, the listener and the response window's view;
// format 3 the coils' wire, what the optimiser aims at and the parts it chose;
// format 4 the voice coil's losses, the vented box and whether a measured
// response takes the baffle step; format 5 the least load the optimiser
// keeps to.
inline constexpr int designFormat = 6;

// The largest design file taken, in bytes: a measured impedance of a
// hundred thousand points fits several times over.
inline constexpr std::size_t largestDesign = 16 * 1024 * 1024;

// A design as its file holds it: JSON in UTF-8, ending in a newline.
std::string designText(const Design& design);

// The design a file's content holds, or its first problem: not JSON or cut
// short, of another program or of a newer format, a key unknown or given
// twice, a value the windows would reject, or a choice of parts the
// optimiser could not have made for the design.
std::variant<Design, FileProblem> parseDesign(std::string_view content);

// The design in the file at `path`, or a message that names the file and,
// for a line, its number.
std::variant<Design, std::string> readDesign(const std::string& path);

// Writes the design to `path`, replacing the file whole or not at all;
// a message naming the file where it cannot, nothing on success.
std::optional<std::string> writeDesign(const std::string& path, const Design& design);
