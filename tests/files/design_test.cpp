/*
 * Tests the design file format from both sides. designText turns a Design into indented JSON, and
 * parseDesign reads text back into either a Design or a FileProblem that names a line. writeDesign
 * and readDesign do the same through the file system, reporting failure as a plain message string.
 * Example designs sit beside the text they must produce or be read from, one for each format's
 * added keys, and their written texts also serve as bases for the failure rows. Round trips check
 * that writing, reading and writing again are stable, while each problem row alters one piece of a
 * base text and expects a given line and message fragment.
 */
#include "designfile.h"

#include "problemprinter.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

namespace {

// Builds the design that exampleText holds, so reading that text must yield exactly this value.
Design example()
{
    Design design;
    design.slope = Slope::Second;
    // The seven entries fill the file's lists in order: two for the woofer, three for the
    // midrange, two for the tweeter.
    design.entries = {"3000", "8", "500", "5000", "8", "5000", "8"};
    design.series = Series::E12;
    design.networks.zobel = true;
    // drivers[0] is written under "woofer", as the text shows; the midrange and tweeter keep their
    // defaults and appear as empty objects.
    DriverEntry& woofer = design.drivers[0];
    woofer.parameters.re = 5.6;
    woofer.parameters.le = 0.42;
    woofer.parameters.spl = 87.5;
    // Each impedance point is frequency, |Z| and phase, with frequencies rising, as the zma
    // problem rows below require.
    woofer.measured = {{20, 6.1, 12.3}, {1000, 7.9, 31}};
    woofer.measuredName = "woofer.zma";
    return design;
}

// The example as the file holds it; the problems below are one change each.
const std::string exampleText = R"({
    "program": "brelkot",
    "format": 1,
    "slope": 12,
    "entries": {
        "woofer": ["3000", "8"],
        "midrange": ["500", "5000", "8"],
        "tweeter": ["5000", "8"]
    },
    "series": "E12",
    "networks": {
        "zobel": true,
        "notch": false,
        "lpad": false
    },
    "drivers": {
        "woofer": {
            "re": 5.6,
            "le": 0.42,
            "spl": 87.5,
            "zma": {
                "name": "woofer.zma",
                "points": [
                    [20, 6.1, 12.3],
                    [1000, 7.9, 31]
                ]
            }
        },
        "midrange": {},
        "tweeter": {}
    }
}
)";

// A design with every key of format 2: a box, the drivers' places, measured
// responses with and without phase, the baffle, the listener and the view.
Design soundExample()
{
    // No series is set here, so the text holds "series": null.
    Design design;
    design.slope = Slope::Second;
    design.entries = {"500", "8", "500", "3000", "8", "3000", "8"};
    design.networks.lpad = true;
    // The three values land in "baffle", "distance" and "height", in that order.
    design.listening = {200, 2.5, 950};
    design.view = ResponseKind::Sound;
    DriverEntry& woofer = design.drivers[0];
    // Only the fields given here are written; a parameter left unset is left out of the driver's
    // object, which is why the midrange and tweeter objects are shorter.
    woofer.parameters = {.re = 5.6,
                         .fs = 38,
                         .qes = 0.39,
                         .qms = 3.1,
                         .spl = 87.5,
                         .vas = 40,
                         .vb = 20,
                         .y = 300,
                         .z = 25};
    // Half a box, as the drivers window may hold it.
    DriverEntry& midrange = design.drivers[1];
    midrange.parameters = {.re = 5.8, .vas = 5, .y = 700, .z = -12.5};
    // With phase false the points are written as two numbers, frequency and level, so the third
    // value must stay 0 for the read-back design to compare equal.
    midrange.response = {{{200, 84.1, 0}, {5000, 86, 0}}, false};
    midrange.responseName = "midrange.frd";
    DriverEntry& tweeter = design.drivers[2];
    tweeter.parameters = {.re = 5.2, .y = 950, .z = -25};
    tweeter.measured = {{1000, 6.1, 12.3}, {20000, 9.8, -31}};
    tweeter.measuredName = "tweeter.zma";
    // With phase true each point keeps all three numbers in the file.
    tweeter.response = {{{1000, 90.5, -12.5}, {20000, 88, -170}}, true};
    tweeter.responseName = "tweeter.frd";
    return design;
}

// Format 2's text, kept byte for byte as designText wrote that format; the problem rows search it
// for exact substrings, so its spacing must not change.
const std::string soundText = R"({
    "program": "brelkot",
    "format": 2,
    "slope": 12,
    "entries": {
        "woofer": ["500", "8"],
        "midrange": ["500", "3000", "8"],
        "tweeter": ["3000", "8"]
    },
    "series": null,
    "networks": {
        "zobel": false,
        "notch": false,
        "lpad": true
    },
    "listening": {
        "baffle": 200,
        "distance": 2.5,
        "height": 950
    },
    "view": "sound",
    "drivers": {
        "woofer": {
            "re": 5.6,
            "fs": 38,
            "qes": 0.39,
            "qms": 3.1,
            "spl": 87.5,
            "vas": 40,
            "vb": 20,
            "y": 300,
            "z": 25
        },
        "midrange": {
            "re": 5.8,
            "vas": 5,
            "y": 700,
            "z": -12.5,
            "frd": {
                "name": "midrange.frd",
                "phase": false,
                "points": [
                    [200, 84.1],
                    [5000, 86]
                ]
            }
        },
        "tweeter": {
            "re": 5.2,
            "y": 950,
            "z": -25,
            "zma": {
                "name": "tweeter.zma",
                "points": [
                    [1000, 6.1, 12.3],
                    [20000, 9.8, -31]
                ]
            },
            "frd": {
                "name": "tweeter.frd",
                "phase": true,
                "points": [
                    [1000, 90.5, -12.5],
                    [20000, 88, -170]
                ]
            }
        }
    }
}
)";

