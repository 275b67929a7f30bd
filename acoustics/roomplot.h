#pragma once

#include "drawing.h"
#include "evaluation.h"
#include "spin.h"

#include <array>
#include <string>
#include <vector>

// What a room hears of a design's parts (spin.h), drawn: its set of curves,
// or the map of one orbit.

// Of the parts drawn: the slope, which values they are, how each group is
// connected, and whether the levels are in dB SPL.
struct HeardParts
{
    Slope slope;
    std::string parts; // "по изчисление", "части от E12", "избрани части от E12"
    std::vector<Group> groups;
    std::vector<bool> inverted;
    bool soundPressure;
};

// The set at each of plotFrequencies().
struct SpinPlot
{
    HeardParts heard;
    std::vector<Spin> spins;
};
SpinPlot spinPlot(const Evaluation& evaluation);

// The levels toward each angle of an orbit (polarLevels) relative to the
// axis, dB, at each of plotFrequencies(): −∞ where nothing is heard.
struct PolarPlot
{
    HeardParts heard;
    Orbit orbit;
    std::vector<std::array<double, polarAngles>> relative;
};
PolarPlot polarPlot(const Evaluation& evaluation, Orbit orbit);

// Whether every figure of the plot is a number a double holds, or nothing
// heard, as only extreme data-sheet numbers make one not.
bool isFinite(const SpinPlot& plot);
bool isFinite(const PolarPlot& plot);

// The set laid out on a canvas of `width` x `height` pixels: the axis, the
// listening window, the early reflections, the sound power and the estimate
// in a room over 48 dB from a step above the highest of them, the two
// indices in a panel beneath, and a legend on the right.
Drawing spinDrawing(const SpinPlot& plot, double width, double height);

// The map: the angle from −180° to 180° against the frequency, each place
// coloured by its level relative to the axis, in 3 dB bands from 0 down to
// −30 dB, one band above the axis and one below −30 dB (or nothing heard),
// and a legend of the bands.
Drawing polarDrawing(const PolarPlot& plot, double width, double height);

// The size of the pictures the command line writes.
inline constexpr double spinHeight = 860, polarHeight = 700;
