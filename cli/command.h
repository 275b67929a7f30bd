#pragma once

#include "design.h"
#include "evaluation.h"
#include "optimiser.h"
#include "ratings.h"
#include "request.h"

#include <optional>
#include <string>

// A design as a command line gives it: the design file's, each option in
// the place of its value, its series and aims among it; whether --optimise
// chooses its parts, or the parts the file keeps where they still stand.
struct Command
{
    CrossoverDesign design;
    bool optimise = false;
    std::optional<PartsChoice> saved;
    double power = usualPower; // W into 8 ohms
};

// The command of the request on the design `file`: every mistake in the
// options as a UsageProblem, then the measured files read; a file that
// cannot be read is named in `problem` and gives nothing.
std::optional<Command> commandOf(const Request& request, const Design& file, std::string& problem);

// The design file --design names, read; nothing where it cannot be, and
// then the reason is said.
std::optional<Design> designFile(const Request& request);
