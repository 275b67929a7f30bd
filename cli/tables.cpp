/*
 * Turns evaluated crossover results into the command line's tab-separated tables, and into the
 * response file of the sum. Each table function walks the third-octave frequencies and formats
 * figures with the caller's decimal separator. The optional tables return nothing as soon as one
 * figure is not finite, so a caller prints either the whole table or none of it. The tables of the
 * sound, and the response table with the polarity it chooses, end with a polarity line from the
 * same `inverted` vector that made their sums, so the line says how the printed sum was connected.
 */
#include "tables.h"

#include "display.h"
#include "driver.h"
#include "frd.h"
#include "spin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// A figure in whole units, with the minus the levels use.
std::string wholeText(double value)
{
    // Rounds first and then prints the magnitude after a Unicode minus, so −2.6 gives "−3", while
    // −0.4 rounds to 0 and prints "0" without a sign.
    const long rounded = std::lround(value);
    return (rounded < 0 ? "−" : "") + std::to_string(rounded < 0 ? -rounded : rounded);
}

// A level as the tables print it; nothing where it is not a number a double
// holds, which extreme data-sheet numbers can give.
std::optional<std::string> levelText(std::complex<double> figure, std::string_view separator)
{
    // A zero pressure can give minus infinity decibels. That, like NaN or plus infinity, yields
    // nothing rather than text.
    const double decibels = level(figure);
    if (!std::isfinite(decibels))
        return std::nullopt;
    return oneDecimalText(decibels, separator);
}

// What to buy with its unit, "-" alone where nothing listed is enough.
std::string toBuyText(Component kind, std::optional<double> rating, std::string_view separator)
{
    // A rating fills two columns, number then unit, while the dash fills one.
    return rating ? ratingNumber(kind, *rating, separator) + '\t' + std::string(ratingUnit(kind))
                  : "-";
}

// The line of a part to order: kind, value and unit, with ratings what to
// buy, and how many.
std::string orderLine(const PartToOrder& part, bool rated, std::string_view separator)
{
    // Columns are kind, value, unit, then with `rated` what to buy, and always the count last.
    return std::string(partName(part.kind)) + '\t' + valueText(part.thousandths, separator) + '\t' +
           std::string(unit(part.kind)) +
           (rated ? '\t' + toBuyText(part.kind, part.rating, separator) : "") + '\t' +
           std::to_string(part.count) + '\n';
}

// What a part takes: watts or amperes, peak then music, or a capacitor's
// peak volts.
std::string figuresText(const PartRating& part, std::string_view separator)
{
    // Any kind that is neither a resistor nor a capacitor takes amperes.
    const std::string figureUnit = part.kind == Component::Resistor    ? "W"
                                   : part.kind == Component::Capacitor ? "V"
                                                                       : "A";
    std::string text = decimalsText(part.peak, 2, separator) + '\t' + figureUnit;
    // The music figure and its unit are added only where the rating has one.
    if (part.music)
        text += '\t' + decimalsText(*part.music, 2, separator) + '\t' + figureUnit;
    return text;
}

// Each group's polarity, as the tables of the sound end.
std::string polarityLine(const std::vector<bool>& inverted)
{
    // One sign column for each entry of `inverted`, in the groups' order.
    std::string line = "Полярност";
    for (bool groupInverted : inverted)
        line += groupInverted ? "\t−" : "\t+";
    return line + '\n';
}

} // namespace

std::optional<std::string> responseLines(const Response& response, std::string_view separator)
{
    // The polarity is chosen once, so the sum column and the closing polarity line agree.
    const std::vector<bool> inverted = choosePolarity(response);
    std::string lines = "Hz";
    for (Group group : response.groups())
        lines += '\t' + std::string(caption(group));
    lines += "\tСума\n";
    for (double frequency : thirdOctaves) {
        lines += numberText(frequency, separator);
        // The loop runs one index past the groups: with two groups, i = 0 and 1 are their levels
        // and i = 2 is the sum.
        for (std::size_t i = 0; i <= response.groups().size(); ++i) {
            const std::optional<std::string> text =
                levelText(i < response.groups().size() ? response.pressure(i, frequency)
                                                       : response.sum(inverted, frequency),
                          separator);
            // A single figure that is not finite drops the whole table.
            if (!text)
                return std::nullopt;
            lines += '\t' + *text;
        }
        lines += '\n';
    }
    lines += polarityLine(inverted);
    for (std::size_t i = 0; i < response.groups().size(); ++i) {
        lines += "−3 dB\t" + std::string(caption(response.groups()[i]));
        // Each −3 dB point is whole hertz, or "-" where the group has none.
        for (const std::optional<int>& point : minus3dBPoints(response, i))
            lines += '\t' + (point ? std::to_string(*point) : "-");
        lines += '\n';
    }
    return lines;
}

