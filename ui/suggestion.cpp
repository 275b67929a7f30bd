/*
 * Gives the locale's decimal separator and builds the tooltip line that names a series' nearest
 * standard part, and a pair where the suggestion has one, each with its deviation.
 */
#include "suggestion.h"

#include <QLocale>

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

QString suggestionText(Series series, std::string_view unit, double value,
                       std::string_view separator)
{
    const std::string units(unit);
    const std::string seriesName(name(series));
    const std::optional<Suggestion> s = suggest(value, series);
    // Where suggest finds no value, the line names the range it covers instead.
    if (!s) {
        return QString::fromStdString(seriesName + ": няма стандартна стойност от " +
                                      valueText(smallestSuggested, separator) + " до " +
                                      valueText(largestSuggested, separator) + ' ' + units);
    }
    std::string text = seriesName + ": най-близо " + valueText(s->nearest, separator) + ' ' +
                       units + " (" + deviationText(s->nearestDeviation, separator) + ")";
    if (s->hasPair) {
        text += ", двойка " + pairText(*s, separator) + ' ' + units + " (" +
                pairDeviationText(*s, separator) + ")";
    }
    return QString::fromStdString(text);
}
