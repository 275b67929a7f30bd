/*
 * Renders a Drawing two ways: as SVG text built by hand, and as a PDF through cairo, which is
 * loaded at run time with dlopen rather than linked. Both draw boxes, then paths, then labels in
 * their vector order. ShapeWriter emits the SVG elements and PageDrawer issues the matching cairo
 * calls. The SVG of many pages stacks them downward, each under its own translate, while the PDF
 * gets one page per drawing, its bytes gathered into a string by the append callback.
 */
#include "drawing.h"

#include <cairo-pdf.h>

#include <dlfcn.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Coordinates to a tenth of a pixel, always with a point.
std::string number(double value)
{
    // to_chars writes no terminator, so the text is bounded by the pointer it returns.
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1).ptr;
    std::string text(buffer, end);
    // Whole values drop their ".0": 12.0 is written 12, while 12.5 stays.
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    // A small negative such as -0.04 rounds to "-0.0", is trimmed to "-0" and is written as 0.
    return text == "-0" ? "0" : text;
}

std::string colour(Colour c)
{
    // Eight bytes hold the '#', six hex digits and the terminator; each channel of 0 to 255 gives
    // exactly two digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red, c.green, c.blue);
    return buffer;
}

// Escapes what would start markup or end a double-quoted attribute; apostrophes pass through, as
// every attribute written here is double-quoted.
std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Appends one SVG element per shape to the shared string; its overloads let writeShapes call it
// alike for each kind.
struct ShapeWriter
{
    std::string& out;

    void operator()(const Box& box) const
    {
        out += "<rect x=\"" + number(box.x) + "\" y=\"" + number(box.y) + "\" width=\"" +
               number(box.width) + "\" height=\"" + number(box.height) + "\" fill=\"" +
               colour(box.fill) + "\"/>\n";
    }

    void operator()(const Path& path) const
    {
        out += "<polyline fill=\"none\" stroke=\"" + colour(path.colour) + "\" stroke-width=\"" +
               number(path.width) + "\"";
        if (path.crisp)
            out += " shape-rendering=\"crispEdges\"";
        if (path.dashed) {
            out += " stroke-dasharray=\"" + number(dashLength * path.width) + ' ' +
                   number(dashGap * path.width) + "\"";
        }
        out += " points=\"";
        // Empty before the first point, so the list has no leading space.
        const char* separator = "";
        for (const Point& point : path.points) {
            out += separator + number(point.x) + ',' + number(point.y);
            separator = " ";
        }
        out += "\"/>\n";
    }

    void operator()(const Label& label) const
    {
        // Indexed by Anchor's order, Start, Middle, End, which these names must follow.
        static constexpr const char* anchors[] = {"start", "middle", "end"};
        out += "<text x=\"" + number(label.at.x) + "\" y=\"" + number(label.at.y) +
               "\" font-size=\"" + number(label.size) + "\" text-anchor=\"" +
               anchors[static_cast<int>(label.anchor)] + "\" fill=\"" + colour(label.colour) +
               "\">" + escaped(label.text) + "</text>\n";
    }
};

// The document's opening: its size as printed, its units, title and description.
std::string svgStart(const std::string& width, const std::string& height, double unitsWide,
                     double unitsHigh, const Drawing& described)
{
    // width and height are the printed size, possibly with a unit, while the viewBox gives the
    // drawing's own units, so the two can differ in scale.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + number(unitsWide) +
                      ' ' + number(unitsHigh) + "\" font-family=\"" + drawingFont +
                      ", Arial, sans-serif\">\n";
    out += "<title>" + escaped(described.title) + "</title>\n";
    out += "<desc>" + escaped(described.description) + "</desc>\n";
    return out;
}

void writeShapes(std::string& out, const Drawing& drawing)
{
    const ShapeWriter write{out};
    for (const Box& box : drawing.boxes)
        write(box);
    for (const Path& path : drawing.paths)
        write(path);
    for (const Label& label : drawing.labels)
        write(label);
}

} // namespace

std::string svgDocument(const Drawing& drawing)
{
    // Sized without a unit, so one drawing unit is one pixel, matching the viewBox one to one.
    std::string out = svgStart(number(drawing.width), number(drawing.height), drawing.width,
                               drawing.height, drawing);
    writeShapes(out, drawing);
    out += "</svg>\n";
    return out;
}

