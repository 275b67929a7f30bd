#include "sheet.h"

#include "display.h"
#include "ratings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

constexpr Colour black{0, 0, 0}, white{255, 255, 255};

// Sizes in points.
constexpr double margin = 42;
constexpr double textSize = 8, captionSize = 12;
constexpr double lineStep = 1.25 * textSize;
constexpr double groupGap = 22;
// Liberation Sans's ascent and descent, in its size.
constexpr double ascent = 0.906, descent = 0.212;
// A part's symbol: its length along the wire, half its breadth across it.
constexpr double symbolLength = 28, symbolHalf = 7;
// Between a symbol and its texts, and between columns of the schematic.
constexpr double gap = 4, columnGap = 6;
// The amplifier's terminals and the loudspeaker take these at either end.
constexpr double amplifierWidth = 30, loudspeakerWidth = 44;

// Liberation Sans's advance widths in thousandths of its size: printable
// ASCII from the space, and Cyrillic from А to я. A text is measured to keep
// texts apart; any other character counts as wide as the widest.
constexpr std::array<short, 95> asciiWidths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr std::array<short, 64> cyrillicWidths = {
    667, 656, 667, 542, 677, 667, 923, 604, 719, 719, 583, 656, 833, 722, 778,  719,
    667, 722, 611, 635, 760, 667, 740, 667, 917, 938, 792, 885, 656, 719, 1010, 722,
    556, 573, 531, 365, 584, 556, 669, 459, 559, 559, 438, 584, 688, 552, 556,  542,
    556, 500, 458, 500, 823, 500, 573, 521, 802, 823, 625, 719, 521, 510, 750,  542};
constexpr short widestCharacter = 1015;

double characterWidth(char32_t code)
{
    if (code >= 0x20 && code < 0x7F)
        return asciiWidths[code - 0x20];
    if (code >= 0x410 && code < 0x450)
        return cyrillicWidths[code - 0x410];
    if (code == U'µ')
        return 576;
    if (code == U'−')
        return 584;
    return widestCharacter;
}

// How long a UTF-8 character is, from its first byte.
std::size_t characterLength(unsigned char first)
{
    return first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
}

double textWidth(std::string_view text, double size = textSize)
{
    double thousandths = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = characterLength(static_cast<unsigned char>(text[i]));
        char32_t code =
            static_cast<unsigned char>(text[i]) & (length == 1 ? 0x7F : 0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        thousandths += characterWidth(code);
        i += length;
    }
    return thousandths / 1000 * size;
}

// A text's lines from the top, `top` the highest a letter reaches.
double firstBaseline(double top)
{
    return top + ascent * textSize;
}

// The height of `lines` lines of text, from the top of the first to the
// bottom of the last.
double textHeight(std::size_t lines)
{
    return double(lines - 1) * lineStep + (ascent + descent) * textSize;
}

std::string ratingText(Component kind, std::optional<double> toBuy, std::string_view separator)
{
    if (!toBuy)
        return "-";
    return ratingNumber(kind, *toBuy, separator) + ' ' + std::string(ratingUnit(kind));
}

std::string valueWithUnit(Component kind, std::int64_t thousandths, std::string_view separator)
{
    return valueText(thousandths, separator) + ' ' + std::string(unit(kind));
}

// A drawing under construction, in points from its own top-left corner.
struct Canvas
{
    Drawing drawing{};

    void wire(std::vector<Point> points, double width = 1)
    {
        drawing.paths.push_back({std::move(points), black, width});
    }

    void text(Point at, std::string text, Anchor anchor = Anchor::Start, double size = textSize)
    {
        drawing.labels.push_back({at, std::move(text), size, anchor, black});
    }

    // Where three wires meet.
    void dot(Point at)
    {
        constexpr double half = 2;
        drawing.boxes.push_back({at.x - half, at.y - half, 2 * half, 2 * half, black});
    }
};

