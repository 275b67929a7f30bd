#include "telling.h"

#include "display.h"
#include "messages.h"
#include "options.h"
#include "partslist.h"
#include "responseplot.h"
#include "roomplot.h"
#include "savefile.h"
#include "sheet.h"
#include "spice.h"
#include "standardvalues.h"
#include "tables.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <variant>
#include <vector>

namespace {

// The locale's decimal separator, as the results show it.
std::string localeSeparator()
{
    return QLocale().decimalPoint().toUtf8().toStdString();
}

// Whether every figure of the ratings is a number a double holds.
bool isFinite(const std::vector<PartRating>& ratings)
{
    return std::all_of(ratings.begin(), ratings.end(), [](const PartRating& part) {
        return std::isfinite(part.peak) && std::isfinite(part.music.value_or(0));
    });
}

// Whether every figure --optimise prints is a number a double holds.
bool isFinite(const Optimised& optimised)
{
    const Deviation& deviation = optimised.deviation;
    return std::isfinite(deviation.total) && std::isfinite(optimised.spread) &&
           std::isfinite(optimised.before.value_or(0));
}

// Says that the series has no parts for `components`, on standard error.
void sayUnsuggested(const std::vector<Unsuggested>& components, std::string_view separator)
{
    write(stderr, "brelkot: няма стандартни стойности от " +
                      valueText(smallestSuggested, separator) + " до " +
                      valueText(largestSuggested, separator) + " за " +
                      namesOfComponents(components) + '\n');
}

void sayTooLarge(const std::vector<Unsuggested>& components)
{
    write(stderr, "brelkot: " + std::string(resultTooLargeMessage) +
                      (components.empty() ? "" : ": " + namesOfComponents(components)) + '\n');
}

void sayLoadBelow(const LoadBelowLeast& below, double least, Series series,
                  std::string_view separator)
{
    write(stderr, "brelkot: " + loadBelowText(below, least, series, separator) + '\n');
}

// The build sheet of the parts the plot draws: the series' nearest (E12's
// unless told) or those chosen, rated for an amplifier of `watts`; nothing
// where a PDF cannot be drawn.
std::optional<std::string> sheetDocument(const Request& request, const Evaluation& evaluation,
                                         double watts, std::string_view separator)
{
    const PartsChoice& bought = evaluation.parts();
    const Evaluation drawn(evaluation,
                           PartsChoice{bought.series.value_or(Series::E12), bought.chosen});
    const std::vector<Drawing> pages = buildSheet(drawn, watts, request.commandLine, separator);
    return sheetInPdf(*request.sheet) ? pdfDocument(pages) : svgDocument(pages);
}

// What --spin or --polar draws, as an SVG document; nothing where a figure
// is too large to draw.
std::optional<std::string> roomDrawing(const Request& request, const Evaluation& evaluation)
{
    if (request.spin) {
        const SpinPlot plot = spinPlot(evaluation);
        if (!isFinite(plot))
            return std::nullopt;
        return svgDocument(spinDrawing(plot, plotWidth, spinHeight));
    }
    const PolarPlot plot = polarPlot(evaluation, *polarOrbit(request));
    if (!isFinite(plot))
        return std::nullopt;
    return svgDocument(polarDrawing(plot, plotWidth, polarHeight));
}

// What --spl, --spin or --polar prints.
std::optional<std::string> soundTable(const Request& request, const Evaluation& evaluation,
                                      std::string_view separator)
{
    const SoundResponse& sound = evaluation.sound();
    if (request.spin)
        return spinLines(sound, evaluation.inverted(), separator);
    if (const std::optional<Orbit> orbit = polarOrbit(request))
        return polarLines(sound, evaluation.inverted(), *orbit, separator);
    return soundLines(sound, evaluation.inverted(), separator);
}

} // namespace