// Checks the writer's key order and spacing against soundText, adjusted to what the current writer
// adds.
TEST(DesignText, LaysTheFileOutInItsOrder)
{
    std::string text = soundText;
    // The search string is 11 characters long, so the replacement swaps exactly the format key and
    // its value.
    text.replace(text.find("\"format\": 2"), 11, "\"format\": 6");
    // Inserts a "step": false line at the same indentation right after each phase line. Neither of
    // these responses is measured in an infinite baffle; the vented example's tweeter, which is,
    // writes "step": true.
    for (const std::string phase : {"\"phase\": false,\n", "\"phase\": true,\n"})
        text.insert(text.find(phase) + phase.size(), "                \"step\": false,\n");
    // Format 3's keys at their defaults go between the view and the drivers.
    text.insert(text.find("    \"drivers\""),
                "    \"coil_dcr\": 0,\n    \"aims\": {},\n    \"choice\": null,\n");
    EXPECT_EQ(designText(soundExample()), text);
}

// A design with format 3's keys: the coils' wire, the aims, a level of 0 dB
// kept as given, and the parts a stopped search chose for the woofer and
// the padded tweeter, by their orders among the results and networks.
Design chosenExample()
{
    // Builds the design that chosenText holds, with a finished choice of parts to read and check
    // against the entries.
    Design design;
    design.slope = Slope::Second;
    // The midrange's three entries are empty, so the choice below holds parts only for the woofer
    // and the tweeter.
    design.entries = {"500", "8", "", "", "", "3000", "8"};
    design.series = Series::E12;
    design.networks.lpad = true;
    // re and spl are the exact values a choice is checked against; changing the tweeter's spl
    // makes Rp no longer a chosen part (see NotChosenWithoutTheLPad).
    design.drivers[0].parameters = {.re = 6, .spl = 87};
    design.drivers[2].parameters = {.re = 6, .spl = 90};
    // Written as "coil_dcr"; CoilTooLarge looks for "0.3," in chosenText.
    design.coilResistance = 0.3;
    // A level of 0, the band 100 to 10000, and tolerances for C, L and R in that order.
    design.aims = {0, Band{100, 10000}, {10, 3, 5}};
    // Each Bought pair is held in thousandths of the file's numbers: {27000, 3300} is written as
    // [27, 3.3] and {470, 68} as [0.47, 0.068]. That is why PartNotInThousandths refuses a fourth
    // decimal.
    const std::map<ComponentName, Bought> chosen = {
        {{Group::Woofer, "C"}, {27000, 3300}}, {{Group::Woofer, "L"}, {2700, 390}},
        {{Group::Tweeter, "C"}, {3300, 1500}}, {{Group::Tweeter, "L"}, {470, 68}},
        {{Group::Tweeter, "Rs"}, {1800, 470}}, {{Group::Tweeter, "Rp"}, {39000, 15000}}};
    // The second member is the choice's "stopped" flag, which StoppedText alters in the text.
    design.choice = KeptChoice{{Series::E12, chosen}, true};
    return design;
}

// As it is written: format 3's keys from line 20 on, after the view.
const std::string chosenText = designText(chosenExample());