// A part's symbol with its leads, symbolLength long from `start` the way
// `along` (a unit vector) points: a resistor's box, a capacitor's two
// plates, a coil's turns.
void drawSymbol(Canvas& canvas, Component kind, Point start, Point along)
{
    const Point across{-along.y, along.x};
    const auto at = [&](double t, double s) {
        return Point{start.x + along.x * t + across.x * s, start.y + along.y * t + across.y * s};
    };
    constexpr double middle = symbolLength / 2;
    switch (kind) {
    case Component::Capacitor: {
        constexpr double halfGap = 2.5;
        canvas.wire({at(0, 0), at(middle - halfGap, 0)});
        canvas.wire({at(middle - halfGap, -symbolHalf), at(middle - halfGap, symbolHalf)}, 1.6);
        canvas.wire({at(middle + halfGap, -symbolHalf), at(middle + halfGap, symbolHalf)}, 1.6);
        canvas.wire({at(middle + halfGap, 0), at(symbolLength, 0)});
        return;
    }
    case Component::Coil: {
        constexpr int turns = 4, steps = 10;
        constexpr double radius = 2.5, lead = middle - turns * radius;
        std::vector<Point> points{at(0, 0)};
        for (int turn = 0; turn < turns; ++turn) {
            const double centre = lead + radius * (2 * turn + 1);
            for (int step = 0; step <= steps; ++step) {
                const double angle = std::numbers::pi * (1 - double(step) / steps);
                points.push_back(at(centre + radius * std::cos(angle), -radius * std::sin(angle)));
            }
        }
        points.push_back(at(symbolLength, 0));
        canvas.wire(std::move(points));
        return;
    }
    case Component::Resistor:
        break;
    }
    constexpr double halfLength = 9, halfBreadth = 3.5;
    canvas.wire({at(0, 0), at(middle - halfLength, 0)});
    canvas.wire({at(middle - halfLength, -halfBreadth), at(middle + halfLength, -halfBreadth),
                 at(middle + halfLength, halfBreadth), at(middle - halfLength, halfBreadth),
                 at(middle - halfLength, -halfBreadth)});
    canvas.wire({at(middle + halfLength, 0), at(symbolLength, 0)});
}

// One part bought as the schematic names it: its label ("C a" of a pair),
// the value bought and the rating to buy.
struct DrawnPart
{
    Component kind;
    std::array<std::string, 3> lines;

    double textWidth() const
    {
        double widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, ::textWidth(line));
        return widest;
    }
};

// Parts one after the other in a wire: one, or a pair of capacitors side by
// side.
using Item = std::vector<DrawnPart>;

struct DrawnStage
{
    Connection connection;
    std::vector<Item> items;
};

// A group's stages from the source to the loudspeaker, each part bought
// once: of a pair, coils and resistors one after the other, capacitors side
// by side.
std::vector<DrawnStage> stagesOf(const Circuit& circuit, const std::vector<PartRating>& ratings,
                                 std::string_view separator)
{
    std::vector<DrawnStage> stages;
    for (auto stage = circuit.stages.rbegin(); stage != circuit.stages.rend(); ++stage) {
        DrawnStage drawn{stage->connection, {}};
        for (const Circuit::Element& element : stage->elements) {
            Item bought;
            for (const PartRating& part : ratings) {
                if (part.group != circuit.group || part.order != element.order)
                    continue;
                std::string label(part.label);
                if (part.ofPair)
                    label += std::string(" ") + part.ofPair;
                bought.push_back({part.kind,
                                  {label, valueWithUnit(part.kind, part.thousandths, separator),
                                   ratingText(part.kind, part.toBuy, separator)}});
            }
            if (element.kind == Component::Capacitor) {
                drawn.items.push_back(std::move(bought));
                continue;
            }
            for (DrawnPart& part : bought)
                drawn.items.push_back({std::move(part)});
        }
        stages.push_back(std::move(drawn));
    }
    return stages;
}

