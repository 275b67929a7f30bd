/*
 * Tells, for a number out of a double's range, whether it is too small rather than too large, by
 * placing its first significant digit against the decimal point and adding the exponent.
 */
#include "numbertext.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool underflowsToZero(std::string_view number)
{
    std::size_t at = 0;
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
        ++at;
    while (at < number.size() && number[at] == '0')
        ++at;
    long long place = 0; // digits left of the point, or minus zeros right of it
    while (at < number.size() && isDigit(number[at])) {
        ++place;
        ++at;
    }
    if (at < number.size() && number[at] == '.') {
        ++at;
        // Only with no nonzero digit before the point do the zeros after it move the first
        // significant digit right; later digits add nothing.
        if (place == 0) {
            while (at < number.size() && number[at] == '0') {
                --place;
                ++at;
            }
        }
        while (at < number.size() && isDigit(number[at]))
            ++at;
    }
    long long exponent = 0;
    if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
        ++at;
        bool negative = false;
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            negative = number[at++] == '-';
        // Bounded: any exponent this large is out of range either way.
        while (at < number.size() && isDigit(number[at]))
            exponent = std::min(exponent * 10 + (number[at++] - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    // For "1e-400", place 1 plus exponent −400 is −399, so true; for "0.001e400", −2 plus 400 is
    // 398, so false.
    return place + exponent <= 0;
}