// example() leaves the listener and view at their defaults. The writer still puts out the
// listening object, holding only its distance because baffle and height are empty, plus the view
// and format 3's keys at their defaults.
TEST(DesignText, WritesTheListenerAtLeastByItsDistance)
{
    const std::string text = designText(example());
    EXPECT_NE(text.find(R"("format": 6,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(
    "listening": {
        "distance": 2
    },
    "view": "voltage",
    "coil_dcr": 0,
    "aims": {},
    "choice": null,
    "drivers": {)"),
              std::string::npos)
        << text;
}

// Files of formats 1 and 2 open as they always did, with what later
// formats added at its defaults; and one that holds format 3's keys all the
// same is taken (format 4's are refused, below).
TEST(ParseDesign, OpensFormatOne)
{
    // Format 1 text read by the newer reader must give back example() with every later field at
    // its default.
    const auto parsed = parseDesign(exampleText);
    // The streamed message is evaluated only when the assertion fails, so std::get of the
    // FileProblem cannot throw on success.
    ASSERT_TRUE(std::holds_alternative<Design>(parsed)) << std::get<FileProblem>(parsed).what;
    EXPECT_EQ(std::get<Design>(parsed), example());
    const auto second = parseDesign(soundText);
    ASSERT_TRUE(std::holds_alternative<Design>(second)) << std::get<FileProblem>(second).what;
    EXPECT_EQ(std::get<Design>(second), soundExample());

    // chosenText is written as format 6, and relabelling it format 1 must still be accepted, since
    // format 3's keys are taken under earlier format numbers.
    std::string newKeys = chosenText;
    newKeys.replace(newKeys.find("\"format\": 6"), 11, "\"format\": 1");
    const auto taken = parseDesign(newKeys);
    ASSERT_TRUE(std::holds_alternative<Design>(taken)) << std::get<FileProblem>(taken).what;
    EXPECT_EQ(std::get<Design>(taken), chosenExample());
}

// One round-trip case; name becomes the test's suffix, so it must be unique and made of letters
// and digits as GoogleTest requires.
struct RoundTrip
{
    const char* name;
    Design design;
};

class DesignRoundTripTest : public testing::TestWithParam<RoundTrip>
{
};

// Parse what was written and demand the very design back; a field the writer drops or the reader
// misplaces fails here.
TEST_P(DesignRoundTripTest, ReadsBackWhatItWrote)
{
    const std::string text = designText(GetParam().design);
    const auto parsed = parseDesign(text);
    ASSERT_TRUE(std::holds_alternative<Design>(parsed)) << std::get<FileProblem>(parsed).what;
    EXPECT_EQ(std::get<Design>(parsed), GetParam().design);
    // Saved again, the file stays byte for byte the same.
    EXPECT_EQ(designText(std::get<Design>(parsed)), text);
}

// Third-order base shared by several designs, with all three groups' entries filled.
Design thirdOrder()
{
    Design design;
    design.slope = Slope::Third;
    design.entries = {"500", "8", "500", "3000", "8", "3000", "8"};
    return design;
}

// A number of hundreds of digits is ignored, not refused, in this one box.
Design firstOrderTolerantBox()
{
    Design design;
    // Entries are kept as strings, so "0005000" keeps its leading zeros and the 400 nines keep
    // every digit through the round trip.
    design.entries = {"", "", std::string(400, '9'), "", "", "0005000", ""};
    design.series = Series::E24;
    return design;
}

// Networks and driver values at edges: le of 0 is allowed, unlike re (DriverZero), and spl 200 is
// the top of the 0 to 200 range DriverLoud checks.
Design partialDrivers()
{
    Design design = thirdOrder();
    design.networks = {false, true, true};
    design.drivers[0].parameters.le = 0;
    design.drivers[1].parameters.fs = 1e5;
    design.drivers[1].parameters.qms = 0.1;
    design.drivers[2].parameters.re = 0.1;
    design.drivers[2].parameters.spl = 200;
    return design;
}

// Stresses number formatting and string escaping in a round trip.
Design awkwardNumbers()
{
    // 0.30000000000000004 needs 17 significant digits to read back as the same double. le of 1e-38
    // is the smallest that still fits its field, since 1e-39 is refused
    // (DriverJustTooLongForItsField). The name mixes quotes, a backslash, a tab, a control byte
    // and Cyrillic, all of which must be escaped and read back unchanged.
    Design design;
    // The longest numbers a field shows, and points at the ends of their ranges.
    design.drivers[0] = {
        {.re = 0.1,
         .le = 1e-38,
         .fs = 0.30000000000000004,
         .qes = 1.0 / 3,
         .qms = 1000,
         .spl = 200},
        {{0.1, 0.001, -0.0}, {0.30000000000000004, 1e6, -180}, {123456789012345680, 5.6, 1.0 / 3}},
        "\"Бас\"\\\t\x01.zma"};
    // The impedance points reach both ends of the |Z| range, 0.001 and 1000000, and a phase of
    // −180; the 18-digit frequency is the shortest text that reads back to that double.
    return design;
}

// The ends of the new ranges, the longest numbers their fields show, a minus
// sign among their characters, and a listener without a baffle.
Design awkwardPlaces()
{
    // The listening object has no baffle, a distance at the bottom of 0.1 to 100 and a height at
    // the bottom of −5000 to 5000.
    Design design = thirdOrder();
    design.listening = {std::nullopt, 0.1, -5000};
    design.drivers[0].parameters = {.re = 1000, .vas = 1e-38, .vb = 10000, .y = -5000, .z = 500};
    // -1e-37 is the negative number kept here because its minus sign still fits, where -1e-38 does
    // not (NegativeDepthTooLongForItsField).
    design.drivers[1].parameters = {.vb = 0.1, .y = -1e-37, .z = -500};
    design.drivers[2].parameters = {.y = 5000, .z = -0.0};
    // A response without phase at extreme doubles; the third values are 0, as phase false requires
    // for equality on reading.
    design.drivers[2].response = {{{1e-300, -1e308, 0}, {0.30000000000000004, 1.0 / 3, 0}}, false};
    design.drivers[2].responseName = "\"Високи\"\\\t\x01.frd";
    return design;
}

// Drivers holding only measured responses and no parameters, with a listener at the top of the
// baffle and distance ranges and no height.
Design responsesOnly()
{
    Design design = thirdOrder();
    design.view = ResponseKind::Sound;
    design.listening = {2000, 100, std::nullopt};
    // Phases of ±1e6 are the ends of the response phase range (see ResponsePhaseBeyondAMillion),
    // and a level below 0 is allowed.
    design.drivers[0].response = {{{10, 80, 1e6}, {20, 85.5, -1e6}, {40000, -3, -0.0}}, true};
    design.drivers[1].response = {{{20, 88, 0}, {20000, 88, 0}}, false};
    return design;
}

// Format 4's keys: a lossy voice coil in a vented box, the ends of their
// ranges, and a response measured in an infinite baffle.
Design ventedExample()
{
    // Builds on soundExample so format 4's keys sit among every format 2 key.
    Design design = soundExample();
    design.drivers[0].parameters.r2 = 3.2;
    design.drivers[0].parameters.l2 = 0.9;
    design.drivers[0].parameters.fb = 35;
    design.drivers[1].parameters = {.r2 = 1000, .l2 = 0.001, .fb = 5, .ql = 100};
    design.drivers[2].parameters = {.r2 = 0.01, .l2 = 1000, .fb = 500, .ql = 0.5};
    // Written as "step": true; StepNumber and StepMissing search ventedText for that line.
    design.drivers[2].response.infiniteBaffle = true;
    return design;
}

// Base text for the rows that test format 4's keys, including VentInFormatThree, which relabels it
// as format 3.
const std::string ventedText = designText(ventedExample());

// Format 5's key, the least load, at the end of its range.
Design leastLoadExample()
{
    // Written under "aims" as "min_load"; leastLoadText serves the row that relabels it as format
    // 4.
    Design design = chosenExample();
    design.aims.leastLoad = 100;
    return design;
}

const std::string leastLoadText = designText(leastLoadExample());

// Format 6's, the amplifier's power, at the start of its range.
Design powerExample()
{
    // The "power" key is written as the last of its object, with no comma after it, as the rows on
    // powerText search for "\"power\": 1\n".
    Design design = chosenExample();
    design.power = 1;
    return design;
}

const std::string powerText = designText(powerExample());

// The lambda gives each case its RoundTrip name instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Designs, DesignRoundTripTest,
    testing::Values(RoundTrip{"Example", example()}, RoundTrip{"EmptyFirstOrder", Design{}},
                    RoundTrip{"ThirdOrder", thirdOrder()},
                    RoundTrip{"FirstOrderTolerantBox", firstOrderTolerantBox()},
                    RoundTrip{"PartialDrivers", partialDrivers()},
                    RoundTrip{"AwkwardNumbersAndName", awkwardNumbers()},
                    RoundTrip{"SoundExample", soundExample()},
                    RoundTrip{"AwkwardPlacesAndListener", awkwardPlaces()},
                    RoundTrip{"ResponsesOnly", responsesOnly()},
                    RoundTrip{"Chosen", chosenExample()}, RoundTrip{"Vented", ventedExample()},
                    RoundTrip{"LeastLoad", leastLoadExample()}, RoundTrip{"Power", powerExample()}),
    [](const auto& info) { return std::string(info.param.name); });

