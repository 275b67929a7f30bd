/*
 * Builds the shared frequency axis of every plot and draws onto a Drawing: curves clipped to a
 * panel's frame, grid lines set on pixel centres, and their labels. addCurve walks
 * plotFrequencies() in step with the given levels, so those levels must have been computed at the
 * same frequencies. The grid functions map each frequency or figure through the Frame's x and y,
 * then push lines and labels onto the drawing.
 */
#include "plotframe.h"

#include <algorithm>
#include <utility>

const std::vector<double>& plotFrequencies()
{
    // Built once, on first call. The step count is rounded up so that the last point lands exactly
    // on highestPlotted: log2(1000) ≈ 9.966 octaves, times 24 ≈ 239.2, ceil gives 240, so there
    // are 241 frequencies.
    static const std::vector<double> frequencies = [] {
        const double octaves = std::log2(highestPlotted / lowestPlotted);
        const int steps = int(std::ceil(octaves * 24));
        std::vector<double> out;
        for (int i = 0; i <= steps; ++i)
            out.push_back(lowestPlotted * std::exp2(octaves * i / steps));
        return out;
    }();
    return frequencies;
}

void addCurve(std::vector<Path>& paths, const Frame& frame, const std::vector<double>& levels,
              Colour colour, double width, bool dashed, bool wraps)
{
    const std::vector<double>& frequencies = plotFrequencies();
    Path piece{{}, colour, width, dashed};
    // Keeps a piece only with two or more points, since a lone point draws nothing, and always
    // empties it for the next piece.
    const auto finish = [&] {
        if (piece.points.size() > 1)
            paths.push_back(piece);
        piece.points.clear();
    };
    // Far beyond the frame, an endless level is as good as any.
    const auto yOf = [&](std::size_t i) { return frame.y(std::clamp(levels[i], -1e6, 1e6)); };
    // Each pass handles the segment between two neighbouring points. A NaN at either end, or a
    // jump of more than 180 in a wrapping phase, ends the open piece so that no line crosses the
    // gap.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        if (std::isnan(levels[i]) || std::isnan(levels[i + 1]) ||
            (wraps && std::fabs(levels[i + 1] - levels[i]) > 180)) {
            finish();
            continue;
        }
        const Point a{frame.x(frequencies[i]), yOf(i)}, b{frame.x(frequencies[i + 1]), yOf(i + 1)};
        // The share of the segment from a to b inside the frame.
        double from = 0, to = 1;
        // Clips in y only. A point is inside when top ≤ y ≤ bottom, where da and db are not
        // negative. At an edge crossed once, the crossing lies at share da/(da−db): with a 10
        // above the top (da = −10) and b 30 below it (db = 30), from = 0.25. With both ends beyond
        // one edge, the share is marked empty.
        for (const auto& [edge, inside] :
             {std::pair(frame.top, 1.0), std::pair(frame.bottom, -1.0)}) {
            const double da = (a.y - edge) * inside, db = (b.y - edge) * inside;
            if (da < 0 && db < 0)
                from = 1, to = 0;
            else if (da < 0)
                from = std::max(from, da / (da - db));
            else if (db < 0)
                to = std::min(to, da / (da - db));
        }
        if (from > to) {
            finish();
            continue;
        }
        const auto along = [&](double t) {
            return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        // A new piece starts when none is open or when the segment enters from outside the frame.
        // Otherwise the previous segment's end, already pushed, is this one's start, and only the
        // end is added.
        if (piece.points.empty() || from > 0) {
            finish();
            piece.points.push_back(along(from));
        }
        piece.points.push_back(along(to));
        // The segment leaves the frame before b, so the piece closes there.
        if (to < 1)
            finish();
    }
    finish();
}

// 12.7 becomes 12.5.
double onPixel(double coordinate)
{
    return std::floor(coordinate) + 0.5;
}

// Truncates toward zero, so 5.9 gives "+5". Negative levels use the Unicode minus sign, not a
// hyphen.
std::string levelLabel(double level)
{
    if (level > 0)
        return "+" + std::to_string(int(level));
    if (level < 0)
        return "−" + std::to_string(int(-level));
    return "0";
}

// 1500 gives "1 kHz"; 999.9 gives "999 Hz".
std::string frequencyLabel(double frequency)
{
    if (frequency >= 1000)
        return std::to_string(int(frequency / 1000)) + " kHz";
    return std::to_string(int(frequency)) + " Hz";
}

void addFrequencyGrid(Drawing& drawing, const Frame& panel)
{
    // Produces 10, 20 … 90 000, of which only 20 Hz to 20 kHz are drawn. Those two ends take the
    // edge colour ahead of the decade colour.
    for (double decade = 10; decade < highestPlotted; decade *= 10) {
        for (int times = 1; times <= 9; ++times) {
            const double frequency = decade * times;
            if (frequency < lowestPlotted || frequency > highestPlotted)
                continue;
            Colour colour = times == 1 ? decadeGridColour : gridColour;
            if (frequency == lowestPlotted || frequency == highestPlotted)
                colour = edgeGridColour;
            const double x = onPixel(panel.x(frequency));
            drawing.paths.push_back(
                Path{{{x, panel.top}, {x, panel.bottom}}, colour, 1, false, true});
        }
    }
    for (double frequency : {20.0, 100.0, 1000.0, 10000.0, 20000.0}) {
        drawing.labels.push_back(Label{{panel.x(frequency), panel.bottom + 18},
                                       frequencyLabel(frequency),
                                       12,
                                       Anchor::Middle,
                                       black});
    }
}

void addFigureGrid(Drawing& drawing, const Frame& panel, double step, double strong,
                   std::string (*labelOf)(double figure))
{
    // Rounds, so that a span which is nearly a multiple of step still draws its bottom line. For
    // example, figures 10 to −30 at step 5 give 8 steps and 9 lines. `strong` is matched exactly,
    // so it is only highlighted when it lies a whole number of steps below highestFigure.
    const int steps = int(std::lround((panel.highestFigure - panel.lowestFigure) / step));
    for (int i = 0; i <= steps; ++i) {
        const double figure = panel.highestFigure - i * step;
        const double y = onPixel(panel.y(figure));
        const bool edge = i == 0 || i == steps || figure == strong;
        drawing.paths.push_back(Path{{{panel.left, y}, {panel.right, y}},
                                     edge ? edgeGridColour : gridColour,
                                     1,
                                     false,
                                     true});
        drawing.labels.push_back(
            Label{{panel.left - 6, y + 4}, labelOf(figure), 12, Anchor::End, black});
    }
}
