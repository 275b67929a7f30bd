/*
 * Builds two room plots from an evaluation and lays them out as drawings: a spin set of five level
 * curves and two directivity indices at each plot frequency, and a polar map of levels relative to
 * the axis for one orbit. spinPlot and polarPlot sample evaluation.sound() at plotFrequencies()
 * with the evaluation's polarities, and both carry a HeardParts naming the parts and each group's
 * polarity. spinDrawing and polarDrawing start from canvas, place frames left of a legend strip,
 * and fill that strip top down through Legend. isFinite reports whether a plot's numbers can be
 * drawn.
 */
#include "roomplot.h"

#include "display.h"
#include "plotframe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace {

// The legend strip is legendWidth wide at the canvas's right edge, and each frame ends 16 px
// before it.
constexpr double legendWidth = 250, textSize = 13, lineHeight = 18;

// Each curve of the set: its figure, its name as the table heads it, and
// its colour.
struct SpinCurve
{
    // A pointer to a member of Spin, so one loop can read, draw and check every curve of a table
    // alike.
    double Spin::*figure;
    const char* name;
    Colour colour;
};
// Drawn on the upper panel and listed in the legend in this order.
constexpr SpinCurve levelCurves[] = {
    {&Spin::on, "Ос", {0, 0, 0}},
    {&Spin::window, "Прозорец", {0x1F, 0x4E, 0xB4}},
    {&Spin::reflections, "Отражения", {0x22, 0xB1, 0x4C}},
    {&Spin::power, "Мощност", {0xC0, 0x20, 0x20}},
    {&Spin::inRoom, "Стая", {0xE0, 0x8A, 0x00}},
};
// Drawn on the lower panel, under the level curves in the legend.
constexpr SpinCurve indexCurves[] = {
    {&Spin::powerIndex, "ИН", {0x80, 0x30, 0xA0}},
    {&Spin::reflectionsIndex, "ИН отражения", {0x10, 0x90, 0x90}},
};

// The polar map's bands, from above the axis down to below −30 dB.
constexpr std::size_t bands = 12;
// Indexed by bandOf; the last colour is for levels below −30 dB or with no number.
constexpr Colour bandColours[bands] = {{0xB0, 0x1E, 0x8C}, {0xB2, 0x18, 0x2B}, {0xD6, 0x60, 0x4D},
                                       {0xF4, 0xA5, 0x82}, {0xFD, 0xDB, 0xC7}, {0xF7, 0xF7, 0xD0},
                                       {0xD1, 0xE5, 0xF0}, {0x92, 0xC5, 0xDE}, {0x43, 0x93, 0xC3},
                                       {0x21, 0x66, 0xAC}, {0x05, 0x30, 0x61}, {0x30, 0x30, 0x30}};

// The parts' wording takes one phrase when the evaluation has no series, and otherwise the series'
// name after one of two phrases, depending on whether any parts were chosen.
HeardParts heardParts(const Evaluation& evaluation)
{
    const PartsChoice& parts = evaluation.parts();
    std::string which = "по изчисление";
    if (parts.series) {
        which = (parts.chosen.empty() ? "части от " : "избрани части от ") +
                std::string(name(*parts.series));
    }
    return {evaluation.design().slope, which, evaluation.response().groups(), evaluation.inverted(),
            evaluation.response().inSoundPressure()};
}

std::string slopeText(Slope slope)
{
    return std::to_string(decibelsPerOctave(slope)) + " dB / Oct";
}

// The groups' polarity in words, one sentence each.
std::string polaritySentences(const HeardParts& heard)
{
    std::string text;
    // Each sentence starts with a space, so it can follow the parts' sentence and its full stop in
    // a description.
    for (std::size_t i = 0; i < heard.groups.size(); ++i) {
        text += ' ' + std::string(caption(heard.groups[i])) + ": " +
                (heard.inverted[i] ? "обърната" : "нормална") + " полярност.";
    }
    return text;
}