std::string svgDocument(const std::vector<Drawing>& pages)
{
    // Units read as points: a page 595 wide prints about 209.9 mm wide.
    constexpr double millimetresPerPoint = 25.4 / 72;
    // With no pages, a value-initialised Drawing gives an empty title and a width of zero.
    static const Drawing blank{};
    const Drawing& described = pages.empty() ? blank : pages.front();
    double height = 0;
    for (const Drawing& page : pages)
        height += page.height;
    std::string out =
        svgStart(number(described.width * millimetresPerPoint) + "mm",
                 number(height * millimetresPerPoint) + "mm", described.width, height, described);
    double top = 0;
    // Each page is shifted down by the heights above it: two pages 842 high start at 0 and 842, in
    // a document 1684 high.
    for (const Drawing& page : pages) {
        out += "<g transform=\"translate(0 " + number(top) + ")\">\n";
        writeShapes(out, page);
        out += "</g>\n";
        top += page.height;
    }
    out += "</svg>\n";
    return out;
}

namespace {

// The functions of cairo's library that a PDF is drawn with.
struct Cairo
{
    // Each pointer stays null unless its symbol is found, which loaded() relies on.
    decltype(&cairo_pdf_surface_create_for_stream) createPdf = nullptr;
    decltype(&cairo_pdf_surface_set_size) setPageSize = nullptr;
    decltype(&cairo_pdf_surface_set_metadata) setMetadata = nullptr;
    decltype(&cairo_surface_finish) finish = nullptr;
    decltype(&cairo_surface_status) surfaceStatus = nullptr;
    decltype(&cairo_surface_destroy) destroySurface = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_status) status = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_show_page) showPage = nullptr;
    decltype(&cairo_set_source_rgb) setColour = nullptr;
    decltype(&cairo_set_line_width) setLineWidth = nullptr;
    decltype(&cairo_set_dash) setDash = nullptr;
    decltype(&cairo_rectangle) rectangle = nullptr;
    decltype(&cairo_fill) fill = nullptr;
    decltype(&cairo_move_to) moveTo = nullptr;
    decltype(&cairo_line_to) lineTo = nullptr;
    decltype(&cairo_stroke) stroke = nullptr;
    decltype(&cairo_select_font_face) selectFont = nullptr;
    decltype(&cairo_set_font_size) setFontSize = nullptr;
    decltype(&cairo_text_extents) textExtents = nullptr;
    decltype(&cairo_show_text) showText = nullptr;

    // The PDF is drawn only when every symbol was found; a single missing one makes pdfDocument
    // give nothing.
    bool loaded() const
    {
        return createPdf && setPageSize && setMetadata && finish && surfaceStatus &&
               destroySurface && create && status && destroy && showPage && setColour &&
               setLineWidth && setDash && rectangle && fill && moveTo && lineTo && stroke &&
               selectFont && setFontSize && textExtents && showText;
    }
};

template <typename Function> void find(void* handle, Function& function, const char* name)
{
    // dlsym gives null for a name the library lacks, leaving that field null.
    function = reinterpret_cast<Function>(dlsym(handle, name));
}

// Loaded once, by whichever thread first asks; the library stays loaded.
// Only a PDF needs it: the program starts without it.
const Cairo& cairo()
{
    // A function-local static is initialised once, even when threads race to it.
    static const Cairo loaded = [] {
        Cairo cairo;
        // RTLD_NOW resolves every symbol at once, and RTLD_LOCAL keeps them out of the global
        // namespace; without the library, every pointer stays null.
        void* handle = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return cairo;
        find(handle, cairo.createPdf, "cairo_pdf_surface_create_for_stream");
        find(handle, cairo.setPageSize, "cairo_pdf_surface_set_size");
        find(handle, cairo.setMetadata, "cairo_pdf_surface_set_metadata");
        find(handle, cairo.finish, "cairo_surface_finish");
        find(handle, cairo.surfaceStatus, "cairo_surface_status");
        find(handle, cairo.destroySurface, "cairo_surface_destroy");
        find(handle, cairo.create, "cairo_create");
        find(handle, cairo.status, "cairo_status");
        find(handle, cairo.destroy, "cairo_destroy");
        find(handle, cairo.showPage, "cairo_show_page");
        find(handle, cairo.setColour, "cairo_set_source_rgb");
        find(handle, cairo.setLineWidth, "cairo_set_line_width");
        find(handle, cairo.setDash, "cairo_set_dash");
        find(handle, cairo.rectangle, "cairo_rectangle");
        find(handle, cairo.fill, "cairo_fill");
        find(handle, cairo.moveTo, "cairo_move_to");
        find(handle, cairo.lineTo, "cairo_line_to");
        find(handle, cairo.stroke, "cairo_stroke");
        find(handle, cairo.selectFont, "cairo_select_font_face");
        find(handle, cairo.setFontSize, "cairo_set_font_size");
        find(handle, cairo.textExtents, "cairo_text_extents");
        find(handle, cairo.showText, "cairo_show_text");
        return cairo;
    }();
    return loaded;
}

