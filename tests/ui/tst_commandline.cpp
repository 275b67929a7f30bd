// The command line, run as the real program with no display reachable, and
// the same calculations typed into the windows: both must show the same
// results under the same captions.

#include "frd.h"
#include "loudspeaker.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "response.h"

#include <QClipboard>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLineF>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace {

// One row of the table: the program's arguments and environment, the files to lay out in its
// folder beforehand, and all it must leave behind: exit code, output lines, message and files.
// Rows mix positional and designated initialisers; a row that sets any field after outputFile
// names its fields, and those names must keep the order in which the members are declared.
struct Case
{
    // Becomes the row's tag in both data functions, so a failure names the row it came from.
    const char* name;
    // Passed to the program as they stand, except that each "{dir}" inside any of them becomes the
    // row's temporary folder; windowShowsTheSameResults also reads --slope and the three group
    // options back out of them with optionValue.
    QStringList arguments;
    // The exit code the program must end with. In the table 0 is success, 1 a failure after the
    // arguments were accepted (a file, a value out of reach, no display), and 2 a mistake in the
    // arguments, whose message must then be one line that points to brelkot --help.
    int status;
    // The lines on standard output; for the usage text, the lines it starts with.
    QStringList out;
    // What standard error names, on one line; nullptr when it must stay empty.
    const char* err = nullptr;
    // Put into LC_ALL for the program, with LANG and LC_NUMERIC removed, so this alone sets its
    // locale; rows with "bg_BG.UTF-8" expect decimal commas, and the window test makes the same
    // locale QLocale's default.
    const char* locale = "C";
    // The platform asked for; none by default. No display is ever reachable.
    const char* platform = nullptr;
    // When set, the program's standard output goes to this file instead of the pipe, so nothing is
    // read back from it; "/dev/full" makes every write fail for lack of space, which the rows
    // using it expect as their message. Rows with an output file are left out of the window test.
    const char* outputFile = nullptr;
    // `out` are some of the lines, in their order, of this many.
    int excerptOf = 0;
    // What a folder of the row's own, named {dir} in the arguments, holds
    // afterwards; an SVG picture there is read back.
    QStringList files = {};
    // A measured impedance put there beforehand as in.zma, or as `zmaName`.
    const char* zma = nullptr;
    // A design put there beforehand as in.brelkot.
    const char* design = nullptr;
    // The name the `zma` text is written under. Rows that need a response file rather than an
    // impedance put .frd text in `zma` and set this to "in.frd"; the set rows use it to add one
    // member of the set, such as "w -60.frd", that the program cannot read.
    const char* zmaName = "in.zma";
    // Responses measured off the axis put there beforehand: of a piston
    // 200 mm across, flat 90 dB on its axis, at the angle of each name.
    QStringList set = {};
};

// Data-sheet numbers of a woofer a builder can work its networks out from by
// hand: Rn = 6 (1 + 0.4 / 4), Ln = 6 · 0.4 / (2π 40), Cn = 1 / (2π 40 · 6 · 0.4),
// Rz = 6, Cz = 0.5 mH / 6².
const QString woofer = "re=6,le=0.5,fs=40,qes=0.4,qms=4";

// A design as the windows save it: the second-order woofer and midrange
// above, with the woofer's Zobel, in E12; the tweeter has a value missing.
const char* const design = R"({
    "program": "brelkot", "format": 1, "slope": 12,
    "entries": {"woofer": ["3000", "8"], "midrange": ["500", "5000", "8"], "tweeter": ["", "8"]},
    "series": "E12",
    "networks": {"zobel": true},
    "drivers": {"woofer": {"re": 6, "le": 0.5}}
})";
// The design's expected output: caption, label, computed value, unit, then the nearest single E12
// value and how far it is off, then a pair of E12 values and how far their sum is off, or "-"
// where no pair is given. For C1, 28.15 µF: 27 is 4.1 % low, and 18 + 10 = 28 is 0.5 % low. The Rz
// and Cz lines are the Zobel of the design's woofer (re 6, le 0.5).
const QStringList designLines = {"Ниски\tC\t4.69\tµF\t4.7\t+0.2 %\t-\t-",
                                 "Ниски\tL\t0.6\tmH\t0.56\t−6.7 %\t0.33 + 0.27\t−0.1 %",
                                 "Ниски\tRz\t6\tОм\t5.6\t−6.7 %\t3.3 + 2.7\t0.0 %",
                                 "Ниски\tCz\t13.89\tµF\t15\t+8.0 %\t10 + 3.9\t+0.1 %",
                                 "Среди\tC1\t28.15\tµF\t27\t−4.1 %\t18 + 10\t−0.5 %",
                                 "Среди\tC2\t2.81\tµF\t2.7\t−4.1 %\t1.8 + 1\t−0.5 %",
                                 "Среди\tL1\t0.36\tmH\t0.39\t+8.2 %\t0.18 + 0.18\t−0.1 %",
                                 "Среди\tL2\t3.6\tmH\t3.9\t+8.2 %\t1.8 + 1.8\t−0.1 %"};

// The README's three data-sheet drivers.
const QString exampleWoofer = "re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1,spl=87.5";
// Like exampleWoofer, these two carry spl: a level must be given for every group that has a driver
// or for none, so the three can be passed together to --spl.
const QString exampleMidrange = "re=5.8,le=0.3,fs=60,qes=0.5,qms=4,spl=88";
const QString exampleTweeter = "re=5.2,le=0.05,fs=800,qes=0.9,qms=2.5,spl=91";

// The README's woofer in its box and a tweeter of a measured response, each
// in its place, typed and as a design of format 2 holds them with the
// baffle, the listener at 600 mm and the view.
const QStringList placedDrivers = {"--slope",          "12",
                                   "--woofer",         "2000,8",
                                   "--tweeter",        "2000,8",
                                   "--woofer-driver",  exampleWoofer + ",vas=40,vb=20,y=300,z=25",
                                   "--tweeter-driver", "re=5.2,y=950,z=-25,frd={dir}/in.frd"};
// Three points with a phase column; placedDesign holds the same points inline, so the typed rows
// that write this file and the design rows must print identical lines.
const char* const placedTweeter = "* Freq SPL Phase\n500 75 90\n2000 90 0\n20000 88 -60\n";
// Its listening block (baffle 200, distance 2.5, height 600) is what the typed rows pass as
// --baffle 200 --listen 2.5,600, and the drivers' y and z match placedDrivers. The tweeter's
// points are inside the design, so the design rows need no in.frd beside it and list only
// in.brelkot.
const char* const placedDesign = R"({
    "program": "brelkot",
    "format": 2,
    "slope": 12,
    "entries": {"woofer": ["2000", "8"], "midrange": ["", "", ""], "tweeter": ["2000", "8"]},
    "listening": {"baffle": 200, "distance": 2.5, "height": 600},
    "view": "sound",
    "drivers": {
        "woofer": {"re": 5.6, "le": 0.42, "fs": 38, "qes": 0.39, "qms": 3.1, "spl": 87.5,
                   "vas": 40, "vb": 20, "y": 300, "z": 25},
        "tweeter": {"re": 5.2, "y": 950, "z": -25,
                    "frd": {"name": "in.frd", "phase": true,
                            "points": [[500, 75, 90], [2000, 90, 0], [20000, 88, -60]]}}
    }
})";
// Of --spl's 33 lines, with the design's listening; with a baffle of 400 mm;
// with the listener at 1 m and the height of the tweeter, the highest group.
const QStringList placedLines = {"Hz\tНиски\tВисоки\tСума\tФаза",
                                 "100\t80.2\t5.5\t80.2\t62",
                                 "500\t83.4\t50.2\t83.4\t−33",
                                 "1000\t82.4\t68.0\t82.1\t−98",
                                 "2000\t80.8\t83.3\t84.4\t131",
                                 "5000\t68.2\t87.6\t87.1\t18",
                                 "Полярност\t+\t+"};
// With a 400 mm baffle the tweeter's column is the same as in placedLines; only the woofer's
// level, the sum and its phase move, e.g. at 500 Hz the woofer goes from 83.4 to 85.2 dB.
const QStringList widerBaffleLines = {"Hz\tНиски\tВисоки\tСума\tФаза",
                                      "100\t80.7\t5.5\t80.7\t68",
                                      "500\t85.2\t50.2\t85.3\t−35",
                                      "1000\t83.4\t68.0\t83.4\t−103",
                                      "2000\t81.1\t83.3\t84.9\t131",
                                      "5000\t68.3\t87.6\t87.1\t18",
                                      "Полярност\t+\t+"};
// With --listen 1 against placedLines, each level shifts by a few tenths of a dB, the tweeter's
// polarity turns to −, and the sum's phase moves most, e.g. 131° to −75° at 2000 Hz.
const QStringList nearerListenerLines = {"Hz\tНиски\tВисоки\tСума\tФаза",
                                         "100\t78.6\t5.7\t78.6\t44",
                                         "500\t81.8\t50.4\t81.6\t−122",
                                         "1000\t80.8\t68.3\t81.5\t81",
                                         "2000\t79.2\t83.5\t81.1\t−75",
                                         "5000\t66.7\t87.8\t87.5\t−22",
                                         "Полярност\t+\t−"};

// A second-order woofer and tweeter of data sheets, the tweeter padded.
const QStringList optimised = {
    "--slope",          "12",          "--woofer",        "500,8",
    "--tweeter",        "3000,8",      "--woofer-driver", woofer + ",spl=87",
    "--tweeter-driver", "re=6,spl=90", "--lpad",          "--optimise"};

// The padded pair as a design file keeps it, with the parts --optimise
// chooses for it: some of what the pair of them buys, and of its sound.
const char* const chosenDesign = R"({"program": "brelkot", "format": 3, "slope": 12,
    "entries": {"woofer": ["500", "8"], "midrange": ["", "", ""], "tweeter": ["3000", "8"]},
    "networks": {"lpad": true},
    "choice": {"series": "E12", "stopped": false, "parts": {
        "woofer": {"C": [27, 3.3], "L": [2.7, 0.39]},
        "tweeter": {"C": [3.3, 1.5], "L": [0.47, 0.068], "Rs": [1.8, 0.47], "Rp": [39, 15]}}},
    "drivers": {"woofer": {"re": 6, "le": 0.5, "fs": 40, "qes": 0.4, "qms": 4, "spl": 87},
                "tweeter": {"re": 6, "spl": 90}}})";
// An excerpt of the 11 lines --parts prints: kind, value, unit, count. Each use of a value counts
// twice: 3.3 µF appears in both groups' C pairs of chosenDesign and is listed 4 times. The typed
// --optimise run and the design's saved choice must both list these.
const QStringList chosenParts = {"кондензатор\t3.3\tµF\t4", "бобина\t0.068\tmH\t2",
                                 "резистор\t39\tОм\t2"};
// Excerpt lines of --spl for the chosen parts: frequency, woofer, tweeter, sum and phase, then the
// polarity of each group. Both the search and the saved choice must give them.
const QStringList chosenSound = {"20\t70.8\t−0.8\t70.8\t117", "1000\t76.3\t67.1\t77.9\t−157",
                                 "2000\t63.1\t78.6\t79.9\t128", "Полярност\t+\t+"};
// The same with E6, the coils' wire and aims, which --optimise takes in
// place of its options' defaults, and searches again.
const QByteArray aimedDesign =
    QByteArray(chosenDesign).replace("\"slope\": 12,", R"("slope": 12, "series": "E6",
    "coil_dcr": 0.4, "aims": {"level": 85, "band": [100, 10000], "tolerances": [10, 10, 10]},)");
// The E6 search with aims from options, in a comma locale. The padded tweeter's Rp is computed as
// 19.39 Ω, and 3.3 + 3.3 = 6.6 is 66.0 % below it. The "Общо" line holds the deviation reached
// and, after "преди", the one the search started from.
const QStringList everyAim = {"Високи\tRp\t19,39\tОм\t3,3 + 3,3\t−66,0 %",
                              "Отклонение\tОбщо\t0,97\tdB\tпреди\t1,23\tdB",
                              "Разсейване\t1,09\tdB"};

// A first-order woofer of 1 mH into 8 ohms: at 100 W, √800 V drives 3.54 A
// through 8 + j0.13 ohms at 20.26 Hz, and the music's √(mean |I|² / 8) of
// 0.97 A wants 0.6 mm of wire; at 1000 W each current √10 times that.
const QStringList rated = {"--slope", "6", "--woofer", "1274,8", "--ratings"};
// Format 6 carries "power": 1000 in place of --power, so against the 100 W row each current is √10
// times larger: 3.54 · √10 = 11.18 A and 0.97 · √10 = 3.07 A, and the wire is 1.0 mm. A woofer at
// 1274 Hz into 8 Ω gets 8 / (2π · 1274) = 1.0 mH.
const char* const ratedDesign = R"({"program": "brelkot", "format": 6, "slope": 6, "power": 1000,
    "entries": {"woofer": ["1274", "8"], "midrange": ["", "", ""], "tweeter": ["", ""]}})";

