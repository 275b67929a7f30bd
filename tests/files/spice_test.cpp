/*
 * Checks the netlist that spiceNetlist writes against ngspice itself. Each row's design is
 * evaluated and its netlist gets a control block that sweeps it and writes node voltages or part
 * currents to a file. The test then compares every written frequency with what the program's own
 * Evaluation computes. The first test compares each way's transfer and the load the source sees;
 * the second drives the circuit at an amplifier's voltage and compares each part's peak and mean
 * figures with partRatings. A second suite checks that designs the netlist cannot hold give a
 * NetlistProblem naming their components.
 */
#include "spice.h"

#include "ratings.h"
#include "response.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// Failures name the components rather than show bytes.
void PrintTo(const NetlistProblem& problem, std::ostream* out)
{
    // Prints both lists in turn, each after its own heading, so an empty list still shows its
    // heading; each component appears as its group's caption, its label and its order in
    // parentheses.
    for (const auto* list : {&problem.unsuggested, &problem.outOfRange}) {
        *out << (list == &problem.unsuggested ? "unsuggested:" : "; out of range:");
        for (const Unsuggested& component : *list)
            *out << ' ' << caption(component.group) << ' ' << component.label << " ("
                 << component.order << ')';
    }
}

namespace {

// The example of the windows: woofer 500 Hz, midrange 500–3000 Hz,
// tweeter 3000 Hz, each 8 ohms.
const Values example{500, 8, 500, 3000, 8, 3000, 8};

// Data-sheet figures for the three ways, used bare, in boxes or with lossy coils by the helpers
// below.
const DriverParameters wooferSheet{
    .re = 5.6, .le = 0.42, .fs = 38, .qes = 0.39, .qms = 3.1, .spl = 87.5};
const DriverParameters midrangeSheet{
    .re = 5.8, .le = 0.3, .fs = 60, .qes = 0.5, .qms = 4, .spl = 88};
const DriverParameters tweeterSheet{
    .re = 5.2, .le = 0.05, .fs = 800, .qes = 0.9, .qms = 2.5, .spl = 91};
// Works on a copy: only vas and vb are set, every other field of the sheet is kept.
DriverParameters boxed(DriverParameters driver)
{
    driver.vas = 40;
    driver.vb = 20;
    return driver;
}

// An empty Drivers value, which gives the rows named for resistors no driver parameters at all.
const Drivers resistors{};
const Drivers dataSheets{Driver{wooferSheet}, Driver{midrangeSheet}, Driver{tweeterSheet}};
const Drivers closedBox{Driver{boxed(wooferSheet)}, Driver{midrangeSheet}, Driver{tweeterSheet}};
// A woofer with a lossy coil in a vented box, a midrange with one in a
// closed box.
DriverParameters lossy(DriverParameters driver)
{
    driver.r2 = 3.3;
    driver.l2 = 0.6;
    return driver;
}
// Sets fb and then boxes, so a vented driver has vas and vb as well.
DriverParameters vented(DriverParameters driver)
{
    driver.fb = 35;
    return boxed(driver);
}
const Drivers lossyCoils{Driver{vented(lossy(wooferSheet))}, Driver{boxed(lossy(midrangeSheet))},
                         Driver{lossy(tweeterSheet)}};
// A woofer measured as well, which the circuit takes by its data sheet; a
// midrange measured alone, flat, which the resistor of its |Z| at 1 kHz is.
const std::vector<ImpedancePoint> wooferMeasured{{20, 12, 40}, {1000, 7, 20}, {20000, 30, 60}};
const DriverParameters onlySpl{.spl = 88};
const std::vector<ImpedancePoint> flat{{10, 6.5, 0}, {40000, 6.5, 0}};
const Drivers measured{Driver{wooferSheet, wooferMeasured}, Driver{onlySpl, flat},
                       Driver{tweeterSheet}};
const Drivers measuredAsCircuit{Driver{wooferSheet}, Driver{onlySpl, flat}, Driver{tweeterSheet}};

const NetworkChoices none{};
const NetworkChoices all{.zobel = true, .notch = true, .lpad = true};

// One design for both ngspice tests: its slope, drivers, networks, the series parts are picked
// from (none means exact values), and how the program is to model and buy them.
struct Row
{
    const char* name;
    Slope slope;
    // Refers to one of the Drivers constants above, which outlive every test.
    const Drivers& drivers;
    NetworkChoices networks;
    std::optional<Series> series;
    // The drivers as the circuit is to model them, where not as given.
    const Drivers* modelled = nullptr;
    // Passed as the design's last field; the pair rows and CoilWireE12 set it to 0.5.
    double coilResistance = 0;
    bool pairs = false; // each component bought as two parts of half its value
    // A line break or an .end in it would change the circuit if it reached
    // a line of its own.
    std::string commandLine = "brelkot --slope 12\nR_extra in 0 1\n.end";
};

// Names the node read for each way; any group that is neither woofer nor midrange is taken as the
// tweeter.
std::string nodeOf(Group group)
{
    return group == Group::Woofer ? "woofer" : group == Group::Midrange ? "midrange" : "tweeter";
}

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// TempFolderTest gives each run its own folder for the netlist and ngspice's output.
class SpiceTest : public TempFolderTest, public testing::WithParamInterface<Row>
{
};

TEST_P(SpiceTest, NgspiceFindsTheProgramsResponseAndLoad)
{
    const Row& row = GetParam();
    const CrossoverDesign design{
        row.slope, example, {row.drivers, row.networks}, {}, row.coilResistance};
    PartsChoice parts{row.series, {}};
    const Evaluation exact(design, parts);
    for (const ComponentValue& component : exact.components())
        if (row.pairs) // two parts of half its value each, in thousandths
            parts.chosen[nameOf(component)] = {std::llround(component.value * 500),
                                               std::llround(component.value * 500)};
    // The command line is written into the netlist as text; ngspice's empty standard error and the
    // matching response below show that its line breaks did not start lines of their own.
    const auto netlist = spiceNetlist(Evaluation(design, parts), row.commandLine);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    // The comparison uses the drivers as the circuit models them, with the same parts, so both
    // sides describe one circuit.
    CrossoverDesign modelled = design;
    if (row.modelled)
        modelled.loudspeakers.drivers = *row.modelled;
    const Evaluation model(modelled, parts);
    const Response& response = model.response();
    ASSERT_EQ(response.groups().size(), 3u);

    // The netlist as written, with a run that writes every node's voltage
    // and the source's current, real and imaginary, one frequency a line.
    const std::string data = (folder / "data.txt").string();
    std::string vectors;
    for (Group group : response.groups())
        vectors += " v(" + nodeOf(group) + ")";
    std::string text = std::get<std::string>(netlist);
    const std::string end = ".end\n";
    ASSERT_TRUE(text.ends_with(end));
    // The control block goes just before the closing .end; wr_singlescale writes the frequency
    // once per line rather than before each vector, and numdgt=16 keeps enough digits for the 0.01
    // dB and 0.1 degree checks.
    text.insert(text.size() - end.size(), ".control\nrun\nset wr_singlescale\noption numdgt=16\n"
                                          "wrdata " +
                                              data + vectors + " v(in) i(vin)\nquit\n.endc\n");
    const std::string path = write("crossover.cir", text);

    // Fails with a hint when ngspice is missing, rather than failing on the run below.
    ASSERT_EQ(std::system("command -v ngspice >/dev/null 2>&1"), 0)
        << "ngspice is not installed: scripts/install-deps.sh installs it";
    const std::string output = (folder / "output.txt").string();
    const std::string errors = (folder / "errors.txt").string();
    // Runs in batch mode without an init file; a nonzero status fails the test and prints the
    // netlist.
    ASSERT_EQ(std::system(("ngspice -n -b " + path + " >" + output + " 2>" + errors).c_str()), 0)
        << text;
    // Anything ngspice says on its standard error is about the netlist.
    std::ifstream errorFile(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errorFile), {}), "") << text;

    std::ifstream dataFile(data);
    std::string line;
    int frequencies = 0;
    while (std::getline(dataFile, line)) {
        std::istringstream numbers(line);
        std::vector<double> columns;
        for (double number; numbers >> number;)
            columns.push_back(number);
        // One frequency column, then a real and an imaginary column for each way, for v(in) and
        // for i(vin): with three ways that is 1 + 2·5 = 11 numbers.
        ASSERT_EQ(columns.size(), 1 + 2 * (response.groups().size() + 2)) << line;
        const double frequency = columns[0];
        const auto column = [&](std::size_t i) {
            return std::complex<double>(columns[1 + 2 * i], columns[2 + 2 * i]);
        };
        // v(in) is the pair just after the ways' voltages.
        const std::complex<double> in = column(response.groups().size());
        for (std::size_t g = 0; g < response.groups().size(); ++g) {
            // Dividing each node's voltage by the input and by the program's transfer gives 1
            // where the two agree, which the checks below read as 0 dB and 0 degrees.
            const std::complex<double> ratio = column(g) / in / response.transfer(g, frequency);
            EXPECT_NEAR(20 * std::log10(std::abs(ratio)), 0, 0.01)
                << nodeOf(response.groups()[g]) << " at " << frequency << " Hz";
            EXPECT_NEAR(degrees(std::arg(ratio)), 0, 0.1)
                << nodeOf(response.groups()[g]) << " at " << frequency << " Hz";
        }
        // The source's current flows into its positive terminal.
        const std::complex<double> load = -in / column(response.groups().size() + 1);
        EXPECT_NEAR(std::abs(load / response.load(frequency) - 1.0), 0, 0.001)
            << "load at " << frequency << " Hz";
        // With 100 points a decade, 10 Hz plus 360 steps reaches about 39.8 kHz and the next step
        // would pass 40 kHz, hence the 361 lines expected.
        ++frequencies;
    }
    // 100 a decade from 10 Hz to 40 kHz.
    EXPECT_EQ(frequencies, 361);
}

