#include "display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// |value| in cents, rounded half to even on the exact binary value. Requires
// a finite |value| below 2^52, so that it has a fractional part to round.
std::uint64_t centsOf(double value)
{
    // |value| = significand * 2^exponent exactly, with an integer significand.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent; // |value| = significand / 2^shift
    if (shift >= 64)
        return 0; // the remainder is always under half a cent

    // cents = significand * 100 / 2^shift, rounded half to even.
    const std::uint64_t hundredfold = significand * 100; // below 2^60
    std::uint64_t cents = hundredfold >> shift;
    const std::uint64_t remainder = hundredfold - (cents << shift);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && (cents & 1) != 0))
        ++cents;
    return cents;
}

const double twoTo52 = 4503599627370496.0; // from here on every double is whole

} // namespace

double roundToCents(double value)
{
    if (!std::isfinite(value) || value == 0.0 || std::fabs(value) >= twoTo52)
        return value;

    // The double nearest to cents / 100, correctly rounded. Up to 2^53 the
    // cents are exact as a double, so one division rounds correctly.
    const std::uint64_t cents = centsOf(value);
    double rounded = 0.0;
    if (cents <= std::uint64_t{1} << 53) {
        rounded = static_cast<double>(cents) / 100;
    } else {
        char text[32];
        auto end = std::to_chars(text, text + sizeof text - 3, cents).ptr;
        *end++ = 'e';
        *end++ = '-';
        *end++ = '2';
        std::from_chars(text, end, rounded);
    }
    return std::copysign(rounded, value);
}

std::string numberText(double value, std::string_view decimalSeparator)
{
    if (value == 0.0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");

    // d.dddddddddddddde+X: fifteen significant digits, correctly rounded.
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14)
                         .ptr;
    std::string digits;
    digits += buffer[0];
    digits.append(buffer + 2, 14);
    int exponent = 0;
    std::from_chars(buffer + 17 + (buffer[17] == '+' ? 1 : 0), end, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    if (exponent >= 15) {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += "E+" + std::to_string(exponent);
    } else if (exponent >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            text += digits;
            text.append(wholeDigits - digits.size(), '0');
        } else {
            text.append(digits, 0, wholeDigits);
            text += decimalSeparator;
            text.append(digits, wholeDigits);
        }
    } else {
        text += "0";
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    }
    return text;
}

std::string showResult(double value, std::string_view decimalSeparator)
{
    // Below 1E+13 the cents have at most 15 digits, and a decimal of at most
    // 15 significant digits prints back from its nearest double unchanged, so
    // the cents can be written directly without formatting a double.
    if (!(std::fabs(value) < 1e13))
        return numberText(roundToCents(value), decimalSeparator);
    const std::uint64_t cents = centsOf(value);
    if (cents == 0)
        return "0";
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(cents / 100);
    if (const auto fraction = static_cast<char>(cents % 100); fraction != 0) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string decimalsText(double value, int decimals, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "-";
    if (std::isinf(value))
        return value < 0 ? "−∞" : "∞";
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::fixed, decimals)
                         .ptr;
    // What rounds to zero has no sign.
    const bool zero = std::all_of(buffer, end, [](char c) { return c == '0' || c == '.'; });
    std::string digits(buffer, end);
    digits.replace(digits.size() - std::size_t(decimals) - 1, 1, decimalSeparator);
    return (value < 0 && !zero ? "−" : "") + digits;
}

std::string oneDecimalText(double value, std::string_view decimalSeparator)
{
    return decimalsText(value, 1, decimalSeparator);
}

namespace {

// The length of the UTF-8 character at the start of `text`, or 0 where it is
// none: a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code point above U+10FFFF.
std::size_t characterLength(std::string_view text, char32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Escapes at most `characters` characters of `text` into `out`; returns
// whether any were left over.
bool appendEscaped(std::string& out, std::string_view text, std::size_t characters)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t count = 0; !text.empty(); ++count) {
        if (count == characters)
            return true;
        char32_t code = 0;
        const std::size_t length = characterLength(text, code);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(text[0]);
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
            text.remove_prefix(1);
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            out += "\\u00";
            out += hex[code >> 4];
            out += hex[code & 0xF];
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return false;
}

} // namespace

std::string escapedText(std::string_view text)
{
    std::string out;
    appendEscaped(out, text, std::string_view::npos);
    return out;
}

std::string quotedText(std::string_view text)
{
    std::string out = "„";
    if (appendEscaped(out, text, 40))
        out += "…";
    return out + "“";
}

std::string quotedName(std::string_view path)
{
    return "„" + escapedText(path) + "“";
}
