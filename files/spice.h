#pragma once

#include "evaluation.h"
#include "partslist.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What keeps a design's circuit from being written, each component named as
// its line names it and a loudspeaker's element by its name ("Res").
struct NetlistProblem
{
    // The series has no parts for it: it lies outside 0.01 to 1000.
    std::vector<Unsuggested> unsuggested;
    // Its value is 0 or beyond a double's range, from extreme entries or
    // data-sheet numbers.
    std::vector<Unsuggested> outOfRange;

    bool operator==(const NetlistProblem&) const = default;
};

// A design's circuit as a SPICE netlist that ngspice and LTspice read, in
// UTF-8: its title names the program, a comment holds `commandLine` (control
// characters escaped); a 1 V AC source at node `in` feeds each group whose
// every component has a value, through its filter, the L-pad's Rs, and
// across the line Rp, the notch, the Zobel and the loudspeaker, whose
// terminal is the node `woofer`, `midrange` or `tweeter`; an AC sweep from
// 10 Hz to 40 kHz ends it. Each of the evaluation's components is commented
// as its line names it and takes its exact value or the parts bought for it
// (a pair of capacitors in parallel, of coils or resistors in series); each
// coil has its wire's resistance in series, a resistor named after it
// (R_woofer_L after L_woofer_L). A loudspeaker is its data sheet's Re and Le
// in series with Res ∥ Lces ∥ Cmes, in its box where it has one; a measured
// one without Re, the resistor of its |Z| at 1 kHz; a group without a
// driver, the resistor of its Rвг. Each driver must have Re or a
// measurement. Values are in exponent form with a point, whatever the locale.
// No two names differ only in case, which SPICE does not tell apart: a
// loudspeaker's nodes are named after its elements in lower case
// ("woofer_l2e" after L2e), the filters' after their labels ("woofer_L2").
std::variant<std::string, NetlistProblem> spiceNetlist(const Evaluation& evaluation,
                                                       std::string_view commandLine);

// Writes a netlist as the whole content of the file at `path`, replacing it
// whole or not at all; on failure, why, in Bulgarian, naming the file.
std::optional<std::string> saveNetlist(const std::string& path, std::string_view netlist);