// Every part bought, at its exact value where the row buys none, and the
// source at an amplifier's voltage swept over the rating frequencies:
// ngspice's current of each coil and voltage across each capacitor and
// resistor give what partRatings reports the part takes.
TEST_P(SpiceTest, NgspiceFindsWhatEachPartTakes)
{
    constexpr double watts = 60;
    const Row& row = GetParam();
    const CrossoverDesign design{
        row.slope, example, {row.drivers, row.networks}, {}, row.coilResistance};
    PartsChoice parts{row.series, {}};
    const Evaluation exact(design, parts);
    // Pair rows buy two halves and rows with no series buy the exact value; a row with a series
    // but no pairs leaves the choice to the Evaluation.
    for (const ComponentValue& c : exact.components()) {
        const std::int64_t half = std::llround(c.value * 500), whole = std::llround(c.value * 1000);
        if (row.pairs || !row.series)
            parts.chosen[nameOf(c)] = row.pairs ? Bought{half, half} : Bought{whole};
    }
    std::string netlist = std::get<std::string>(spiceNetlist(Evaluation(design, parts), ""));
    CrossoverDesign modelled = design;
    if (row.modelled)
        modelled.loudspeakers.drivers = *row.modelled;
    const Evaluation model(modelled, parts);
    // One rating per physical part, so a pair counts twice; the assert below counts the bought
    // parts the same way.
    const std::vector<PartRating> ratings = partRatings(model, watts);
    std::size_t bought = 0;
    for (const std::optional<Bought>& each : model.bought())
        bought += each ? each->size() : 0;
    ASSERT_EQ(ratings.size(), bought);

    const std::vector<double>& frequencies = ratingFrequencies();
    // Replaces the four characters of AC 1, keeping the newline, so the source runs at
    // amplifierVolts(watts).
    netlist.replace(netlist.find("AC 1\n"), 4, "AC " + std::to_string(amplifierVolts(watts)));
    // 24 an octave, the sweep's end a quarter of a step past the last.
    netlist.replace(netlist.find(".ac dec 100 10 40k"), 18,
                    ".ac oct 24 " + std::to_string(frequencies.front()) + ' ' +
                        std::to_string(frequencies.back() * std::exp2(1 / 96.0)));
    const std::string data = (folder / "data.txt").string();
    std::vector<std::string> names;
    std::string control = ".control\nrun\nset wr_singlescale\noption numdgt=16\nwrdata " + data;
    for (const PartRating& part : ratings) {
        // Builds the element name the netlist uses: the letter at the kind's index in CLR, the
        // way's node, the label, and the pair letter only when ofPair is nonzero.
        const std::string& name = names.emplace_back(
            std::string(1, "CLR"[int(part.kind)]) + '_' + nodeOf(part.group) + '_' +
            std::string(part.label) + std::string(part.ofPair != 0, part.ofPair));
        // Reads that element's line; were the name absent, npos + 1 wraps to 0, the first line is
        // read instead and the name check fails.
        std::istringstream line(netlist.substr(netlist.find('\n' + name + ' ') + 1));
        std::string element, from, to;
        line >> element >> from >> to;
        ASSERT_EQ(element, name);
        // A coil is measured by its current; any other part by the voltage across it, with the
        // ground side left out when its second node is 0.
        control += part.kind == Component::Coil
                       ? " i(" + name + ')'
                       : " v(" + from + ')' + (to == "0" ? "" : "-v(" + to + ')');
    }
    // Inserts before the final .end and its newline, the netlist's last five characters.
    netlist.insert(netlist.size() - 5, control + "\nquit\n.endc\n");
    const std::string path = write("ratings.cir", netlist);
    ASSERT_EQ(std::system(("ngspice -n -b " + path + " >/dev/null 2>&1").c_str()), 0) << netlist;
    std::ifstream dataFile(data);
    std::vector<std::vector<double>> lines;
    for (std::string text; std::getline(dataFile, text);) {
        std::istringstream numbers(text);
        lines.emplace_back(std::istream_iterator<double>(numbers), std::istream_iterator<double>());
        ASSERT_EQ(lines.back().size(), 1 + 2 * ratings.size());
        // Each written frequency must match the rating frequency in the same place to one part in
        // a million, which the quarter-step end of the sweep allows.
        EXPECT_NEAR(lines.back()[0] / frequencies[lines.size() - 1], 1, 1e-6);
    }
    ASSERT_EQ(lines.size(), frequencies.size());
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        const PartRating& part = ratings[i];
        // |I|²·R, √2·|V| or |I| at each frequency, and the mean of |I|²·R or |I|².
        double peak = 0, sum = 0;
        for (const std::vector<double>& line : lines) {
            const double magnitude = std::abs(std::complex(line[1 + 2 * i], line[2 + 2 * i]));
            // A resistor's figure is |V|²/R in watts with R taken from thousandths, so 4 V across
            // 8000 thousandths gives 16·1000/8000 = 2; a capacitor's is √2·|V| and a coil's is
            // |I|.
            const double figure = part.kind == Component::Resistor
                                      ? magnitude * magnitude * 1000 / double(part.thousandths)
                                  : part.kind == Component::Capacitor ? std::sqrt(2) * magnitude
                                                                      : magnitude;
            peak = std::max(peak, figure);
            // A coil sums squares, so its mean is compared under the square root below.
            sum += part.kind == Component::Coil ? figure * figure : figure;
        }
        // The mean over the sweep, divided by 8, is the figure part.music is compared with.
        const double music = sum / double(lines.size()) / 8;
        EXPECT_NEAR(peak / part.peak, 1, 0.001) << names[i];
        // Only parts that report a music figure are checked on it.
        if (part.music) {
            EXPECT_NEAR((part.kind == Component::Coil ? std::sqrt(music) : music) / *part.music, 1,
                        0.001)
                << names[i];
        }
    }
}

