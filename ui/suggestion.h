#pragma once

#include "standardvalues.h"

#include <QString>

#include <string>
#include <string_view>

// The series the windows suggest parts from, in their tooltips, the drivers
// window and the copied text, until another is chosen in the drivers window.
inline constexpr Series windowSeries = Series::E12;

// The locale's decimal separator, as the windows show numbers with it.
std::string decimalSeparator();

// The standard parts of `series` for a component of `value` in `unit`, as a
// result box's tooltip says it: "E12: най-близо 27 µF (−4.1 %), двойка 18 +
// 10 µF (−0.5 %)".
QString suggestionText(Series series, std::string_view unit, double value,
                       std::string_view separator);
