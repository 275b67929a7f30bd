// The optimiser in the windows: chosen from the keyboard off the window's
// thread, stopped, dropped by a change, shown beside the nearest parts.
#include "application.h"
#include "driverset.h"
#include "driverswindow.h"
#include "navigator.h"
#include "partschooser.h"
#include "responsekeys.h"
#include "responseview.h"
#include "responsewindow.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The second-order woofer and tweeter at 2 kHz, of data sheets, the tweeter
// 3 dB louder and padded: six parts to choose.
std::unique_ptr<Navigator> designed()
{
    // Each test builds its own navigator from this, so no windows or search state pass from one
    // test to the next.
    auto navigator = std::make_unique<Navigator>();
    navigator->show(Slope::Second);
    DriverSet& drivers = *navigator->drivers();
    drivers.setParameters(Group::Woofer,
                          {.re = 6, .le = 0.5, .fs = 40, .qes = 0.4, .qms = 4, .spl = 87});
    drivers.setParameters(Group::Tweeter, {.re = 6, .spl = 90});
    drivers.setNetworks({.lpad = true});
    // The first and sixth inputs are 2000, the second and seventh 8, and the rest blank; a later
    // test types 2000 into the first again, leaving the design unchanged.
    navigator->current()->enter({"2000", "8", "", "", "", "2000", "8"});
    return navigator;
}

// The response window opened and its search started, both from the keyboard.
ResponseWindow* chooseFromTheKeyboard(Navigator& navigator)
{
    // Ctrl+E is sent only once the response window is active; a null result fails the caller's
    // QVERIFY.
    ResponseWindow* response = pressCtrlR(navigator);
    if (response)
        QTest::keyClick(response, Qt::Key_E, Qt::ControlModifier);
    return response;
}

// A null result means no choice is kept for the current window's design, which the tests read as
// the choice being dropped.
const KeptChoice* choiceOf(Navigator& navigator)
{
    CrossoverWindow* window = navigator.current();
    return navigator.drivers()->choiceFor(
        navigator.drivers()->designOf(window->slope(), window->model().values()));
}

template <typename Widget> Widget* named(QWidget* window, const char* name)
{
    // Lookup is by object name and gives null when no child has it.
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

// What a screen reader is told of a window's control.
QString heard(QWidget* window, const char* name, QAccessible::Text text)
{
    // Reads the text a screen reader receives, so the checks cover accessible names and
    // descriptions rather than what the widget paints.
    return QAccessible::queryAccessibleInterface(named<QWidget>(window, name))->text(text);
}

} // namespace

// QTEST_MAIN runs the private slots in declared order, initTestCase first.
class ChoosingParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void choiceIsShownBesideTheNearestPartsAndDropped();
    void escapeStopsWithTheBestFoundSoFar();
    void aChangeDropsTheSearch();
    void aSwitchEndsTheSearchWithItsWindow();
    void theDriversWindowsSeriesIsEveryWindows();
};

void ChoosingParts::initTestCase()
{
    identifyApplication();
    // The C locale makes the windows write "." as separator, matching the "." passed when expected
    // texts are built below.
    QLocale::setDefault(QLocale::c());
}

