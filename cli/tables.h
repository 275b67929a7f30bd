#pragma once

#include "evaluation.h"
#include "optimiser.h"
#include "partslist.h"
#include "ratings.h"
#include "response.h"
#include "sound.h"
#include "standardvalues.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ResponsePoint;

// What the command line prints: the lines of each of its outputs, numbers
// with the locale's decimal separator. A table is nothing where a figure in
// it is not a number a double holds, which extreme data-sheet numbers can
// give: it is then too large to tell.

// A line for each component: group, label, value and unit, and with
// `series` the nearest part, its deviation, the best pair and its deviation.
std::string resultLines(const std::vector<ComponentValue>& components, std::optional<Series> series,
                        std::string_view decimalSeparator);

// What to buy for a stereo pair of the evaluation's parts; `unsuggested`
// gets the components without parts.
std::string partsLines(const Evaluation& evaluation, std::string_view separator,
                       std::vector<Unsuggested>& unsuggested);

// --parts --power: the same from the parts' ratings, what to buy for each
// part after its unit.
std::string ratedPartsLines(const std::vector<PartRating>& ratings, std::string_view separator);

// --ratings: a line for each part bought, a pair's parts as "C a" and "C b":
// group, label, value and unit, what it takes with two decimals (a
// resistor's peak and music watts, a capacitor's peak volts, a coil's peak
// and music amperes) and what to buy.
std::string ratingsLines(const std::vector<PartRating>& ratings, std::string_view separator);

// --response: each group's level and the sum's at the third-octaves, the
// polarity and the −3 dB points.
std::optional<std::string> responseLines(const Response& response, std::string_view separator);

// --impedance: the amplifier's load at the third-octaves and its smallest.
std::optional<std::string> impedanceLines(const Response& response, std::string_view separator);

// --spl: what a microphone at the listener measures at the third-octaves:
// each group's level, the sum's level and phase, and the polarity.
std::optional<std::string> soundLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                      std::string_view separator);

// --spin: what a room hears at the third-octaves (spin.h): the axis, the
// listening window, the early reflections, the sound power, the estimate in
// a room and the two directivity indices, and the polarity.
std::optional<std::string> spinLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                     std::string_view separator);

// --polar: the sum's level at the third-octaves toward each angle of the
// orbit from −180° to 180° every 10°, "-" where nothing is heard, and the
// polarity.
std::optional<std::string> polarLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                      Orbit orbit, std::string_view separator);

// The frequencies a response file of the sum is written at: 1000·2^(k/48)
// Hz from 10 Hz to 40 kHz.
const std::vector<double>& responseFileFrequencies();

// The sum with the loudspeakers connected as `inverted` says, at those
// frequencies: its level in dB and its phase in degrees, wrapped to
// (−180, 180]; nothing where it is not finite.
std::optional<std::vector<ResponsePoint>> soundSum(const SoundResponse& sound,
                                                   const std::vector<bool>& inverted);

// What --optimise prints: a line for each component with the part chosen
// for it and its deviation from the exact value, then the deviations and
// how a build spreads, in dB with two decimals, and the amplifier's load at
// its smallest.
std::string optimisedLines(const Evaluation& chosen, const Optimised& optimised,
                           std::string_view separator);

// The response file --frd writes of a sum: comments naming the program, its
// version and `commandLine`, then the points.
std::string sumFileText(const std::vector<ResponsePoint>& sum, std::string_view commandLine);
