/*
 * Turns a design and its bought parts into a plot's figures, then into a drawing and text.
 * responsePlot and soundPlot both build two responses through DesignAndParts, one of the exact
 * values and one of the parts. Each picks a polarity once, applies it to both and fills a
 * ResponsePlot with curves sampled at plotFrequencies. soundPlot works from each evaluation's
 * SoundResponse and adds phases and the sum's stray from the power sum. responseDrawing lays the
 * plot out as a levels panel, optional phase and load panels and a legend. The text functions give
 * the same facts as sentences.
 */
#include "responseplot.h"

#include "display.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr Colour loadColour{0x1F, 0x4E, 0xB4};

// The levels panel spans eight 6 dB steps below its top.
constexpr double levelSpan = 48, levelStep = 6;

// Each group's level at the plot's frequencies, and that of their sum with
// the groups connected as `inverted` says; every transfer is worked out once.
struct Levels
{
    // Indexed by group place, then by plot frequency.
    std::vector<std::vector<double>> groups;
    std::vector<double> sum;
};

// What a microphone measures has phases too, in degrees.
struct LevelsAndPhases : Levels
{
    std::vector<std::vector<double>> groupPhases;
    std::vector<double> sumPhase;
};

double degreesOf(std::complex<double> figure)
{
    // std::arg gives −π to π, so an exact −180° is moved to 180°, keeping every phase in (−180°,
    // 180°].
    const double degrees = std::arg(figure) * 180 / std::numbers::pi;
    return degrees <= -180 ? degrees + 360 : degrees;
}

// Of a Response or a SoundResponse alike: each has groups and a pressure.
template <typename Source>
LevelsAndPhases levelsOf(const Source& source, const std::vector<bool>& inverted)
{
    const std::vector<double>& frequencies = plotFrequencies();
    const std::size_t count = source.groups().size();
    LevelsAndPhases levels;
    levels.groups.resize(count);
    levels.groupPhases.resize(count);
    std::vector<std::complex<double>> sum(frequencies.size());
    // inverted must cover every group by place. Each pressure feeds its group's level and phase,
    // and, negated where inverted, the complex sum at that frequency, so the sum shows any
    // cancellation between groups.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < frequencies.size(); ++k) {
            const std::complex<double> pressure = source.pressure(i, frequencies[k]);
            levels.groups[i].push_back(level(pressure));
            levels.groupPhases[i].push_back(degreesOf(pressure));
            sum[k] += inverted[i] ? -pressure : pressure;
        }
    }
    // The sum's level and phase come from the complex total, not from adding levels.
    for (const std::complex<double>& total : sum) {
        levels.sum.push_back(level(total));
        levels.sumPhase.push_back(degreesOf(total));
    }
    return levels;
}

// Where the sum strays furthest from the power sum at the third-octaves.
ResponsePlot::Stray strayOf(const SoundResponse& sound, const std::vector<bool>& inverted)
{
    ResponsePlot::Stray stray{0, thirdOctaves.front()};
    for (double frequency : thirdOctaves) {
        const double apart =
            std::fabs(level(sound.sum(inverted, frequency)) - sound.powerSum(frequency));
        // The negated test takes any larger gap, and also a NaN one. Equal gaps keep the lower
        // frequency. A sum that matches everywhere reports 0 dB at 20 Hz.
        if (!(apart <= stray.decibels))
            stray = {apart, frequency};
    }
    return stray;
}

std::vector<double> loadOf(const Response& response)
{
    std::vector<double> ohms;
    // With no groups the curve stays empty.
    if (response.groups().empty())
        return ohms;
    for (double frequency : plotFrequencies())
        ohms.push_back(std::abs(response.load(frequency)));
    return ohms;
}

std::size_t placeOf(const std::vector<Group>& groups, Group group)
{
    // Gives groups.size() when the group is absent, which the callers test for.
    return std::size_t(std::find(groups.begin(), groups.end(), group) - groups.begin());
}

// A design's response of its exact values and of its parts, into its
// loudspeakers with their networks, for both of a plot's kinds.
struct DesignAndParts
{
    // With figures, designed gets the parts' series and no parts; without figures, an empty
    // choice. bought is built from designed.
    DesignAndParts(const CrossoverDesign& design, const PartsChoice& parts,
                   const Optimised* figures)
        : designed(design, figures ? PartsChoice{parts.series, {}} : PartsChoice{}),
          bought(designed, parts), design(designed.response()), parts(bought.response()),
          figures(figures)
    {
    }