// The amplifier's load, as --impedance prints it; nothing where it is not
// finite.
std::optional<std::string> impedanceLines(const Response& response, std::string_view separator)
{
    std::string lines = "Hz\tОм\t°\n";
    for (double frequency : thirdOctaves) {
        const std::complex<double> load = response.load(frequency);
        // Both parts are checked because the magnitude and phase printed next are derived from
        // them.
        if (!std::isfinite(load.real()) || !std::isfinite(load.imag()))
            return std::nullopt;
        // The phase comes from std::arg in radians, in (−π, π], turned into whole degrees.
        lines += numberText(frequency, separator) + '\t' + showResult(std::abs(load), separator) +
                 '\t' + wholeText(std::arg(load) * 180 / std::numbers::pi) + '\n';
    }
    const LoadMinimum minimum = loadMinimum(response);
    // The table's last line reports the minimum, so a minimum that is not finite also drops the
    // table.
    if (!std::isfinite(minimum.ohms))
        return std::nullopt;
    return lines + "Минимум\t" + showResult(minimum.ohms, separator) + '\t' +
           std::to_string(std::lround(minimum.frequency)) + '\n';
}

std::string partsLines(const Evaluation& evaluation, std::string_view separator,
                       std::vector<Unsuggested>& unsuggested)
{
    std::string lines;
    // partsToOrder adds to `unsuggested` each component it finds no parts for, so the caller can
    // name them.
    for (const PartToOrder& part :
         partsToOrder(evaluation.components(), evaluation.bought(), unsuggested))
        lines += orderLine(part, false, separator);
    return lines;
}

std::string ratedPartsLines(const std::vector<PartRating>& ratings, std::string_view separator)
{
    std::string lines;
    for (const PartToOrder& part : ratedPartsToOrder(ratings))
        lines += orderLine(part, true, separator);
    return lines;
}

std::string ratingsLines(const std::vector<PartRating>& ratings, std::string_view separator)
{
    std::string lines;
    for (const PartRating& part : ratings) {
        // A pair's part gets its letter after a space, so "C1" becomes "C1 a"; a zero `ofPair`
        // adds nothing.
        lines += std::string(caption(part.group)) + '\t' + std::string(part.label) +
                 (part.ofPair ? std::string{' ', part.ofPair} : "") + '\t' +
                 valueText(part.thousandths, separator) + '\t' + std::string(unit(part.kind)) +
                 '\t' + figuresText(part, separator) + '\t' +
                 toBuyText(part.kind, part.toBuy, separator) + '\n';
    }
    return lines;
}

std::optional<std::string> soundLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                      std::string_view separator)
{
    std::string lines = "Hz";
    for (Group group : sound.groups())
        lines += '\t' + std::string(caption(group));
    lines += "\tСума\tФаза\n";
    for (double frequency : thirdOctaves) {
        lines += numberText(frequency, separator);
        for (const std::complex<double>& pressure : sound.pressures(frequency)) {
            const std::optional<std::string> text = levelText(pressure, separator);
            if (!text)
                return std::nullopt;
            lines += '\t' + *text;
        }
        const std::complex<double> sum = sound.sum(inverted, frequency);
        const std::optional<std::string> text = levelText(sum, separator);
        if (!text)
            return std::nullopt;
        // Whole degrees from −179 to 180.
        long degrees = std::lround(std::arg(sum) * 180 / std::numbers::pi);
        // Rounding can reach −180 when the phase is just above −π, for example −179.6°. Moving
        // that to 180 keeps the range.
        if (degrees <= -180)
            degrees += 360;
        lines += '\t' + *text + '\t' + wholeText(double(degrees)) + '\n';
    }
    return lines + polarityLine(inverted);
}

std::optional<std::string> spinLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                     std::string_view separator)
{
    std::string lines = "Hz\tОс\tПрозорец\tОтражения\tМощност\tСтая\tИН\tИН отражения\n";
    for (double frequency : thirdOctaves) {
        const Spin spin = spinAt(sound, inverted, frequency);
        lines += numberText(frequency, separator);
        for (double figure : {spin.on, spin.window, spin.reflections, spin.power, spin.inRoom,
                              spin.powerIndex, spin.reflectionsIndex}) {
            if (!std::isfinite(figure))
                return std::nullopt;
            lines += '\t' + oneDecimalText(figure, separator);
        }
        lines += '\n';
    }
    return lines + polarityLine(inverted);
}

std::optional<std::string> polarLines(const SoundResponse& sound, const std::vector<bool>& inverted,
                                      Orbit orbit, std::string_view separator)
{
    std::string lines = "Hz";
    for (std::size_t k = 0; k < polarAngles; ++k)
        lines += '\t' + wholeText(double(k) * 10 - 180);
    lines += '\n';
    for (double frequency : thirdOctaves) {
        lines += numberText(frequency, separator);
        for (double decibels : polarLevels(sound, inverted, orbit, frequency)) {
            // Nothing at all is heard behind a loudspeaker in a wall.
            if (decibels == -std::numeric_limits<double>::infinity()) {
                lines += "\t-";
                continue;
            }
            // Any other figure that is not finite, such as NaN or plus infinity, drops the table.
            if (!std::isfinite(decibels))
                return std::nullopt;
            lines += '\t' + oneDecimalText(decibels, separator);
        }
        lines += '\n';
    }
    return lines + polarityLine(inverted);
}