// Draws one drawing onto a page, in the order and the look of its SVG.
struct PageDrawer
{
    const Cairo& lib;
    cairo_t* page;

    void colour(Colour c) const
    {
        // cairo takes channels from 0 to 1, so 255 becomes 1.0.
        lib.setColour(page, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    }

    void operator()(const Box& box) const
    {
        colour(box.fill);
        lib.rectangle(page, box.x, box.y, box.width, box.height);
        lib.fill(page);
    }

    void operator()(const Path& path) const
    {
        // An empty path has no first point to move to.
        if (path.points.empty())
            return;
        colour(path.colour);
        lib.setLineWidth(page, path.width);
        const double dashes[] = {dashLength * path.width, dashGap * path.width};
        // A count of 0 turns dashing off; cairo keeps its dash between strokes, so a solid path
        // after a dashed one would otherwise come out dashed.
        lib.setDash(page, dashes, path.dashed ? 2 : 0, 0);
        lib.moveTo(page, path.points.front().x, path.points.front().y);
        for (std::size_t i = 1; i < path.points.size(); ++i)
            lib.lineTo(page, path.points[i].x, path.points[i].y);
        lib.stroke(page);
    }

    void operator()(const Label& label) const
    {
        colour(label.colour);
        lib.setFontSize(page, label.size);
        cairo_text_extents_t extents;
        lib.textExtents(page, label.text.c_str(), &extents);
        // cairo draws text rightward from the current point, so the anchor is matched by starting
        // left of it: advance 40, anchored in the middle at x 100, starts at 80.
        const double shift = label.anchor == Anchor::Start    ? 0
                             : label.anchor == Anchor::Middle ? extents.x_advance / 2
                                                              : extents.x_advance;
        lib.moveTo(page, label.at.x - shift, label.at.y);
        lib.showText(page, label.text.c_str());
    }

    void operator()(const Drawing& drawing) const
    {
        // Set for each drawing, so every page uses the same face whatever came before.
        lib.selectFont(page, drawingFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        for (const Box& box : drawing.boxes)
            (*this)(box);
        for (const Path& path : drawing.paths)
            (*this)(path);
        for (const Label& label : drawing.labels)
            (*this)(label);
        // Emits the page, and cairo begins a fresh one for the next drawing.
        lib.showPage(page);
    }
};

// cairo's write callback: each chunk of PDF bytes is appended to the string passed as the closure,
// and every chunk is reported as written.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::optional<std::string> pdfDocument(const std::vector<Drawing>& pages)
{
    const Cairo& lib = cairo();
    // Gives nothing without cairo, or when there are no pages to size the surface from.
    if (!lib.loaded() || pages.empty())
        return std::nullopt;
    std::string out;
    // Created at the first page's size; the loop still sets each page's size before drawing on it.
    cairo_surface_t* surface =
        lib.createPdf(append, &out, pages.front().width, pages.front().height);
    lib.setMetadata(surface, CAIRO_PDF_METADATA_TITLE, pages.front().title.c_str());
    cairo_t* page = lib.create(surface);
    for (const Drawing& drawing : pages) {
        // Sized before anything is drawn on it.
        lib.setPageSize(surface, drawing.width, drawing.height);
        PageDrawer{lib, page}(drawing);
    }
    // Read before destroy, since the context's status goes with it.
    const bool drawn = lib.status(page) == CAIRO_STATUS_SUCCESS;
    lib.destroy(page);
    // finish flushes the remaining bytes through append into out, so the status read after it
    // covers the whole write.
    lib.finish(surface);
    const bool written = lib.surfaceStatus(surface) == CAIRO_STATUS_SUCCESS;
    lib.destroySurface(surface);
    if (!drawn || !written)
        return std::nullopt;
    return out;
}
