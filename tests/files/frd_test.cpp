/*
 * Checks the FRD curve reader and writer. parseFrd gets in-memory texts through two parameterized
 * suites: one lists accepted layouts with the points and phase flag they must yield, the other
 * lists malformed texts with the line number and message the returned FileProblem must carry.
 * readFrd is run on real files in a temporary folder, where a failure comes back as one string
 * naming the path and, for line problems, the line. frdText is checked for its exact output, then
 * fed back through parseFrd to confirm it reads back within the rounding of its fixed decimals.
 */
#include "frd.h"

#include "problemprinter.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Failures show the numbers rather than bytes.
static void PrintTo(const ResponsePoint& point, std::ostream* out)
{
    *out << '{' << point.frequency << ", " << point.level << ", " << point.phase << '}';
}

namespace {

using Points = std::vector<ResponsePoint>;

// One accepted text; name becomes the test's suffix, and points are listed in rising frequency
// whatever order the text uses.
struct Accepted
{
    const char* name;
    std::string content;
    Points points;
    // Expected true only when the lines carry a third column; the two-column cases expect every
    // phase to be 0 and this flag false.
    bool phaseMeasured;
};

class FrdAcceptedTest : public testing::TestWithParam<Accepted>
{
};

TEST_P(FrdAcceptedTest, ReadsThePointsByRisingFrequency)
{
    const auto parsed = parseFrd(GetParam().content);
    // The streamed message is built only when the assertion fails, so std::get on the FileProblem
    // runs only when that alternative is held.
    ASSERT_TRUE(std::holds_alternative<MeasuredResponse>(parsed))
        << std::get<FileProblem>(parsed).what;
    const MeasuredResponse& response = std::get<MeasuredResponse>(parsed);
    // Exact equality works because every expected value here, such as 78.5 or 85.25, is exactly
    // representable as a double.
    EXPECT_EQ(response.points, GetParam().points);
    EXPECT_EQ(response.phaseMeasured, GetParam().phaseMeasured);
}

// The "Unsorted" case and the readFrd file that lists 100.5 first still expect these, which shows
// that points are sorted by frequency.
const Points withPhase{{20, 78.5, -3}, {100.5, 85.25, 12.5}};
const Points levelOnly{{20, 78.5, 0}, {100.5, 85.25, 0}};

// The lambda turns each case's name into the test suffix, so names may use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contents, FrdAcceptedTest,
    testing::Values(
        Accepted{"MeasuringProgramExport",
                 "* Measurement data measured by REW V5.20.13\n"
                 "* Source: Umik-1, Gain: 18 dB\n"
                 "* Dated: 12-Mar-2024 10:15:02\n"
                 "*\n"
                 "* Freq(Hz) SPL(dB) Phase(degrees)\n"
                 "20.000000 78.500 -3.0000\n"
                 "100.500000 85.250 12.5000\n",
                 withPhase, true},
        Accepted{
            "OtherProgramsComments",
            "# ARTA\n; by hand\n| table\n\"Hz\" \"dB\" \"deg\"\n20 78.5 -3\n100.5 85.25 12.5\n",
            withPhase, true},
        Accepted{"HeaderLineOfWords",
                 "Frequency Level Phase\nHz\tdB\tdeg\n20 78.5 -3\n100.5 85.25 12.5\n", withPhase,
                 true},
        Accepted{"TwoColumns", "20 78.5\n100.5 85.25\n", levelOnly, false},
        Accepted{"CrlfWithoutLastLineEnd", "* x\r\n20 78.5\r\n100.5 85.25", levelOnly, false},
        Accepted{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "20 78.5 -3\n100.5 85.25 12.5\n",
                 withPhase, true},
        Accepted{"FixedWidthWithTrailingBlanks",
                 "    20.0000     78.5000     -3.00   \n   100.5000     85.2500     12.50   \n",
                 withPhase, true},
        Accepted{"DecimalCommasAfterSemicolons", "20;78,5;-3\n100,5;85,25;12,5\n", withPhase, true},
        Accepted{"DecimalCommasAfterTabs", "20\t78,5\n100,5\t85,25\n", levelOnly, false},
        Accepted{"CommaSeparators", "20,78.5,-3\n100.5,85.25,12.5\n", withPhase, true},
        Accepted{"ExplicitPlusSigns", "+20 +78.5 -3\n+100.5 +85.25 +12.5\n", withPhase, true},
        Accepted{"ExtraColumns", "20 78.5 -3 0.9 x\n100.5;85.25;12.5;;7\n", withPhase, true},
        Accepted{"AnyFiniteLevel",
                 "20 -40.25\n100 0\n1000 1e3\n",
                 {{20, -40.25, 0}, {100, 0, 0}, {1000, 1000, 0}},
                 false},
        Accepted{"WrappedPhaseKept",
                 "1000 80 170\n2000 80 -175\n4000 80 -540.5\n",
                 {{1000, 80, 170}, {2000, 80, -175}, {4000, 80, -540.5}},
                 true},
        Accepted{"Unsorted", "100.5 85.25\n20 78.5\n", levelOnly, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Problem
{
    const char* name;
    std::string content;
    FileProblem problem;
};

class FrdProblemTest : public testing::TestWithParam<Problem>
{
};

TEST_P(FrdProblemTest, NamesTheLineAndWhatIsWrong)
{
    const auto parsed = parseFrd(GetParam().content);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(parsed));
    // Comparing whole FileProblems checks the line number and the message together.
    EXPECT_EQ(std::get<FileProblem>(parsed), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, FrdProblemTest,
    testing::Values(
        Problem{"Empty", "", {0, "има по-малко от две точки"}},
        Problem{"OnlyComments", "* Freq SPL\n# x\n\n", {0, "има по-малко от две точки"}},
        Problem{"OnePoint", "* x\n20 78.5 -3\n", {0, "има по-малко от две точки"}},
        Problem{"NoLevel", "20 78.5\n100\n", {2, "липсва ниво"}},
        Problem{"FrequencyText", "20Hz 78.5\n100 80\n", {1, "честотата не е число"}},
        Problem{"LevelText", "20 78.5\n100 80dB\n", {2, "нивото не е число"}},
        Problem{"PhaseText", "20 78.5 -3\n100 80 --1\n", {2, "фазата не е число"}},
        Problem{"InfiniteFrequency", "+inf 78.5\n100 80\n", {1, "честотата не е крайно число"}},
        Problem{"InfiniteLevel", "20 +inf\n100 80\n", {1, "нивото не е крайно число"}},
        Problem{"NanPhase", "20 78.5 nan\n100 80 0\n", {1, "фазата не е крайно число"}},
        Problem{"PhaseBeyondAMillion",
                "20 78.5 1000000\n100 80 -1000000.5\n",
                {2, "фазата трябва да е от −1000000 до 1000000"}},
        Problem{"OverflowingLevel", "20 78.5\n100 -1e999\n", {2, "нивото не е крайно число"}},
        Problem{"ZeroFrequency", "0 78.5\n100 80\n", {1, "честотата трябва да е над 0"}},
        Problem{"NegativeFrequency", "20 78.5\n-100 80\n", {2, "честотата трябва да е над 0"}},
        Problem{"RepeatedFrequency",
                "20 78.5\n50 80\n2e1 79\n",
                {3, "честотата е същата като на ред 1"}},
        Problem{"PhaseMissing", "* x\n20 78.5 -3\n\n100 80\n", {4, "липсва фаза, а ред 2 има"}},
        Problem{"PhaseAdded", "20 78.5\n50 79\n100 80 -3\n", {3, "има фаза, а ред 1 няма"}},
        // The first line in the file's order sets the columns, not the lowest frequency.
        Problem{"MixtureUnsorted", "100 80 -3\n20 78.5\n", {2, "липсва фаза, а ред 1 има"}},
        Problem{"TooLarge", std::string(largestCurveFile + 1, '\n'), {0, "по-голям е от 16 MiB"}}),
    [](const auto& info) { return std::string(info.param.name); });

// TempFolderTest supplies folder and write, which creates a file there and returns its path as a
// string.
class ReadFrdTest : public TempFolderTest
{
};

TEST_F(ReadFrdTest, ReadsAGoodFile)
{
    // The file uses CRLF, lacks a final line end and lists the higher frequency first, yet must
    // equal withPhase.
    const auto read = readFrd(write("good.frd", "* x\r\n100.5 85.25 12.5\r\n20 78.5 -3"));
    ASSERT_TRUE(std::holds_alternative<MeasuredResponse>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<MeasuredResponse>(read), (MeasuredResponse{withPhase, true}));
}

TEST_F(ReadFrdTest, NamesTheFileAndTheLine)
{
    const std::string missing = (folder / "missing.frd").string();
    const std::string large = write("large.frd", "");
    // Resizing makes the file one byte over the limit without writing that many bytes.
    std::filesystem::resize_file(large, largestCurveFile + 1);
    const std::string mixed = write("mixed.frd", "* x\n20 78.5\n100 80 -3\n");
    // Opening a pipe nobody writes to would never return.
    const std::string pipe = (folder / "pipe.frd").string();
    // The expected message shows readFrd rejecting a FIFO by its type, before any read could
    // block.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct
    {
        std::string path;
        std::string after;
    } rows[] = {
        {missing, ": няма такъв файл или папка"},
        {folder.string(), ": това е папка"},
        {pipe, ": не е обикновен файл"},
        {large, ": по-голям е от 16 MiB"},
        {mixed, ", ред 3: има фаза, а ред 2 няма"},
    };
    for (const auto& row : rows) {
        const auto read = readFrd(row.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << row.path;
        // Every message starts with the quoted path; file-level problems follow with a colon, line
        // problems with a comma and the line part.
        EXPECT_EQ(std::get<std::string>(read), "файлът „" + row.path + "“" + row.after);
    }
}

TEST(FrdText, WritesCommentsAndFixedDecimals)
{
    EXPECT_EQ(
        frdText({"Brelkot", "ред\nс \x1b[31mцвят"}, {{20, 85.5, -3}, {1000.25, -0.125, 179.996}}),
        "* Brelkot\n"
        "* ред\\u000aс \\u001b[31mцвят\n"
        "20.0000\t85.5000\t-3.00\n"
        "1000.2500\t-0.1250\t180.00\n");
    // With no comments there is no header; -0.00004 and -0.001 print without a minus sign once
    // rounded to zero.
    EXPECT_EQ(frdText({}, {{2000, -0.00004, -0.001}}), "2000.0000\t0.0000\t0.00\n");
}

struct RoundTrip
{
    const char* name;
    std::vector<std::string> comments;
    Points points;
};

class FrdRoundTripTest : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(FrdRoundTripTest, ReadsBackWhatItWroteToItsPrecision)
{
    const Points& points = GetParam().points;
    // Tolerances are half a unit of the last printed decimal: 0.00005 for four decimals, 0.005 for
    // phase's two. In ManyDigits, -179.994999 prints as -179.99, off by 0.004999, just inside.
    const auto parsed = parseFrd(frdText(GetParam().comments, points));
    ASSERT_TRUE(std::holds_alternative<MeasuredResponse>(parsed))
        << std::get<FileProblem>(parsed).what;
    const MeasuredResponse& response = std::get<MeasuredResponse>(parsed);
    // frdText always writes a phase column, so the read-back must report phase as measured.
    EXPECT_TRUE(response.phaseMeasured);
    ASSERT_EQ(response.points.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ResponsePoint& read = response.points[i];
        EXPECT_NEAR(read.frequency, points[i].frequency, 0.00005) << i;
        EXPECT_NEAR(read.level, points[i].level, 0.00005) << i;
        EXPECT_NEAR(read.phase, points[i].phase, 0.005) << i;
    }
}

// CommentsThatLookLikeData must add no points, because the escaping keeps embedded line breaks and
// data-like text inside comment lines. HugeAndTinyLevels checks that 1e300 survives as a long
// fixed-point number and that -1e-300 reads back as zero within tolerance.
INSTANTIATE_TEST_SUITE_P(
    Responses, FrdRoundTripTest,
    testing::Values(RoundTrip{"Plain", {}, {{20, 85.5, -3}, {20000, 80, 45}}},
                    RoundTrip{"ManyDigits",
                              {"Brelkot", "Сума"},
                              {{10.123456789, 87.654321987, -179.994999},
                               {10.1236, -12.345678, 179.99499},
                               {39999.99994, 0.00004, 0.004}}},
                    RoundTrip{"CommentsThatLookLikeData",
                              {"", "20 80 0", "x\n20 80 0", "\r\n30 80 0\r", "\xff\xfe"},
                              {{40, 80, 0}, {50, 81, -90}}},
                    RoundTrip{"HugeAndTinyLevels", {}, {{1, 1e300, 0}, {2, -1e-300, -0.001}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