// A part across the line takes the height of its symbol or its texts beside
// it, and room for a pair's wires above and below.
const double crossItemHeight = std::max(symbolLength, textHeight(3)) + 8;
// A pair of capacitors in the line: the second below the first, its texts
// under it.
constexpr double loopDrop = 22;
const double loopRailGap = loopDrop + symbolHalf + gap + textHeight(3) + 8;
constexpr double leastRailGap = 64;

// Texts centred above a part in the line, the last line nearest it.
void textsAbove(Canvas& canvas, const DrawnPart& part, double centre, double wire)
{
    const double last = wire - symbolHalf - gap - descent * textSize;
    for (std::size_t i = 0; i < part.lines.size(); ++i)
        canvas.text({centre, last - double(part.lines.size() - 1 - i) * lineStep}, part.lines[i],
                    Anchor::Middle);
}

// Texts centred below a part, the first line nearest it.
void textsBelow(Canvas& canvas, const DrawnPart& part, double centre, double wire)
{
    const double first = firstBaseline(wire + symbolHalf + gap);
    for (std::size_t i = 0; i < part.lines.size(); ++i)
        canvas.text({centre, first + double(i) * lineStep}, part.lines[i], Anchor::Middle);
}

// Texts beside a part across the line, to its right, centred on it.
void textsBeside(Canvas& canvas, const DrawnPart& part, double wire, double centre)
{
    const double first = firstBaseline(centre - textHeight(part.lines.size()) / 2);
    for (std::size_t i = 0; i < part.lines.size(); ++i)
        canvas.text({wire + symbolHalf + gap, first + double(i) * lineStep}, part.lines[i]);
}

// How wide a pair of capacitors in the line is between the wires that join
// them: their texts clear of those wires.
double pairWidth(const Item& pair)
{
    return std::max({symbolLength + 12, pair[0].textWidth() + 8, pair[1].textWidth() + 8});
}

// How far right of the first of a pair across the line the second is: the
// first's texts between them.
double pairOffset(const Item& pair)
{
    return 2 * symbolHalf + gap + pair[0].textWidth() + 6;
}

double stageWidth(const DrawnStage& stage)
{
    double width = 0;
    for (const Item& item : stage.items) {
        if (stage.connection == Connection::InSeries) {
            width +=
                (item.size() > 1 ? pairWidth(item) : std::max(symbolLength, item[0].textWidth())) +
                columnGap;
            continue;
        }
        const double reach = item.size() > 1 ? pairOffset(item) : 0;
        width = std::max(width, reach + 2 * symbolHalf + gap + item.back().textWidth() + columnGap);
    }
    return width;
}

double railGapFor(const DrawnStage& stage)
{
    if (stage.connection == Connection::Shunt)
        return double(stage.items.size()) * crossItemHeight + 16;
    const bool pair = std::any_of(stage.items.begin(), stage.items.end(),
                                  [](const Item& item) { return item.size() > 1; });
    return pair ? loopRailGap : leastRailGap;
}

// The schematic of one group being drawn, its wires' heights fixed.
struct Schematic
{
    Canvas& canvas;
    double top, bottom;
    // How far the line from the amplifier's + terminal is drawn.
    double lineEnd;

    // A stage in the line from `x`: its parts one after the other, a pair
    // of capacitors side by side with the second on a loop below.
    void inLine(const DrawnStage& stage, double x)
    {
        for (const Item& item : stage.items) {
            const double width =
                item.size() > 1 ? pairWidth(item) : std::max(symbolLength, item[0].textWidth());
            const double centre = x + width / 2, start = centre - symbolLength / 2;
            canvas.wire({{lineEnd, top}, {start, top}});
            drawSymbol(canvas, item[0].kind, {start, top}, {1, 0});
            textsAbove(canvas, item[0], centre, top);
            lineEnd = start + symbolLength;
            if (item.size() > 1) {
                const double loop = top + loopDrop, right = x + width;
                canvas.wire({{x, top}, {x, loop}, {start, loop}});
                drawSymbol(canvas, item[1].kind, {start, loop}, {1, 0});
                canvas.wire({{lineEnd, loop}, {right, loop}, {right, top}});
                textsBelow(canvas, item[1], centre, loop);
                canvas.dot({x, top});
                canvas.dot({right, top});
            }
            x += width + columnGap;
        }
    }