// One malformed-content case: what to feed parseDesign and what the FileProblem must say.
struct Problem
{
    const char* name;
    // `text` with `from` replaced by `to`; `to` alone without `from`.
    std::string from, to;
    // Line the problem must name in the content, counting from 1; 0 where the content has no line
    // at fault, as in Empty and TooLarge.
    std::size_t line;
    // A fragment that must appear somewhere in the message, not the whole message.
    std::string what;
    // Base text the substitution is made in; rows on format 2 and later point at soundText,
    // chosenText, ventedText, leastLoadText or powerText.
    const std::string* text = &exampleText;
};

class DesignProblemTest : public testing::TestWithParam<Problem>
{
};

// Makes each row's content, parses it, and checks that it is refused with the expected line and
// message fragment.
TEST_P(DesignProblemTest, NamesTheLineAndWhatIsWrong)
{
    const Problem& row = GetParam();
    std::string content = row.to;
    // An empty from means the row's to is the whole content and the base text is not used.
    if (!row.from.empty()) {
        content = *row.text;
        // Only the first match is replaced, so from must occur first where the row means it;
        // "5.6", for instance, hits the woofer's re.
        const std::size_t at = content.find(row.from);
        // Fails the row when its base text no longer holds from, rather than testing unchanged
        // content.
        ASSERT_NE(at, std::string::npos) << row.from;
        content.replace(at, row.from.size(), row.to);
    }
    const auto parsed = parseDesign(content);
    // Content that still parses is a failure; std::get below relies on this assertion having
    // passed.
    ASSERT_TRUE(std::holds_alternative<FileProblem>(parsed));
    const FileProblem& problem = std::get<FileProblem>(parsed);
    EXPECT_EQ(problem.line, row.line) << problem.what;
    EXPECT_NE(problem.what.find(row.what), std::string::npos) << problem.what;
}

// A prefix with the object left open, so rows can append more keys or close it at once.
const std::string start = R"({"program": "brelkot", "format": 1, "slope": 6)";

// Parts of soundText a row replaces whole.
const std::string listeningMembers = R"("listening": {
        "baffle": 200,
        "distance": 2.5,
        "height": 950
    })";
// Must match soundText's indentation exactly, or the rows that replace it find nothing.
const std::string midrangePoints = R"([
                    [200, 84.1],
                    [5000, 86]
                ])";
// The midrange's whole "frd" member, built from midrangePoints so both stay in step with
// soundText.
const std::string midrangeResponse = R"("frd": {
                "name": "midrange.frd",
                "phase": false,
                "points": )" + midrangePoints +
                                     R"(
            })";

