#pragma once

#include "drawing.h"

#include <QString>

#include <string>
#include <variant>
#include <vector>

class QPrinter;
class QWidget;
struct ResponseSource;

// The build sheet of what the windows show: each group's network with the
// parts the response takes (the chosen ones where there are any) rated for
// an amplifier of `watts`, the parts for a pair and the command line that
// repeats the design; or why it cannot be made, in Bulgarian.
std::variant<std::vector<Drawing>, std::string> sheetOf(const ResponseSource& source, double watts);

// Asks where to save the sheet, as PDF or SVG by the dialog's filter or the
// name's ending, and writes it whole or not at all; a message says why not.
void askWhereToSaveSheet(QWidget* parent, const ResponseSource& source, double watts);
// Writes the sheet to `path`: SVG where its name ends so, else PDF.
void saveSheetTo(QWidget* parent, const QString& path, const ResponseSource& source, double watts);

// The system's print dialog, then the sheet on the printer chosen.
void askToPrintSheet(QWidget* parent, const ResponseSource& source, double watts);
// Each page on a page of the printer, A4 portrait, scaled to its printable
// area.
void printPages(QPrinter& printer, const std::vector<Drawing>& pages);