void ChoosingParts::choiceIsShownBesideTheNearestPartsAndDropped()
{
    const auto navigator = designed();
    ResponseWindow* response = chooseFromTheKeyboard(*navigator);
    QVERIFY(response);
    // Its progress at once, and the windows answer while it searches.
    QVERIFY(response->chooser()->running());
    QVERIFY(named<QPushButton>(response, "Stop")->isEnabled());
    QVERIFY(heard(response, "Progress", QAccessible::Description).contains("търси"));
    QLineEdit* entry = navigator->current()->controls().inputs[0];
    entry->selectAll();
    QTest::keyClicks(entry, "2000");
    QCOMPARE(entry->text(), QStringLiteral("2000"));
    QVERIFY(response->chooser()->running());
    QTRY_VERIFY_WITH_TIMEOUT(!response->chooser()->running(), 120000);

    const KeptChoice* choice = choiceOf(*navigator);
    QVERIFY(choice);
    // Six parts, as the design's comment counts, and not stopped because the search ran to its
    // end.
    QCOMPARE(choice->parts.chosen.size(), std::size_t(6));
    QVERIFY(!choice->stopped);
    // The response redraws with the choice once control is back in the loop.
    QTRY_VERIFY(response->view()->plot()->figures);
    for (ResponseKind kind : {ResponseKind::Voltage, ResponseKind::Sound}) {
        response->setKind(kind);
        const Drawing drawing = response->view()->drawing();
        QVERIFY(response->view()->plot()->figures);
        for (const char* label : {"избрани части от E12", "най-близки части от E12"})
            QVERIFY2(std::any_of(drawing.labels.begin(), drawing.labels.end(),
                                 [&](const Label& shown) { return shown.text == label; }),
                     label);
        QVERIFY(QString::fromStdString(drawing.description).contains("Избраните части"));
    }
    // The drivers window's tables have the chosen part beside the nearest.
    navigator->showDrivers();
    DriversWindow* drivers = navigator->driversWindow();
    const QTableWidget* woofer = drivers->controls(Group::Woofer).networks;
    QCOMPARE(woofer->item(0, 0)->text(), QStringLiteral("C"));
    // section(' ', 0, -3) drops the cell's last two words, leaving the bought part's text to
    // compare with boughtText.
    QCOMPARE(
        woofer->item(0, 4)->text().section(' ', 0, -3),
        QString::fromStdString(boughtText(choice->parts.chosen.at({Group::Woofer, "C"}), ".")));
    QVERIFY(heard(drivers, "ChoiceLine", QAccessible::Name)
                .contains(QRegularExpression("отклонение .*, товар най-малко [0-9.]+ Ом при")));

    // Saved for other tools, the netlist is of the parts chosen.
    QTemporaryDir dir;
    // Saved straight to the path, with no dialog, so the file is read back at once.
    response->saveTo(dir.filePath("x.cir"));
    QFile netlist(dir.filePath("x.cir"));
    QVERIFY(netlist.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(netlist.readAll());
    QVERIFY(text.contains("избрани с --optimise"));
    QVERIFY(text.contains(QRegularExpression(
        "\\* Ниски C [0-9.]+ µF: " + QRegularExpression::escape(QString::fromStdString(boughtText(
                                         choice->parts.chosen.at({Group::Woofer, "C"}), "."))))));

    // So is the build sheet, rated for the drivers window's amplifier.
    navigator->drivers()->setPower(50);
    QTest::keyClick(response->view(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P opens a modal file dialog; the test picks the file and accepts it by invoking accept
    // rather than clicking.
    auto* sheetDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    QVERIFY(sheetDialog);
    sheetDialog->selectFile(dir.filePath("лист.svg"));
    QMetaObject::invokeMethod(sheetDialog, "accept");
    QFile sheet(dir.filePath("лист.svg"));
    QTRY_VERIFY(sheet.exists());
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QString drawn = QString::fromUtf8(sheet.readAll());
    QVERIFY(drawn.contains("усилвател 50 W"));
    // front() is the first bought value of the woofer's C, which the sheet must show in µF.
    QVERIFY(drawn.contains(QString::fromStdString(
        valueText(choice->parts.chosen.at({Group::Woofer, "C"}).front(), ".") + " µF")));

    // Choosing the nearest parts drops the kept choice, clears the figures and puts "-" back in
    // the woofer's table.
    QTest::mouseClick(named<QPushButton>(response, "Nearest"), Qt::LeftButton);
    QVERIFY(!choiceOf(*navigator));
    QTRY_VERIFY(!response->view()->plot()->figures);
    QCOMPARE(woofer->item(0, 4)->text(), QStringLiteral("-"));
}

void ChoosingParts::escapeStopsWithTheBestFoundSoFar()
{
    const auto navigator = designed();
    ResponseWindow* response = chooseFromTheKeyboard(*navigator);
    QVERIFY(response);
    // Escape ends the search early but leaves the window open and keeps the best choice found,
    // marked stopped.
    QTest::keyClick(response->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!response->chooser()->running(), 120000);
    QVERIFY(response->isVisible());
    const KeptChoice* choice = choiceOf(*navigator);
    QVERIFY(choice);
    QVERIFY(choice->stopped);
    QVERIFY(named<QLabel>(response, "ChoiceStatus")->text().contains("спряно"));
}

void ChoosingParts::aChangeDropsTheSearch()
{
    const auto navigator = designed();
    ResponseWindow* response = chooseFromTheKeyboard(*navigator);
    QVERIFY(response);
    // Index 2 is the tweeter here; raising its level from 90 to 91 changes the design, which drops
    // the running search.
    DriverParameters tweeter = navigator->drivers()->entries()[2].parameters;
    tweeter.spl = 91;
    navigator->drivers()->setParameters(Group::Tweeter, tweeter);
    QTRY_VERIFY(!response->chooser()->running());
    // The extra 200 ms lets any late result of the dropped search arrive, so the check that none
    // is kept is not passed too early.
    QTest::qWait(200);
    QVERIFY(!choiceOf(*navigator));
    QCOMPARE(named<QLabel>(response, "ProgressText")->text(), QStringLiteral("не е търсено"));
}

void ChoosingParts::aSwitchEndsTheSearchWithItsWindow()
{
    const auto navigator = designed();
    ResponseWindow* response = chooseFromTheKeyboard(*navigator);
    QVERIFY(response);
    const QPointer<ResponseWindow> gone = response;
    // The third command switches to first order, closing the response window, which the QPointer
    // sees become null, and ending its search.
    QTest::mouseClick(navigator->current()->controls().command3, Qt::LeftButton);
    QTRY_VERIFY(!gone);
    QCOMPARE(navigator->current()->slope(), Slope::First);
    QVERIFY(!choiceOf(*navigator));
}

// E24 chosen in the drivers window, as its tables, Copy, the search and a save take it.
void ChoosingParts::theDriversWindowsSeriesIsEveryWindows()
{
    const auto navigator = designed();
    navigator->showDrivers();
    DriversWindow* drivers = navigator->driversWindow();
    auto* series = named<QComboBox>(drivers, "Series");
    // Down moves the combo from E12 to E24, the next series listed.
    QTest::keyClick(series, Qt::Key_Down);
    QCOMPARE(navigator->drivers()->series(), Series::E24);
    // The woofer's L of 0.9 mH: 0.82 in E12, 0.91 in E24.
    const QTableWidget* woofer = drivers->controls(Group::Woofer).networks;
    QCOMPARE(woofer->horizontalHeaderItem(2)->text(), QStringLiteral("E24"));
    // Row 1 is the woofer's L; its E24 column shows 0.91 before the value's unit.
    QCOMPARE(woofer->item(1, 2)->text().section(' ', 0, 0), QStringLiteral("0.91"));
    QVERIFY(heard(drivers, "ChoiceLine", QAccessible::Name).contains("от E24"));
    navigator->current()->copyResultsAction()->trigger();
    // The first line of the copied results ends with the series option, so the copied command uses
    // E24.
    QVERIFY(QGuiApplication::clipboard()->text().section('\n', 0, 0).endsWith("--series E24"));
    ResponseWindow* response = chooseFromTheKeyboard(*navigator);
    QVERIFY(response);
    // Escape stops the search early; the kept choice must still carry E24.
    QTest::keyClick(response->view(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(choiceOf(*navigator), 120000);
    QCOMPARE(choiceOf(*navigator)->parts.series, Series::E24);
    QTemporaryDir dir;
    navigator->saveDesign(dir.filePath("e24.brelkot"));
    // Changing the series drops the choice; reopening the saved design restores both E24 in the
    // combo and the kept choice, so the choice is saved with the design.
    navigator->drivers()->setSeries(Series::E6);
    QVERIFY(!choiceOf(*navigator));
    QVERIFY(navigator->openDesign(dir.filePath("e24.brelkot")));
    QCOMPARE(series->currentText(), QStringLiteral("E24"));
    QVERIFY(choiceOf(*navigator));
}

QTEST_MAIN(ChoosingParts)
#include "tst_choice.moc"