    // Whether every group has its parts.
    bool complete() const { return parts.groups() == design.groups(); }
    // The polarity chosen for the design's groups, for those of the parts.
    std::vector<bool> partsPolarity(const std::vector<bool>& inverted) const
    {
        // Reorders the design's polarity into the parts' group order. Every parts group must be
        // among the design's.
        std::vector<bool> partsInverted;
        for (Group group : parts.groups())
            partsInverted.push_back(inverted[placeOf(design.groups(), group)]);
        return partsInverted;
    }
    // The amplifier's load, of the parts where every group has them.
    void addLoad(ResponsePlot& plot) const
    {
        if (design.groups().empty())
            return;
        plot.designLoad = loadOf(design);
        if (complete())
            plot.partsLoad = loadOf(parts);
        // The load minimum is the parts' only where every group has parts, and the design's
        // otherwise.
        plot.loadMinimum = loadMinimum(complete() ? parts : design);
    }
    // The plot's own figures, before its curves.
    ResponsePlot plot() const
    {
        // bought.parts().series is dereferenced, so the parts choice must carry a series.
        ResponsePlot plot{designed.crossover().slope, *bought.parts().series, {}, {}, {},
                          design.inSoundPressure(),   design.reference(),     {}, {}, {}};
        // chosen is set where the parts choice lists chosen parts. The legend words its first line
        // by it.
        plot.chosen = !bought.parts().chosen.empty();
        if (figures)
            plot.figures = *figures;
        return plot;
    }

    // designed and bought are declared before the two references, so they are built first, and
    // design and parts refer into evaluations that already exist.
    Evaluation designed, bought;
    const Response &design, &parts;
    const Optimised* figures;
};

std::string pointText(const std::optional<int>& frequency)
{
    // A missing edge shows as a word in place of a frequency.
    return frequency ? std::to_string(*frequency) + " Hz" : "няма";
}

// The top of the level axis: a step above the reference, or above the
// highest level the groups and their sum reach, up to four steps more.
double topLevelOf(const ResponsePlot& plot)
{
    // Example: a reference of 87 dB gives ceil(14.5)·6 + 6 = 96. A highest level of 110 gives 114,
    // within the clamp of 96 to 120.
    const double base = std::ceil(plot.reference / levelStep) * levelStep + levelStep;
    double highestLevel = -1e9;
    const auto reach = [&](const std::vector<double>& levels) {
        for (double level : levels) {
            if (std::isfinite(level))
                highestLevel = std::max(highestLevel, level);
        }
    };
    for (const ResponsePlot::GroupCurves& group : plot.groups) {
        reach(group.design);
        reach(group.parts);
    }
    reach(plot.designSum);
    reach(plot.partsSum);
    // Non-finite levels, such as −∞ from a zero pressure, are skipped. With no finite level, the
    // clamp returns base.
    const double top = std::ceil(highestLevel / levelStep) * levelStep;
    return std::clamp(top, base, base + 4 * levelStep);
}

// The top of the load axis and its step: a round number of ohms above the
// largest load, in steps of 1, 2 or 5 times a power of ten, at most eight.
std::pair<double, double> loadAxisOf(const ResponsePlot& plot)
{
    // Each load is capped at 1e6 Ω, so the search below always ends. Starting at 1 keeps the top
    // at least 1 Ω.
    double largest = 1;
    for (const std::vector<double>* load : {&plot.designLoad, &plot.partsLoad}) {
        for (double ohms : *load) {
            if (std::isfinite(ohms))
                largest = std::max(largest, std::min(ohms, 1e6));
        }
    }
    // Example: a largest load of 23 Ω fails 8 and 16 but fits 40, giving a top of 25 Ω in steps of
    // 5.
    for (double scale = 1;; scale *= 10) {
        for (double step : {1.0, 2.0, 5.0}) {
            if (largest <= step * scale * 8)
                return {std::ceil(largest / (step * scale)) * step * scale, step * scale};
        }
    }
}

} // namespace

Colour groupColour(Group group)
{
    // The tweeter's colour follows the switch so that every path returns one.
    switch (group) {
    case Group::Woofer:
        return {0xFF, 0x7F, 0x27};
    case Group::Midrange:
        return {0x22, 0xB1, 0x4C};
    case Group::Tweeter:
        break;
    }
    return {0xDC, 0xDC, 0x05};
}

