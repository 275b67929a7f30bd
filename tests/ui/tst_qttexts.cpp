// Qt's own texts, which the windows show without the program writing them, in
// Bulgarian whatever the locale, and the file dialogs' columns whole; CTest
// runs this under a C and a Bulgarian one.
#include "application.h"
#include "driverswindow.h"
#include "form1.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "responsewindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Runs of Latin letters, which no Bulgarian text has but names of files may.
const QRegularExpression latinWord(QStringLiteral("[A-Za-z]{2,}"));

QStringList latinWordsOf(const QString& text)
{
    QStringList words;
    for (const QRegularExpressionMatch& match : latinWord.globalMatch(text))
        words << match.captured().toLower();
    return words;
}

// What an item view shows: its header and every cell under its root.
QStringList itemTexts(const QAbstractItemView& view)
{
    const QAbstractItemModel* model = view.model();
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    QStringList texts;
    for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
        if (tree && tree->isColumnHidden(column))
            continue;
        if (tree && !tree->isHeaderHidden())
            texts << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
            const QModelIndex index = model->index(row, column, view.rootIndex());
            texts << index.data().toString() << index.data(Qt::ToolTipRole).toString();
        }
    }
    return texts;
}

// Every text the dialog shows or offers: its controls', their tips, its
// views' and its context menus'.
QStringList textsOf(const QFileDialog& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        texts << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
            texts << edit->text() << edit->placeholderText();
        else if (const auto* box = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
            texts << itemTexts(*view);
    }
    for (const QAction* action : dialog.findChildren<QAction*>())
        texts << action->text() << action->toolTip();
    return texts;
}

// A file of a few kilobytes in `folder`.
bool writeFile(const QTemporaryDir& folder, const QString& name)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(2900, 'x')) == 2900;
}

} // namespace

class QtTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's file dialog starts from what the last one saved, columns and
        // all; here from nothing, as on a first run.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        identifyApplication();
        qInfo("locale %s", qPrintable(QLocale::system().name()));
    }

    void textBoxContextMenuIsBulgarian()
    {
        Form1 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* entry = window.findChild<QLineEdit*>("Text1");
        QVERIFY(entry);

        // A right click, as the window system reports it.
        const QPoint inside = entry->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, inside, entry->mapToGlobal(inside));
        QApplication::sendEvent(entry, &click);

        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            // Without the mnemonic marks and the shortcuts after the tab.
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0).remove(u'&');
        }
        menu->close();
        QCOMPARE(texts, (QStringList{"Отмяна", "Повтаряне", "Изрязване", "Копиране", "Поставяне",
                                     "Изтриване", "Избиране на всичко"}));
    }

    void messageBoxButtonIsBulgarian()
    {
        MessageWatcher watcher;
        Form1 window;
        QTest::keyClicks(window.findChild<QLineEdit*>("Text1"), "a");

        QCOMPARE(watcher.messages.size(), 1);
        QCOMPARE(watcher.messages.first().buttonText, QString("Добре"));
    }

    void fileDialogIsBulgarianAndShowsItsColumnsWhole_data()
    {
        QTest::addColumn<QString>("dialog");
        // The places beside the views as wide as the last dialog left them;
        // none saved on a first run.
        QTest::addColumn<int>("placesWidth");
        QTest::newRow("design") << "design" << 0;
        QTest::newRow("measured impedance") << "measured" << 0;
        QTest::newRow("response") << "response" << 0;
        QTest::newRow("design, wide places") << "design" << 300;
    }

    void fileDialogIsBulgarianAndShowsItsColumnsWhole()
    {
        QFETCH(QString, dialog);
        QFETCH(int, placesWidth);
        QSettings saved(QSettings::UserScope, QStringLiteral("QtProject"));
        saved.clear();
        if (placesWidth)
            saved.setValue(QStringLiteral("FileDialog/sidebarWidth"), placesWidth);
        saved.sync();
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("папка")));
        // A file that each dialog's filter shows.
        for (const char* name : {"проект.brelkot", "импеданс.zma", "характеристика.svg"})
            QVERIFY(writeFile(folder, QString::fromUtf8(name)));
        Navigator navigator;
        navigator.show(Slope::First);
        navigator.current()->enter({"500", "8", "500", "3000", "8", "3000", "8"});
        if (dialog == "design") {
            navigator.current()->openDesignAction()->trigger();
        } else if (dialog == "measured") {
            navigator.showDrivers();
            navigator.driversWindow()->controls(Group::Woofer).load->click();
        } else {
            navigator.current()->showResponseAction()->trigger();
            navigator.current()->responseWindow()->saveAction()->trigger();
        }
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(fileDialog);
        QVERIFY(QTest::qWaitForWindowExposed(fileDialog));
        fileDialog->setDirectory(folder.path());
        QCOMPARE(fileDialog->viewMode(), QFileDialog::Detail);

        auto* view = fileDialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        const QAbstractItemModel* model = view->model();
        // The folder and the file, once their details have been read.
        QTRY_VERIFY(model->rowCount(view->rootIndex()) == 2 && [&] {
            for (int row = 0; row < 2; ++row) {
                for (int column : {2, 3}) {
                    if (model->index(row, column, view->rootIndex()).data().toString().isEmpty())
                        return false;
                }
            }
            return true;
        }());

        // Names of files, folders and the file formats' own (SPICE) may be
        // Latin; no other text is.
        QStringList names{"brelkot", "zma", "txt", "svg", "png", "frd", "cir", "spice"};
        QStringList paths{folder.path(), QDir::homePath()};
        paths << fileDialog->history();
        for (const QUrl& url : fileDialog->sidebarUrls())
            paths << url.toLocalFile();
        for (const QString& path : paths)
            names << latinWordsOf(path);
        QStringList english;
        for (const QString& text : textsOf(*fileDialog)) {
            for (const QString& word : latinWordsOf(text)) {
                if (!names.contains(word))
                    english << text;
            }
        }
        english.removeDuplicates();
        QVERIFY2(english.isEmpty(), qPrintable(english.join(" | ")));

        // Each column as wide as its header and its cells need, the cells
        // measured as the view's delegate draws them, and all of them within
        // the view.
        const QAbstractItemView* cells = view;
        const QHeaderView* header = view->header();
        for (int column = 0; column < header->count(); ++column) {
            const int needed =
                std::max(cells->sizeHintForColumn(column), header->sectionSizeHint(column));
            QVERIFY2(header->sectionSize(column) >= needed,
                     qPrintable(QStringLiteral("%1: %2 < %3")
                                    .arg(model->headerData(column, Qt::Horizontal).toString())
                                    .arg(header->sectionSize(column))
                                    .arg(needed)));
        }
        QVERIFY2(
            header->length() <= view->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(header->length()).arg(view->viewport()->width())));
        fileDialog->reject();
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(QtTextsTest)
#include "tst_qttexts.moc"