// The expected line is where the parser meets the fault, which may come after the change. In
// MissingComma the comma is dropped after "format": 1 on the third line, but the error comes on
// the fourth, where "slope" follows. TooLarge is one byte over largestDesign. CutShort ends the
// text just after the first "6.1," inside the points. The UnderflowIsZeroAndOutOfRange row reads
// 1e-400 as 0 and so refuses it for re.
INSTANTIATE_TEST_SUITE_P(
    Contents, DesignProblemTest,
    testing::Values(
        Problem{"Empty", "", " \n", 0, "празен"},
        Problem{"TooLarge", "", std::string(largestDesign + 1, ' '), 0, "16 MiB"},
        Problem{"MeasuredImpedance", "", "\n20 6.1 12.3\n", 2, "не е проект на Brelkot"},
        Problem{"Array", "", "[{}]", 1, "не е проект на Brelkot"},
        Problem{"CutShort", "", exampleText.substr(0, exampleText.find("6.1,") + 4), 24,
                "свършва преждевременно"},
        Problem{"MissingComma", "\"format\": 1,", "\"format\": 1", 4, "липсва „,“ или „}“"},
        Problem{"TrailingComma", "[1000, 7.9, 31]", "[1000, 7.9, 31],", 26, "липсва стойност"},
        Problem{"BadNumber", "5.6", "+5.6", 18, "неправилно число"},
        Problem{"NotUtf8", "woofer.zma", "woofer\xFF.zma", 22, "UTF-8"},
        Problem{"GarbageAfter", "", exampleText + "}\n", 33, "излишно"},
        Problem{"KeyTwice", "\"le\"", "\"re\"", 19, "ключът „re“ е даден повече от веднъж"},
        Problem{"EscapedKeyTwice", "\"le\"", "\"r\\u0065\"", 19, "ключът „re“"},
        Problem{"OtherProgram", "\"brelkot\",", "\"boxsim\",", 2, "друга програма, „boxsim“"},
        Problem{"NoProgram", "", "{\n\"format\": 1}", 1, "липсва „program“"},
        Problem{"NewerFormat", "\"format\": 2", "\"format\": 7", 3, "по-нова версия на Brelkot",
                &soundText},
        Problem{"FormatNotWhole", "\"format\": 1", "\"format\": 1.5", 3, "цяло число"},
        Problem{"FormatZero", "\"format\": 1", "\"format\": 0", 3, "цяло число"},
        Problem{"UnknownKey", "\"series\"", "\"serie\"", 10, "непознат ключ „serie“"},
        Problem{"SlopeSeven", "\"slope\": 12", "\"slope\": 7", 4, "„slope“: трябва да е 6, 12"},
        Problem{"SlopeText", "\"slope\": 12", "\"slope\": \"12\"", 4, "а не „12“"},
        Problem{"NoSlope", "", R"({"program": "brelkot", "format": 1})", 1, "липсва „slope“"},
        Problem{"NoEntries", "", start + "}", 1, "липсва „entries“"},
        Problem{"EntriesArray", "", start + R"(, "entries": []})", 1, "трябва да е обект"},
        Problem{"NoTweeterEntries", "", start + R"(, "entries": {"woofer": ["", ""],
            "midrange": ["", "", ""]}})",
                1, "„entries“: липсва „tweeter“"},
        Problem{"EntryCount", "[\"3000\", \"8\"]", "[\"3000\"]", 6, "Ниски: трябва да има 2"},
        Problem{"EntryNumber", "\"8\"]", "8]", 6, "Ниски, Rвг: трябва да е текст, а не 8"},
        Problem{"EntryPoint", "\"5000\", \"8\"]", "\"5000\", \"8.5\"]", 7, "„8.5“ не е цяло"},
        Problem{"EntryTooLarge", "\"500\"", '"' + std::string(400, '9') + '"', 7,
                "Среди, fc1: „9999"},
        Problem{"SeriesE48", "\"E12\"", "\"E48\"", 10, "„series“: трябва да е „E6“"},
        Problem{"NetworkNumber", "\"zobel\": true", "\"zobel\": 1", 12, "true или false"},
        Problem{"NetworkUnknown", "\"lpad\"", "\"l-pad\"", 14, "непознат ключ „l-pad“"},
        Problem{"DriverArray", "\"midrange\": {}", "\"midrange\": []", 29, "Среди: трябва да е"},
        Problem{"DriverUnknown", "\"le\"", "\"rdc\"", 19, "Ниски: непознат ключ „rdc“"},
        Problem{"DriverText", "5.6", "\"5.6\"", 18, "Ниски, „re“: трябва да е число"},
        Problem{"DriverZero", "5.6", "0", 18, "„re“: трябва да е над 0 до 1000, а не 0"},
        Problem{"DriverLoud", "87.5", "200.5", 20, "„spl“: трябва да е от 0 до 200"},
        Problem{"ZmaName", "\"woofer.zma\"", "null", 22, "„name“: трябва да е текст"},
        Problem{"OnePoint", "[20, 6.1, 12.3],\n                    [1000, 7.9, 31]",
                "[20, 6.1, 12.3]", 23, "„zma“: има по-малко от две точки"},
        Problem{"PointOfTwo", "[1000, 7.9, 31]", "[1000, 7.9]", 25, "точка 2: трябва"},
        Problem{"PointText", "[1000, 7.9, 31]", "[1000, \"7.9\", 31]", 25, "три числа"},
        Problem{"ZeroFrequency", "[20,", "[0,", 24, "точка 1: честотата трябва да е над 0"},
        Problem{"NegativeMagnitude", "7.9", "-7.9", 25, "|Z| трябва да е от 0.001 до 1000000"},
        Problem{"HugeMagnitude", "7.9", "1e308", 25, "|Z| трябва да е от 0.001 до 1000000"},
        Problem{"HugePhase", "31]", "1e308]", 25, "фазата трябва да е от −180 до 180"},
        Problem{"FallingFrequency", "[1000,", "[20,", 25, "над тази на предишната точка"},
        Problem{"DriverTooLongForItsField", "5.6", "1e-200", 18,
                "„re“: 1e-200 не се побира в полето на прозореца: повече от 40 знака"},
        Problem{"DriverJustTooLongForItsField", "0.42", "1e-39", 19, "не се побира в полето"},
        Problem{"UnderflowIsZeroAndOutOfRange", "5.6", "1e-400", 18, "над 0 до 1000, а не 0"},
        // What a file holds never reaches a terminal raw, nor forges a line.
        Problem{"EscapeSequencesQuoted", "\"E12\"", R"("\u001b]0;pwned\u0007\u001b[2J")", 10,
                "а не „\\u001b]0;pwned\\u0007\\u001b[2J“"},
        Problem{"NulAndNewLineQuoted", "\"8\"]", R"("8\nbrelkot: всичко е наред\u0000"])", 6,
                "„8\\u000abrelkot: всичко е наред\\u0000“ не е цяло"},
        Problem{"LongValueCut", "\"E12\"", '"' + std::string(200, 'E') + '"', 10,
                "а не „" + std::string(40, 'E') + "…“"},
        Problem{"LongKeyCutAndEscaped", "\"lpad\"", '"' + std::string(60, 'k') + "\\u009b\"", 14,
                "непознат ключ „" + std::string(40, 'k') + "…“"},
        // The keys of format 2.
        Problem{"ListeningArray", listeningMembers, "\"listening\": [200]", 16,
                "„listening“: трябва да е обект, а не списък", &soundText},
        Problem{"BaffleText", "\"baffle\": 200", "\"baffle\": \"200\"", 17,
                "„listening“, „baffle“: трябва да е число, а не „200“", &soundText},
        Problem{"BaffleNarrow", "\"baffle\": 200", "\"baffle\": 49.5", 17,
                "„baffle“: трябва да е от 50 до 2000, а не 49.5", &soundText},
        Problem{"DistanceNull", "\"distance\": 2.5", "\"distance\": null", 18,
                "„distance“: трябва да е число, а не null", &soundText},
        Problem{"DistanceTooNear", "\"distance\": 2.5", "\"distance\": 0.09", 18,
                "„distance“: трябва да е от 0.1 до 100, а не 0.09", &soundText},
        Problem{"HeightTooHigh", "\"height\": 950", "\"height\": 5000.5", 19,
                "„height“: трябва да е от -5000 до 5000, а не 5000.5", &soundText},
        Problem{"HeightTooLongForItsField", "\"height\": 950", "\"height\": -1e-38", 19,
                "„height“: -1e-38 не се побира в полето на прозореца", &soundText},
        Problem{"ListeningUnknown", "\"distance\"", "\"distanse\"", 18,
                "„listening“: непознат ключ „distanse“", &soundText},
        Problem{"ListeningKeyTwice", "\"height\"", "\"baffle\"", 19,
                "ключът „baffle“ е даден повече от веднъж", &soundText},
        Problem{"ViewOther", "\"sound\"", "\"spl\"", 21,
                "„view“: трябва да е „voltage“ или „sound“, а не „spl“", &soundText},
        Problem{"ViewBool", "\"view\": \"sound\"", "\"view\": true", 21, "„view“: трябва да е",
                &soundText},
        Problem{"ViewTwice", "\"view\": \"sound\",", "\"view\": \"sound\", \"view\": \"voltage\",",
                21, "ключът „view“ е даден повече от веднъж", &soundText},
        Problem{"ViewEscaped", "\"sound\"", R"("\u001b[2Jsound")", 21, "а не „\\u001b[2Jsound“",
                &soundText},
        Problem{"BoxText", "\"vas\": 40", "\"vas\": \"40\"", 29,
                "Ниски, „vas“: трябва да е число, а не „40“", &soundText},
        Problem{"BoxTooLarge", "\"vas\": 40", "\"vas\": 10000.5", 29,
                "„vas“: трябва да е над 0 до 10000, а не 10000.5", &soundText},
        Problem{"BoxOfNoVolume", "\"vb\": 20", "\"vb\": 0", 30,
                "„vb“: трябва да е над 0 до 10000, а не 0", &soundText},
        Problem{"BoxTooLongForItsField", "\"vb\": 20", "\"vb\": 1e-39", 30,
                "„vb“: 1e-39 не се побира в полето на прозореца", &soundText},
        Problem{"BoxUnknown", "\"vb\"", "\"vbox\"", 30, "Ниски: непознат ключ „vbox“", &soundText},
        Problem{"HeightOnTheBaffleTooLow", "\"y\": 300", "\"y\": -5000.5", 31,
                "„y“: трябва да е от -5000 до 5000, а не -5000.5", &soundText},
        Problem{"DepthTooFar", "\"z\": 25", "\"z\": 500.5", 32,
                "„z“: трябва да е от -500 до 500, а не 500.5", &soundText},
        // 1e-38 fits, as vas in AwkwardPlacesAndListener; its minus sign does not.
        Problem{"NegativeDepthTooLongForItsField", "\"z\": 25", "\"z\": -1e-38", 32,
                "„z“: -1e-38 не се побира в полето на прозореца: повече от 40 знака", &soundText},
        Problem{"DepthTwice", "\"y\": 300", "\"z\": 300", 32, "ключът „z“ е даден повече от веднъж",
                &soundText},
        Problem{"ResponseText", midrangeResponse, "\"frd\": \"midrange.frd\"", 39,
                "Среди, „frd“: трябва да е обект, а не „midrange.frd“", &soundText},
        Problem{"ResponseUnknown", "\"phase\": false", "\"phase\": false, \"delay\": 0", 41,
                "Среди, „frd“: непознат ключ „delay“", &soundText},
        Problem{"ResponseNameNumber", "\"midrange.frd\"", "1", 40,
                "„frd“, „name“: трябва да е текст, а не 1", &soundText},
        Problem{"PhaseText", "\"phase\": false", "\"phase\": \"no\"", 41,
                "Среди, „frd“, „phase“: трябва да е true или false, а не „no“", &soundText},
        Problem{"PhaseNumber", "\"phase\": true", "\"phase\": 1", 61,
                "Високи, „frd“, „phase“: трябва да е true или false, а не 1", &soundText},
        Problem{"PhaseMissing", "\n                \"phase\": false,", "", 39,
                "Среди, „frd“: липсва „phase“", &soundText},
        Problem{"PhaseTwice", "\"phase\": true,", "\"phase\": true, \"phase\": false,", 61,
                "ключът „phase“ е даден повече от веднъж", &soundText},
        Problem{"ResponsePointsObject", midrangePoints, "{}", 42,
                "„frd“, „points“: трябва да е списък, а не обект", &soundText},
        Problem{"ResponseOnePoint", midrangePoints, "[[200, 84.1]]", 42,
                "Среди, „frd“: има по-малко от две точки", &soundText},
        Problem{"ResponsePointWithPhaseWhereNone", "[5000, 86]", "[5000, 86, 0]", 44,
                "Среди, „frd“, точка 2: трябва да е две числа: честота и ниво", &soundText},
        Problem{"ResponsePointWithoutItsPhase", "[20000, 88, -170]", "[20000, 88]", 64,
                "Високи, „frd“, точка 2: трябва да е три числа: честота, ниво и фаза", &soundText},
        Problem{"ResponsePointText", "[200, 84.1]", "[200, \"84.1\"]", 43,
                "точка 1: трябва да е две числа", &soundText},
        Problem{"ResponsePointNumber", "[200, 84.1]", "200", 43, "точка 1: трябва да е две числа",
                &soundText},
        Problem{"ResponseZeroFrequency", "[200,", "[0,", 43,
                "Среди, „frd“, точка 1: честотата трябва да е над 0", &soundText},
        Problem{"ResponseNegativeFrequency", "[1000, 90.5", "[-1000, 90.5", 63,
                "Високи, „frd“, точка 1: честотата трябва да е над 0", &soundText},
        Problem{"ResponseFrequencyTwice", "[5000, 86]", "[200, 86]", 44,
                "точка 2: честотата трябва да е над тази на предишната точка", &soundText},
        Problem{"ResponsePhaseBeyondAMillion", "[20000, 88, -170]", "[20000, 88, 1e7]", 64,
                "Високи, „frd“, точка 2: фазата трябва да е от −1000000 до 1000000", &soundText},
        Problem{"ResponseFallingFrequency", "[20000, 88, -170]", "[999, 88, -170]", 64,
                "Високи, „frd“, точка 2: честотата трябва да е над тази на предишната", &soundText},
        // The keys of format 3.
        Problem{"CoilTooLarge", "0.3,", "10.5,", 20,
                "„coil_dcr“: трябва да е от 0 до 10, а не 10.5", &chosenText},
        Problem{"BandUpsideDown", "[100, 10000]", "[10000, 100]", 23,
                "„band“: F1 трябва да е под F2, а не [10000, 100]", &chosenText},
        Problem{"BandWithoutItsFrequencies", "[100, 10000]", "[1001, 1020]", 23,
                "в лентата няма честота", &chosenText},
        Problem{"TolerancesOfTwo", "[10, 3, 5]", "[10, 3]", 24,
                "„tolerances“: трябва да има 3 числа, C, L и R, а има 2", &chosenText},
        Problem{"ToleranceText", "[10, 3, 5]", "[10, \"3\", 5]", 24,
                "„tolerances“, L: трябва да е число, а не „3“", &chosenText},
        Problem{"ChoiceSeries", "\"E12\",\n        \"stopped\"", "\"E48\",\n        \"stopped\"",
                27, "„choice“, „series“: трябва да е „E6“, „E12“ или „E24“, а не „E48“",
                &chosenText},
        Problem{"StoppedText", "true,\n        \"parts\"", "\"no\",\n        \"parts\"", 28,
                "„stopped“: трябва да е true или false, а не „no“", &chosenText},
        // The exact values are the file's own entries' and drivers'.
        Problem{"GroupNotGiven", "[\"500\", \"8\"]", "[\"500\", \"\"]", 30,
                "„choice“, „parts“, „woofer“: групата не е дадена с всички стойности", &chosenText},
        Problem{"NotChosenWithoutTheLPad", "\"spl\": 90", "\"spl\": 87", 38,
                "„tweeter“: „Rp“ не е част, която се избира; избират се C и L", &chosenText},
        Problem{"PartLeftOut", "\"Rs\": [1.8, 0.47],", "", 34, "„tweeter“: липсва „Rs“",
                &chosenText},
        Problem{"PartNotOfTheSeries", "[27, 3.3]", "[27, 3.4]", 31,
                "„woofer“, „C“: 27 + 3.4 не е стойност, която може да се купи за 28.15 µF",
                &chosenText},
        Problem{"PartNotInThousandths", "0.068", "0.0685", 36,
                "„L“: трябва да е число над 0 с най-много три знака след точката, а не 0.0685",
                &chosenText},
        // The keys of format 4, which older formats did not have.
        Problem{"VentInFormatThree", "\"format\": 6", "\"format\": 3", 36,
                "„drivers“, Ниски: непознат ключ „fb“", &ventedText},
        Problem{"StepInFormatTwo", "\"phase\": false,", "\"phase\": false, \"step\": false,", 41,
                "Среди, „frd“: непознат ключ „step“", &soundText},
        Problem{"StepNumber", "\"step\": true", "\"step\": 1", 70,
                "Високи, „frd“, „step“: трябва да е true или false, а не 1", &ventedText},
        Problem{"StepMissing", "\n                \"step\": true,", "", 67,
                "Високи, „frd“: липсва „step“", &ventedText},
        // The key of format 5.
        Problem{"LeastLoadInFormatFour", "\"format\": 6", "\"format\": 4", 25,
                "„aims“: непознат ключ „min_load“", &leastLoadText},
        // The key of format 6.
        Problem{"PowerInFormatFive", "\"format\": 6", "\"format\": 5", 53, "непознат ключ „power“",
                &powerText},
        Problem{"PowerAboveTheAmplifiers", "\"power\": 1\n", "\"power\": 2001\n", 53,
                "„power“: трябва да е от 1 до 2000, а не 2001", &powerText}),
    [](const auto& info) { return std::string(info.param.name); });