    // A stage across the line at `x`: its parts one under another from the
    // line to the return wire, a pair of capacitors side by side.
    void across(const DrawnStage& stage, double x)
    {
        const double wire = x + symbolHalf;
        const double height = double(stage.items.size()) * crossItemHeight;
        double end = top, centre = (top + bottom - height + crossItemHeight) / 2;
        for (const Item& item : stage.items) {
            const double start = centre - symbolLength / 2;
            canvas.wire({{wire, end}, {wire, start}});
            drawSymbol(canvas, item[0].kind, {wire, start}, {0, 1});
            textsBeside(canvas, item[0], wire, centre);
            end = start + symbolLength;
            if (item.size() > 1) {
                const double second = wire + pairOffset(item);
                const double above = centre - crossItemHeight / 2 + 2;
                const double below = centre + crossItemHeight / 2 - 2;
                canvas.wire({{wire, above}, {second, above}, {second, start}});
                drawSymbol(canvas, item[1].kind, {second, start}, {0, 1});
                canvas.wire({{second, end}, {second, below}, {wire, below}});
                textsBeside(canvas, item[1], second, centre);
                canvas.dot({wire, above});
                canvas.dot({wire, below});
            }
            centre += crossItemHeight;
        }
        canvas.wire({{wire, end}, {wire, bottom}});
        canvas.dot({wire, top});
        canvas.dot({wire, bottom});
    }
};

// A terminal to screw a wire to: a small open circle.
void terminal(Canvas& canvas, Point at, double radius)
{
    constexpr int steps = 16;
    std::vector<Point> points;
    for (int step = 0; step <= steps; ++step) {
        const double angle = 2 * std::numbers::pi * step / steps;
        points.push_back({at.x + radius * std::cos(angle), at.y + radius * std::sin(angle)});
    }
    canvas.wire(std::move(points));
}

// The amplifier's + and − terminals, where the line and the return wire begin;
// returns where they begin.
double drawAmplifier(Canvas& canvas, double top, double bottom)
{
    constexpr double at = 14, radius = 2.5;
    const double middle = (ascent - descent) / 2 * textSize;
    terminal(canvas, {at, top}, radius);
    terminal(canvas, {at, bottom}, radius);
    canvas.text({at - radius - gap, top + middle}, "+", Anchor::End);
    canvas.text({at - radius - gap, bottom + middle}, "−", Anchor::End);
    canvas.text({0, firstBaseline(bottom + 2 * gap)}, "усилвател");
    return at + radius;
}

// The loudspeaker at the right end, `width` from the left, its + terminal
// marked: on the line, or on the return wire where it is connected the
// other way round.
void drawLoudspeaker(Canvas& canvas, const Schematic& schematic, double width, double from,
                     bool inverted)
{
    const double lead = width - 30, middle = (schematic.top + schematic.bottom) / 2;
    constexpr double magnet = 10, cone = 20;
    canvas.wire(
        {{schematic.lineEnd, schematic.top}, {lead, schematic.top}, {lead, middle - magnet}});
    canvas.wire({{from, schematic.bottom}, {lead, schematic.bottom}, {lead, middle + magnet}});
    canvas.wire({{lead - magnet / 2, middle - magnet},
                 {lead + magnet / 2, middle - magnet},
                 {lead + magnet / 2, middle + magnet},
                 {lead - magnet / 2, middle + magnet},
                 {lead - magnet / 2, middle - magnet}});
    canvas.wire({{lead + magnet / 2, middle - magnet},
                 {lead + magnet / 2 + 13, middle - cone},
                 {lead + magnet / 2 + 13, middle + cone},
                 {lead + magnet / 2, middle + magnet}});
    const double plus =
        inverted ? schematic.bottom - gap - descent * textSize : firstBaseline(schematic.top + gap);
    canvas.text({lead - 3, plus}, "+", Anchor::End);
    const double words = firstBaseline(schematic.bottom + 2 * gap);
    canvas.text({width, words}, "високоговорител", Anchor::End);
    if (inverted)
        canvas.text({width, words + lineStep}, "обърната полярност", Anchor::End);
}

