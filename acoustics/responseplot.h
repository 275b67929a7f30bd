#pragma once

#include "drawing.h"
#include "evaluation.h"
#include "optimiser.h"
#include "plotframe.h"
#include "response.h"
#include "standardvalues.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colour of each group's curve, as the windows' graphs draw it.
Colour groupColour(Group group);

// The response plot of one calculation: for each group, the response of the
// exact results (the design) and that of the parts of a series, how its
// loudspeaker is connected and where the parts pass −3 dB; and the sums.
// Levels are in dB at plotFrequencies().
struct ResponsePlot
{
    struct GroupCurves
    {
        Group group;
        bool inverted;
        std::vector<double> design;
        std::vector<double> parts; // empty when a result has no parts
        // Of the parts, or of the design where there are none; none for
        // what a microphone measures.
        std::vector<std::optional<int>> minus3dB;
        // What a microphone measures: the phase in degrees, from −180 to 180.
        std::vector<double> designPhase{};
        std::vector<double> partsPhase{};
    };
    // Where a sum strays furthest from the power sum, at the third-octaves.
    struct Stray
    {
        double decibels;
        double frequency;
    };

    Slope slope;
    Series series;
    std::vector<GroupCurves> groups;
    std::vector<double> designSum;
    std::vector<double> partsSum; // empty unless every group has its parts
    // Levels in dB SPL, matched to the least sensitive group's `reference`,
    // when every group's sensitivity is given; else in dB, reference 0.
    bool soundPressure = false;
    double reference = 0;
    // The amplifier's load in ohms, of the design and of the parts, when
    // asked for; and its smallest, of the parts where every group has them.
    std::vector<double> designLoad;
    std::vector<double> partsLoad;
    std::optional<LoadMinimum> loadMinimum;
    // What a microphone at the listener measures rather than the voltages:
    // the sums' phases, and how far the sum strays from the power sum.
    bool sound = false;
    std::vector<double> designSumPhase{};
    std::vector<double> partsSumPhase{};
    std::optional<Stray> stray{};
    // The parts are the optimiser's choice rather than the series' nearest.
    bool chosen = false;
    // With the figures of the choice, the dashed curves are the nearest
    // parts' rather than the exact values'.
    std::optional<Optimised> figures{};
};

// Whether every level and load of the plot is a number a double holds, as
// only extreme data-sheet numbers make one not.
bool isFinite(const ResponsePlot& plot);

// The plot of the groups a design's calculation gives in full, into its
// loudspeakers with their networks, of the exact values dashed and of the
// parts solid (of `parts.series`, some of them chosen), and the amplifier's
// load when `withLoad`; with the `figures` of a choice of parts, the choice
// solid beside the nearest parts dashed. The polarity is chosen on the
// solid curves, or on the dashed when a group has none, and holds for both.
ResponsePlot responsePlot(const CrossoverDesign& design, const PartsChoice& parts, bool withLoad,
                          const Optimised* figures = nullptr);

// The same for what a microphone at the listener measures: each group's
// pressure with its own response, the baffle and the way to the listener,
// and the phases; the polarity chosen for the sum nearest the power sum.
ResponsePlot soundPlot(const CrossoverDesign& design, const PartsChoice& parts, bool withLoad,
                       const Optimised* figures = nullptr);

// A choice's figures in words: "отклонение 2.09 dB, с най-близките части
// 3.39 dB, разсейване 2.12 dB, товар най-малко 2.71 Ом при 477 Hz", and
// that its search was stopped.
std::string choiceText(const Optimised& figures);

// That no choice of `series` keeps the load at or above `least` ohms, and
// how low the nearest parts take it.
std::string loadBelowText(const LoadBelowLeast& below, double least, Series series,
                          std::string_view separator);

// How far the sum strays from the power sum, in words: "се отклонява от
// сумата на мощностите с най-много 2.4 dB при 3150 Hz".
std::string strayText(const ResponsePlot::Stray& stray);

// One group's polarity and −3 dB points in words: "нормална полярност",
// "−3 dB при 436 Hz и 3435 Hz", and both after the group's name: "Ниски:
// нормална полярност, −3 dB при 2998 Hz".
std::string polarityText(const ResponsePlot::GroupCurves& group);
std::string minus3dBText(const ResponsePlot::GroupCurves& group);
std::string groupSummary(const ResponsePlot::GroupCurves& group);
// Every group's, one sentence each; or that nothing was calculated.
std::string responseSummary(const ResponsePlot& plot);

// The smallest load in words: "минимум 3.21 Ом при 180 Hz".
std::string loadMinimumText(const LoadMinimum& minimum);
// What the plot shows, in words: every group's summary, a choice's figures
// and, with the load, its minimum, which a choice's figures give.
std::string responseDescription(const ResponsePlot& plot);

// The plot laid out on a canvas of `width` x `height` pixels: the axes from
// 20 Hz to 20 kHz and over 48 dB from 6 dB above the reference (or the
// highest level, up to 24 dB above it), the design dashed, the parts solid,
// the sums in black, and a legend on the right; under it, when the plot has
// the load, a second panel with the amplifier's load in ohms.
Drawing responseDrawing(const ResponsePlot& plot, double width, double height);

// The size of the picture the command line writes, taller with the load
// and with the phase.
inline constexpr double plotWidth = 960, plotHeight = 560, plotHeightWithLoad = 860;
double plotHeightOf(const ResponsePlot& plot);