ResponsePlot responsePlot(const CrossoverDesign& given, const PartsChoice& bought, bool withLoad,
                          const Optimised* figures)
{
    const DesignAndParts both(given, bought, figures);
    const Response &design = both.design, &parts = both.parts;
    const bool complete = both.complete();
    // The polarity is chosen on the parts where every group has them, and on the design otherwise.
    // The same polarity is shown for both sets of curves.
    const std::vector<bool> inverted = choosePolarity(complete ? parts : design);
    const std::vector<bool> partsInverted = both.partsPolarity(inverted);
    Levels designLevels = levelsOf(design, inverted);
    Levels partsLevels = levelsOf(parts, partsInverted);

    ResponsePlot plot = both.plot();
    for (std::size_t i = 0; i < design.groups().size(); ++i) {
        const Group group = design.groups()[i];
        ResponsePlot::GroupCurves curves{
            group, inverted[i], std::move(designLevels.groups[i]), {}, {}};
        // A group missing from the parts gets no parts curve, and its edges come from the design
        // instead.
        const std::size_t own = placeOf(parts.groups(), group);
        if (own < parts.groups().size()) {
            curves.parts = std::move(partsLevels.groups[own]);
            curves.minus3dB = minus3dBPoints(parts, own);
        } else {
            curves.minus3dB = minus3dBPoints(design, i);
        }
        plot.groups.push_back(std::move(curves));
    }
    // The sums stay empty when there are no groups. The parts' sum is set only where every group
    // has parts.
    if (!design.groups().empty()) {
        plot.designSum = std::move(designLevels.sum);
        if (complete)
            plot.partsSum = std::move(partsLevels.sum);
    }
    if (withLoad)
        both.addLoad(plot);
    return plot;
}

ResponsePlot soundPlot(const CrossoverDesign& given, const PartsChoice& bought, bool withLoad,
                       const Optimised* figures)
{
    const DesignAndParts both(given, bought, figures);
    const Response &design = both.design, &parts = both.parts;
    const SoundResponse& designSound = both.designed.sound();
    const SoundResponse& partsSound = both.bought.sound();
    const bool complete = both.complete();
    // Here the polarity is the evaluations' own, held by reference into both, which lasts until
    // the function returns.
    const std::vector<bool>& inverted =
        complete ? both.bought.inverted() : both.designed.inverted();
    const std::vector<bool> partsInverted = both.partsPolarity(inverted);
    LevelsAndPhases designLevels = levelsOf(designSound, inverted);
    LevelsAndPhases partsLevels = levelsOf(partsSound, partsInverted);

    ResponsePlot plot = both.plot();
    plot.sound = true;
    // minus3dB stays empty in this plot, so the summaries and legend give no edges.
    for (std::size_t i = 0; i < design.groups().size(); ++i) {
        const Group group = design.groups()[i];
        ResponsePlot::GroupCurves curves{group, inverted[i], std::move(designLevels.groups[i]),
                                         {},    {},          std::move(designLevels.groupPhases[i]),
                                         {}};
        const std::size_t own = placeOf(parts.groups(), group);
        if (own < parts.groups().size()) {
            curves.parts = std::move(partsLevels.groups[own]);
            curves.partsPhase = std::move(partsLevels.groupPhases[own]);
        }
        plot.groups.push_back(std::move(curves));
    }
    if (!design.groups().empty()) {
        plot.designSum = std::move(designLevels.sum);
        plot.designSumPhase = std::move(designLevels.sumPhase);
        if (complete) {
            plot.partsSum = std::move(partsLevels.sum);
            plot.partsSumPhase = std::move(partsLevels.sumPhase);
        }
        // The stray is measured on the response whose polarity was taken.
        plot.stray = strayOf(complete ? partsSound : designSound, inverted);
    }
    if (withLoad)
        both.addLoad(plot);
    return plot;
}

std::string strayText(const ResponsePlot::Stray& stray)
{
    return "се отклонява от сумата на мощностите с най-много " +
           oneDecimalText(stray.decibels, ".") + " dB при " +
           std::to_string(std::lround(stray.frequency)) + " Hz";
}

double plotHeightOf(const ResponsePlot& plot)
{
    const bool withLoad = !plot.designLoad.empty();
    // A sound plot is never shorter than the height with load, and is 300 taller when it also has
    // the load panel.
    if (plot.sound)
        return withLoad ? plotHeightWithLoad + 300 : plotHeightWithLoad;
    return withLoad ? plotHeightWithLoad : plotHeight;
}