int tell(const Request& request, const Command& command)
{
    const std::string separator = localeSeparator();
    const CrossoverDesign& design = command.design;
    // With --optimise, its choice of parts stands for the series' nearest,
    // and so does a design file's own choice.
    PartsChoice bought = command.saved.value_or(PartsChoice{design.series, {}});
    std::optional<Optimised> optimised;
    if (command.optimise) {
        auto found = optimise(design);
        if (const auto* missing = std::get_if<MissingParts>(&found)) {
            // Nothing optimised, printed or written.
            if (!missing->unsuggested.empty())
                sayUnsuggested(missing->unsuggested, separator);
            if (!missing->tooLarge.empty())
                sayTooLarge(missing->tooLarge);
            return Failure;
        }
        if (const auto* below = std::get_if<LoadBelowLeast>(&found)) {
            sayLoadBelow(*below, *design.aims.leastLoad, *design.series, separator);
            return Failure;
        }
        optimised = std::get<Optimised>(std::move(found));
        bought = optimised->parts;
    }
    const Evaluation evaluation(design, bought, separator);
    const Crossover& crossover = evaluation.crossover();
    const Calculation& calculation = evaluation.calculation();

    // A part the series has none for, where a table or a file takes the
    // series' parts (the plot's are E12's unless told), or one no double
    // holds: named, and then no table of the response is printed and no
    // file written, which would leave its group out of a sum or a load that
    // the amplifier does drive.
    MissingParts missing = evaluation.missing();
    if (!bought.series)
        missing.unsuggested =
            missingParts(crossover, evaluation.components(), evaluation.networks(), Series::E12)
                .unsuggested;
    const bool writes = request.plot || request.frd || request.spice || request.sheet;
    // What the parts must withstand, from the circuit the amplifier drives.
    const bool rated = request.ratings || (request.parts && request.power);
    const bool heard = request.spl || request.spin || request.polar;
    if (!(bought.series && (request.response || request.impedance || heard || rated || writes)) &&
        !request.plot && !request.sheet)
        missing.unsuggested.clear();
    std::vector<Unsuggested>& unsuggested = missing.unsuggested;
    std::vector<Unsuggested>& tooLarge = missing.tooLarge;
    const bool blocked = missing.any();
    bool tableTooLarge = false;

    if (rated) {
        if (!blocked) {
            const std::vector<PartRating> ratings = partRatings(evaluation, command.power);
            tableTooLarge = !isFinite(ratings);
            if (!tableTooLarge) {
                write(stdout, request.parts ? ratedPartsLines(ratings, separator)
                                            : ratingsLines(ratings, separator));
            }
        }
    } else if (request.parts) {
        write(stdout, partsLines(evaluation, separator, unsuggested));
    } else if (request.response || request.impedance || heard) {
        const Response& response = evaluation.response();
        if (!blocked && !response.groups().empty()) {
            const std::optional<std::string> lines =
                request.response    ? responseLines(response, separator)
                : request.impedance ? impedanceLines(response, separator)
                                    : soundTable(request, evaluation, separator);
            tableTooLarge = !lines;
            write(stdout, lines.value_or(""));
        }
    } else if (optimised) {
        tableTooLarge = !isFinite(*optimised);
        if (!tableTooLarge)
            write(stdout, optimisedLines(evaluation, *optimised, separator));
    } else {
        write(stdout, resultLines(evaluation.components(), design.series, separator));
    }
    if (!flushed("резултатите не могат да се запишат"))
        return Failure;

    int status = Success;
    // Each file whole or not at all, and why not in Bulgarian.
    const auto save = [&](std::string_view option, std::string_view what,
                          const std::function<std::optional<std::string>()>& text) {
        if (!option.data() || blocked)
            return;
        const std::optional<std::string> bytes = text();
        if (!bytes) {
            tableTooLarge = true;
            return;
        }
        const std::string path(option);
        if (const std::optional<std::string> problem = replaceFile(path, *bytes)) {
            write(stderr, "brelkot: " + std::string(what) + " не може да се запише в " +
                              quotedName(path) + ": " + *problem + '\n');
            status = Failure;
        }
    };
    save(request.plot.value_or(std::string_view()), "графиката",
         [&]() -> std::optional<std::string> {
             if (request.spin || request.polar)
                 return roomDrawing(request, evaluation);
             const bool withLoad = design.loudspeakers.any() || request.impedance;
             const PartsChoice drawn{bought.series.value_or(Series::E12), bought.chosen};
             // With a choice, the nearest parts dashed beside it, as the windows draw it.
             const Optimised* figures = optimised ? &*optimised : nullptr;
             const ResponsePlot plot = request.spl ? soundPlot(design, drawn, withLoad, figures)
                                                   : responsePlot(design, drawn, withLoad, figures);
             if (!isFinite(plot))
                 return std::nullopt;
             return svgDocument(responseDrawing(plot, plotWidth, plotHeightOf(plot)));
         });
    save(request.frd.value_or(std::string_view()), "характеристиката",
         [&]() -> std::optional<std::string> {
             const std::optional<std::vector<ResponsePoint>> sum =
                 soundSum(evaluation.sound(), evaluation.inverted());
             if (!sum)
                 return std::nullopt;
             return sumFileText(*sum, request.commandLine);
         });
    save(request.spice.value_or(std::string_view()), "схемата",
         [&]() -> std::optional<std::string> {
             auto netlist = spiceNetlist(evaluation, request.commandLine);
             if (const auto* problem = std::get_if<NetlistProblem>(&netlist)) {
                 tooLarge.insert(tooLarge.end(), problem->outOfRange.begin(),
                                 problem->outOfRange.end());
                 return std::nullopt;
             }
             return std::get<std::string>(std::move(netlist));
         });
    if (request.sheet && !blocked) {
        // A PDF is drawn by cairo: where it cannot be, that is said.
        const std::optional<std::string> sheet =
            sheetDocument(request, evaluation, command.power, separator);
        if (sheet) {
            save(*request.sheet, "листът", [&] { return sheet; });
        } else {
            write(stderr, "brelkot: листът не може да се запише в " +
                              quotedName(std::string(*request.sheet)) + ": " + pdfUnavailable +
                              '\n');
            status = Failure;
        }
    }
    if (!unsuggested.empty()) {
        sayUnsuggested(unsuggested, separator);
        status = Failure;
    }
    if (calculation.overflowed || !tooLarge.empty() || tableTooLarge) {
        sayTooLarge(tooLarge);
        return Failure;
    }
    return status;
}