// The legend's lines on the right, top down.
class Legend
{
public:
    // m_left is the strip's left edge; m_y is the baseline of the next line, moved down by
    // lineHeight for each line and by half of it for a gap.
    Legend(Drawing& drawing, double top)
        : m_drawing(drawing), m_left(drawing.width - legendWidth), m_y(top)
    {
    }

    void line(const std::string& text)
    {
        // The text is indented 34 px, past the 26 px swatch that curve and band draw beside it.
        m_drawing.labels.push_back(Label{{m_left + 34, m_y}, text, textSize, Anchor::Start, black});
        m_y += lineHeight;
    }
    void curve(const SpinCurve& curve)
    {
        // The swatch sits 4 px above the baseline, so it lines up with the middle of the text.
        m_drawing.paths.push_back(
            Path{{{m_left, m_y - 4}, {m_left + 26, m_y - 4}}, curve.colour, 3, false});
        line(curve.name);
    }
    void band(Colour colour, const std::string& text)
    {
        // The box reaches from 12 px above the baseline to 2 px below it.
        m_drawing.boxes.push_back(Box{m_left, m_y - 12, 26, 14, colour});
        line(text);
    }
    void gap() { m_y += lineHeight / 2; }
    // Which parts, and how each group is connected.
    void parts(const HeardParts& heard)
    {
        gap();
        line(heard.parts);
        for (std::size_t i = 0; i < heard.groups.size(); ++i) {
            line(std::string(caption(heard.groups[i])) + ": " +
                 (heard.inverted[i] ? "обърната" : "нормална") + " полярност");
        }
    }

private:
    Drawing& m_drawing;
    double m_left, m_y;
};

Drawing canvas(double width, double height, std::string title, std::string description)
{
    Drawing drawing{width, height, {}, {}, {}, std::move(title), std::move(description)};
    // The white background goes first, so every later box and path is drawn over it.
    drawing.boxes.push_back({0, 0, width, height, white});
    drawing.labels.push_back(Label{{58, 28}, drawing.title, 17, Anchor::Start, black});
    return drawing;
}

// The curve of one figure of the set.
std::vector<double> figures(const SpinPlot& plot, double Spin::*figure)
{
    // One value per spin; spinPlot pushes one spin per plot frequency, so the values follow
    // plotFrequencies().
    std::vector<double> values;
    for (const Spin& spin : plot.spins)
        values.push_back(spin.*figure);
    return values;
}

// The highest of some figures of the set, a multiple of `step` above it.
double roundedAbove(const SpinPlot& plot, std::span<const SpinCurve> curves, double step)
{
    // Starting at −infinity, a plot with no spins gives −infinity. With a highest level of 91.3
    // and a step of 6, ceil(15.22) × 6 gives 96.
    double highest = -std::numeric_limits<double>::infinity();
    for (const Spin& spin : plot.spins) {
        for (const SpinCurve& curve : curves)
            highest = std::max(highest, spin.*curve.figure);
    }
    return std::ceil(highest / step) * step;
}

std::string wholeLabel(double figure)
{
    return std::to_string(int(std::lround(figure)));
}

// An angle as the tables write it: "−30", "0", "30".
std::string angleLabel(double angle)
{
    // Rounding the absolute value keeps negative and positive angles symmetric, and the sign is
    // written as a typographic minus.
    return (angle < 0 ? "−" : "") + std::to_string(int(std::lround(std::fabs(angle))));
}

// The band of a level relative to the axis: 0 above it, as a table would
// print it to one decimal, then every 3 dB down to −30 dB, and last below
// that or nothing heard.
std::size_t bandOf(double relative)
{
    // A level as low as 0.04 dB counts as on the axis, because one decimal would print it as 0.0.
    if (relative >= 0.05)
        return 0;
    // Written as a negated comparison, so NaN and −infinity also land in the last band.
    if (!(relative >= -30))
        return bands - 1;
    // With −4.5 dB, 1 + size_t(1.5) gives band 2. The cap of 9 puts exactly −30 dB in band 10
    // rather than the last band.
    return 1 + std::min<std::size_t>(std::size_t(-relative / 3), 9);
}

