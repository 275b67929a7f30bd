#pragma once

#include "drawing.h"
#include "evaluation.h"

#include <string_view>
#include <vector>

// The build sheet: portrait A4 pages in points that a builder solders from.
// Each group of the evaluation's response under its caption as a schematic,
// from the amplifier's terminals through its filter and networks to its
// loudspeaker, every part bought with its label, value and the rating to buy
// for an amplifier of `watts`; then the parts for a stereo pair and the
// command line that repeats the design. Numbers take `separator`.
std::vector<Drawing> buildSheet(const Evaluation& evaluation, double watts,
                                std::string_view commandLine, std::string_view separator);

// A4 in points.
inline constexpr double sheetWidth = 595.276, sheetHeight = 841.890;
