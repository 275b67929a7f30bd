#include "suggestion.h"

#include <QLocale>

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

QString suggestionText(std::string_view unit, double value, std::string_view separator)
{
    const std::string units(unit);
    const std::string series(name(windowSeries));
    const std::optional<Suggestion> s = suggest(value, windowSeries);
    if (!s) {
        return QString::fromStdString(series + ": няма стандартна стойност от " +
                                      valueText(smallestSuggested, separator) + " до " +
                                      valueText(largestSuggested, separator) + ' ' + units);
    }
    std::string text = series + ": най-близо " + valueText(s->nearest, separator) + ' ' + units +
                       " (" + deviationText(s->nearestDeviation, separator) + ")";
    if (s->hasPair) {
        text += ", двойка " + pairText(*s, separator) + ' ' + units + " (" +
                pairDeviationText(*s, separator) + ")";
    }
    return QString::fromStdString(text);
}
