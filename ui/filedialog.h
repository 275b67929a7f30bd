#pragma once

#include <QString>
#include <QTranslator>

class QFileDialog;
class QWidget;

// The program's file dialog: Qt's own, whose texts the program carries in
// Bulgarian, rather than the desktop's; modal to the whole program, so that
// nothing switches or closes under it; deleted once closed. It opens in the
// detail view, wide enough for an ordinary file's name, size, type and date
// to show whole, and writes sizes, types and dates in Bulgarian whatever the
// locale.
QFileDialog* createFileDialog(QWidget* parent, const QString& title);

// The file dialog's texts that Qt's Bulgarian catalogue lacks, such as the
// type of a folder, which Qt 6 moved to another context; installed beside
// that catalogue.
class FileDialogTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};