// 1e20 written out in digits, since group values take no exponent; as a woofer's resistance it
// drives the coils above 1e21 mH and the capacitor to 0, which the underflow rows expect.
const QString e20 = "1" + QString(20, '0');
// 1e-200 as a driver's number is written.
const QString tiny = "0." + QString(199, '0') + "1";
// 1e308 still fits in a double; used where a result built from it overflows.
const QString e308 = "1" + QString(308, '0');
// One digit more than the largest double, about 1.8e308, can hold; the rows expect it refused as
// an argument with exit code 2.
const QString e309 = "1" + QString(309, '0');

// Every row runs through givesItsStatusOutputAndMessage. Rows whose first argument is --slope,
// whose status is not 2, that have no output file and use only the group options are also typed
// into the window. Most rows hinge on one simple value: a first-order woofer at 3000 Hz into 8 Ω
// needs L = 8 / (2π · 3000) = 0.42 mH.
const Case cases[] = {
    {"-h", {"-h"}, 0, {"Употреба: brelkot"}},
    {"--help", {"--help"}, 0, {"Употреба: brelkot"}},
    {"--version", {"--version"}, 0, {"brelkot " BRELKOT_VERSION}},

    {"help onto a full disk",
     {"--help"},
     1,
     {},
     "текстът не може да се запише: няма място на диска",
     "C",
     nullptr,
     "/dev/full"},
    {"version onto a full disk",
     {"--version"},
     1,
     {},
     "версията не може да се запише: няма място на диска",
     "C",
     nullptr,
     "/dev/full"},

    {"fit of the woofer under tests",
     {"--fit", BRELKOT_TEST_DATA "/woofer.zma"},
     0,
     {"re=5.656,le=0.4277,r2=0.3142,l2=0.0353,fs=65.8,qes=0.6825,qms=5.377", "Грешка\t0.47\t%"}},
    {"fit beside other options", {"--fit", "x.zma", "--slope", "6"}, 2, {}, "--fit не се дава"},
    {"fit without its file", {"--fit"}, 2, {}, "опцията --fit иска стойност"},
    {.name = "fit of a flat impedance",
     .arguments = {"--fit", "{dir}/in.zma"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/in.zma“: няма резонанс",
     .files = {"in.zma"},
     .zma = "20 6 0\n1000 6.1 0\n20000 8 20"},

    {"unknown option", {"--no-such-option"}, 2, {}, "„--no-such-option“"},
    {"escape sequence in an option",
     {"--slope", "6", "--series", "\x1b]0;pwned\x07\x1b[2J\nbrelkot: всичко е наред"},
     2,
     {},
     "„\\u001b]0;pwned\\u0007\\u001b[2J\\u000abrelkot: всичко е наред“"},
    {"unknown short option", {"-x"}, 2, {}, "„-x“"},
    {"argument that is no option", {"3000"}, 2, {}, "„3000“"},
    {"option without its value", {"--woofer", "3000,8", "--slope"}, 2, {}, "--slope"},
    {"option followed by another", {"--slope", "--woofer", "3000,8"}, 2, {}, "--slope"},
    {"option given twice", {"--slope", "6", "--slope", "12"}, 2, {}, "--slope"},
    {"values without a slope", {"--woofer", "3000,8"}, 2, {}, "--slope"},
    {"slope 7", {"--slope", "7"}, 2, {}, "„7“"},
    {"slope 6.0", {"--slope", "6.0", "--woofer", "3000,8"}, 2, {}, "„6.0“"},
    {"too few values", {"--slope", "6", "--woofer", "3000"}, 2, {}, "„3000“"},
    {"too many values", {"--slope", "12", "--midrange", "1,2,3,4"}, 2, {}, "„1,2,3,4“"},
    {"empty value", {"--slope", "6", "--woofer", "3000,"}, 2, {}, "„3000,“"},
    {"letters", {"--slope", "6", "--woofer", "3000,8Ω"}, 2, {}, "„8Ω“"},
    {"minus sign", {"--slope", "6", "--woofer", "-3000,8"}, 2, {}, "„-3000“"},
    {"plus sign", {"--slope", "6", "--woofer=+3000,8"}, 2, {}, "„+3000“"},
    {"decimal point", {"--slope", "18", "--tweeter", "3000,8.5"}, 2, {}, "„8.5“"},
    {"too large for a double",
     {"--slope", "12", "--tweeter", "3000," + e309},
     2,
     {},
     "„1000000000"},
    // The window's error-tolerant box would keep its old value; here it is an error too.
    {"too large for a double in the tolerant box",
     {"--slope", "6", "--midrange", e309 + ",5000,8"},
     2,
     {},
     "„1000000000"},

    {"woofer", {"--slope", "6", "--woofer", "3000,8"}, 0, {"Ниски\tL\t0.42\tmH"}},
    {"first order",
     {"--slope", "6", "--woofer", "3000,8", "--midrange", "500,5000,8", "--tweeter", "5000,6"},
     0,
     {"Ниски\tL\t0.42\tmH", "Среди\tC\t39.81\tµF", "Среди\tL\t0.25\tmH", "Високи\tC\t5.31\tµF"}},
    {"second order",
     {"--slope", "12", "--tweeter", "5000,6", "--woofer", "3000,8", "--midrange", "500,5000,8"},
     0,
     {"Ниски\tC\t4.69\tµF", "Ниски\tL\t0.6\tmH", "Среди\tC1\t28.15\tµF", "Среди\tC2\t2.81\tµF",
      "Среди\tL1\t0.36\tmH", "Среди\tL2\t3.6\tmH", "Високи\tC\t3.75\tµF", "Високи\tL\t0.27\tmH"}},
    {"third order",
     {"--slope=18", "--woofer=500,8", "--midrange=500,3000,8", "--tweeter=3000,8"},
     0,
     {"Ниски\tC\t53.08\tµF", "Ниски\tL1\t3.82\tmH", "Ниски\tL2\t1.27\tmH", "Среди\tC1\t26.54\tµF",
      "Среди\tC2\t79.62\tµF", "Среди\tC3\t8.85\tµF", "Среди\tL1\t0.64\tmH", "Среди\tL2\t0.21\tmH",
      "Среди\tL3\t1.91\tmH", "Високи\tC1\t4.42\tµF", "Високи\tC2\t13.27\tµF",
      "Високи\tL\t0.32\tmH"}},
    {"decimal comma",
     {"--slope", "12", "--woofer", "3000,8"},
     0,
     {"Ниски\tC\t4,69\tµF", "Ниски\tL\t0,6\tmH"},
     nullptr,
     "bg_BG.UTF-8"},
    {"zero skips its group",
     {"--slope", "18", "--woofer", "0,8", "--tweeter", "0005000,06"},
     0,
     {"Високи\tC1\t3.54\tµF", "Високи\tC2\t10.62\tµF", "Високи\tL\t0.14\tmH"}},
    {"no group", {"--slope", "18"}, 0, {}},
    {"exponent form and underflow",
     {"--slope", "18", "--woofer", "1," + e20},
     0,
     {"Ниски\tC\t0\tµF", "Ниски\tL1\t2.38853503184713E+22\tmH",
      "Ниски\tL2\t7.96178343949044E+21\tmH"}},
    {"overflow",
     {"--slope", "6", "--woofer", "3000,8", "--midrange", "1,1," + e308, "--tweeter", "5000,6"},
     1,
     {"Ниски\tL\t0.42\tmH", "Среди\tC\t0\tµF"},
     "Резултатът е твърде голям"},
    {"output to a full disk",
     {"--slope", "6", "--woofer", "3000,8"},
     1,
     {},
     "резултатите не могат да се запишат: няма място на диска",
     "C",
     nullptr,
     "/dev/full"},

    // Standard values and what to buy.
    {"series E12",
     {"--slope", "12", "--midrange", "500,5000,8", "--series", "E12"},
     0,
     {"Среди\tC1\t28.15\tµF\t27\t−4.1 %\t18 + 10\t−0.5 %",
      "Среди\tC2\t2.81\tµF\t2.7\t−4.1 %\t1.8 + 1\t−0.5 %",
      "Среди\tL1\t0.36\tmH\t0.39\t+8.2 %\t0.18 + 0.18\t−0.1 %",
      "Среди\tL2\t3.6\tmH\t3.9\t+8.2 %\t1.8 + 1.8\t−0.1 %"}},
    {"series E6",
     {"--slope", "18", "--woofer", "500,8", "--series", "E6"},
     0,
     {"Ниски\tC\t53.08\tµF\t47\t−11.5 %\t47 + 6.8\t+1.4 %",
      "Ниски\tL1\t3.82\tmH\t3.3\t−13.7 %\t3.3 + 0.47\t−1.4 %",
      "Ниски\tL2\t1.27\tmH\t1.5\t+17.8 %\t1 + 0.22\t−4.2 %"}},
    {"series E24 with a decimal comma",
     {"--slope", "12", "--woofer", "3000,8", "--series=E24"},
     0,
     {"Ниски\tC\t4,69\tµF\t4,7\t+0,2 %\t-\t-",
      "Ниски\tL\t0,6\tmH\t0,62\t+3,2 %\t0,51 + 0,091\t+0,1 %"},
     nullptr,
     "bg_BG.UTF-8"},
    {"series beyond its range",
     {"--slope", "6", "--woofer", "1," + e20, "--series", "E12"},
     0,
     {"Ниски\tL\t1.59235668789809E+22\tmH\t-\t-\t-\t-"}},
    {"parts, from E12 unless told",
     {"--slope", "12", "--woofer", "3000,8", "--midrange", "500,5000,8", "--parts"},
     0,
     {"кондензатор\t1\tµF\t2", "кондензатор\t1.8\tµF\t2", "кондензатор\t4.7\tµF\t2",
      "кондензатор\t10\tµF\t2", "кондензатор\t18\tµF\t2", "бобина\t0.18\tmH\t4",
      "бобина\t0.27\tmH\t2", "бобина\t0.33\tmH\t2", "бобина\t1.8\tmH\t4"}},
    {"parts from E6",
     {"--parts", "--slope", "6", "--woofer", "3000,8", "--tweeter", "5000,6", "--series", "E6"},
     0,
     {"кондензатор\t0.68\tµF\t2", "кондензатор\t4.7\tµF\t2", "бобина\t0.1\tmH\t2",
      "бобина\t0.33\tmH\t2"}},
    {"parts beyond the range",
     {"--slope", "18", "--woofer", "1," + e20, "--tweeter", "3000,8", "--parts"},
     1,
     {"кондензатор\t2.2\tµF\t4", "кондензатор\t3.3\tµF\t2", "кондензатор\t10\tµF\t2",
      "бобина\t0.047\tmH\t2", "бобина\t0.27\tmH\t2"},
     "няма стандартни стойности от 0.01 до 1000 за Ниски C, Ниски L1, Ниски L2"},
    {"series E48", {"--slope", "6", "--series", "E48"}, 2, {}, "„E48“"},
    {"series in lower case", {"--slope", "6", "--series=e12"}, 2, {}, "„e12“"},
    {"parts with a value", {"--slope", "6", "--parts=E12"}, 2, {}, "--parts"},
    {"parts twice", {"--slope", "6", "--parts", "--parts"}, 2, {}, "--parts"},

    // The response: the levels at the third octaves, the polarity, the −3 dB points.
    {.name = "response of a woofer",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--response"},
     .status = 0,
     .out = {"Hz\tНиски\tСума", "20\t0.0\t0.0", "3150\t−3.2\t−3.2", "20000\t−16.6\t−16.6",
             "Полярност\t+", "−3 dB\tНиски\t2998"},
     .excerptOf = 34},
    {.name = "response of the example",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--midrange", "500,3000,8", "--tweeter",
                   "3000,8", "--response"},
     .status = 0,
     .out = {"Hz\tНиски\tСреди\tВисоки\tСума", "500\t−3.0\t−1.7\t−31.1\t3.6", "Полярност\t+\t−\t+",
             "−3 dB\tНиски\t500", "−3 dB\tСреди\t436\t3435", "−3 dB\tВисоки\t2998"},
     .excerptOf = 36},
    {.name = "response of the parts",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--midrange", "500,3000,8", "--tweeter",
                   "3000,8", "--response", "--series", "E12"},
     .status = 0,
     .out = {"Полярност\t+\t−\t+", "−3 dB\tНиски\t500", "−3 dB\tСреди\t438\t3439",
             "−3 dB\tВисоки\t2993"},
     .excerptOf = 36},
    {.name = "response with a decimal comma",
     .arguments = {"--slope", "18", "--midrange", "500,3000,8", "--response"},
     .status = 0,
     .out = {"Hz\tСреди\tСума", "31,5\t−72,0\t−72,0"},
     .locale = "bg_BG.UTF-8",
     .excerptOf = 34},
    // A sum without a group is not what the amplifier drives: nothing.
    {.name = "response with a group that has no parts",
     .arguments = {"--slope", "18", "--woofer", "1," + e20, "--tweeter", "3000,8", "--response",
                   "--series", "E12"},
     .status = 1,
     .out = {},
     .err = "няма стандартни стойности от 0.01 до 1000 за Ниски C, Ниски L1, Ниски L2"},
    {"response of no group", {"--slope", "6", "--response"}, 2, {}, "--response"},
    {"response of a group with a value missing",
     {"--slope", "6", "--woofer", "0,8", "--response"},
     2,
     {},
     "група с всички стойности над 0"},
    {"response and parts",
     {"--slope", "6", "--woofer", "3000,8", "--response", "--parts"},
     2,
     {},
     "--parts, --response, --impedance и --spl"},
    {"impedance and response",
     {"--slope", "6", "--woofer", "3000,8", "--response", "--impedance"},
     2,
     {},
     "--parts, --response, --impedance и --spl"},
    {"response twice", {"--slope", "6", "--response", "--response"}, 2, {}, "--response"},
    {"response with a value", {"--slope", "6", "--response=1"}, 2, {}, "--response"},

    // The plot, written whole or not at all.
    {.name = "plot",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--plot", "{dir}/plot.svg"},
     .status = 0,
     .out = {"Ниски\tL\t0.42\tmH"},
     .files = {"plot.svg"}},
    {.name = "plot with the response and a part missing",
     .arguments = {"--slope", "18", "--woofer", "1," + e20, "--midrange", "500,3000,8",
                   "--response", "--plot={dir}/plot.svg"},
     .status = 1,
     .out = {},
     .err = "няма стандартни стойности от 0.01 до 1000 за Ниски C, Ниски L1, Ниски L2"},
    {.name = "plot into a missing folder",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--plot", "{dir}/no/plot.svg"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "графиката не може да се запише в „{dir}/no/plot.svg“: папката „{dir}/no“ не "
            "съществува"},
    {.name = "plot over a folder",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--plot", "{dir}"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "графиката не може да се запише в „{dir}“: това е папка"},
    // Even to root, the kernel's own folders are closed.
    {.name = "plot without the right to write",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--plot", "/sys/brelkot.svg"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "графиката не може да се запише в „/sys/brelkot.svg“: няма право на запис"},
    {.name = "plot to a full disk",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--plot", "/dev/full"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "графиката не може да се запише в „/dev/full“: няма място на диска"},
    {"plot of no group", {"--slope", "6", "--plot", "plot.svg"}, 2, {}, "--plot"},
    {"sheet of another kind",
     {"--slope", "6", "--woofer", "3000,8", "--sheet", "sheet.png"},
     2,
     {},
     "--sheet записва FILE.svg или FILE.pdf, а не „sheet.png“"},
    {.name = "sheet into a missing folder",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--sheet", "{dir}/no/sheet.PDF"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "листът не може да се запише в „{dir}/no/sheet.PDF“: папката „{dir}/no“ не "
            "съществува"},

    // Real loudspeakers: the networks after each group's own results.
    {"zobel and notch",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer, "--zobel", "--notch"},
     0,
     {"Ниски\tL\t0.42\tmH", "Ниски\tRn\t6.6\tОм", "Ниски\tLn\t9.55\tmH", "Ниски\tCn\t1657.86\tµF",
      "Ниски\tRz\t6\tОм", "Ниски\tCz\t13.89\tµF"}},
    // A vented box's two peaks are what it is tuned for: no notch.
    {"notch of a vented box",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
      woofer + ",r2=3,l2=0.8,vas=40,vb=20,fb=40,ql=10", "--notch"},
     0,
     {"Ниски\tL\t0.42\tmH"}},
    // 6 dB: a = 10^0.3, Rs = 8 (a − 1) / a, Rp = 8 / (a − 1); none for the woofer.
    {"l-pad on the more sensitive group",
     {"--slope", "6", "--woofer", "3000,8", "--tweeter", "5000,8", "--woofer-driver=re=6,spl=87",
      "--tweeter-driver", "re=6,spl=93", "--lpad"},
     0,
     {"Ниски\tL\t0.42\tmH", "Високи\tC\t3.98\tµF", "Високи\tRs\t3.99\tОм", "Високи\tRp\t8.04\tОм"}},
    {"networks a driver has nothing for",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6", "--zobel", "--notch",
      "--lpad"},
     0,
     {"Ниски\tL\t0.42\tmH"}},
    {"parts with resistors, and a notch too large",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer, "--zobel", "--notch",
      "--parts"},
     1,
     {"кондензатор\t3.9\tµF\t2", "кондензатор\t10\tµF\t2", "бобина\t0.033\tmH\t2",
      "бобина\t0.39\tmH\t2", "бобина\t2.7\tmH\t2", "бобина\t6.8\tmH\t2", "резистор\t1\tОм\t2",
      "резистор\t2.7\tОм\t2", "резистор\t3.3\tОм\t2", "резистор\t5.6\tОм\t2"},
     "няма стандартни стойности от 0.01 до 1000 за Ниски Cn"},
    {.name = "response in sound pressure",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--tweeter", "3000,8", "--woofer-driver",
                   "re=8,spl=90", "--tweeter-driver", "re=8,spl=90", "--response"},
     .status = 0,
     .out = {"Hz\tНиски\tВисоки\tСума", "20\t90.0\t46.5\t90.0", "Полярност\t+\t+",
             "−3 dB\tНиски\t2998", "−3 dB\tВисоки\t2998"},
     .excerptOf = 35},
    // A flat measured 8 ohms is the resistor the filter was designed for.
    {.name = "response into a measured impedance",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/in.zma",
                   "--response"},
     .status = 0,
     .out = {"20\t0.0\t0.0", "3150\t−3.2\t−3.2", "−3 dB\tНиски\t2998"},
     .excerptOf = 34,
     .files = {"in.zma"},
     .zma = "\xEF\xBB\xBF* measured\r\n20\t8\t0\r\n20000\t8\t0\r\n"},
    {.name = "measured impedance with a line too short",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/in.zma",
                   "--plot", "{dir}/plot.svg"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/in.zma“, ред 3: липсва фаза",
     .files = {"in.zma"},
     .zma = "Freq Z Phase\n20 8 0\n200 8\n"},
    // No Inf or NaN, ever: what a double cannot hold is too large.
    {"zobel for an extreme resistance",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=" + tiny + ",le=1", "--zobel"},
     1,
     {"Ниски\tL\t0.42\tmH", "Ниски\tRz\t0\tОм"},
     "Резултатът е твърде голям: Ниски Cz"},
    {"response into an extreme zobel",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=" + tiny + ",le=1", "--zobel",
      "--response"},
     1,
     {},
     "Резултатът е твърде голям: Ниски Cz"},
    {.name = "plot of an extreme zobel",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=" + tiny + ",le=1",
                   "--zobel", "--plot", "{dir}/plot.svg"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH", "Ниски\tRz\t0\tОм"},
     .err = "Резултатът е твърде голям: Ниски Cz"},
    {"l-pad for an enormous load",
     {"--slope", "6", "--woofer", "3000,8", "--tweeter", "5000," + e308, "--woofer-driver",
      "re=6,spl=87", "--tweeter-driver", "re=6,spl=87.5", "--lpad"},
     1,
     {"Ниски\tL\t0.42\tmH", "Високи\tC\t0\tµF", "Високи\tRs\t5.59391237140766E+306\tОм"},
     "Резултатът е твърде голям: Високи Rp"},
    {.name = "measured impedance too large",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/in.zma",
                   "--impedance"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/in.zma“, ред 3: |Z| трябва да е от 0.001 до 1000000",
     .files = {"in.zma"},
     .zma = "* |Z| beyond a double's reach once squared\n20 8 0\n200 1e308 0\n"},
    {.name = "measured phase out of range",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/in.zma",
                   "--response"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/in.zma“, ред 1: фазата трябва да е от −180 до 180",
     .files = {"in.zma"},
     .zma = "20 8 1e308\n200 8 0\n"},
    // A comma and a backslash in a file's name, written \, and \\.
    {.name = "measured impedance with a comma in its name",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "zma={dir}/in\\,x.zma,re=8", "--impedance"},
     .status = 0,
     .out = {"20\t8\t0", "Минимум\t8\t20"},
     .excerptOf = 33,
     .files = {"in,x.zma"},
     .zma = "20 8 0\n20000 8 0\n",
     .zmaName = "in,x.zma"},
    {.name = "measured impedance with a backslash in its name",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=8,zma={dir}/in\\\\x.zma", "--impedance"},
     .status = 0,
     .out = {"20\t8\t0", "Минимум\t8\t20"},
     .excerptOf = 33,
     .files = {"in\\x.zma"},
     .zma = "20 8 0\n20000 8 0\n",
     .zmaName = "in\\x.zma"},
    {.name = "comma in a name left unescaped",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/in,x.zma"},
     .status = 2,
     .out = {},
     .err = "„x.zma“ не е ключ=стойност"},
    {.name = "measured impedance missing",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "zma={dir}/no.zma"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/no.zma“: няма такъв файл или папка"},
    // The amplifier's load: |Z| and its phase, and where it is least.
    {.name = "impedance of a woofer",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--impedance"},
     .status = 0,
     .out = {"Hz\tОм\t°", "20\t8\t0", "3150\t11.6\t46", "Минимум\t8\t20"},
     .excerptOf = 33},
    {.name = "impedance of a tweeter",
     .arguments = {"--slope", "6", "--tweeter", "3000,8", "--impedance"},
     .status = 0,
     .out = {"20\t1199.42\t−90", "Минимум\t8.09\t20000"},
     .excerptOf = 33},
    {.name = "plot with the load",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--woofer-driver", woofer, "--zobel",
                   "--plot", "{dir}/plot.svg"},
     .status = 0,
     .out = {"Ниски\tC\t28.15\tµF", "Ниски\tL\t3.6\tmH", "Ниски\tRz\t6\tОм",
             "Ниски\tCz\t13.89\tµF"},
     .files = {"plot.svg"}},
    // Mistakes in a driver's numbers.
    {"driver without its group",
     {"--slope", "6", "--woofer", "3000,8", "--tweeter-driver", "re=6"},
     2,
     {},
     "--tweeter-driver иска и --tweeter"},
    {"driver key unknown",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,rdc=5"},
     2,
     {},
     "непознат ключ „rdc“"},
    {"driver key twice",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,re=7"},
     2,
     {},
     "ключът „re“ е даден повече от веднъж"},
    {"driver number with an exponent",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6e0"},
     2,
     {},
     "re=„6e0“ не е число"},
    {"driver number with two points",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6.0.1"},
     2,
     {},
     "re=„6.0.1“ не е число"},
    {"driver number signed",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,le=-1"},
     2,
     {},
     "le=„-1“ не е число"},
    {"driver value missing",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re="},
     2,
     {},
     "re=„“ не е число"},
    {"driver pair without a value",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,,le=1"},
     2,
     {},
     "„“ не е ключ=стойност"},
    {"driver resistance zero",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=0"},
     2,
     {},
     "re трябва да е над 0 до 1000, а не „0“"},
    {"driver sensitivity too high",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,spl=200.5"},
     2,
     {},
     "spl трябва да е от 0 до 200, а не „200.5“"},
    {"driver resonance without its Qs",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,fs=40"},
     2,
     {},
     "fs, qes и qms се дават заедно"},
    {"driver without its resistance",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "le=0.5"},
     2,
     {},
     "липсва re"},
    {"sensitivity of some groups only",
     {"--slope", "6", "--woofer", "3000,8", "--tweeter", "5000,8", "--woofer-driver",
      "re=6,spl=87"},
     2,
     {},
     "ниво (spl или frd) се дава за всяка дадена група или за никоя"},
    {"network with a value", {"--slope", "6", "--zobel=1"}, 2, {}, "--zobel"},

    // What a microphone will measure. Into its resistor, without a driver,
    // baffle or distance, a woofer sounds as its voltage.
    {.name = "sound of a woofer",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--spl"},
     .status = 0,
     .out = {"Hz\tНиски\tСума\tФаза", "20\t0.0\t0.0\t0", "3150\t−3.2\t−3.2\t−46",
             "20000\t−16.6\t−16.6\t−81", "Полярност\t+"},
     .excerptOf = 33},
    {.name = "sound of the example",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--midrange", "500,3000,8", "--tweeter",
                   "3000,8", "--woofer-driver", exampleWoofer + ",vas=40,vb=20,z=25",
                   "--midrange-driver", exampleMidrange + ",vas=5,vb=5", "--tweeter-driver",
                   exampleTweeter, "--zobel", "--lpad", "--baffle", "200", "--spl"},
     .status = 0,
     .out = {"Hz\tНиски\tСреди\tВисоки\tСума\tФаза", "20\t60.1\t0.0\t−70.6\t60.1\t148",
             "1000\t70.7\t85.2\t67.2\t87.4\t−153", "Полярност\t+\t−\t+"},
     .excerptOf = 33},
    // A flat measured 90 dB into the resistor the filter was designed for.
    {.name = "sound of a measured response",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=8,frd={dir}/in.frd",
                   "--baffle", "200", "--spl", "--frd", "{dir}/sum.frd", "--spice", "{dir}/x.cir",
                   "--plot", "{dir}/plot.svg"},
     .status = 0,
     .out = {"20\t90.0\t90.0\t0", "3150\t86.8\t86.8\t−46", "Полярност\t+"},
     .excerptOf = 33,
     .files = {"in.frd", "plot.svg", "sum.frd", "x.cir"},
     .zma = "* Freq SPL Phase\r\n20;90;0\r\n20000;90;0",
     .zmaName = "in.frd"},
    // As makers publish it: the step of the 200 mm baffle takes 6 dB at 20 Hz.
    {.name = "sound of a response measured in an infinite baffle",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=8,frd={dir}/in.frd,step=1", "--baffle", "200", "--spl"},
     .status = 0,
     .out = {"20\t84.0\t84.0\t1", "3150\t86.6\t86.6\t−39", "Полярност\t+"},
     .excerptOf = 33,
     .files = {"in.frd"},
     .zma = "* Freq SPL Phase\r\n20;90;0\r\n20000;90;0",
     .zmaName = "in.frd"},
    {.name = "sound of the files under tests",
     .arguments =
         {"--slope", "12", "--woofer", "500,8", "--midrange", "500,3000,8", "--tweeter", "3000,8",
          "--woofer-driver",
          "re=5.6,frd=" BRELKOT_TEST_DATA "/woofer.frd,zma=" BRELKOT_TEST_DATA "/woofer.zma",
          "--midrange-driver",
          "re=5.8,frd=" BRELKOT_TEST_DATA "/midrange.frd,zma=" BRELKOT_TEST_DATA "/midrange.zma",
          "--tweeter-driver",
          "re=5.2,frd=" BRELKOT_TEST_DATA "/tweeter.frd,zma=" BRELKOT_TEST_DATA "/tweeter.zma",
          "--zobel", "--lpad", "--spl"},
     .status = 0,
     .out = {"Hz\tНиски\tСреди\tВисоки\tСума\tФаза", "Полярност\t+\t−\t−"},
     .excerptOf = 33},

    // What a room hears: a piston's set measured in its own box, and a
    // point in a wall, heard at 90° at half the pressure and not behind.
    {.name = "room of a measured set",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=8,frd={dir}/w 0.frd,hor={dir}/w *.frd", "--spin", "--plot",
                   "{dir}/plot.svg"},
     .status = 0,
     .out = {"Hz\tОс\tПрозорец\tОтражения\tМощност\tСтая\tИН\tИН отражения",
             "20\t90.0\t90.0\t90.0\t90.0\t90.0\t0.0\t0.0",
             "1000\t89.5\t89.1\t87.7\t86.5\t87.4\t2.6\t1.4", "Полярност\t+"},
     .excerptOf = 33,
     .files = {"plot.svg", "w 0.frd", "w 30.frd", "w 60.frd", "w 90.frd"},
     .set = {"w 0.frd", "w 30.frd", "w 60.frd", "w 90.frd"}},
    {.name = "polar map of a point in a wall",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--polar", "h", "--plot",
                   "{dir}/plot.svg"},
     .status = 0,
     .out = {"Hz\t−180\t−170\t−160\t−150\t−140\t−130\t−120\t−110\t−100\t−90\t−80\t−70\t−60\t"
             "−50\t−40\t−30\t−20\t−10\t0\t10\t20\t30\t40\t50\t60\t70\t80\t90\t100\t110\t120\t"
             "130\t140\t150\t160\t170\t180",
             "20\t-\t-\t-\t-\t-\t-\t-\t-\t-\t−6.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t"
             "0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t−6.0\t-\t-\t-\t-\t-\t-\t-\t-\t-",
             "Полярност\t+"},
     .excerptOf = 33,
     .files = {"plot.svg"}},
    // Of the 26 reflections the rear wall's φ ±90 take a quarter of the
    // power and 180° none: −0.44 dB; the sound power's weights in front,
    // w0 + 4·(w10 + … + w80) + w90 of 0.996373, −3.18 dB.
    {.name = "room of a point in a wall",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--spin"},
     .status = 0,
     .out = {"20\t0.0\t0.0\t−0.4\t−3.2\t−1.4\t3.2\t0.4"},
     .excerptOf = 33},
    // Behind a baffle of 200 mm (f3 = 575 Hz) only what goes round the box:
    // at 16 kHz ½·√2·f3 / |jf + √2·f3|, 31.9 dB below the axis.
    {.name = "polar table round the box",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--polar=v", "--baffle", "200"},
     .status = 0,
     .out = {"16000\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−20.7\t−14.7\t"
             "−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t−14.7\t"
             "−14.7\t−14.7\t−14.7\t−14.7\t−20.7\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t−46.6\t"
             "−46.6\t−46.6"},
     .excerptOf = 33},
    {.name = "room of a design",
     .arguments = {"--design", "{dir}/in.brelkot", "--spin"},
     .status = 0,
     .out = {"1000\t2.0\t2.0\t1.6\t−1.1\t0.7\t3.2\t0.4", "Полярност\t+\t−"},
     .excerptOf = 33,
     .files = {"in.brelkot"},
     .design = design},
    {.name = "room of the parts chosen",
     .arguments = optimised + QStringList{"--spin"},
     .status = 0,
     .out = {"1000\t77.9\t77.9\t77.4\t74.7\t76.5\t3.2\t0.4", "Полярност\t+\t+"},
     .excerptOf = 33},

    // Every mistake in its keys and options.
    {"box without its other half",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=40"},
     2,
     {},
     "vas и vb се дават заедно"},
    {"box without the resonance",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,vas=40,vb=20"},
     2,
     {},
     "кутията (vas и vb) иска резонанса"},
    {"box of no volume",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=40,vb=0"},
     2,
     {},
     "vb трябва да е над 0 до 10000, а не „0“"},
    {"box too large",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=10000.5,vb=20"},
     2,
     {},
     "vas трябва да е над 0 до 10000"},
    {"coil losses without their inductance",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",r2=3"},
     2,
     {},
     "r2 и l2 се дават заедно"},
    {"coil losses without Le",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,le=0,r2=3,l2=1"},
     2,
     {},
     "загубите в бобината (r2 и l2) искат le над 0"},
    {"coil losses below their range",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",r2=0.009,l2=1"},
     2,
     {},
     "r2 трябва да е от 0.01 до 1000, а не „0.009“"},
    {"port without a box",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",fb=40"},
     2,
     {},
     "отворът (fb) иска кутията: vas и vb"},
    {"port below its range",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=40,vb=20,fb=4.9"},
     2,
     {},
     "fb трябва да е от 5 до 500, а не „4.9“"},
    {"port losses without a port",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=40,vb=20,ql=7"},
     2,
     {},
     "ql иска отвор (fb)"},
    {"port losses beyond their range",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
      woofer + ",vas=40,vb=20,fb=40,ql=100.5"},
     2,
     {},
     "ql трябва да е от 0.5 до 100, а не „100.5“"},
    {"step without a response file",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,step=0"},
     2,
     {},
     "step иска frd"},
    {"step other than 0 or 1",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd=w.frd,step=01"},
     2,
     {},
     "step трябва да е 0 или 1, а не „01“"},
    {"height below its range",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,y=-5000.1"},
     2,
     {},
     "y трябва да е от -5000 до 5000, а не „-5000.1“"},
    {"depth with two signs",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,z=--5"},
     2,
     {},
     "z=„--5“ не е число"},
    {"box with a sign",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", woofer + ",vas=-40,vb=20"},
     2,
     {},
     "vas=„-40“ не е число"},
    {"response file without its name",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd="},
     2,
     {},
     "frd иска име на файл"},
    {"unknown key among the new ones",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,vbox=20"},
     2,
     {},
     "познати са re, le, r2, l2, fs, qes, qms, spl, vas, vb, fb, ql, y, z, x, d, zma, frd, hor, "
     "ver и step"},
    {"place across in letters",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,x=1e3"},
     2,
     {},
     "x=„1e3“ не е число от цифри с най-много една десетична точка и знак минус"},
    {"place across beyond the baffle",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,x=-5000.5"},
     2,
     {},
     "x трябва да е от -5000 до 5000, а не „-5000.5“"},
    {"place across twice",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,x=1,x=2"},
     2,
     {},
     "ключът „x“ е даден повече от веднъж"},
    {"piston with a sign",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,d=-100"},
     2,
     {},
     "d=„-100“ не е число само от цифри"},
    {"piston too small",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,d=9.9"},
     2,
     {},
     "d трябва да е от 10 до 500, а не „9.9“"},
    {"set without its response",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,hor=w *.frd"},
     2,
     {},
     "hor иска frd"},
    {"set without a star",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd=w.frd,ver=w.frd"},
     2,
     {},
     "ver=„w.frd“: няма * на мястото на ъгъла"},
    {"set of two stars",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd=w.frd,hor=w **.frd"},
     2,
     {},
     "има повече от една *"},
    {"set with a star in its folder",
     {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd=w.frd,hor=m*/w.frd"},
     2,
     {},
     "* е в папката"},
    {"orbit neither h nor v",
     {"--slope", "6", "--woofer", "3000,8", "--polar", "x"},
     2,
     {},
     "--polar трябва да е h или v, а не „x“"},
    {"room of no group",
     {"--slope", "6", "--spin"},
     2,
     {},
     "--spin иска група с всички стойности над 0"},
    {"polar map of no group",
     {"--slope", "6", "--polar", "h"},
     2,
     {},
     "--polar иска група с всички стойности над 0"},
    {"room and the polar map",
     {"--slope", "6", "--woofer", "3000,8", "--spin", "--polar", "h"},
     2,
     {},
     "--spin и --polar не може заедно"},
    {"room and the sound",
     {"--slope", "6", "--woofer", "3000,8", "--spin", "--spl"},
     2,
     {},
     "--spin не може с --parts, --response, --impedance, --spl и --ratings"},
    {"polar map and the ratings",
     {"--slope", "6", "--woofer", "3000,8", "--polar", "v", "--ratings"},
     2,
     {},
     "--polar не може с --parts"},
    // A set's files: none, none at 0°, one angle in two, one that cannot be read.
    {.name = "set of no files",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=6,frd={dir}/in.zma,hor={dir}/w *.frd", "--spin"},
     .status = 1,
     .out = {},
     .err = "няма файл „{dir}/w *.frd“ с ъгъл от −180 до 180 на мястото на *",
     .files = {"in.zma"},
     .zma = "20 90\n20000 90\n"},
    {.name = "set without its axis",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=6,frd={dir}/w 30.frd,hor={dir}/w *.frd", "--spl"},
     .status = 1,
     .out = {},
     .err = "наборът „{dir}/w *.frd“ няма файл за 0°",
     .files = {"w -30.frd", "w 30.frd"},
     .set = {"w 30.frd", "w -30.frd"}},
    {.name = "set with an angle in two files",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=6,frd={dir}/w 0.frd,ver={dir}/w *.frd", "--polar", "v"},
     .status = 1,
     .out = {},
     .err = "ъгълът 30° е в два файла: „{dir}/w +30.frd“ и „{dir}/w 030.frd“",
     .files = {"w +30.frd", "w 0.frd", "w 030.frd"},
     .set = {"w 0.frd", "w 030.frd", "w +30.frd"}},
    {.name = "set with a file that cannot be read",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=6,frd={dir}/w 0.frd,hor={dir}/w *.frd", "--spin", "--plot",
                   "{dir}/plot.svg"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/w -60.frd“, ред 2: ",
     .files = {"w -60.frd", "w 0.frd"},
     .zma = "20 80\n40\n",
     .zmaName = "w -60.frd",
     .set = {"w 0.frd"}},
    {.name = "set in a missing folder",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver",
                   "re=6,frd={dir}/in.zma,hor={dir}/no/w *.frd", "--spin"},
     .status = 1,
     .out = {},
     .err = "папката „{dir}/no/“ на „{dir}/no/w *.frd“ не може да се прочете: няма такъв файл или "
            "папка",
     .files = {"in.zma"},
     .zma = "20 90\n20000 90\n"},
    {"level of some groups only",
     {"--slope", "6", "--woofer", "3000,8", "--tweeter", "5000,8", "--woofer-driver",
      "re=6,frd=w.frd", "--tweeter-driver", "re=6"},
     2,
     {},
     "ниво (spl или frd) се дава за всяка дадена група или за никоя"},
    {"baffle too narrow",
     {"--slope", "6", "--baffle", "49.9"},
     2,
     {},
     "--baffle: W трябва да е от 50 до 2000"},
    {"baffle in letters",
     {"--slope", "6", "--baffle", "20cm"},
     2,
     {},
     "--baffle: W=„20cm“ не е число"},
    {"listener too near",
     {"--slope", "6", "--listen", "0.05"},
     2,
     {},
     "--listen: D трябва да е от 0.1 до 100"},
    {"listener too high",
     {"--slope", "6", "--listen", "2,5001"},
     2,
     {},
     "--listen: H трябва да е от -5000 до 5000"},
    {"listener behind", {"--slope", "6", "--listen", "-2"}, 2, {}, "--listen: D=„-2“ не е число"},
    {"listener of three numbers",
     {"--slope", "6", "--listen", "2,1000,3"},
     2,
     {},
     "--listen иска D или D,H"},
    {"sound and the response",
     {"--slope", "6", "--woofer", "3000,8", "--spl", "--response"},
     2,
     {},
     "--parts, --response, --impedance и --spl не може заедно"},
    {"sound and the parts",
     {"--slope", "6", "--woofer", "3000,8", "--spl", "--parts"},
     2,
     {},
     "--parts, --response, --impedance и --spl не може заедно"},
    {"response file of the sum without the sound",
     {"--slope", "6", "--woofer", "3000,8", "--frd", "sum.frd"},
     2,
     {},
     "--frd записва сумата на --spl: иска и --spl"},
    {"sound of no group", {"--slope", "6", "--spl"}, 2, {}, "група с всички стойности над 0"},
    {"netlist of no group",
     {"--slope", "6", "--spice", "x.cir"},
     2,
     {},
     "група с всички стойности над 0"},
    {"sound twice", {"--slope", "6", "--spl", "--spl"}, 2, {}, "--spl"},
    {.name = "response file missing",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd={dir}/no.frd",
                   "--spl"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/no.frd“: няма такъв файл или папка"},
    // Read on two threads, the files are named in the groups' order.
    {.name = "response file missing before a missing impedance",
     .arguments = {"--slope", "6", "--woofer", "500,8", "--midrange", "500,3000,8",
                   "--woofer-driver", "re=6,frd={dir}/no.frd", "--midrange-driver",
                   "re=6,spl=88,zma={dir}/no.zma", "--spl"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/no.frd“: няма такъв файл или папка"},
    {.name = "response file of a mixture",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--woofer-driver", "re=6,frd={dir}/in.frd",
                   "--spl", "--frd", "{dir}/sum.frd", "--spice", "{dir}/x.cir"},
     .status = 1,
     .out = {},
     .err = "файлът „{dir}/in.frd“, ред 3: ",
     .files = {"in.frd"},
     .zma = "* Freq SPL Phase\n20 80 0\n40 85\n",
     .zmaName = "in.frd"},
    // Parts outside the series: no sum or file without their group.
    {.name = "sound and files with a part outside the series",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--woofer-driver", woofer, "--notch",
                   "--series", "E12", "--spl", "--frd", "{dir}/sum.frd", "--spice", "{dir}/x.cir",
                   "--plot", "{dir}/plot.svg"},
     .status = 1,
     .out = {},
     .err = "няма стандартни стойности от 0.01 до 1000 за Ниски Cn"},
    {.name = "netlist with a part outside the series",
     .arguments = {"--slope", "12", "--woofer", "500,8", "--woofer-driver", woofer, "--notch",
                   "--series", "E12", "--spice", "{dir}/x.cir"},
     .status = 1,
     .out = {"Ниски\tC\t28.15\tµF\t27\t−4.1 %\t18 + 10\t−0.5 %"},
     .err = "няма стандартни стойности от 0.01 до 1000 за Ниски Cn",
     .excerptOf = 5},
    {.name = "netlist into a missing folder",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--spice", "{dir}/no/x.cir"},
     .status = 1,
     .out = {"Ниски\tL\t0.42\tmH"},
     .err = "схемата не може да се запише в „{dir}/no/x.cir“: папката „{dir}/no“ не съществува"},
    {.name = "response file of the sum to a full disk",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--spl", "--frd", "/dev/full"},
     .status = 1,
     .out = {"Hz\tНиски\tСума\tФаза"},
     .err = "характеристиката не може да се запише в „/dev/full“: няма място на диска",
     .excerptOf = 33},

    // A design file, and options that replace what it gives.
    {.name = "design",
     .arguments = {"--design", "{dir}/in.brelkot"},
     .status = 0,
     .out = designLines,
     .files = {"in.brelkot"},
     .design = design},
    {.name = "design with another slope",
     .arguments = {"--design={dir}/in.brelkot", "--slope", "6"},
     .status = 0,
     .out = {"Ниски\tL\t0.42\tmH\t0.39\t−8.2 %\t0.39 + 0.033\t−0.4 %",
             "Ниски\tRz\t6\tОм\t5.6\t−6.7 %\t3.3 + 2.7\t0.0 %",
             "Ниски\tCz\t13.89\tµF\t15\t+8.0 %\t10 + 3.9\t+0.1 %",
             "Среди\tC\t39.81\tµF\t39\t−2.0 %\t33 + 6.8\t0.0 %",
             "Среди\tL\t0.25\tmH\t0.27\t+6.0 %\t0.22 + 0.033\t−0.7 %"},
     .files = {"in.brelkot"},
     .design = design},
    // The design gives the woofer the option's driver is for.
    {.name = "design with a plot and a sheet",
     .arguments = {"--design", "{dir}/in.brelkot", "--plot", "{dir}/plot.svg", "--sheet",
                   "{dir}/sheet.pdf"},
     .status = 0,
     .out = designLines,
     .files = {"in.brelkot", "plot.svg", "sheet.pdf"},
     .design = design},
    {.name = "design with another driver",
     .arguments = {"--design", "{dir}/in.brelkot", "--woofer-driver", "re=8,le=1"},
     .status = 0,
     .out = {designLines[0], designLines[1], "Ниски\tRz\t8\tОм\t8.2\t+2.5 %\t6.8 + 1.2\t0.0 %",
             "Ниски\tCz\t15.62\tµF\t15\t−4.0 %\t10 + 5.6\t−0.2 %", designLines[4], designLines[5],
             designLines[6], designLines[7]},
     .files = {"in.brelkot"},
     .design = design},
    {.name = "design with another woofer and series",
     .arguments = {"--design", "{dir}/in.brelkot", "--woofer", "500,8", "--series", "E6"},
     .status = 0,
     .out = {"Ниски\tC\t28.15\tµF\t33\t+17.2 %\t22 + 6.8\t+2.3 %",
             "Ниски\tL\t3.6\tmH\t3.3\t−8.4 %\t3.3 + 0.33\t+0.7 %",
             "Ниски\tRz\t6\tОм\t6.8\t+13.3 %\t4.7 + 1.5\t+3.3 %",
             "Ниски\tCz\t13.89\tµF\t15\t+8.0 %\t6.8 + 6.8\t−2.1 %",
             "Среди\tC1\t28.15\tµF\t33\t+17.2 %\t22 + 6.8\t+2.3 %",
             "Среди\tC2\t2.81\tµF\t3.3\t+17.2 %\t2.2 + 0.68\t+2.3 %",
             "Среди\tL1\t0.36\tmH\t0.33\t−8.4 %\t0.33 + 0.033\t+0.7 %",
             "Среди\tL2\t3.6\tmH\t3.3\t−8.4 %\t3.3 + 0.33\t+0.7 %"},
     .files = {"in.brelkot"},
     .design = design},
    // The flat 8 ohms of the measured-impedance row above, kept in the design.
    {.name = "design with a measured impedance",
     .arguments = {"--design", "{dir}/in.brelkot", "--response"},
     .status = 0,
     .out = {"20\t0.0\t0.0", "3150\t−3.2\t−3.2", "−3 dB\tНиски\t2998"},
     .excerptOf = 34,
     .files = {"in.brelkot"},
     .design = R"({"program": "brelkot", "format": 1, "slope": 6,
        "entries": {"woofer": ["3000", "8"], "midrange": ["", "", ""], "tweeter": ["", ""]},
        "drivers": {"woofer": {"zma": {"name": "in.zma", "points": [[20, 8, 0], [20000, 8, 0]]}}}}
     )"},
    {.name = "design without the group of a driver",
     .arguments = {"--design", "{dir}/in.brelkot", "--tweeter-driver", "re=6"},
     .status = 2,
     .out = {},
     .err = "--tweeter-driver иска и --tweeter",
     .files = {"in.brelkot"},
     .design = design},
    {.name = "design missing",
     .arguments = {"--design", "{dir}/no.brelkot", "--woofer", "3000,8"},
     .status = 1,
     .out = {},
     .err = "Проектът „{dir}/no.brelkot“ не може да се отвори: няма такъв файл или папка"},
    {.name = "design with a value the window would not take",
     .arguments = {"--design", "{dir}/in.brelkot"},
     .status = 1,
     .out = {},
     .err = "Проектът „{dir}/in.brelkot“ не може да се отвори: ред 3: „slope“: трябва да е 6, "
            "12 или 18, а не 7",
     .files = {"in.brelkot"},
     .design = "{\n  \"program\": \"brelkot\",\n  \"slope\": 7,\n  \"format\": 1\n}\n"},
    {.name = "design that is a measured impedance",
     .arguments = {"--design", "{dir}/in.brelkot", "--slope", "6"},
     .status = 1,
     .out = {},
     .err = "ред 1: не е проект на Brelkot",
     .files = {"in.brelkot"},
     .design = "Freq Z Phase\n20 8 0\n200 8 0\n"},
    {.name = "design that would write to the terminal",
     .arguments = {"--design", "{dir}/in.brelkot"},
     .status = 1,
     .out = {},
     .err = "„series“: трябва да е „E6“, „E12“, „E24“ или null, а не "
            "„\\u001b]0;pwned\\u0007\\u001b[2J\\u0000“",
     .files = {"in.brelkot"},
     .design = R"({"program": "brelkot", "format": 1, "slope": 6, "entries": {"woofer": ["", ""],
        "midrange": ["", "", ""], "tweeter": ["", ""]}, "series": "\u001b]0;pwned\u0007\u001b[2J\u0000"})"},
    // A design of format 2 with what a microphone will measure: the same as
    // typed, and --baffle and --listen each in place of the design's own.
    {.name = "sound typed as a design holds it",
     .arguments = placedDrivers + QStringList{"--baffle", "200", "--listen", "2.5,600", "--spl"},
     .status = 0,
     .out = placedLines,
     .excerptOf = 33,
     .files = {"in.frd"},
     .zma = placedTweeter,
     .zmaName = "in.frd"},
    {.name = "design with a response file, a box, places, a baffle and a listener",
     .arguments = {"--design", "{dir}/in.brelkot", "--spl"},
     .status = 0,
     .out = placedLines,
     .excerptOf = 33,
     .files = {"in.brelkot"},
     .design = placedDesign},
    {.name = "sound typed with a wider baffle",
     .arguments = placedDrivers + QStringList{"--baffle", "400", "--listen", "2.5,600", "--spl"},
     .status = 0,
     .out = widerBaffleLines,
     .excerptOf = 33,
     .files = {"in.frd"},
     .zma = placedTweeter,
     .zmaName = "in.frd"},
    {.name = "design with a wider baffle",
     .arguments = {"--design", "{dir}/in.brelkot", "--baffle", "400", "--spl"},
     .status = 0,
     .out = widerBaffleLines,
     .excerptOf = 33,
     .files = {"in.brelkot"},
     .design = placedDesign},
    {.name = "sound typed with a nearer listener",
     .arguments = placedDrivers + QStringList{"--baffle", "200", "--listen", "1", "--spl"},
     .status = 0,
     .out = nearerListenerLines,
     .excerptOf = 33,
     .files = {"in.frd"},
     .zma = placedTweeter,
     .zmaName = "in.frd"},
    {.name = "design with a nearer listener",
     .arguments = {"--design", "{dir}/in.brelkot", "--listen", "1", "--spl"},
     .status = 0,
     .out = nearerListenerLines,
     .excerptOf = 33,
     .files = {"in.brelkot"},
     .design = placedDesign},
    // Coils with their wire: 1 ohm a millihenry's root.
    {.name = "coil resistance",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--coil-dcr", "0.5", "--response"},
     .status = 0,
     .out = {"20\t−0.3\t−0.3", "3150\t−3.4\t−3.4", "−3 dB\tНиски\t2871"},
     .excerptOf = 34},
    {"coil resistance too large",
     {"--slope", "6", "--woofer", "3000,8", "--coil-dcr", "11"},
     2,
     {},
     "--coil-dcr: R трябва да е от 0 до 10, а не „11“"},
    {"coil resistance with a comma",
     {"--slope", "6", "--woofer", "3000,8", "--coil-dcr", "0,5"},
     2,
     {},
     "R=„0,5“ не е число"},
    {"coil resistance twice",
     {"--slope", "6", "--coil-dcr", "1", "--coil-dcr", "1"},
     2,
     {},
     "--coil-dcr е дадена повече от веднъж"},

    // The parts one can buy, chosen for what a microphone will measure.
    {"optimise",
     optimised,
     0,
     {"Ниски\tC\t28.15\tµF\t27 + 3.3\t+7.6 %", "Ниски\tL\t3.6\tmH\t2.7 + 0.39\t−14.2 %",
      "Високи\tC\t4.69\tµF\t3.3 + 1.5\t+2.3 %", "Високи\tL\t0.6\tmH\t0.47 + 0.068\t−10.4 %",
      "Високи\tRs\t2.34\tОм\t1.8 + 0.47\t−2.8 %", "Високи\tRp\t19.39\tОм\t39 + 15\t+178.5 %",
      "Отклонение\tНиски\t1.00\tdB", "Отклонение\tВисоки\t0.08\tdB", "Отклонение\tСума\t1.01\tdB",
      "Отклонение\tОбщо\t1.42\tdB\tпреди\t1.77\tdB", "Разсейване\t1.43\tdB",
      "Товар\tнай-малко\t4.93\tОм\tпри\t185\tHz"}},
    // Only parts that keep the amplifier's load at or above the least.
    {.name = "optimise with a least load",
     .arguments = optimised + QStringList{"--min-load", "5"},
     .status = 0,
     .out = {"Разсейване\t1.44\tdB", "Товар\tнай-малко\t5.01\tОм\tпри\t184\tHz"},
     .excerptOf = 12},
    // Chosen for the listening window, where the tweeter beams and stands
    // above the woofer: its sum is the window's.
    {.name = "optimise for the listening window",
     .arguments = QStringList{"--slope", "12", "--woofer", "500,8", "--tweeter", "3000,8",
                              "--woofer-driver", woofer + ",spl=87,d=170,y=200", "--tweeter-driver",
                              "re=6,spl=90,d=25,y=400", "--lpad", "--optimise", "--aim", "lw"},
     .status = 0,
     .out = {"Отклонение\tСума\t1.05\tdB", "Отклонение\tОбщо\t1.47\tdB\tпреди\t1.91\tdB",
             "Разсейване\t1.48\tdB"},
     .excerptOf = 12},
    {"optimise with a least load out of reach",
     optimised + QStringList{"--min-load", "7"},
     1,
     {},
     "никой избор на части от E12 не държи товара на усилвателя поне 7 Ом от 20 Hz до 20 kHz: "
     "с най-близките части той пада до 5.05 Ом при 170 Hz"},
    {.name = "optimise with every aim and a decimal comma",
     .arguments =
         optimised + QStringList{"--series", "E6", "--target-level", "85", "--band", "100,10000",
                                 "--tolerance", "10,10,10", "--coil-dcr", "0.4"},
     .status = 0,
     .out = everyAim,
     .locale = "bg_BG.UTF-8",
     .excerptOf = 12},
    // A design file's choice gives the parts --optimise chooses for the
    // design, until an option changes the design.
    {.name = "optimise the parts to buy of a padded pair",
     .arguments = optimised + QStringList{"--parts"},
     .status = 0,
     .out = chosenParts,
     .excerptOf = 11},
    {.name = "design's chosen parts to buy",
     .arguments = {"--design", "{dir}/in.brelkot", "--parts"},
     .status = 0,
     .out = chosenParts,
     .excerptOf = 11,
     .files = {"in.brelkot"},
     .design = chosenDesign},
    {.name = "optimise the sound of a padded pair",
     .arguments = optimised + QStringList{"--spl"},
     .status = 0,
     .out = chosenSound,
     .excerptOf = 33},
    {.name = "design's chosen parts' sound",
     .arguments = {"--design", "{dir}/in.brelkot", "--spl"},
     .status = 0,
     .out = chosenSound,
     .excerptOf = 33,
     .files = {"in.brelkot"},
     .design = chosenDesign},
    {.name = "design's choice given up for another woofer: the nearest parts",
     .arguments = {"--design", "{dir}/in.brelkot", "--woofer", "600,8", "--parts"},
     .status = 0,
     .out = {"кондензатор\t4.7\tµF\t2", "кондензатор\t22\tµF\t2", "резистор\t18\tОм\t2"},
     .excerptOf = 11,
     .files = {"in.brelkot"},
     .design = chosenDesign},
    {.name = "optimise a design with its aims",
     .arguments = {"--design", "{dir}/in.brelkot", "--optimise"},
     .status = 0,
     .out = everyAim,
     .locale = "bg_BG.UTF-8",
     .excerptOf = 12,
     .files = {"in.brelkot"},
     .design = aimedDesign.constData()},
    {"optimise the parts to buy",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--parts"},
     0,
     {"бобина\t0.033\tmH\t2", "бобина\t0.39\tmH\t2"}},
    {.name = "optimise the response",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--optimise", "--response"},
     .status = 0,
     .out = {"20000\t−16.5\t−16.5", "−3 dB\tНиски\t3010"},
     .excerptOf = 34},
    {.name = "optimise the load",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--optimise", "--impedance"},
     .status = 0,
     .out = {"20000\t53.75\t81", "Минимум\t8\t20"},
     .excerptOf = 33},
    {.name = "optimise the sound and its files",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--optimise", "--spl", "--plot",
                   "{dir}/plot.svg", "--frd", "{dir}/sum.frd", "--spice", "{dir}/x.cir"},
     .status = 0,
     .out = {"20\t0.0\t0.0\t0", "Полярност\t+"},
     .excerptOf = 33,
     .files = {"plot.svg", "sum.frd", "x.cir"}},
    {.name = "optimise and write the files",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--optimise", "--plot", "{dir}/plot.svg",
                   "--spice", "{dir}/x.cir"},
     .status = 0,
     .out = {"Ниски\tL\t0.42\tmH\t0.39 + 0.033\t−0.4 %"},
     .excerptOf = 6,
     .files = {"plot.svg", "x.cir"}},
    {"optimise a notch beyond the series",
     {"--slope", "12", "--woofer", "500,8", "--woofer-driver", woofer, "--notch", "--optimise"},
     1,
     {},
     "няма стандартни стойности от 0.01 до 1000 за Ниски Cn"},
    {"optimise a part with no value to buy",
     {"--slope", "6", "--woofer", "20,1000000", "--optimise"},
     1,
     {},
     "няма стандартни стойности от 0.01 до 1000 за Ниски L"},
    {"target level with a sign",
     optimised + QStringList{"--target-level=-3"},
     2,
     {},
     "DB=„-3“ не е число"},
    {"band with a letter",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--band", "100,1k"},
     2,
     {},
     "F2=„1k“ не е число"},
    {"optimise without a group",
     {"--slope", "6", "--woofer", "0,8", "--optimise"},
     2,
     {},
     "--optimise иска група с всички стойности над 0"},
    {"optimise twice",
     {"--slope", "6", "--optimise", "--optimise"},
     2,
     {},
     "--optimise е дадена повече от веднъж"},
    {"optimise with a value", {"--slope", "6", "--optimise=E12"}, 2, {}, "--optimise"},
    {"target level without optimise",
     {"--slope", "6", "--woofer", "3000,8", "--target-level", "80"},
     2,
     {},
     "--target-level е за --optimise"},
    {"band without optimise",
     {"--slope", "6", "--woofer", "3000,8", "--band", "20,20000"},
     2,
     {},
     "--band е за --optimise"},
    {"tolerance without optimise",
     {"--slope", "6", "--woofer", "3000,8", "--tolerance", "5,3,5"},
     2,
     {},
     "--tolerance е за --optimise"},
    {"aim without optimise",
     {"--slope", "6", "--woofer", "3000,8", "--aim", "lw"},
     2,
     {},
     "--aim е за --optimise"},
    {"aim of another word",
     optimised + QStringList{"--aim", "axis"},
     2,
     {},
     "--aim иска on или lw, а не „axis“"},
    {"least load without optimise",
     {"--slope", "6", "--woofer", "3000,8", "--min-load", "4"},
     2,
     {},
     "--min-load е за --optimise"},
    {"target level without levels",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--target-level", "80"},
     2,
     {},
     "--target-level иска ниво (spl или frd) на всяка дадена група"},
    {"target level too high",
     optimised + QStringList{"--target-level", "150.5"},
     2,
     {},
     "DB трябва да е от 0 до 150, а не „150.5“"},
    {"target level nearer 0 than a double, far below the groups'",
     optimised + QStringList{"--target-level", "0." + QString(400, '0') + "1"},
     2,
     {},
     "DB трябва да е до 40 dB от нивото на най-слабата група, 87.0 dB"},
    {"optimise a woofer crossed below hearing",
     {"--slope", "6", "--woofer", "2,8", "--optimise"},
     2,
     {},
     "честотите на разделяне не оставят честота за отклонението"},
    {"band of one frequency",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--band", "100"},
     2,
     {},
     "--band иска F1,F2, а не „100“"},
    {"band below its range",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--band", "5,100"},
     2,
     {},
     "F1 трябва да е от 10 до 40000, а не „5“"},
    {"band upside down",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--band", "1000,500"},
     2,
     {},
     "F1 трябва да е под F2"},
    {"band without a frequency of the deviation",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--band", "1001,1020"},
     2,
     {},
     "в честотната лента няма честота"},
    {"tolerance of two",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--tolerance", "5,5"},
     2,
     {},
     "--tolerance иска C,L,R, а не „5,5“"},
    {"tolerance too large",
     {"--slope", "6", "--woofer", "3000,8", "--optimise", "--tolerance", "5,3,20.5"},
     2,
     {},
     "R трябва да е от 0 до 20, а не „20.5“"},
    // What each part must withstand, and what to buy.
    {"ratings of a coil", rated, 0, {"Ниски\tL\t1\tmH\t3.54\tA\t0.97\tA\t0.6\tmm"}},
    {.name = "ratings with the design's power beside the plot",
     .arguments = {"--design", "{dir}/in.brelkot", "--ratings", "--plot", "{dir}/plot.svg"},
     .status = 0,
     .out = {"Ниски\tL\t1\tmH\t11,18\tA\t3,07\tA\t1,0\tmm"},
     .locale = "bg_BG.UTF-8",
     .files = {"in.brelkot", "plot.svg"},
     .design = ratedDesign},
    // 0.1 mH into 1 ohm at 2000 W: 126.5 V, a current no wire listed carries.
    {"ratings beyond every wire",
     {"--slope", "6", "--woofer", "1592,1", "--ratings", "--power", "2000"},
     0,
     {"Ниски\tL\t0.1\tmH\t126.48\tA\t35.60\tA\t-"}},
    {.name = "parts of one value apart by what to buy",
     .arguments = {"--slope", "6", "--woofer", "3000,8", "--midrange", "500,3000,8", "--parts",
                   "--power", "300"},
     .status = 0,
     .out = {"бобина\t0.39\tmH\t0.71\tmm\t2", "бобина\t0.39\tmH\t0.8\tmm\t2"},
     .excerptOf = 6},
    {"power 0", rated + QStringList{"--power=0"}, 2, {}, "W трябва да е от 1 до 2000, а не „0“"},
    {"power 2001", rated + QStringList{"--power=2001"}, 2, {}, "а не „2001“"},
    {"power of two points", rated + QStringList{"--power=1.2.3"}, 2, {}, "W=„1.2.3“ не е число"},
    {"power without ratings", {"--slope", "6", "--power", "50"}, 2, {}, "--power е за --ratings"},
    {"ratings and parts", rated + QStringList{"--parts"}, 2, {}, "--ratings не може с --parts"},
    {"design without its file", {"--slope", "6", "--design"}, 2, {}, "--design"},
    {"plot without its file", {"--slope", "6", "--woofer", "3000,8", "--plot"}, 2, {}, "--plot"},

    {"no display", {}, 1, {}, "DISPLAY (не е зададена)"},
    {"Qt's own option, for the windows", {"-session", "1234"}, 1, {}, "DISPLAY (не е зададена)"},
    {.name = "design file, for the windows",
     .arguments = {"{dir}/in.BRELKOT"},
     .status = 1,
     .out = {},
     .err = "DISPLAY (не е зададена)"},
    {"X11 asked for with no display", {}, 1, {}, "QT_QPA_PLATFORM=xcb", "C", "xcb"},
    {"unknown platform", {}, 1, {}, "QT_QPA_PLATFORM=nosuch", "C", "nosuch"},
};