std::string bandText(std::size_t band)
{
    if (band == 0)
        return "над оста";
    if (band == bands - 1)
        return "под −30 dB или нищо";
    // Band b runs from −3(b−1) to −3b dB; for example, band 2 runs from −3 to −6 dB.
    return levelLabel(-3.0 * double(band - 1)) + " до −" + std::to_string(3 * band) + " dB";
}

} // namespace

SpinPlot spinPlot(const Evaluation& evaluation)
{
    SpinPlot plot{heardParts(evaluation), {}};
    for (double frequency : plotFrequencies())
        plot.spins.push_back(spinAt(evaluation.sound(), evaluation.inverted(), frequency));
    return plot;
}

PolarPlot polarPlot(const Evaluation& evaluation, Orbit orbit)
{
    PolarPlot plot{heardParts(evaluation), orbit, {}};
    // The middle index is taken as the axis, and every angle is measured against it.
    constexpr std::size_t axis = polarAngles / 2;
    for (double frequency : plotFrequencies()) {
        std::array<double, polarAngles> levels =
            polarLevels(evaluation.sound(), evaluation.inverted(), orbit, frequency);
        // The on-axis level is copied first, because the loop below sets levels[axis] to zero
        // partway through.
        const double onAxis = levels[axis];
        for (double& level : levels)
            level -= onAxis;
        plot.relative.push_back(levels);
    }
    return plot;
}

bool isFinite(const SpinPlot& plot)
{
    return std::all_of(plot.spins.begin(), plot.spins.end(), [](const Spin& spin) {
        return std::all_of(std::begin(levelCurves), std::end(levelCurves),
                           [&](const SpinCurve& c) { return std::isfinite(spin.*c.figure); }) &&
               std::all_of(std::begin(indexCurves), std::end(indexCurves),
                           [&](const SpinCurve& c) { return std::isfinite(spin.*c.figure); });
    });
}

bool isFinite(const PolarPlot& plot)
{
    return std::all_of(plot.relative.begin(), plot.relative.end(), [](const auto& levels) {
        return std::none_of(levels.begin(), levels.end(), [](double level) {
            // Negative infinity is allowed, since bandOf gives it the last band; NaN and positive
            // infinity are not.
            return std::isnan(level) || level == std::numeric_limits<double>::infinity();
        });
    });
}

Drawing spinDrawing(const SpinPlot& plot, double width, double height)
{
    // The level panel takes 60% of the height above the 42 px bottom margin; at a height of 560
    // that is floor(310.8), or 310.
    const double levelsBottom = std::floor((height - 42) * 0.6);
    // The top is 6 dB above the rounded highest level, and the panel spans 48 dB. With a highest
    // level of 91.3, the top is 102 and the bottom 54.
    const double topLevel = roundedAbove(plot, levelCurves, 6) + 6;
    const Frame levels{58, width - legendWidth - 16, 48, levelsBottom, topLevel, topLevel - 48};
    // The index panel's top is a multiple of 3 kept between 12 and 30 dB, and its bottom is fixed
    // at −6 dB.
    const double topIndex = std::clamp(roundedAbove(plot, indexCurves, 3), 12.0, 30.0);
    // The index panel starts 64 px below the level panel, which leaves room for its heading and
    // units.
    const Frame indices{levels.left, levels.right, levelsBottom + 64, height - 42, topIndex, -6};
    const std::string units = plot.heard.soundPressure ? "dB SPL" : "dB";
    Drawing drawing = canvas(width, height, "Какво чува стаята, " + slopeText(plot.heard.slope),
                             "Оста, прозорецът на слушане, ранните отражения, мощността и "
                             "оценката в стая в " +
                                 units +
                                 ", и под тях индексите на насоченост: ИН = прозорец − "
                                 "мощност, ИН отражения = прозорец − отражения; " +
                                 plot.heard.parts + '.' + polaritySentences(plot.heard));
    addFrequencyGrid(drawing, levels);
    addFigureGrid(drawing, levels, 6, topLevel, wholeLabel);
    drawing.labels.push_back(
        Label{{levels.left - 6, levels.top - 12}, units, 12, Anchor::End, black});
    drawing.labels.push_back(
        Label{{indices.left, indices.top - 24}, "Индекси на насоченост", 15, Anchor::Start, black});
    drawing.labels.push_back(
        Label{{indices.left - 6, indices.top - 12}, "dB", 12, Anchor::End, black});
    addFrequencyGrid(drawing, indices);
    addFigureGrid(drawing, indices, 3, 0, levelLabel);

    Legend legend(drawing, levels.top + 4);
    for (const SpinCurve& curve : levelCurves) {
        addCurve(drawing.paths, levels, figures(plot, curve.figure), curve.colour, 2, false);
        legend.curve(curve);
    }
    // The gap separates the index curves from the level curves in the legend.
    legend.gap();
    for (const SpinCurve& curve : indexCurves) {
        addCurve(drawing.paths, indices, figures(plot, curve.figure), curve.colour, 2, false);
        legend.curve(curve);
    }
    legend.parts(plot.heard);
    return drawing;
}