std::string polarityText(const ResponsePlot::GroupCurves& group)
{
    return group.inverted ? "обърната полярност" : "нормална полярност";
}

std::string minus3dBText(const ResponsePlot::GroupCurves& group)
{
    // A group with every edge missing gets one phrase. Otherwise the text gives the first edge
    // and, where there are two (a midrange), the last, with pointText's word for a missing one.
    if (std::none_of(group.minus3dB.begin(), group.minus3dB.end(),
                     [](const std::optional<int>& point) { return point.has_value(); }))
        return "не достига −3 dB";
    std::string text = "−3 dB при " + pointText(group.minus3dB.front());
    if (group.minus3dB.size() > 1)
        text += " и " + pointText(group.minus3dB.back());
    return text;
}

std::string groupSummary(const ResponsePlot::GroupCurves& group)
{
    const std::string summary = std::string(caption(group.group)) + ": " + polarityText(group);
    // Sound plots leave minus3dB empty, so their summary ends at the polarity.
    return group.minus3dB.empty() ? summary : summary + ", " + minus3dBText(group);
}

std::string responseSummary(const ResponsePlot& plot)
{
    if (plot.groups.empty())
        return "Няма изчислена група.";
    std::string text;
    // Each group makes a sentence ending in a full stop, joined to the next by a single space.
    for (const ResponsePlot::GroupCurves& group : plot.groups)
        text += (text.empty() ? "" : " ") + groupSummary(group) + '.';
    return text;
}

namespace {

// "3.21 Ом при 180 Hz": the load at its smallest and where.
std::string loadAtText(const LoadMinimum& minimum, std::string_view separator)
{
    // The frequency is rounded to whole hertz, and the ohms are shown with the given decimal
    // separator.
    return showResult(minimum.ohms, separator) + " Ом при " +
           std::to_string(std::lround(minimum.frequency)) + " Hz";
}

} // namespace

std::string loadMinimumText(const LoadMinimum& minimum)
{
    return "минимум " + loadAtText(minimum, ".");
}

std::string choiceText(const Optimised& figures)
{
    // The figure with the nearest parts appears only where the figures carry it.
    std::string text = "отклонение " + decimalsText(figures.deviation.total, 2, ".") + " dB";
    if (figures.before)
        text += ", с най-близките части " + decimalsText(*figures.before, 2, ".") + " dB";
    text += ", разсейване " + decimalsText(figures.spread, 2, ".") + " dB, товар най-малко " +
            loadAtText(figures.load, ".");
    return figures.stopped ? text + " (търсенето е спряно преди края)" : text;
}

std::string loadBelowText(const LoadBelowLeast& below, double least, Series series,
                          std::string_view separator)
{
    // Gives the least load asked for and how far the nearest parts let it drop.
    return "никой избор на части от " + std::string(name(series)) +
           " не държи товара на усилвателя поне " + numberText(least, separator) +
           " Ом от 20 Hz до 20 kHz: с най-близките части той пада до " +
           loadAtText(below.nearest, separator);
}

std::string responseDescription(const ResponsePlot& plot)
{
    std::string description = responseSummary(plot);
    if (plot.stray)
        description += " Сумата " + strayText(*plot.stray) + '.';
    if (plot.figures)
        description += " Избраните части: " + choiceText(*plot.figures) + '.';
    // A choice's figures tell its load already.
    if (plot.loadMinimum && !plot.figures)
        description += " Товар на усилвателя: " + loadMinimumText(*plot.loadMinimum) + '.';
    return description;
}

