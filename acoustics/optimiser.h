#pragma once

#include "evaluation.h"
#include "loudspeaker.h"

#include <atomic>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// The design's aims as the optimiser takes them: a target level only where
// every given group has a level, as the others are matched to the least
// sensitive one.
Aims takenAims(const CrossoverDesign& design);

// The band a design's deviation is told over unless given: from the highest
// of 20 Hz and an eighth of the given groups' lowest crossover frequency to
// the lowest of 20 kHz and eight times their highest.
Band deviationBand(const Crossover& crossover, const Values& inputs);

// The frequencies the deviation is told at: 1000·2^(k/24) Hz within the
// band, ends included.
std::vector<double> deviationFrequencies(const Band& band);

// How far what a microphone will measure strays from the design's intent,
// in dB. Each given group's intent is its window's own filter, the exact
// values with ideal coils into a resistor of its Rвг, at the target level;
// the sum's, the intents' sum with the polarity --spl's rule chooses for
// them. At each frequency a group's error is its level's difference from
// its intent's, weighted by the larger of the two pressures over the
// target level's, so that a group counts where it plays or should play;
// the sum's likewise, heard where the aims say against the same intent. `groups` by place in the
// response's groups; `sum` of the sum; `total` the root mean square of all of them.
struct Deviation
{
    std::vector<double> groups;
    double sum;
    double total;
};

// The deviation of an evaluation's own parts, the polarity of its sum
// chosen by --spl's rule. The evaluation has a group given at least, and
// the band holds a frequency.
Deviation deviationOf(const Evaluation& evaluation, const Aims& aims);

// How a build of the evaluation's parts spreads: the 95th percentile of
// the deviation of 1 000 builds, each part bought (each of a pair on its
// own) at a value drawn uniformly within its tolerance, a coil's wire
// following its value, the polarity that of the parts as chosen; the
// draws always the same.
double spreadOf(const Evaluation& evaluation, const Aims& aims);

// What the optimiser chose: for every given group its filter's parts and
// its L-pad's, among the values one can buy, in `parts`; the Zobel's and
// the notch's are the series' nearest.
struct Optimised
{
    PartsChoice parts;
    Deviation deviation;
    // Of the series' nearest parts, where each lies in its list.
    std::optional<double> before;
    double spread;
    // The search was stopped before its end: the best it had found.
    bool stopped = false;
    // The amplifier's load at its smallest, as --impedance tells it.
    LoadMinimum load{};
};

// No choice the search found keeps the load at or above the aims' least:
// the load of the series' nearest parts at its smallest.
struct LoadBelowLeast
{
    LoadMinimum nearest;
};

// The parts a builder keeps: the optimiser's choice, and whether its search
// was stopped before it ended.
struct KeptChoice
{
    PartsChoice parts;
    bool stopped = false;

    bool operator==(const KeptChoice&) const = default;
};

// How a choice of parts does against the design's intent, for its aims as
// takenAims() takes them: its deviation, that of the nearest parts of its
// series where each lies in its list, and how a build of it spreads. Every
// part the optimiser would choose is chosen.
Optimised judged(const CrossoverDesign& design, const KeptChoice& kept);

// How a search that takes a while says how far it has come and is asked to
// stop: `stop` is read, and `report` called, from the search's threads.
struct Watch
{
    std::atomic<bool> stop{false};
    // The share of the search done, from 0 to 1, and the least deviation
    // found so far, in dB.
    std::function<void(double done, double least)> report{};
};

// Whether the optimiser chooses a component's parts, by its order: a
// filter's result, or a part of an L-pad.
bool chosenByOptimiser(const Evaluation& evaluation, std::size_t order);

// The values one can buy for a part whose exact value is `value`: the
// series' values and the sums of two of them, each from 0.01 to 1000 and
// at least 5 % of their sum, from a third to three times `value` and from
// 0.01 to 1000, ends included; each value once, as a single value where
// one is, else as the pair with the larger part; by rising value.
std::vector<Bought> valuesToBuy(double value, Series series);

// Chooses the parts of `design` among the values to buy of its series,
// which it has, so that what a microphone will measure comes as near its
// intent, for its aims as takenAims() takes them, as they allow: no choice
// of the nearest parts is better, no other value of any part's list is,
// and no two parts' values within two places of theirs are. Uses every
// core; the choice is the same whatever their number. Nothing is chosen where a part has no value
// to buy or a network's part no nearest part, or no double holds it: those parts, named. With a
// `watch`, it reports and may be stopped; stopped, it gives the best choice found so far. With a
// least load, only choices that keep to it are taken, the nearest parts too; where it finds none,
// it says so.
std::variant<Optimised, MissingParts, LoadBelowLeast> optimise(const CrossoverDesign& design,
                                                               Watch* watch = nullptr);

// How hard a search tries: the continuous searches it descends from, and
// how many places along its list each part of a pair moves at once.
struct Effort
{
    std::size_t starts = 16;
    std::size_t pairReach = 2;
};

// optimise() as hard as `effort` says: a heavier search of the same lists
// tells how near optimise()'s choice comes to the best one.
std::variant<Optimised, MissingParts, LoadBelowLeast>
optimiseWith(const CrossoverDesign& design, const Effort& effort, Watch* watch = nullptr);