Drawing polarDrawing(const PolarPlot& plot, double width, double height)
{
    // The vertical axis runs in degrees, from 180 at the top to −180 at the bottom.
    const Frame map{58, width - legendWidth - 16, 48, height - 42, 180, -180};
    const bool horizontal = plot.orbit == Orbit::Horizontal;
    Drawing drawing =
        canvas(width, height,
               std::string("Полярна карта по ") + (horizontal ? "хоризонтала" : "вертикала") +
                   ", " + slopeText(plot.heard.slope),
               std::string("Нивото към всеки ъгъл ") + (horizontal ? "надясно (φ)" : "нагоре (θ)") +
                   " спрямо оста, на ивици от 3 dB; " + plot.heard.parts + '.' +
                   polaritySentences(plot.heard));
    // Each angle's row, its neighbouring frequencies of a band in one box.
    const std::vector<double>& frequencies = plotFrequencies();
    // Edge i lies between frequencies i−1 and i, at their geometric mean: 100 Hz and 125 Hz meet
    // near 111.8 Hz. The outer edges are the plotted range's ends.
    const auto edge = [&](std::size_t i) {
        return i == 0                    ? map.x(lowestPlotted)
               : i == frequencies.size() ? map.x(highestPlotted)
                                         : map.x(std::sqrt(frequencies[i - 1] * frequencies[i]));
    };
    for (std::size_t k = 0; k < polarAngles; ++k) {
        const double angle = double(k) * 10 - 180;
        // Each row spans 5° either side of its angle, clipped at ±180, so the two end rows are
        // half height.
        const double top = map.y(std::min(angle + 5, 180.0));
        const double bottom = map.y(std::max(angle - 5, -180.0));
        // Consecutive frequencies that fall in the same band merge into one box, which keeps the
        // drawing's box count down.
        for (std::size_t from = 0; from < frequencies.size();) {
            // relative is indexed first by frequency, then by angle.
            const std::size_t band = bandOf(plot.relative[from][k]);
            std::size_t to = from + 1;
            while (to < frequencies.size() && bandOf(plot.relative[to][k]) == band)
                ++to;
            drawing.boxes.push_back(
                Box{edge(from), top, edge(to) - edge(from), bottom - top, bandColours[band]});
            from = to;
        }
    }
    addFrequencyGrid(drawing, map);
    addFigureGrid(drawing, map, 30, 0, angleLabel);
    drawing.labels.push_back(
        Label{{map.left - 6, map.top - 12}, horizontal ? "φ, °" : "θ, °", 12, Anchor::End, black});

    Legend legend(drawing, map.top + 4);
    legend.line("спрямо оста:");
    for (std::size_t band = 0; band < bands; ++band)
        legend.band(bandColours[band], bandText(band));
    legend.parts(plot.heard);
    return drawing;
}
