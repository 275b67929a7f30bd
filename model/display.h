#pragma once

#include <string>
#include <string_view>

// Rounds to two decimals, deciding on the exact binary value of the double;
// a value exactly halfway goes to the even neighbour (0.125 -> 0.12,
// 0.375 -> 0.38, while 1.115, stored as 1.11499999..., goes to 1.11).
double roundToCents(double value);

// The default text of a number: at most 15 significant digits, no grouping,
// no trailing zeros or separator, exponent form ("1.5E+20") only from 1E+15.
std::string numberText(double value, std::string_view decimalSeparator);

// What an output box shows for a computed value.
std::string showResult(double value, std::string_view decimalSeparator);

// A signed figure to `decimals` (at least 1) decimals: "−3.0", "3.50",
// "0.0" (never "−0.0"), with "−" for minus; "−∞" for minus infinity and "-"
// for a figure that is none.
std::string decimalsText(double value, int decimals, std::string_view decimalSeparator);
// To one decimal, as levels and deviations show.
std::string oneDecimalText(double value, std::string_view decimalSeparator);

// A text from outside the program as a message may show it: control
// characters (U+0000–U+001F, U+007F–U+009F) as "\u001b" and bytes that are
// not UTF-8 as "\xff", so that nothing a file or a name holds reaches a
// terminal or forges a line of its own.
std::string escapedText(std::string_view text);

// A text as a message names it: escaped, in Bulgarian quotes, and a text of
// more than forty characters by its first forty and "…".
std::string quotedText(std::string_view text);

// A file's name or path as a message names it: escaped and in Bulgarian
// quotes, whole, since it is what tells the user which file.
std::string quotedName(std::string_view path);
