#pragma once

#include "request.h"
#include "sound.h"

#include <optional>
#include <string_view>

// The arguments read into `request`, each option at most once, and the
// command line as typed; a mistake is a UsageProblem. Where the usage text
// or the version is asked for, it is told instead and the status to end
// with returned.
std::optional<int> readArguments(int argc, char* argv[], Request& request);

// The options that cannot go together, or one without what it is for: a
// UsageProblem before anything is read or calculated.
void requireCompatible(const Request& request);

// Whether a sheet goes to PDF rather than SVG, as its name ends in either case.
bool sheetInPdf(std::string_view path);

// The orbit --polar tells, h or v; none without it.
std::optional<Orbit> polarOrbit(const Request& request);
