/*
 * Tests the text written for numeric results and for quoted texts and names. showResult is held
 * both to fixed cases, including halves, huge and non-finite values and other separators, and to
 * numberText of roundToCents at random nearby values, so its shortcut from cents and the general
 * path must agree. quotedText escapes controls and bytes that are not UTF-8 and cuts at forty
 * characters, while quotedName escapes alike but never cuts.
 */
#include "display.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>

namespace {

// One expected showResult: the value, the decimal separator passed in and the exact text it must
// give.
struct DisplayCase
{
    double value;
    const char* separator;
    std::string text;
};

class ShowResultTest : public testing::TestWithParam<DisplayCase>
{
};

TEST_P(ShowResultTest, RoundsToCentsAndWritesTheDefaultNumberText)
{
    // The value is streamed after the check so a failure prints which input broke.
    EXPECT_EQ(showResult(GetParam().value, GetParam().separator), GetParam().text)
        << GetParam().value;
}

// Whole results carry no trailing zeros: 3 gives "3" and 2.5 gives "2.5", and anything under half
// a cent, of either sign, gives "0" with no minus.
INSTANTIATE_TEST_SUITE_P(
    Values, ShowResultTest,
    testing::Values(DisplayCase{0.42462845, ".", "0.42"}, DisplayCase{39.808917, ".", "39.81"},
                    DisplayCase{2.5, ".", "2.5"}, DisplayCase{3, ".", "3"},
                    DisplayCase{0, ".", "0"}, DisplayCase{0.004, ".", "0"},
                    // Halves go to the even neighbour, decided on the stored binary value.
                    DisplayCase{0.125, ".", "0.12"}, DisplayCase{0.375, ".", "0.38"},
                    DisplayCase{1.115, ".", "1.11"}, // stored as 1.11499999...
                    DisplayCase{0.005, ".", "0.01"}, // stored as 0.00500000000000000010...
                    DisplayCase{2.675, ".", "2.67"}, DisplayCase{0.025, ".", "0.03"},
                    DisplayCase{-0.125, ".", "-0.12"}, DisplayCase{5e-324, ".", "0"},
                    // The locale's separator, whatever it is.
                    DisplayCase{39.808917, ",", "39,81"}, DisplayCase{0.5, "٫", "0٫5"},
                    // Fifteen significant digits; exponent form from 1E+15 on.
                    DisplayCase{123456789012.345, ".", "123456789012.35"},
                    DisplayCase{999999999999999.0, ".", "999999999999999"},
                    DisplayCase{999999999999999.9, ".", "1E+15"}, DisplayCase{1e15, ".", "1E+15"},
                    DisplayCase{1.5e20, ".", "1.5E+20"}, DisplayCase{1.5e20, ",", "1,5E+20"},
                    DisplayCase{1.23456789012346e300, ".", "1.23456789012346E+300"},
                    DisplayCase{DBL_MAX, ".", "1.79769313486232E+308"},
                    DisplayCase{100000000000000.0, ".", "100000000000000"},
                    // Around 1E+13, where the text stops being written from the cents.
                    DisplayCase{9999999999999.99, ".", "9999999999999.99"},
                    DisplayCase{std::nextafter(1e13, 0.0), ".", "10000000000000"},
                    DisplayCase{-9999999999999.99, ",", "-9999999999999,99"},
                    DisplayCase{1e13, ".", "10000000000000"},
                    DisplayCase{10000000000000.01, ".", "10000000000000"},
                    DisplayCase{12345678901234.56, ".", "12345678901234.6"},
                    DisplayCase{0.05, ".", "0.05"}, DisplayCase{0.5, ".", "0.5"},
                    DisplayCase{7.1, ".", "7.1"}, DisplayCase{-0.004, ".", "0"},
                    DisplayCase{-0.0, ".", "0"}, DisplayCase{-7.25, ".", "-7.25"},
                    DisplayCase{1.5e-310, ".", "0"}, DisplayCase{HUGE_VAL, ".", "Inf"},
                    DisplayCase{NAN, ".", "NaN"}));

// Ordinary values are written straight from their cents; every value must
// read exactly as the number text of its rounded value.
class ShortcutTest : public testing::TestWithParam<double>
{
};

TEST_P(ShortcutTest, WritesWhatTheNumberTextOfTheRoundedValueReads)
{
    // Seeding with the magnitude itself makes each instance draw the same values on every run, so
    // a failure reproduces.
    std::mt19937_64 engine(GetParam());
    std::uniform_real_distribution<double> scale(0.0, 1.0);
    // A draw of 0.75 gives round(600 − 400) / 400 = 0.5, so x = base + 0.5; every x is a multiple
    // of 0.0025 within one unit of the base.
    for (int i = 0; i < 2000; ++i) {
        // Up to a hundred cents either side of the value, in steps of a
        // quarter cent, so that exact halves and .xx5 both occur.
        const double x = GetParam() + std::round(scale(engine) * 800 - 400) / 400;
        // Each x is also tried one representable step either side and negated, so values just
        // under and just over an exact half are both met.
        for (const double v : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL), -x}) {
            EXPECT_EQ(showResult(v, ","), numberText(roundToCents(v), ",")) << v;
        }
    }
}