// What one run of the program left, gathered only after it finished.
struct Run
{
    // NormalExit unless the process crashed; the test compares this before the exit code, which is
    // meaningless after a crash.
    QProcess::ExitStatus exitStatus;
    int status;
    // Both streams are read separately and decoded from UTF-8 as a whole, so the order of output
    // between them is not kept.
    QString out;
    QString err;
};

// A response file of a piston 200 mm across at the angle its name ends in,
// 2·J1(v)/v of a flat 90 dB, its phase 180° where that is below 0.
QByteArray pistonResponse(const QString& name)
{
    // Takes the signed integer just before ".frd": "w -30.frd" gives −30, "w +30.frd" and "w
    // 030.frd" both 30. A name without one leaves the capture empty, which reads as 0°.
    static const QRegularExpression number("([-+]?[0-9]+)\\.frd$");
    // Degrees to radians for std::sin below.
    const double radians = number.match(name).captured(1).toDouble() * std::numbers::pi / 180;
    // Each line is "frequency level phase", separated by spaces.
    QByteArray lines;
    // Third-octave steps from 20 Hz: 20 · 2^(n/3) for n = 0 to 29, the last near 16254 Hz, since n
    // = 30 gives 20480, past the bound; 30 lines in all.
    for (double f = 20; f < 20001; f *= std::exp2(1.0 / 3)) {
        // v is 2πf / 343 · 0.1 · |sin θ|, with 0.1 half the 200 mm in metres; at 0° it is 0 for
        // every frequency, and it grows with both frequency and angle.
        const double v = 2 * std::numbers::pi * f / 343 * 0.1 * std::fabs(std::sin(radians));
        // 2·J1(v)/v tends to 1 as v goes to 0, while dividing by 0 would give NaN, so v = 0 takes
        // the limit: the 0° file is a flat 90 dB with phase 0.
        const double d = v == 0 ? 1 : 2 * std::cyl_bessel_j(1.0, v) / v;
        // The level is 90 dB plus the dB of |d|; where d is negative the lobe is inverted and
        // written as a phase of 180° instead. QByteArray::number prints doubles to 6 significant
        // digits.
        lines += QByteArray::number(f) + ' ' +
                 QByteArray::number(90 + 20 * std::log10(std::fabs(d))) +
                 (d < 0 ? " 180\n" : " 0\n");
    }
    return lines;
}

