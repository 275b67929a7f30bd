/*
 * Checks the crossover build sheet for a third-order three-way design evaluated against the E12
 * series. The first test compares the drawn labels with the part ratings and checks captions,
 * polarity labels and the SVG page size. The second renders the sheet as a PDF, extracts its text
 * with pdftotext, and searches that text for every part and caption.
 */
#include "sheet.h"

#include "ratings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

DriverParameters dataSheet(double re, double le, double fs, double qes, double qms, double spl)
{
    DriverParameters driver;
    driver.re = re;
    driver.le = le;
    driver.fs = fs;
    driver.qes = qes;
    driver.qms = qms;
    driver.spl = spl;
    return driver;
}

// A third-order three-way with every network, where the nearest parts of E12
// are pairs in the line and across it, of capacitors, coils and resistors.
CrossoverDesign threeWay()
{
    CrossoverDesign design{Slope::Third, {350, 4, 350, 3500, 6, 3500, 4}};
    design.loudspeakers = {{Driver{dataSheet(6.2, 1.433, 49.2, 0.6, 6.4, 88)},
                            Driver{dataSheet(5.5, 0.3, 80, 0.5, 3, 92)},
                            Driver{dataSheet(5.19, 0.045, 900, 1, 3, 94)}},
                           {true, true, true}};
    return design;
}

// A part as a builder reads it on the sheet: label, value and what to buy.
using PartTexts = std::vector<std::string>;

PartTexts textsOf(const PartRating& part)
{
    // Gives the unit of what to buy for each part kind: volts for capacitors, millimetres for
    // coils, watts for resistors. at() throws for any other kind.
    static const std::map<Component, std::string> units = {
        {Component::Capacitor, " V"}, {Component::Coil, " mm"}, {Component::Resistor, " W"}};
    // The label is joined to its pair by a space. The purchase figure is rounded to thousandths
    // before formatting, so 2.5 goes to valueText as 2500. A part with nothing to buy shows "-".
    return {std::string(part.label) + (part.ofPair ? std::string(" ") + part.ofPair : ""),
            valueText(part.thousandths, ".") + ' ' + std::string(unit(part.kind)),
            part.toBuy ? valueText(std::llround(*part.toBuy * 1000), ".") + units.at(part.kind)
                       : "-"};
}

std::vector<std::string> labelsOf(const std::vector<Drawing>& pages)
{
    std::vector<std::string> labels;
    for (const Drawing& page : pages) {
        for (const Label& label : page.labels)
            labels.push_back(label.text);
    }
    return labels;
}

TEST(Sheet, DrawsEachPartOnceWithItsValueAndRating)
{
    const CrossoverDesign design = threeWay();
    const Evaluation evaluation(design, PartsChoice{Series::E12, {}});
    const std::vector<Drawing> pages = buildSheet(evaluation, 100, "brelkot --slope 18", ".");
    const std::vector<std::string> labels = labelsOf(pages);
    std::map<PartTexts, int> bought, drawn;
    for (const PartRating& part : partRatings(evaluation, 100))
        ++bought[textsOf(part)];
    // Slides a window of three consecutive labels over the pages. The bound i + 3 <= size keeps
    // the window inside the vector and avoids unsigned underflow when fewer than three labels
    // exist. Only windows equal to a rated triple are counted.
    for (std::size_t i = 0; i + 3 <= labels.size(); ++i) {
        const PartTexts texts(labels.begin() + long(i), labels.begin() + long(i) + 3);
        if (bought.contains(texts))
            ++drawn[texts];
    }
    // Equal maps mean each rated triple is drawn exactly as often as it is rated.
    EXPECT_EQ(drawn, bought);
    // Requires more than 40 distinct parts, so the equality above cannot pass on an empty rating.
    EXPECT_GT(bought.size(), 40u);
    for (Group group : allGroups)
        EXPECT_EQ(std::count(labels.begin(), labels.end(), caption(group)), 1);
    const std::vector<bool>& inverted = evaluation.inverted();
    // The polarity label must appear once per driver whose polarity the evaluation inverted.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "обърната полярност"),
              std::count(inverted.begin(), inverted.end(), true));

    // Pages of A4 one under another.
    const std::string svg = svgDocument(pages);
    // The document is one A4 width tall enough for every page: three pages give 891 mm.
    EXPECT_NE(svg.find("width=\"210mm\" height=\"" + std::to_string(297 * pages.size()) + "mm\""),
              std::string::npos);
}

// Every label and value a text of the PDF, as a reader searches it.
TEST(Sheet, PdfGivesEachLabelAndValueBackAsText)
{
    // A non-zero status from the shell means pdftotext cannot run, so the test is skipped rather
    // than failed.
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const CrossoverDesign design = threeWay();
    const Evaluation evaluation(design, PartsChoice{Series::E12, {}});
    const std::optional<std::string> pdf =
        pdfDocument(buildSheet(evaluation, 100, "brelkot --slope 18", "."));
    ASSERT_TRUE(pdf);
    const std::string path = testing::TempDir() + "sheet.pdf";
    std::ofstream(path, std::ios::binary) << *pdf;
    // -raw keeps the text in content-stream order, and the output goes to the same path with .txt
    // appended.
    ASSERT_EQ(std::system(("pdftotext -raw " + path + ' ' + path + ".txt").c_str()), 0);
    std::stringstream text;
    text << std::ifstream(path + ".txt").rdbuf();
    for (const PartRating& part : partRatings(evaluation, 100)) {
        for (const std::string& shown : textsOf(part))
            EXPECT_NE(text.str().find(shown), std::string::npos) << shown;
    }
    for (Group group : allGroups)
        EXPECT_NE(text.str().find(caption(group)), std::string::npos);
}

} // namespace