// The magnitudes straddle 1E+13, where the display cases show the cents shortcut ending, and stop
// just below 1E+15, where exponent form begins.
INSTANTIATE_TEST_SUITE_P(Magnitudes, ShortcutTest,
                         testing::Values(0.0, 1.0, 39.0, 1e6, 123456789.0, 1e12, 9999999999998.0,
                                         1e13, 1e14, 999999999999999.0));

// One expected quotedText: the raw bytes and their quoted form between „ and “.
struct QuotedCase
{
    std::string text;
    std::string quoted;
};

class QuotedTextTest : public testing::TestWithParam<QuotedCase>
{
};

TEST_P(QuotedTextTest, EscapesControlsAndStrayBytesAndCutsAtFortyCharacters)
{
    EXPECT_EQ(quotedText(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTest,
    testing::Values(QuotedCase{"E12", "„E12“"},
                    QuotedCase{"\x1b]0;pwned\x07\x1b[2J", "„\\u001b]0;pwned\\u0007\\u001b[2J“"},
                    QuotedCase{std::string("8\0\n\x7f", 4), "„8\\u0000\\u000a\\u007f“"},
                    // U+009B, the terminal's one-byte escape, and bytes that are no UTF-8.
                    QuotedCase{"\xc2\x9b"
                               "2J\xff\xc3",
                               "„\\u009b2J\\xff\\xc3“"},
                    QuotedCase{"\xe0\x80\x80\xed\xa0\x80", "„\\xe0\\x80\\x80\\xed\\xa0\\x80“"},
                    QuotedCase{"Ω\u00a0€𝄞", "„Ω\u00a0€𝄞“"},
                    QuotedCase{std::string(40, 'x'), "„" + std::string(40, 'x') + "“"},
                    QuotedCase{std::string(200, 'x'), "„" + std::string(40, 'x') + "…“"},
                    // Forty characters, not forty bytes.
                    QuotedCase{[] {
                                   // Forty-one two-byte letters take 82 bytes; the quoted form
                                   // keeps forty of them, 80 bytes, where a cut at forty bytes
                                   // would keep only twenty letters.
                                   std::string text;
                                   for (int i = 0; i < 41; ++i)
                                       text += "Ж";
                                   return text;
                               }(),
                               [] {
                                   std::string text = "„";
                                   for (int i = 0; i < 40; ++i)
                                       text += "Ж";
                                   return text + "…“";
                               }()}));

TEST(QuotedName, EscapesButNeverCutsAPath)
{
    // The path runs well past forty characters and holds a control and an invalid byte, which are
    // escaped while every character is kept with no ellipsis.
    const std::string path = "/home/builder/" + std::string(60, 'a') + "/\x1b\xff.zma";
    EXPECT_EQ(quotedName(path), "„/home/builder/" + std::string(60, 'a') + "/\\u001b\\xff.zma“");
}

TEST(RoundToCents, KeepsWholeNumbersAndTheLargestMagnitudes)
{
    // Beyond 2^53 every double is whole, so such values must come back unchanged; −2.675 rounds
    // like 2.675 in the display cases, to −2.67.
    EXPECT_EQ(roundToCents(DBL_MAX), DBL_MAX);
    EXPECT_EQ(roundToCents(9007199254740993.0), 9007199254740993.0);
    EXPECT_EQ(roundToCents(-2.675), -2.67);
}

} // namespace
