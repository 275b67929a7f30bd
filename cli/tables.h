#pragma once

#include "partslist.h"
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

// What to buy for a stereo pair; `unsuggested` gets the components without parts.
std::string partsLines(const std::vector<ComponentValue>& components, Series series,
                       std::string_view separator, std::vector<Unsuggested>& unsuggested);

// --response: each group's level and the sum's at the third-octaves, the
// polarity and the −3 dB points.
std::optional<std::string> responseLines(const Response& response, std::string_view separator);

// --impedance: the amplifier's load at the third-octaves and its smallest.
std::optional<std::string> impedanceLines(const Response& response, std::string_view separator);

// --spl: what a microphone at the listener measures at the third-octaves:
// each group's level, the sum's level and phase, and the polarity.
std::optional<std::string> soundLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                      std::string_view separator);

// The frequencies a response file of the sum is written at: 1000·2^(k/48)
// Hz from 10 Hz to 40 kHz.
const std::vector<double>& responseFileFrequencies();

// The sum with the loudspeakers connected as `inverted` says, at those
// frequencies: its level in dB and its phase in degrees, wrapped to
// (−180, 180]; nothing where it is not finite.
std::optional<std::vector<ResponsePoint>> soundSum(const SoundResponse& sound,
                                                   const std::vector<bool>& inverted);

// What keeps a table or a file of a design's response from being made with
// a series: the components it has no parts for, and the networks' parts no
// double holds. Without them the sum would leave out a group the amplifier
// does drive.
struct MissingParts
{
    std::vector<Unsuggested> unsuggested;
    std::vector<Unsuggested> tooLarge;

    bool any() const { return !unsuggested.empty() || !tooLarge.empty(); }
};
MissingParts missingParts(const Crossover& crossover, const std::vector<ComponentValue>& components,
                          const std::vector<NetworkPart>& networks, Series series);

// Components as their lines name them, each once and in the lines' order:
// "Ниски Cn, Високи Rp".
std::string namesOfComponents(std::vector<Unsuggested> components);

// What a microphone at the listener measures of a design, as --spl and
// --frd take it: the response of the exact values or, with `series`, of the
// parts, with the polarity chosen for its sum. The drivers must outlive it.
class DesignSound
{
public:
    DesignSound(const Crossover& crossover, const Values& inputs,
                const std::vector<ComponentValue>& components,
                const std::vector<NetworkPart>& networks, const Drivers& drivers,
                const Listening& listening, std::optional<Series> series);
    DesignSound(const Crossover&, const Values&, const std::vector<ComponentValue>&,
                const std::vector<NetworkPart>&, Drivers&&, const Listening&,
                std::optional<Series>) = delete;
    // The sound refers to the response it holds.
    DesignSound(const DesignSound&) = delete;
    DesignSound& operator=(const DesignSound&) = delete;

    const Response& response() const { return m_response; }
    const SoundResponse& sound() const { return m_sound; }
    const std::vector<bool>& inverted() const { return m_inverted; }

private:
    Response m_response;
    SoundResponse m_sound;
    std::vector<bool> m_inverted;
};

// The response file --frd writes of a sum: comments naming the program, its
// version and `commandLine`, then the points.
std::string sumFileText(const std::vector<ResponsePoint>& sum, std::string_view commandLine);