Drawing responseDrawing(const ResponsePlot& plot, double width, double height)
{
    constexpr double legendWidth = 250, textSize = 13, lineHeight = 18;
    // designLoad is filled whenever addLoad ran with groups, so its emptiness decides whether
    // there is a load panel.
    const bool withLoad = !plot.designLoad.empty();
    // With a panel beneath, the levels take the upper three fifths of the
    // height; with two, the upper 45 hundredths, and the two share the rest.
    const int panelsBeneath = int(withLoad) + int(plot.sound);
    // Example at a height of 900 with both panels: the levels end at floor(858·0.45) = 386, each
    // panel beneath is floor((858 − 386 − 128)/2) = 172 high, the phase panel runs from 450 to 622
    // and the load panel from 686 to 858.
    const double levelsBottom = panelsBeneath == 0   ? height - 42
                                : panelsBeneath == 1 ? std::floor((height - 42) * 0.6)
                                                     : std::floor((height - 42) * 0.45);
    // The 128 is the two 64-point gaps above the two panels beneath.
    const double beneathHeight =
        panelsBeneath == 2 ? std::floor((height - 42 - levelsBottom - 128) / 2) : 0;
    const double phaseBottom = panelsBeneath == 2 ? levelsBottom + 64 + beneathHeight : height - 42;
    const double topLevel = topLevelOf(plot);
    // Frame's last two figures are the values at its top and bottom, so the levels show the 48 dB
    // below topLevel.
    const Frame frame{58,       width - legendWidth - 16, 48, levelsBottom,
                      topLevel, topLevel - levelSpan};
    // The title carries the plot's slope in dB per octave.
    const std::string slope = std::to_string(decibelsPerOctave(plot.slope)) + " dB / Oct";
    const std::string seriesName(name(plot.series));
    Drawing drawing{width,
                    height,
                    {},
                    {},
                    {},
                    (plot.sound ? "Какво ще измери микрофонът, " : "Честотна характеристика, ") +
                        slope,
                    responseDescription(plot)};
    std::vector<Path>& paths = drawing.paths;
    std::vector<Label>& labels = drawing.labels;

    drawing.boxes.push_back({0, 0, width, height, white});
    labels.push_back(Label{{frame.left, 28}, drawing.title, 17, Anchor::Start, black});

    addFrequencyGrid(drawing, frame);
    // In dB SPL the grid is laid from the reference and labelled in whole decibels; otherwise it
    // is laid from 0 dB with levelLabel.
    if (plot.soundPressure) {
        addFigureGrid(drawing, frame, levelStep, plot.reference,
                      [](double figure) { return std::to_string(int(std::lround(figure))); });
        labels.push_back(Label{{frame.left - 6, frame.top - 12}, "dB SPL", 12, Anchor::End, black});
    } else {
        addFigureGrid(drawing, frame, levelStep, 0, levelLabel);
        labels.push_back(Label{{frame.left - 6, frame.top - 12}, "dB", 12, Anchor::End, black});
    }

    // The design under the parts, the sums over the groups.
    for (const ResponsePlot::GroupCurves& group : plot.groups)
        addCurve(paths, frame, group.design, groupColour(group.group), 1.5, true);
    for (const ResponsePlot::GroupCurves& group : plot.groups) {
        // A group without parts draws only its dashed design curve.
        if (!group.parts.empty())
            addCurve(paths, frame, group.parts, groupColour(group.group), 2, false);
    }
    if (!plot.designSum.empty())
        addCurve(paths, frame, plot.designSum, black, 1.5, true);
    if (!plot.partsSum.empty())
        addCurve(paths, frame, plot.partsSum, black, 2, false);

    if (plot.sound) {
        // The phase panel starts 64 below the levels and runs from +180° at its top to −180° at
        // its bottom, with a grid line every 45°.
        const Frame phase{frame.left, frame.right, levelsBottom + 64, phaseBottom, 180, -180};
        labels.push_back(Label{{phase.left, phase.top - 24}, "Фаза", 15, Anchor::Start, black});
        labels.push_back(Label{{phase.left - 6, phase.top - 12}, "°", 12, Anchor::End, black});
        addFrequencyGrid(drawing, phase);
        addFigureGrid(drawing, phase, 45, 0, levelLabel);
        // A group's phase only where it plays, within 30 dB of the level
        // the groups are matched to: far below it, a wrapped phase is a web.
        const auto whereHeard = [&](const std::vector<double>& phases,
                                    const std::vector<double>& levels) {
            std::vector<double> heard = phases;
            for (std::size_t i = 0; i < heard.size(); ++i) {
                // The negated test also blanks a NaN or −∞ level. An empty parts curve gives an
                // empty phase, since the loop is bounded by the phases.
                if (!(levels[i] >= plot.reference - 30))
                    heard[i] = std::numeric_limits<double>::quiet_NaN();
            }
            return heard;
        };
        for (const ResponsePlot::GroupCurves& group : plot.groups)
            addCurve(paths, phase, whereHeard(group.designPhase, group.design),
                     groupColour(group.group), 1.5, true, true);
        for (const ResponsePlot::GroupCurves& group : plot.groups)
            addCurve(paths, phase, whereHeard(group.partsPhase, group.parts),
                     groupColour(group.group), 2, false, true);
        // The sums' phases are drawn without masking.
        addCurve(paths, phase, plot.designSumPhase, black, 1.5, true, true);
        addCurve(paths, phase, plot.partsSumPhase, black, 2, false, true);
    }
    if (withLoad) {
        const auto [topOhms, ohmsStep] = loadAxisOf(plot);
        // The load panel sits 64 below whichever panel is above it and reaches the bottom margin.
        // Its axis starts at 0 Ω.
        const double loadTop = plot.sound ? phaseBottom + 64 : levelsBottom + 64;
        const Frame load{frame.left, frame.right, loadTop, height - 42, topOhms, 0};
        labels.push_back(
            Label{{load.left, load.top - 24}, "Товар на усилвателя", 15, Anchor::Start, black});
        labels.push_back(Label{{load.left - 6, load.top - 12}, "Ом", 12, Anchor::End, black});
        addFrequencyGrid(drawing, load);
        addFigureGrid(drawing, load, ohmsStep, 0,
                      [](double figure) { return showResult(figure, "."); });
        addCurve(paths, load, plot.designLoad, loadColour, 1.5, true);
        if (!plot.partsLoad.empty())
            addCurve(paths, load, plot.partsLoad, loadColour, 2, false);
    }

    // The legend.
    const double left = width - legendWidth;
    // The legend starts level with the plot's top. Each swatch is drawn 4 above the text line it
    // marks, before line moves y down.
    double y = frame.top + 4;
    const auto line = [&](const std::string& text) {
        labels.push_back(Label{{left + 34, y}, text, textSize, Anchor::Start, black});
        y += lineHeight;
    };
    const auto swatch = [&](Colour colour, double lineWidth, bool dashed) {
        paths.push_back(Path{{{left, y - 4}, {left + 26, y - 4}}, colour, lineWidth, dashed});
    };
    // The two grey swatches tell solid for the parts from dashed for the design, or for the
    // nearest parts when there are figures.
    swatch(grey, 2, false);
    line((plot.chosen ? "избрани части от " : "части от ") + seriesName);
    swatch(grey, 1.5, true);
    line(plot.figures ? "най-близки части от " + seriesName : std::string("по изчисление"));
    y += lineHeight / 2;
    if (plot.groups.empty())
        line("Няма изчислена група.");
    for (const ResponsePlot::GroupCurves& group : plot.groups) {
        swatch(groupColour(group.group), 3, false);
        line(std::string(caption(group.group)));
        line(polarityText(group));
        // Only the electrical plot's legend lists the −3 dB edges.
        if (!plot.sound)
            line(minus3dBText(group));
        if (group.parts.empty())
            line("няма части от " + seriesName);
        y += lineHeight / 2;
    }
    if (!plot.groups.empty()) {
        swatch(black, 3, false);
        line("Сума");
    }
    if (plot.stray) {
        line("отклонява се от сумата на");
        line("мощностите с до " + oneDecimalText(plot.stray->decibels, ".") + " dB");
        line("при " + std::to_string(std::lround(plot.stray->frequency)) + " Hz");
    }
    if (plot.figures) {
        y += lineHeight / 2;
        line("избраните части:");
        line("отклонение " + decimalsText(plot.figures->deviation.total, 2, ".") + " dB");
        if (plot.figures->before)
            line("с най-близките " + decimalsText(*plot.figures->before, 2, ".") + " dB");
        line("разсейване " + decimalsText(plot.figures->spread, 2, ".") + " dB");
        if (plot.figures->stopped)
            line("търсенето е спряно");
    }
    if (plot.loadMinimum) {
        y += lineHeight / 2;
        swatch(loadColour, 3, false);
        line("Товар на усилвателя");
        line(loadMinimumText(*plot.loadMinimum));
    }
    return drawing;
}

bool isFinite(const ResponsePlot& plot)
{
    // An empty curve counts as finite, so curves left out do not fail the check.
    const auto finite = [](const std::vector<double>& figures) {
        return std::all_of(figures.begin(), figures.end(),
                           [](double figure) { return std::isfinite(figure); });
    };
    return finite(plot.designSum) && finite(plot.partsSum) && finite(plot.designLoad) &&
           finite(plot.partsLoad) && finite(plot.designSumPhase) && finite(plot.partsSumPhase) &&
           std::all_of(plot.groups.begin(), plot.groups.end(),
                       [&](const ResponsePlot::GroupCurves& group) {
                           return finite(group.design) && finite(group.parts) &&
                                  finite(group.designPhase) && finite(group.partsPhase);
                       });
}