// One group under its caption, as wide as `available` or, where its parts
// need more, as they need.
Drawing groupDrawing(Group group, const std::vector<DrawnStage>& stages, bool inverted,
                     double available)
{
    double natural = amplifierWidth + loudspeakerWidth, railGap = leastRailGap;
    for (const DrawnStage& stage : stages) {
        natural += stageWidth(stage);
        railGap = std::max(railGap, railGapFor(stage));
    }
    const double width = std::max(natural, available);
    // What is left over spreads the stages, a little.
    const double spread =
        stages.empty() ? 0 : std::min((width - natural) / double(stages.size()), 24.0);
    Canvas canvas;
    canvas.text({0, ascent * captionSize}, std::string(caption(group)), Anchor::Start, captionSize);
    const double top = captionSize + gap + symbolHalf + gap + textHeight(3);
    Schematic schematic{canvas, top, top + railGap, 0};
    schematic.lineEnd = drawAmplifier(canvas, schematic.top, schematic.bottom);
    const double from = schematic.lineEnd;
    double x = amplifierWidth;
    for (const DrawnStage& stage : stages) {
        if (stage.connection == Connection::InSeries)
            schematic.inLine(stage, x + spread / 2);
        else
            schematic.across(stage, x + spread / 2);
        x += stageWidth(stage) + spread;
    }
    drawLoudspeaker(canvas, schematic, width, from, inverted);
    canvas.drawing.width = width;
    canvas.drawing.height = schematic.bottom + 2 * gap + textHeight(2);
    return std::move(canvas.drawing);
}

// The sheet's pages as they fill from the top.
class Pages
{
public:
    explicit Pages(const Drawing& blank) : m_blank(blank) { m_pages.push_back(blank); }

    // The page with room for `height` more points at y(), a new one where
    // the last has none.
    Drawing& room(double height)
    {
        if (m_y + height > sheetHeight - margin && m_y > margin) {
            m_pages.push_back(m_blank);
            m_y = margin;
        }
        return m_pages.back();
    }
    double y() const { return m_y; }
    void advance(double height) { m_y += height; }

    // A drawing at the left margin, scaled down where it is wider than the page.
    void place(const Drawing& block)
    {
        const double scale = std::min(1.0, (sheetWidth - 2 * margin) / block.width);
        Drawing& page = room(block.height * scale);
        const auto at = [&](Point p) { return Point{margin + p.x * scale, m_y + p.y * scale}; };
        for (const Box& box : block.boxes) {
            const Point corner = at({box.x, box.y});
            page.boxes.push_back(
                {corner.x, corner.y, box.width * scale, box.height * scale, box.fill});
        }
        for (Path path : block.paths) {
            for (Point& point : path.points)
                point = at(point);
            path.width *= scale;
            page.paths.push_back(std::move(path));
        }
        for (Label label : block.labels) {
            label.at = at(label.at);
            label.size *= scale;
            page.labels.push_back(std::move(label));
        }
        m_y += block.height * scale;
    }

    // A line of text at the left margin, on the next page where there is no
    // room for it and `keep` more points under it.
    void line(std::string text, double size = textSize, double keep = 0)
    {
        const double step = lineStep / textSize * size;
        Drawing& page = room(step + keep);
        page.labels.push_back(
            {{margin, m_y + ascent * size}, std::move(text), size, Anchor::Start, black});
        m_y += step;
    }