// A value too small for a double reads as 0 instead of failing, and le accepts 0. The same
// underflow in re is refused by UnderflowIsZeroAndOutOfRange.
TEST(ParseDesign, ReadsANumberTooSmallForADoubleAsZero)
{
    std::string content = exampleText;
    // "0.42" first occurs as the woofer's le, and the replacement spans its 4 characters.
    content.replace(content.find("0.42"), 4, "-1e-400");
    const auto parsed = parseDesign(content);
    ASSERT_TRUE(std::holds_alternative<Design>(parsed)) << std::get<FileProblem>(parsed).what;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of the result is not checked.
    EXPECT_EQ(std::get<Design>(parsed).drivers[0].parameters.le, 0.0);
}

// Runs in the temporary folder TempFolderTest provides, through its folder and write members.
class DesignFileTest : public TempFolderTest
{
};

// writeDesign returns nullopt on success and a message otherwise; readDesign returns the Design or
// a message string.
TEST_F(DesignFileTest, WritesAndReadsBack)
{
    const std::string path = (folder / "box.brelkot").string();
    ASSERT_EQ(writeDesign(path, example()), std::nullopt);
    const auto read = readDesign(path);
    ASSERT_TRUE(std::holds_alternative<Design>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Design>(read), example());

    // The parent folder does not exist, so writing must fail with a message naming both the path
    // and the missing folder.
    const std::string nowhere = (folder / "no" / "box.brelkot").string();
    EXPECT_EQ(writeDesign(nowhere, example()), "Проектът не може да се запише в „" + nowhere +
                                                   "“: папката „" + (folder / "no").string() +
                                                   "“ не съществува");
}