const std::vector<double>& responseFileFrequencies()
{
    // Built once on the first call and shared after it.
    static const std::vector<double> frequencies = [] {
        std::vector<double> out;
        // k runs from ceil(48·log2 0.01) = −318 to floor(48·log2 40) = 255, giving 574 points from
        // about 10.13 Hz to 39.74 kHz, all inside 10 Hz to 40 kHz.
        for (int k = int(std::ceil(48 * std::log2(10.0 / 1000)));
             k <= int(std::floor(48 * std::log2(40000.0 / 1000))); ++k)
            out.push_back(1000 * std::exp2(k / 48.0));
        return out;
    }();
    return frequencies;
}

std::optional<std::vector<ResponsePoint>> soundSum(const SoundResponse& sound,
                                                   const std::vector<bool>& inverted)
{
    std::vector<ResponsePoint> points;
    for (double frequency : responseFileFrequencies()) {
        const std::complex<double> sum = sound.sum(inverted, frequency);
        const double decibels = level(sum);
        if (!std::isfinite(decibels))
            return std::nullopt;
        double degrees = std::arg(sum) * 180 / std::numbers::pi;
        // The phase is not rounded here. std::arg can return −π exactly, for a negative real part
        // with a negative-zero imaginary part, and that is moved to 180.
        if (degrees <= -180)
            degrees += 360;
        points.push_back({frequency, decibels, degrees});
    }
    return points;
}

std::string resultLines(const std::vector<ComponentValue>& components, std::optional<Series> series,
                        std::string_view decimalSeparator)
{
    std::string lines;
    for (const ComponentValue& component : components) {
        lines += std::string(caption(component.group)) + '\t' + std::string(component.label) +
                 '\t' + component.text + '\t' + std::string(unit(component.kind));
        if (series) {
            // suggest gives nothing where the series has no part for the value. The four dashes
            // keep the columns the same width as a suggestion's.
            if (const std::optional<Suggestion> s = suggest(component.value, *series)) {
                lines += '\t' + valueText(s->nearest, decimalSeparator) + '\t' +
                         deviationText(s->nearestDeviation, decimalSeparator) + '\t' +
                         pairText(*s, decimalSeparator) + '\t' +
                         pairDeviationText(*s, decimalSeparator);
            } else {
                lines += "\t-\t-\t-\t-";
            }
        }
        lines += '\n';
    }
    return lines;
}

std::string optimisedLines(const Evaluation& chosen, const Optimised& optimised,
                           std::string_view separator)
{
    std::string lines;
    for (const ComponentValue& component : chosen.components()) {
        // Each component's parts are found by its `order` and dereferenced, so every component
        // needs a bought entry there.
        const Bought& parts = *chosen.bought()[component.order];
        double value = 0;
        // Parts are held in thousandths and summed in units: parts of 2200 and 1000 make 3.2.
        for (std::int64_t part : parts)
            value += double(part) / 1000;
        lines += std::string(caption(component.group)) + '\t' + std::string(component.label) +
                 '\t' + component.text + '\t' + std::string(unit(component.kind)) + '\t' +
                 boughtText(parts, separator) + '\t' +
                 deviationText((value - component.value) / component.value * 100, separator) + '\n';
    }
    const auto decibels = [&](double figure) { return decimalsText(figure, 2, separator); };
    const std::vector<Group>& groups = chosen.response().groups();
    // Deviations are indexed by the response's groups, so `deviation.groups` must hold at least as
    // many entries.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        lines += "Отклонение\t" + std::string(caption(groups[i])) + '\t' +
                 decibels(optimised.deviation.groups[i]) + "\tdB\n";
    }
    lines += "Отклонение\tСума\t" + decibels(optimised.deviation.sum) + "\tdB\n";
    lines += "Отклонение\tОбщо\t" + decibels(optimised.deviation.total) + "\tdB\tпреди\t" +
             (optimised.before ? decibels(*optimised.before) : "-") + "\tdB\n";
    lines += "Разсейване\t" + decibels(optimised.spread) + "\tdB\n";
    // As --impedance tells it: where an amplifier may give up.
    return lines + "Товар\tнай-малко\t" + showResult(optimised.load.ohms, separator) +
           "\tОм\tпри\t" + std::to_string(std::lround(optimised.load.frequency)) + "\tHz\n";
}

std::string sumFileText(const std::vector<ResponsePoint>& sum, std::string_view commandLine)
{
    // BRELKOT_VERSION is pasted into the string literal when compiling. The three comment lines
    // (the program and version, the command line, the columns' units) come before the points.
    return frdText({"Brelkot " BRELKOT_VERSION ": сумата, която микрофонът ще измери",
                    std::string(commandLine), "Hz, dB SPL, °"},
                   sum);
}
