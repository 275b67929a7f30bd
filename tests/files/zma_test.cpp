#include "zma.h"

#include "problemprinter.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Points = std::vector<ImpedancePoint>;

// A text parseZma must take, and the points it must give, by rising frequency.
struct Accepted
{
    const char* name;
    std::string content;
    Points points;
};

class AcceptedTest : public testing::TestWithParam<Accepted>
{
};

TEST_P(AcceptedTest, ReadsThePointsByRisingFrequency)
{
    const auto parsed = parseZma(GetParam().content);
    // On a parse failure the message shows the problem's text.
    ASSERT_TRUE(std::holds_alternative<Points>(parsed)) << std::get<FileProblem>(parsed).what;
    EXPECT_EQ(std::get<Points>(parsed), GetParam().points);
}

// Frequency, |Z| and phase of the two points that most rows write in their own notation.
const Points twoPoints{{20, 6.5, -3}, {100.5, 8.25, 12.5}};

// Lines that do not begin with a number are skipped as comments, and columns past the third are
// ignored. A comma is a decimal mark after semicolons or spaces, but a separator when commas alone
// split the line, as in 20,7,-3 and 20,6.5,-3. The Unsorted row shows 1e4 moving to the end as
// 10000.
INSTANTIATE_TEST_SUITE_P(
    Contents, AcceptedTest,
    testing::Values(
        Accepted{"Spaces", "20 6.5 -3\n100.5 8.25 12.5\n", twoPoints},
        Accepted{"CrlfAndNoLastLineEnd", "20 6.5 -3\r\n100.5 8.25 12.5", twoPoints},
        Accepted{"ByteOrderMark",
                 "\xEF\xBB\xBF"
                 "20 6.5 -3\n100.5 8.25 12.5\n",
                 twoPoints},
        Accepted{"CommentsAndBlankLines",
                 "Freq Z Phase\n* dats\n# ARTA\n\"Hz\" \"Ohm\"\n\n \t \nЧестота\n"
                 "20 6.5 -3\n\n  \t100.5 8.25 12.5  \r\n",
                 twoPoints},
        Accepted{"Tabs", "20\t6.5\t-3\n100.5\t\t8.25\t12.5\n", twoPoints},
        Accepted{"Semicolons", "20;6.5;-3\n100.5;8.25;12.5;\n", twoPoints},
        Accepted{"DecimalCommasAfterSemicolons", "20;6,5;-3\n100,5;8,25;12,5\n", twoPoints},
        Accepted{"DecimalCommasAfterSpaces", "20 6,5 -3\n100,5 8,25 12,5\n", twoPoints},
        Accepted{
            "CommaSeparatorsWithoutPoints", "20,7,-3\n100,8,12\n", {{20, 7, -3}, {100, 8, 12}}},
        Accepted{"CommaSeparatorsWithPoints", "20,6.5,-3\n100.5,8.25,12.5\n", twoPoints},
        Accepted{"CommaAndSpaceSeparators", "20, 7, -3\n100, 8, 12\n", {{20, 7, -3}, {100, 8, 12}}},
        Accepted{"ExtraColumns", "20 6.5 -3 0.1 x\n100.5;8.25;12.5;;7\n", twoPoints},
        Accepted{"Unsorted",
                 "100.5 8.25 12.5\n1e4 3 0\n20 6.5 -3\n",
                 {{20, 6.5, -3}, {100.5, 8.25, 12.5}, {10000, 3, 0}}},
        Accepted{"ExponentsAndSigns", "2.0E+01 +6.5e0 -3\n+1.005E+02 825E-2 .125e2\n", twoPoints},
        Accepted{"TinyPhaseIsZero",
                 "20 6.5 1e-999\n100.5 8.25 12.5\n",
                 {{20, 6.5, 0}, {100.5, 8.25, 12.5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text parseZma must refuse, with the line and message it must name.
struct Problem
{
    const char* name;
    std::string content;
    FileProblem problem;
};

class ProblemTest : public testing::TestWithParam<Problem>
{
};

TEST_P(ProblemTest, NamesTheLineAndWhatIsWrong)
{
    const auto parsed = parseZma(GetParam().content);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(parsed));
    EXPECT_EQ(std::get<FileProblem>(parsed), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, ProblemTest,
    testing::Values(
        Problem{"Empty", "", {0, "има по-малко от две точки"}},
        Problem{"OnlyComments", "Freq\n\n* x\n", {0, "има по-малко от две точки"}},
        Problem{"OnePoint", "# x\n20 6.5 -3\n", {0, "има по-малко от две точки"}},
        Problem{"NoPhase", "20 6.5 -3\r\n100 8\r\n", {2, "липсва фаза"}},
        Problem{"OnlyFrequency", "20 6.5 -3\n100\n", {2, "липсват |Z| и фаза"}},
        Problem{"FrequencyText", "20Hz 6.5 -3\n100 8 0\n", {1, "честотата не е число"}},
        Problem{"MagnitudeText", "20 6.5 -3\n100 8Ω 0\n", {2, "|Z| не е число"}},
        Problem{"PhaseText", "20 6.5 -3\n100 8 --1\n", {2, "фазата не е число"}},
        Problem{"HexIsNotANumber", "0x10 6.5 -3\n100 8 0\n", {1, "честотата не е число"}},
        Problem{"ZeroFrequency", "0 6.5 -3\n100 8 0\n", {1, "честотата трябва да е над 0"}},
        Problem{"NegativeMagnitude",
                "20 -6.5 -3\n100 8 0\n",
                {1, "|Z| трябва да е от 0.001 до 1000000"}},
        // Numbers that are finite but would not stay so through the solve.
        Problem{"HugeMagnitude",
                "20 6.5 -3\n100 1e308 0\n",
                {2, "|Z| трябва да е от 0.001 до 1000000"}},
        Problem{"TinyMagnitude",
                "20 4.9e-324 -3\n100 8 0\n",
                {1, "|Z| трябва да е от 0.001 до 1000000"}},
        Problem{"HugePhase", "20 6.5 1e308\n100 8 0\n", {1, "фазата трябва да е от −180 до 180"}},
        Problem{"PhaseBeyondHalfATurn",
                "20 6.5 -180\n100 8 180.5\n",
                {2, "фазата трябва да е от −180 до 180"}},
        Problem{"FrequencyUnderflowsToZero",
                "1e-999 6.5 -3\n100 8 0\n",
                {1, "честотата трябва да е над 0"}},
        Problem{"InfiniteFrequency", "+inf 6.5 -3\n100 8 0\n", {1, "честотата не е крайно число"}},
        Problem{"NanMagnitude", "20 nan -3\n100 8 0\n", {1, "|Z| не е крайно число"}},
        Problem{"OverflowingPhase", "20 6.5 -3\n100 8 -1e999\n", {2, "фазата не е крайно число"}},
        Problem{"RepeatedFrequency",
                "20 6.5 -3\n50 7 0\n2e1 6 1\n20 5 2\n",
                {3, "честотата е същата като на ред 1"}},
        Problem{"RepeatBeforeABadLine",
                "50 7 0\n20 6.5 -3\n50 7 0\nx\n100 8\n",
                {3, "честотата е същата като на ред 1"}},
        Problem{"BadLineBeforeARepeat", "20 6.5 -3\n100 8\n20 6.5 -3\n", {2, "липсва фаза"}},
        Problem{"TooLarge", std::string(largestZma + 1, '\n'), {0, "по-голям е от 16 MiB"}}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadZmaTest : public TempFolderTest
{
};

TEST_F(ReadZmaTest, ReadsAGoodFile)
{
    // CRLF line ends and falling frequencies, read back sorted.
    const auto read = readZma(write("good.zma", "100.5 8.25 12.5\r\n20 6.5 -3\r\n"));
    ASSERT_TRUE(std::holds_alternative<Points>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Points>(read), twoPoints);
}

TEST_F(ReadZmaTest, NamesTheFileAndTheLine)
{
    const std::string missing = (folder / "missing.zma").string();
    const std::string large = write("large.zma", "");
    // The empty file grows to one byte over largestZma, so only its size is at fault.
    std::filesystem::resize_file(large, largestZma + 1);
    const std::string tooFew = write("one.zma", "20 6.5 -3\n");
    const std::string bad = write("bad.zma", "* x\n20 6.5 -3\n100 8\n");
    // Opening a pipe nobody writes to would never return.
    const std::string pipe = (folder / "pipe.zma").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Each row holds a path and the text expected after it.
    const struct
    {
        std::string path;
        std::string after;
    } rows[] = {
        {missing, ": няма такъв файл или папка"},
        {folder.string(), ": това е папка"},
        {large, ": по-голям е от 16 MiB"},
        {tooFew, ": има по-малко от две точки"},
        {bad, ", ред 3: липсва фаза"},
        {pipe, ": не е обикновен файл"},
    };
    // Each message quotes the path and ends with the row's text; a line problem puts the line
    // number before its colon.
    for (const auto& row : rows) {
        const auto read = readZma(row.path);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << row.path;
        EXPECT_EQ(std::get<std::string>(read), "файлът „" + row.path + "“" + row.after);
    }
}

} // namespace