// Each row's name becomes its test's name; the pair rows buy E12 halves of lossy coils with 0.5 of
// coil resistance.
INSTANTIATE_TEST_SUITE_P(
    Designs, SpiceTest,
    testing::Values(
        Row{"FirstOrderResistors", Slope::First, resistors, none, std::nullopt},
        Row{"SecondOrderResistors", Slope::Second, resistors, none, std::nullopt},
        Row{"ThirdOrderResistors", Slope::Third, resistors, none, std::nullopt},
        Row{"FirstOrderDrivers", Slope::First, dataSheets, none, std::nullopt},
        Row{"FirstOrderNetworks", Slope::First, dataSheets, all, std::nullopt},
        Row{"SecondOrderNetworks", Slope::Second, dataSheets, all, std::nullopt},
        Row{"ThirdOrderNetworks", Slope::Third, dataSheets, all, std::nullopt},
        Row{"ClosedBox", Slope::Second, closedBox, all, std::nullopt},
        Row{"LossyCoilsAndVentedBox", Slope::Third, lossyCoils, all, std::nullopt},
        Row{"ResistorsE12", Slope::Third, resistors, none, Series::E12},
        Row{"NetworksE12", Slope::Second, dataSheets, {.zobel = true, .lpad = true}, Series::E12},
        Row{"Measured", Slope::Second, measured, all, std::nullopt, &measuredAsCircuit},
        Row{"PairsSecondOrder", Slope::Second, lossyCoils, all, Series::E12, nullptr, 0.5, true},
        Row{"PairsThirdOrder", Slope::Third, lossyCoils, all, Series::E12, nullptr, 0.5, true},
        Row{.name = "CoilWireE12",
            .slope = Slope::Third,
            .drivers = dataSheets,
            .networks = {.zobel = true, .lpad = true},
            .series = Series::E12,
            .coilResistance = 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// A design the netlist cannot express, and the problem spiceNetlist must return for it.
struct Unwritable
{
    const char* name;
    Drivers drivers;
    NetworkChoices networks;
    std::optional<Series> series;
    NetlistProblem problem;
};

void PrintTo(const Unwritable& row, std::ostream* out)
{
    *out << row.name;
}

class UnwritableTest : public testing::TestWithParam<Unwritable>
{
};

TEST_P(UnwritableTest, NamesWhatCannotBeWritten)
{
    const Unwritable& row = GetParam();
    const CrossoverDesign design{Slope::Second, example, {row.drivers, row.networks}};
    // Evaluated with the row's series and no bought parts.
    const auto netlist = spiceNetlist(Evaluation(design, {row.series, {}}), "brelkot");
    ASSERT_TRUE(std::holds_alternative<NetlistProblem>(netlist));
    EXPECT_EQ(std::get<NetlistProblem>(netlist), row.problem);
}

// The second-order crossover has 8 results; the woofer's notch is its
// networks' parts 0 to 2, and its loudspeaker's elements come after them.
const DriverParameters extreme{.re = 1000, .fs = 100, .qes = 1e-306, .qms = 1000};

// The notch capacitor, order 8 + 2 = 10, is unsuggested from E12. The extreme sheet is given only
// for the woofer, which has no networks, so its loudspeaker elements follow the 8 results; two of
// them, orders 9 and 11, are out of range.
INSTANTIATE_TEST_SUITE_P(
    Designs, UnwritableTest,
    testing::Values(Unwritable{"NotchCapacitorBeyondTheSeries",
                               dataSheets,
                               {.notch = true},
                               Series::E12,
                               {{{Group::Woofer, 10, "Cn"}}, {}}},
                    Unwritable{"DataSheetBeyondADouble",
                               {Driver{extreme}},
                               none,
                               std::nullopt,
                               {{}, {{Group::Woofer, 9, "Res"}, {Group::Woofer, 11, "Cmes"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