// Each way of failing to open a file must produce the same prefix with the path, followed by the
// cause.
TEST_F(DesignFileTest, NamesTheFileAndTheLine)
{
    const std::string large = write("large.brelkot", "");
    // Grows an empty file to one byte over the limit without writing its contents; reading must
    // refuse it by size.
    std::filesystem::resize_file(large, largestDesign + 1);
    // Opening a pipe nobody writes to would never return.
    const std::string pipe = (folder / "pipe.brelkot").string();
    // mkfifo returns 0 on success; the test needs a real pipe, so it stops if one cannot be made.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Each row pairs a path with the text expected after the common prefix.
    const struct
    {
        std::string path;
        std::string after;
    } rows[] = {
        {(folder / "missing.brelkot").string(), "няма такъв файл или папка"},
        {folder.string(), "това е папка"},
        {pipe, "не е обикновен файл"},
        {large, "по-голям е от 16 MiB"},
        {write("seven.brelkot", "{\n\"program\": \"brelkot\", \"format\": 1,\n\"slope\": 7}"),
         "ред 3: „slope“: трябва да е 6, 12 или 18, а не 7"},
    };
    // A parse problem in the seven file shows the line in the message as "ред 3", so the file
    // layer renders FileProblem's line into its string.
    for (const auto& row : rows) {
        const auto read = readDesign(row.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << row.path;
        EXPECT_EQ(std::get<std::string>(read),
                  "Проектът „" + row.path + "“ не може да се отвори: " + row.after);
    }
}

TEST_F(DesignFileTest, NamesAFileEscaped)
{
    const std::string name = "\x1b]0;pwned\x07\xff\n.brelkot";
    const auto read = readDesign((folder / name).string());
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), "Проектът „" + folder.string() +
                                               "/\\u001b]0;pwned\\u0007\\xff\\u000a.brelkot“ не "
                                               "може да се отвори: няма такъв файл или папка");
}

} // namespace
