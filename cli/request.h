#pragma once

#include "crossover.h"
#include "networks.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// What every part of the command line shares: the statuses it ends with,
// its options, the request they make, the mistakes in it, and how it
// writes.

enum Status
{
    Success = 0,
    Failure = 1,
    UsageError = 2,
};

// The options that fill the three groups of every window, each with the
// values it takes in the order of the group's inputs.
struct GroupOption
{
    Group group;
    std::string_view option;
    std::string_view values;
};

inline constexpr std::array<GroupOption, 3> groupOptions = {{
    {Group::Woofer, "--woofer", "F,R"},
    {Group::Midrange, "--midrange", "F1,F2,R"},
    {Group::Tweeter, "--tweeter", "F,R"},
}};

// The options that give each group's real loudspeaker.
inline constexpr std::array<std::string_view, 3> driverOptions = {
    "--woofer-driver", "--midrange-driver", "--tweeter-driver"};

// What the options ask for, each value as typed until it is read.
struct Request
{
    std::optional<std::string_view> design;
    std::optional<std::string_view> slope;
    std::array<std::optional<std::string_view>, groupOptions.size()> groupValues;
    std::array<std::optional<std::string_view>, driverOptions.size()> driverValues;
    std::optional<std::string_view> series;
    std::optional<std::string_view> plot;
    std::optional<std::string_view> baffle;
    std::optional<std::string_view> listen;
    std::optional<std::string_view> frd;
    std::optional<std::string_view> spice;
    std::optional<std::string_view> sheet;
    std::optional<std::string_view> coilResistance;
    std::optional<std::string_view> targetLevel;
    std::optional<std::string_view> band;
    std::optional<std::string_view> tolerance;
    std::optional<std::string_view> leastLoad;
    std::optional<std::string_view> fit;
    std::optional<std::string_view> power;
    std::optional<std::string_view> polar;
    bool ratings = false;
    bool parts = false;
    bool response = false;
    bool impedance = false;
    bool spl = false;
    bool spin = false;
    bool optimise = false;
    NetworkChoices networks;
    // As typed, for the files that record how they were made.
    std::string commandLine;

    // What prints instead of the result lines: one of these at most.
    bool tells() const { return parts || response || impedance || spl; }
};

// Says what was wrong with the command line; ends the program with UsageError.
struct UsageProblem
{
    std::string what;
};

// Writes `text` to `stream` as it is, bytes and all.
void write(std::FILE* stream, std::string_view text);

// Whether what was written to standard output got there; where not (a full
// disk, a closed stream), `cannot` and the reason go to standard error.
bool flushed(std::string_view cannot);

// A word as a POSIX shell reads it back: as it is where it holds nothing the
// shell would take apart, else in single quotes.
std::string shellWord(std::string_view word);

// Whether `text` ends in `ending`, written in lower case, in either case.
bool endsInAnyCase(std::string_view text, std::string_view ending);