    std::vector<Drawing> take() { return std::move(m_pages); }

private:
    Drawing m_blank;
    std::vector<Drawing> m_pages;
    double m_y = margin;
};

// The parts for a stereo pair, as --parts --power lists them.
void partsList(Pages& pages, const std::vector<PartRating>& ratings, double watts,
               std::string_view separator)
{
    std::vector<std::array<std::string, 4>> rows;
    for (const PartToOrder& part : ratedPartsToOrder(ratings)) {
        rows.push_back({std::string(partName(part.kind)),
                        valueWithUnit(part.kind, part.thousandths, separator),
                        ratingText(part.kind, part.rating, separator),
                        std::to_string(part.count) + " бр."});
    }
    // Each column clear of the widest text of the one before.
    std::array<double, 4> columns{};
    for (const auto& row : rows) {
        for (std::size_t i = 1; i < row.size(); ++i)
            columns[i] = std::max(columns[i], textWidth(row[i - 1]) + 16);
    }
    for (std::size_t i = 1; i < columns.size(); ++i)
        columns[i] += columns[i - 1];
    pages.line("Части за двойка тонколони при усилвател " + numberText(watts, separator) + " W",
               captionSize, 3 * lineStep);
    for (auto& row : rows) {
        Drawing& page = pages.room(lineStep);
        for (std::size_t i = 0; i < row.size(); ++i) {
            page.labels.push_back({{margin + columns[i], pages.y() + ascent * textSize},
                                   std::move(row[i]),
                                   textSize,
                                   Anchor::Start,
                                   black});
        }
        pages.advance(lineStep);
    }
}

// A text over as many lines of `width` as it needs, broken at spaces, or
// within a word longer than a line.
std::vector<std::string> wrapped(std::string_view text, double width)
{
    std::vector<std::string> lines(1);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        const std::string joined =
            lines.back().empty() ? std::string(word) : lines.back() + ' ' + std::string(word);
        if (textWidth(joined) <= width) {
            lines.back() = joined;
            continue;
        }
        if (!lines.back().empty())
            lines.emplace_back();
        for (std::size_t i = 0; i < word.size();) {
            const std::string_view character =
                word.substr(i, characterLength(static_cast<unsigned char>(word[i])));
            if (!lines.back().empty() && textWidth(lines.back() + std::string(character)) > width)
                lines.emplace_back();
            lines.back() += character;
            i += character.size();
        }
    }
    return lines;
}

} // namespace

std::vector<Drawing> buildSheet(const Evaluation& evaluation, double watts,
                                std::string_view commandLine, std::string_view separator)
{
    const std::vector<PartRating> ratings = partRatings(evaluation, watts);
    const Drawing blank{sheetWidth,
                        sheetHeight,
                        {{0, 0, sheetWidth, sheetHeight, white}},
                        {},
                        {},
                        "Лист за сглобяване",
                        "Схемата на всяка група с частите и какво да издържат при усилвател " +
                            numberText(watts, separator) +
                            " W, частите за двойка тонколони и командният ред на проекта"};
    Pages pages(blank);
    const Response& response = evaluation.response();
    const std::vector<bool>& inverted = evaluation.inverted();
    const double width = sheetWidth - 2 * margin;
    for (std::size_t i = 0; i < response.groups().size(); ++i) {
        pages.place(groupDrawing(response.groups()[i],
                                 stagesOf(response.circuit(i), ratings, separator), inverted[i],
                                 width));
        pages.advance(groupGap);
    }
    partsList(pages, ratings, watts, separator);
    pages.advance(groupGap);
    pages.line("Команден ред", captionSize, lineStep);
    for (std::string& line : wrapped(commandLine, width))
        pages.line(std::move(line));
    return pages.take();
}
