/*
 * Builds the assembly sheet for a response source and saves it as PDF or SVG or sends it to a
 * printer. sheetOf evaluates the design with its parts and returns either the pages or the reason
 * they cannot be made. sheetFile turns the pages into a file's bytes, and writeSheet writes them
 * with replaceFile and shows any problem in a message. The save dialog picks the type from the
 * name's ending or else the chosen filter, and writing waits until the dialog has closed. Printing
 * builds the sheet before the dialog opens, so a missing part is reported instead of a printer
 * being asked for.
 */
#include "buildsheet.h"

#include "display.h"
#include "errormessage.h"
#include "filedialog.h"
#include "responseview.h"
#include "responsewindow.h"
#include "savefile.h"
#include "sheet.h"
#include "suggestion.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

const QString pdfFilter = QStringLiteral("PDF (*.pdf)");
const QString svgFilter = QStringLiteral("SVG (*.svg)");

// The suffix is what follows the last dot and is compared ignoring case, so "plan.SVG" and
// "a.b.svg" both match "svg".
bool endsIn(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// The sheet as a file's bytes, or why it cannot be made.
struct Made
{
    // Empty whenever problem is set.
    std::string content;
    std::optional<std::string> problem;
};

// The problem from sheetOf passes through unchanged; SVG always yields bytes, while pdfDocument
// may yield nothing, which becomes pdfUnavailable.
Made sheetFile(const ResponseSource& source, double watts, bool svg)
{
    auto sheet = sheetOf(source, watts);
    if (const auto* problem = std::get_if<std::string>(&sheet))
        return {{}, *problem};
    const auto& pages = std::get<std::vector<Drawing>>(sheet);
    if (svg)
        return {svgDocument(pages), std::nullopt};
    if (std::optional<std::string> pdf = pdfDocument(pages))
        return {std::move(*pdf), std::nullopt};
    return {{}, pdfUnavailable};
}

void writeSheet(QWidget* parent, const QString& path, const ResponseSource& source, double watts,
                bool svg)
{
    // The name in the file system's encoding, used both to write and to name the file in either
    // message.
    const std::string name = QFile::encodeName(path).toStdString();
    const Made made = sheetFile(source, watts, svg);
    if (made.problem) {
        showErrorMessage(parent, "Листът за сглобяване не е записан в " + quotedName(name) + ": " +
                                     *made.problem);
        return;
    }
    // On failure replaceFile returns the reason, which follows the quoted name.
    if (const std::optional<std::string> problem = replaceFile(name, made.content))
        showErrorMessage(parent, "Листът за сглобяване не може да се запише в " + quotedName(name) +
                                     ": " + *problem);
}

} // namespace

std::variant<std::vector<Drawing>, std::string> sheetOf(const ResponseSource& source, double watts)
{
    // The same separator goes to the evaluation and to buildSheet, so every figure on the sheet is
    // written alike.
    const std::string separator = decimalSeparator();
    const Evaluation evaluation(source.design, partsOf(source), separator);
    // Missing parts end the build here, their reason returned as the variant's string.
    if (const std::optional<std::string> missing = missingFrom(evaluation))
        return *missing;
    return buildSheet(evaluation, watts, commandLineOf(source, false), separator);
}

void saveSheetTo(QWidget* parent, const QString& path, const ResponseSource& source, double watts)
{
    // With no dialog, the ending alone decides: "x.svg" gives SVG, "x.png" or "x" gives PDF.
    writeSheet(parent, path, source, watts, endsIn(path, "svg"));
}

void askWhereToSaveSheet(QWidget* parent, const ResponseSource& source, double watts)
{
    QFileDialog* dialog = createFileDialog(parent, QStringLiteral("Запис на листа за сглобяване"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({pdfFilter, svgFilter});
    // Matches the first filter and the proposed name.
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(QStringLiteral("лист-за-сглобяване.pdf"));
    // A name without either ending takes the type of the filter chosen.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        dialog->setDefaultSuffix(filter == svgFilter ? QStringLiteral("svg")
                                                     : QStringLiteral("pdf"));
    });
    // Once the dialog has closed, so that a message about the file stands
    // alone; a name of another ending is of the type the filter chose.
    QObject::connect(
        dialog, &QFileDialog::fileSelected, parent,
        [parent, source, watts, dialog](const QString& path) {
            // For example "plan.txt" with the SVG filter is written as SVG, and "plan.PDF" with
            // the SVG filter as PDF.
            const bool svg = endsIn(path, "svg") ||
                             (!endsIn(path, "pdf") && dialog->selectedNameFilter() == svgFilter);
            // source and watts were copied into the handler when it was connected, so the sheet is
            // the one asked for even if the caller's values change meanwhile.
            QTimer::singleShot(0, parent, [=] { writeSheet(parent, path, source, watts, svg); });
        });
    dialog->open();
}

void printPages(QPrinter& printer, const std::vector<Drawing>& pages)
{
    // Full page with no margins puts the painter's origin at the paper's corner, so paperRect
    // spans the whole sheet.
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&printer);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A new page only between pages, so no blank page comes first.
        if (i > 0)
            printer.newPage();
        const Drawing& page = pages[i];
        // The smaller ratio keeps the aspect: a 200 by 300 page on 1000 by 1200 pixels gives
        // min(5, 4) = 4, drawn 800 by 1200 from the top left corner.
        const double scale = std::min(paper.width() / page.width, paper.height() / page.height);
        // Saved and restored around each page so the scales do not multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintDrawing(painter, page);
        painter.restore();
    }
}

void askToPrintSheet(QWidget* parent, const ResponseSource& source, double watts)
{
    auto sheet = sheetOf(source, watts);
    if (const auto* problem = std::get_if<std::string>(&sheet)) {
        showErrorMessage(parent, "Листът за сглобяване не може да се отпечата: " + *problem);
        return;
    }
    // Deleted once closed, and modal to the whole application.
    auto* dialog = new QPrintDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setWindowTitle(QStringLiteral("Печат на листа за сглобяване"));
    // qOverload picks the signal that carries the printer; the pages are moved into the handler,
    // so the sheet is made only once.
    QObject::connect(dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), dialog,
                     [pages = std::get<std::vector<Drawing>>(std::move(sheet))](QPrinter* printer) {
                         printPages(*printer, pages);
                     });
    dialog->open();
}
