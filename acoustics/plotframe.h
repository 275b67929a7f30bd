#pragma once

#include "drawing.h"

#include <cmath>
#include <string>
#include <vector>

// What every plot against frequency draws alike: its frequencies, its
// panels' frames and grids, and its curves.

inline constexpr Colour white{255, 255, 255}, black{0, 0, 0}, gridColour{224, 224, 224},
    decadeGridColour{176, 176, 176}, edgeGridColour{128, 128, 128}, grey{96, 96, 96};

// The frequencies the curves are drawn through: every 1/24 octave from
// 20 Hz to 20 kHz.
inline constexpr double lowestPlotted = 20, highestPlotted = 20000;
const std::vector<double>& plotFrequencies();

// Where a panel's axes lie on the canvas, and the figures its top and
// bottom stand for.
struct Frame
{
    double left, right, top, bottom;
    double highestFigure, lowestFigure;

    double x(double frequency) const
    {
        return left + (right - left) * std::log10(frequency / lowestPlotted) /
                          std::log10(highestPlotted / lowestPlotted);
    }
    double y(double figure) const
    {
        return top + (bottom - top) * (highestFigure - figure) / (highestFigure - lowestFigure);
    }
};

// The parts of a curve at plotFrequencies() that lie between the top and
// the bottom of the frame, as separate lines; a phase, which `wraps`, broken
// where it jumps from one end of its half turn to the other.
void addCurve(std::vector<Path>& paths, const Frame& frame, const std::vector<double>& levels,
              Colour colour, double width, bool dashed, bool wraps = false);

// The middle of the pixel a line of the grid falls in, where a line one
// pixel wide covers just that pixel.
double onPixel(double coordinate);

// "+6", "−12", "0"; "20 Hz", "1 kHz".
std::string levelLabel(double level);
std::string frequencyLabel(double frequency);

// A panel's grid: every 1, 2, ... 9 of a decade, darker at the decades, with
// the frequencies named under it; and across it, a line at every `step` of
// its figures, darker at its edges and at `strong`, each named by `labelOf`.
void addFrequencyGrid(Drawing& drawing, const Frame& panel);
void addFigureGrid(Drawing& drawing, const Frame& panel, double step, double strong,
                   std::string (*labelOf)(double figure));