// Lays out the row's input files in `folder`, runs the program with a cleaned environment, waits
// and returns what it left. With the default empty folder, names would resolve under "/", so
// callers that pass none give rows with no zma, design or set and paths that need no {dir}.
Run runProgram(const Case& row, const QString& folder = {})
{
    // Starts from this process's own environment so that everything else stays as it is, then
    // removes what would let the program reach a display or take another locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM the program has no display to open,
    // whatever the test process has; with LANG and LC_NUMERIC gone, LC_ALL below is the only
    // locale setting left.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_NUMERIC"})
        environment.remove(name);
    environment.insert("LC_ALL", row.locale);
    // Rows that set a platform expect a message naming it, e.g. QT_QPA_PLATFORM=xcb when no
    // display is reachable.
    if (row.platform)
        environment.insert("QT_QPA_PLATFORM", row.platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Output then goes to the file, and readAllStandardOutput below returns nothing.
    if (row.outputFile)
        process.setStandardOutputFile(row.outputFile);
    QStringList arguments = row.arguments;
    // Replaces {dir} anywhere in an argument, e.g. "--plot={dir}/plot.svg" or
    // "zma={dir}/in\\,x.zma,re=8".
    arguments.replaceInStrings("{dir}", folder);
    // Two possible files: the zma text under zmaName and the design under in.brelkot, each written
    // only when its text is not null; a row may give both.
    for (const auto& [name, content] :
         {std::pair{row.zmaName, row.zma}, {"in.brelkot", row.design}}) {
        QFile file(folder + '/' + name);
        if (content && (!file.open(QIODevice::WriteOnly) || file.write(content) < 0))
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    // Each name in `set` gets a computed piston response; these are written after the zma file, so
    // a set row may add one unreadable member through zma and zmaName.
    for (const QString& name : row.set) {
        QFile file(folder + '/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(pistonResponse(name)) < 0)
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
    // Arguments are handed over as a list, with no shell between, so spaces, stars and escape
    // bytes reach the program as they are.
    process.start(BRELKOT_PROGRAM, arguments);
    // A run that takes more than 30 s aborts the whole test run, naming the row's arguments,
    // instead of blocking on it.
    if (!process.waitForFinished(30000))
        qFatal("brelkot did not finish: %s", qPrintable(row.arguments.join(' ')));
    // Read only after the process has finished, so all of each stream is already buffered.
    return {process.exitStatus(), process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The value of `option` on the command line, given as --option VALUE or --option=VALUE.
QString optionValue(const QStringList& arguments, const QString& option)
{
    // Returns the first match from the left: {"--slope", "12"} gives "12", {"--slope=18"} gives
    // "18".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // A bare option that is the last argument has no value and falls through; if nothing else
        // matches, the result is empty.
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        // Testing for option plus "=" keeps "--woofer" from matching "--woofer-driver=…" or any
        // longer option.
        if (arguments[i].startsWith(option + '='))
            return arguments[i].mid(option.size() + 1);
    }
    // Empty when the option is absent; the window test then splits it into no values and leaves
    // that group's boxes alone.
    return {};
}

// The outline a text of the drawing font takes from its baseline, as the
// font itself measures it.
QRectF textBox(const QString& text, double x, double y, double size, QStringView anchor)
{
    // sheetKeepsEveryTextClear checks that this font matches exactly before using these boxes,
    // since a substitute would have other widths.
    QFont font("Liberation Sans");
    // Measured once at 1000 px and scaled by size / 1000, so one set of metrics serves every
    // font-size in the picture.
    font.setPixelSize(1000);
    const QFontMetricsF metrics(font);
    // Width is the advance of the whole text, scaled to the requested size.
    const double scale = size / 1000, width = metrics.horizontalAdvance(text) * scale;
    // As SVG's text-anchor: "middle" centres the text on x, "end" ends it at x, and anything else
    // starts it at x. For a width of 60 at x = 100, middle gives a left edge of 70 and end 40.
    const double left = anchor == u"middle" ? x - width / 2 : anchor == u"end" ? x - width : x;
    // The top is the baseline y minus the ascent, and the height is the font's full line height,
    // so ascenders and descenders both fall inside the box.
    return {left, y - metrics.ascent() * scale, width, metrics.height() * scale};
}

// True when a segment touches a box: an end lies inside it, or the segment cuts one of its four
// edges. A segment wholly inside has both ends inside, so the two tests together cover every case.
bool crosses(const QLineF& line, const QRectF& box)
{
    if (box.contains(line.p1()) || box.contains(line.p2()))
        return true;
    // The four sides as segments, going round the box.
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& edge) {
        // BoundedIntersection only when the crossing lies on both segments, not on their
        // extensions.
        return line.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

// A complete SVG picture of the response: the axes, a curve of each colour
// drawn, a title and the polarity in words, and the parts it draws named.
void checkPlot(const QString& path, bool chosen)
{
    // Opens the picture the row's run wrote into its folder.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Streamed rather than loaded whole; a malformed or cut-off file shows up in hasError after
    // the loop.
    QXmlStreamReader svg(&file);
    QStringList texts;
    int lines = 0;
    // Visits each start element once; title, desc and text contents are gathered in document
    // order, so texts[0] is the first of them and the checks below read it as the picture's
    // heading.
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Curves and axes alike are polylines; only their count is checked.
        if (svg.name() == u"polyline")
            ++lines;
        else if (svg.name() == u"title" || svg.name() == u"desc" || svg.name() == u"text")
            texts << svg.readElementText();
    }
    // Any XML error, including a file that ends early, fails here, since a picture must be written
    // whole.
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // A picture with only a few strokes fails; at least 11 polylines are required.
    QVERIFY(lines > 10);
    // What a room hears: every curve or band named, and how each group is connected.
    if (texts.value(0).contains(QRegularExpression("^(Какво чува стаята, |Полярна карта по )"))) {
        // One of two legend texts must be present, whichever the picture draws.
        QVERIFY2(texts.contains("ИН отражения") || texts.contains("под −30 dB или нищо"),
                 qPrintable(texts.join('|')));
        QVERIFY2(texts.contains("Ниски: нормална полярност"), qPrintable(texts.join('|')));
        return;
    }
    // Otherwise the heading must be that of a response or of what a microphone will measure.
    QVERIFY2(texts.value(0).startsWith("Честотна характеристика, ") ||
                 texts.value(0).startsWith("Какво ще измери микрофонът, "),
             qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("нормална полярност"), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("20 kHz"), qPrintable(texts.join('|')));
    // `chosen` is true when the row ran --optimise; the legend then names the chosen E12 parts and
    // the nearest ones instead of the E12 parts and the computed values.
    QVERIFY2(texts.contains(chosen ? "избрани части от E12" : "части от E12"),
             qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(chosen ? "най-близки части от E12" : "по изчисление"),
             qPrintable(texts.join('|')));
}

} // namespace

// Lets a QTest column hold a pointer to a row of the static table; the table outlives every test,
// so the pointers stay valid and no row is copied.
Q_DECLARE_METATYPE(const Case*)

class CommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Each *_data slot fills the data table of the slot after it; QTest runs private slots in
    // declared order, and each test slot once per data row.
    void givesItsStatusOutputAndMessage_data();
    void givesItsStatusOutputAndMessage();
    void windowShowsTheSameResults_data();
    void windowShowsTheSameResults();
    void responseFileOfTheSumReadsBackAsTheSum();
    void sheetKeepsEveryTextClear_data();
    void sheetKeepsEveryTextClear();
};

void CommandLine::givesItsStatusOutputAndMessage_data()
{
    // One column: the address of a row in `cases`.
    QTest::addColumn<const Case*>("row");
    // Every row of the table, in table order.
    for (const Case& row : cases)
        QTest::newRow(row.name) << &row;
}

void CommandLine::givesItsStatusOutputAndMessage()
{
    // The pointer stored by the data function; the row itself stays in the static table.
    QFETCH(const Case*, row);
    // QTemporaryDir deletes the folder and all in it when it goes out of scope, so each row starts
    // from an empty folder and `files` sees only this run's files.
    const QTemporaryDir folder;

    // Writes the row's input files, then runs the program in this folder.
    const Run run = runProgram(*row, folder.path());

    // A crash fails here, before the exit code is compared.
    QCOMPARE(run.exitStatus, QProcess::NormalExit);
    QCOMPARE(run.status, row->status);
    // Splitting on '\n' leaves an empty string after a final newline.
    QStringList lines = run.out.split('\n');
    // Empty output splits into one empty string and passes with no lines left.
    QCOMPARE(lines.takeLast(), QString()); // every line ends
    // For the help rows only as many opening lines of the usage text as the row gives are
    // compared.
    if (row->out.value(0).startsWith("Употреба"))
        lines = lines.mid(0, row->out.size());
    // With an excerpt, the output must have exactly excerptOf lines, and `out` must occur among
    // them in its order. The pass keeps a line when it equals the next expected one: {a, c} over
    // {a, b, c} keeps {a, c}, but over {c, a} only {a}, so the comparison below fails.
    if (row->excerptOf) {
        QCOMPARE(lines.size(), row->excerptOf);
        QStringList excerpt;
        for (const QString& line : lines) {
            if (excerpt.size() < row->out.size() && line == row->out[excerpt.size()])
                excerpt << line;
        }
        lines = excerpt;
    }
    QCOMPARE(lines, row->out);
    // The row's folder, listed after the run.
    const QDir written(folder.path());
    // Hidden files count too, and the listing is sorted by name, so `files` is given in that
    // order, e.g. "w +30.frd", "w 0.frd", "w 030.frd". A failed plot or sheet must leave no file
    // behind.
    QCOMPARE(written.entryList(QDir::Files | QDir::Hidden), row->files);
    for (const QString& name : row->files) {
        // Only SVG pictures are read back; other written files are checked only for being there.
        if (name.endsWith(".svg"))
            checkPlot(written.filePath(name), row->arguments.contains("--optimise"));
    }
    // A row with no message expects standard error to be empty.
    if (!row->err) {
        QCOMPARE(run.err, QString());
        return;
    }
    // The message must contain the row's text, not equal it; {dir} there becomes the same folder
    // the arguments used.
    QVERIFY2(run.err.contains(QString::fromUtf8(row->err).replace("{dir}", folder.path())),
             qPrintable(run.err));
    // Every message starts with the program's name.
    QVERIFY2(run.err.startsWith("brelkot: "), qPrintable(run.err));
    // Nothing a file or an argument holds reaches the terminal raw.
    static const QRegularExpression control("[\\x{0}-\\x{9}\\x{b}-\\x{1f}\\x{7f}-\\x{9f}]");
    QVERIFY2(!run.err.contains(control), qPrintable(run.err));
    // Lines are counted by their newlines.
    const qsizetype errLines = run.err.count('\n');
    // A mistake in the arguments gets exactly one line, which must point to brelkot --help.
    if (row->status == 2) {
        QCOMPARE(errLines, 1);
        QVERIFY2(run.err.contains("brelkot --help"), qPrintable(run.err));
    } else {
        // Other failures give one or two lines, the last ending in a newline.
        QVERIFY2(errLines == 1 || errLines == 2, qPrintable(run.err));
        QVERIFY(run.err.endsWith('\n'));
    }
}

void CommandLine::windowShowsTheSameResults_data()
{
    // Same column as givesItsStatusOutputAndMessage, holding the same rows.
    QTest::addColumn<const Case*>("row");
    for (const Case& row : cases) {
        // Any of these anywhere in the joined arguments rules a row out, since only the group
        // values are typed into the window and only the plain result lines are compared; "-driver"
        // matches all three driver options.
        const bool onlyResults = !row.arguments.join(' ').contains(QRegularExpression(
            "--series|--parts|--response|--plot|--impedance|-driver|--spl|--frd|"
            "--spice|--sheet|--baffle|--listen|--coil-dcr|--optimise|--spin|--polar|"
            "--ratings"));
        // The first argument must start with --slope, "--slope=18" included, so slopeOfDecibels
        // has a value to read; rows with status 2 or an output file are left to the command line
        // alone.
        if (row.arguments.value(0).startsWith("--slope") && row.status != 2 && !row.outputFile &&
            onlyResults)
            QTest::newRow(row.name) << &row;
    }
}

void CommandLine::windowShowsTheSameResults()
{
    // A row of the static table, read through the pointer.
    QFETCH(const Case*, row);
    // The window then reads and shows decimal commas as the program does under the same locale;
    // the default goes back to C after the copy below.
    QLocale::setDefault(QLocale(QString::fromUtf8(row->locale)));
    // Watches the messages the window shows; they are compared with the row's message below.
    MessageWatcher watcher;
    // Rows that reach here carry a --slope the program accepted, so the slope is read without a
    // check.
    const Slope slope = *slopeOfDecibels(optionValue(row->arguments, "--slope").toStdString());
    // The window is owned here and deleted at the end of the row.
    const std::unique_ptr<CrossoverWindow> window(createWindow(slope));
    // The description lists the window's inputs and results in the order of controls().inputs and
    // controls().results; the loops below index both with the same i.
    const Crossover& described = crossover(slope);
    const std::pair<Group, const char*> groupOptions[] = {{Group::Woofer, "--woofer"},
                                                          {Group::Midrange, "--midrange"},
                                                          {Group::Tweeter, "--tweeter"}};
    for (const auto& [group, option] : groupOptions) {
        // Values split on commas, empty parts skipped, and typed into that group's inputs in
        // described order: "500,5000,8" fills the midrange's three boxes. A value left over means
        // more values than the group has inputs, and fails.
        QStringList texts = optionValue(row->arguments, option).split(',', Qt::SkipEmptyParts);
        // Stops once the values run out; a group with no option leaves its boxes as they are.
        for (std::size_t i = 0; i < described.inputs.size() && !texts.isEmpty(); ++i) {
            if (described.inputs[i].group == group)
                window->controls().inputs[i]->setText(texts.takeFirst());
        }
        QVERIFY(texts.isEmpty());
    }

    // command1 is the button whose action the Ctrl+C below repeats as a command line.
    QTest::mouseClick(window->controls().command1, Qt::LeftButton);

    QStringList lines;
    // Rebuilds each filled result as the program's line: caption, label, shown text and unit,
    // joined by tabs; empty boxes are skipped, as the program prints no line for a group it skips.
    for (std::size_t i = 0; i < described.results.size(); ++i) {
        const Result& result = described.results[i];
        const QString text = window->controls().results[i]->text();
        if (!text.isEmpty())
            lines << QString::fromStdString(std::string(caption(result.group)) + '\t' +
                                            std::string(result.label) + '\t' + text.toStdString() +
                                            '\t' + std::string(result.unit()));
    }
    // The same lines, in the same order, as the program printed for the row.
    QCOMPARE(lines, row->out);
    // The window must show exactly one message, and its text must be the row's whole message, e.g.
    // "Резултатът е твърде голям" in the overflow row; the command line only has to contain it.
    if (row->err) {
        QCOMPARE(watcher.texts(), QStringList{QString::fromUtf8(row->err)});
    } else {
        QVERIFY(watcher.messages.isEmpty());
    }

    // Ctrl+C: the command line that repeats this Calculate, then what it
    // prints, which adds the E12 parts to the results above.
    window->show();
    window->activateWindow();
    // Waits until the window system has made the window active, or fails.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The copy puts the command line first, then what that command prints.
    QTest::keyClick(window->controls().command1, Qt::Key_C, Qt::ControlModifier);
    // Back to C now that the window has done its formatting, so later checks and rows start from
    // it.
    QLocale::setDefault(QLocale::c());
    QStringList copied = QGuiApplication::clipboard()->text().split('\n');
    // The first line is the command; splitting it on spaces takes for granted that no copied value
    // has a space.
    QStringList command = copied.takeFirst().split(' ');
    QCOMPARE(command.takeFirst(), QString("brelkot"));
    // The copied command always ends with --series E12, so the rerun adds the E12 columns.
    QVERIFY2(command.mid(command.size() - 2) == QStringList({"--series", "E12"}),
             qPrintable(command.join(' ')));
    // The copied command runs as a row of its own in the row's locale, with no folder; only its
    // output is compared.
    const Run rerun = runProgram({row->name, command, 0, {}, nullptr, row->locale});
    // The rest of the clipboard must be exactly what the program prints for that command.
    QCOMPARE(copied.join('\n'), rerun.out);
    // A final newline leaves an empty last piece.
    QCOMPARE(copied.takeLast(), QString());
    for (QString& line : copied)
        line = line.section('\t', 0, 3);
    // So the copied output matches the row's own lines.
    QCOMPARE(copied, row->out);
}

// The sum --frd writes, read by the program's own response-file reader,
// gives back the level and phase --spl prints at each third-octave.
void CommandLine::responseFileOfTheSumReadsBackAsTheSum()
{
    // The folder is deleted with everything in it when the function returns.
    const QTemporaryDir folder;
    // An absolute path, so the run needs no {dir} and runProgram gets no folder.
    const QString frd = folder.filePath("sum.frd");
    // Three positioned drivers with levels, a listener at 1.5 m, and both the printed sum and the
    // file written by one run.
    const Run run =
        runProgram({"sum",
                    {"--slope", "18", "--woofer", "500,8", "--midrange", "500,3000,8", "--tweeter",
                     "3000,8", "--woofer-driver", exampleWoofer + ",vas=40,vb=20,z=25,y=100",
                     "--tweeter-driver", exampleTweeter + ",y=600", "--midrange-driver",
                     exampleMidrange + ",y=350", "--listen", "1.5", "--spl", "--frd", frd},
                    0,
                    {}});
    // The run must succeed for the file and the lines to be compared.
    QCOMPARE(run.status, 0);
    QFile file(frd);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The program's own reader parses the written file; it returns a MeasuredResponse on success.
    const auto parsed = parseFrd({content.constData(), std::size_t(content.size())});
    QVERIFY(std::holds_alternative<MeasuredResponse>(parsed));
    const MeasuredResponse& response = std::get<MeasuredResponse>(parsed);
    // The file must carry a phase, since each printed phase is compared below.
    QVERIFY(response.phaseMeasured);
    // The file holds 574 points, far more than the printed third-octaves, so the values below are
    // read off the reader's curve.
    QCOMPARE(response.points.size(), std::size_t(574));
    // Gives a level and a phase at any frequency from the file's points.
    const MeasuredSound sound(response);

    QStringList lines = run.out.split('\n');
    QCOMPARE(lines.size(), 34);
    for (std::size_t k = 0; k < thirdOctaves.size(); ++k) {
        const QStringList columns = lines[qsizetype(k) + 1].replace("−", "-").split('\t');
        // The sum's level is the second-last column and its phase the last, whatever the number of
        // groups.
        const double level = columns[columns.size() - 2].toDouble();
        const double phase = columns.last().toDouble();
        // Levels are printed to 0.1 dB and can be off by 0.05 from rounding; 0.051 allows for that
        // and a little more.
        QVERIFY2(std::fabs(sound.level(thirdOctaves[k]) - level) <= 0.051,
                 qPrintable(lines[qsizetype(k) + 1]));
        // std::remainder against 360 puts the difference between −180° and 180°: a file phase of
        // 181° and a printed −179° differ by 0.
        const double apart = std::remainder(sound.phase(thirdOctaves[k]) - phase, 360.0);
        // Phases are printed as whole degrees, so a degree of difference is allowed.
        QVERIFY2(std::fabs(apart) <= 1, qPrintable(lines[qsizetype(k) + 1]));
    }
}

void CommandLine::sheetKeepsEveryTextClear_data()
{
    // Each row gives only the program's arguments; the sheet option is added by the test.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("first order") << QStringList{"--slope", "6",         "--woofer",
                                                "3000,8",  "--tweeter", "3000,8"};
    QTest::newRow("second order, a pair across the line, the tweeter inverted")
        << QStringList{"--slope", "12", "--woofer", "3000,8", "--tweeter", "3000,8"};
    // Split on single spaces, so no value in this line may hold a space.
    QTest::newRow("third order with every network")
        << QString("--slope 18 --woofer 350,4 --midrange 350,3500,6 --tweeter 3500,4 "
                   "--woofer-driver re=6.2,le=1.433,fs=49.2,qes=0.6,qms=6.4,spl=88 "
                   "--midrange-driver re=5.5,le=0.3,fs=80,qes=0.5,qms=3,spl=92 "
                   "--tweeter-driver re=5.19,le=0.045,fs=900,qes=1,qms=3,spl=94 "
                   "--zobel --notch --lpad")
               .split(' ');
}

// No two texts of the sheet overlap, and none crosses a wire, a symbol or a
// dot.
void CommandLine::sheetKeepsEveryTextClear()
{
    QFETCH(QStringList, arguments);
    // textBox measures with Liberation Sans; without the exact font every box would be another
    // font's, so the test fails up front.
    QVERIFY(QFontInfo(QFont("Liberation Sans")).exactMatch());
    const QTemporaryDir folder;
    // Appends --sheet with a {dir} path to the fetched copy of the arguments and runs them in the
    // temporary folder.
    const Run run = runProgram({"sheet",
                                arguments << "--sheet"
                                          << "{dir}/sheet.svg",
                                0,
                                {}},
                               folder.path());
    // The sheet must have been written for there to be a file to read.
    QCOMPARE(run.status, 0);
    QFile file(folder.filePath("sheet.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    // Each text with the box it takes on the sheet.
    QList<std::pair<QString, QRectF>> texts;
    QList<QLineF> lines;
    QList<QRectF> dots;
    // Vertical offset of the latest <g>, added to the y of every element after it; it is not
    // undone at the group's end tag.
    double top = 0;
    // Only a vertical translation is understood; a <g> without one leaves the capture empty, which
    // resets the offset to 0.
    static const QRegularExpression translation("translate\\(0 ([0-9.]+)\\)");
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The element's attributes, read through the two helpers below; a missing number attribute
        // reads as 0.
        const QXmlStreamAttributes a = svg.attributes();
        const auto attribute = [&](const char* name) { return a.value(QLatin1String(name)); };
        const auto number = [&](const char* name) { return attribute(name).toDouble(); };
        if (svg.name() == u"g") {
            top = translation.match(attribute("transform")).captured(1).toDouble();
        } else if (svg.name() == u"rect" && attribute("fill") != u"#FFFFFF") {
            dots << QRectF(number("x"), top + number("y"), number("width"), number("height"));
        } else if (svg.name() == u"polyline") {
            QPointF last;
            // Points are "x,y" pairs separated by spaces; n points give n − 1 segments, each
            // joining a point to the one before.
            const QStringList points = attribute("points").toString().split(' ');
            for (qsizetype i = 0; i < points.size(); ++i) {
                const QPointF point(points[i].section(',', 0, 0).toDouble(),
                                    top + points[i].section(',', 1, 1).toDouble());
                if (i > 0)
                    lines << QLineF(last, point);
                last = point;
            }
        } else if (svg.name() == u"text") {
            // A text's x, its baseline y with the group's offset, and its font-size are what
            // textBox needs, along with the anchor.
            const double x = number("x"), y = top + number("y"), size = number("font-size");
            const QString anchor = attribute("text-anchor").toString();
            const QString text = svg.readElementText();
            texts << std::pair(text, textBox(text, x, y, size, anchor));
        }
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    // At least 11 texts and 11 segments and one dot are required, so a sheet that was not drawn or
    // not parsed cannot pass for having nothing that overlaps.
    QVERIFY(texts.size() > 10 && lines.size() > 10 && !dots.isEmpty());
    // Each pair of texts is checked once, since k starts past i, and each text against every
    // segment and dot; 30 texts make 435 pairs.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto& [text, box] = texts[i];
        for (qsizetype k = i + 1; k < texts.size(); ++k)
            QVERIFY2(!box.intersects(texts[k].second), qPrintable(text + " | " + texts[k].first));
        for (const QLineF& line : lines)
            QVERIFY2(!crosses(line, box), qPrintable(text));
        for (const QRectF& dot : dots)
            QVERIFY2(!dot.intersects(box), qPrintable(text));
    }
}

// QTEST_MAIN supplies main, which creates the application and runs the slots; the .moc include
// supplies the meta-object code for a Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(CommandLine)
#include "tst_commandline.moc"
