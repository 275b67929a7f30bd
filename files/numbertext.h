#pragma once

#include <string_view>

// Whether a decimal number that std::from_chars found out of range is too
// close to 0 rather than too large: its decimal point's place, moved by its
// exponent, is at or left of its first significant digit. Such a number is
// 0 as near as a double comes.
bool underflowsToZero(std::string_view number);
