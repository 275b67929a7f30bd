/*
 * Tests the response window's two views, the voltage and the sound, and what each lets the user
 * copy and save. Each test builds its own shown and calculated Navigator through calculated(),
 * gives drivers through DriverSet, and opens the window with pressCtrlR. Several tests then run
 * the real program through a shell on a command line the window produced, and compare its output
 * with what the window copied or saved. init() resets the default locale before every test, and
 * the view kind chosen is kept in the driver set, so it outlives a closed window or a switched
 * calculator.
 */
#include "application.h"
#include "design.h"
#include "driverset.h"
#include "frd.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "partschooser.h"
#include "responsekeys.h"
#include "responseview.h"
#include "responsewindow.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <variant>

namespace {

using Texts = std::array<std::string, 7>;

// Seven inputs in the order the copied command line gives them back: --woofer 500,8 --midrange
// 500,3000,8 --tweeter 3000,8.
const Texts threeWay = {"500", "8", "500", "3000", "8", "3000", "8"};

// The calculator window of `slope` with `texts` calculated.
std::unique_ptr<Navigator> calculated(Slope slope = Slope::Second, const Texts& texts = threeWay)
{
    // Owned by the caller, so every window the test opens is closed when the pointer goes out of
    // scope at the test's end.
    auto navigator = std::make_unique<Navigator>();
    navigator->show(slope);
    navigator->current()->enter(texts);
    return navigator;
}

// Builds DriverParameters from key names by matching each key in both driverFields and placeFields
// and writing through their member pointers. A key found in neither list is skipped without error,
// and a field not named keeps DriverParameters' own default, so tests give only what they need.
DriverParameters parameters(std::initializer_list<std::pair<const char*, double>> given)
{
    DriverParameters p;
    for (const auto& [key, value] : given) {
        for (const DriverField& field : driverFields) {
            if (field.key == key)
                p.*field.value = value;
        }
        for (const PlaceField& place : placeFields) {
            if (place.field.key == key)
                p.*place.field.value = value;
        }
    }
    return p;
}

// The README's three data-sheet drivers.
void giveDrivers(DriverSet& drivers)
{
    drivers.setParameters(
        Group::Woofer,
        parameters(
            {{"re", 5.6}, {"le", 0.42}, {"fs", 38}, {"qes", 0.39}, {"qms", 3.1}, {"spl", 87.5}}));
    drivers.setParameters(
        Group::Midrange,
        parameters({{"re", 5.8}, {"le", 0.3}, {"fs", 60}, {"qes", 0.5}, {"qms", 4}, {"spl", 88}}));
    drivers.setParameters(
        Group::Tweeter,
        parameters(
            {{"re", 5.2}, {"le", 0.05}, {"fs", 800}, {"qes", 0.9}, {"qms", 2.5}, {"spl", 91}}));
}

// Whether two plots draw the same curves.
bool samePlot(const ResponsePlot& a, const ResponsePlot& b)
{
    // Only the design curves, the load and each group's curve, polarity and group are compared.
    // std::equal with four iterators returns false when the plots have different numbers of
    // groups.
    return a.designSum == b.designSum && a.designLoad == b.designLoad &&
           std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(),
                      [](const ResponsePlot::GroupCurves& x, const ResponsePlot::GroupCurves& y) {
                          return x.group == y.group && x.inverted == y.inverted &&
                                 x.design == y.design;
                      });
}

// An exact match on a label's whole text, not a substring.
bool hasLabel(const Drawing& drawing, const std::string& text)
{
    return std::any_of(drawing.labels.begin(), drawing.labels.end(),
                       [&](const Label& label) { return label.text == text; });
}

QString screenReaderDescription(QWidget* widget)
{
    // A widget with no accessible interface gives an empty text, so the callers' contains checks
    // fail instead of crashing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

// A response file without phase, written under `name` in `dir`.
QString writeFrd(const QTemporaryDir& dir, const QString& name)
{
    // A comment line, then seven frequency and level pairs from 20 Hz to 20 kHz, with no phase
    // column.
    const QByteArray content = "* measured\n20 78\n50 85\n100 88\n1000 88\n3000 84\n"
                               "10000 72\n20000 60\n";
    const QString path = dir.filePath(name);
    QFile file(path);
    // An empty path tells the caller that writing failed. The measured cases then fail when they
    // open it.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// The real program run by a shell on `command`, as a user pastes it.
struct Ran
{
    // -1 when the shell did not finish within the bound, with both outputs empty.
    int status;
    QString out;
    QString err;
};

Ran runInShell(const QString& command)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child's locale is fixed whatever the runner's, with UTF-8 so Cyrillic paths and texts
    // pass through whole.
    environment.insert("LC_ALL", "C.UTF-8");
    // Puts the built program's folder first, so a pasted line that starts with "brelkot" runs that
    // build. The ':' separator is the POSIX one.
    environment.insert("PATH", QFileInfo(BRELKOT_PROGRAM).path() + ':' + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    // Run through sh -c, so the quoting and escaping in the copied line are tested as a user's
    // shell reads them.
    shell.start("sh", {"-c", command});
    // Only a bound for a command that hangs: the optimiser under the
    // sanitizers, beside another test, takes half a minute.
    if (!shell.waitForFinished(180000))
        return {-1, {}, {}};
    return {shell.exitCode(), QString::fromUtf8(shell.readAllStandardOutput()),
            QString::fromUtf8(shell.readAllStandardError())};
}

// Files only, hidden ones included, so a leftover or temporary file from a failed save is seen. A
// folder the test made, such as папка.frd, is not listed.
QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Each private slot is a test function, run by QTest in the order declared, with init() before
// each one.
class SoundView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void viewsSwitchAndAreRemembered_data();
    void viewsSwitchAndAreRemembered();
    void everyChangeRedrawsTheViewShown_data();
    void everyChangeRedrawsTheViewShown();
    void soundViewIsDescribedForAScreenReader();
    void soundViewGrowsTheWindowWithinTheScreen();
    void copyRepeatsTheViewShown_data();
    void copyRepeatsTheViewShown();
    void sumAndNetlistAreSavedWholeOrNotAtAll_data();
    void sumAndNetlistAreSavedWholeOrNotAtAll();
    void saveDialogWritesTheKindChosen_data();
    void saveDialogWritesTheKindChosen();
    void curvesArePaintedWithTheirPeaksAndDashes();
    void viewPaintedAheadShowsWhatItWouldPaint();
};

void SoundView::initTestCase()
{
    identifyApplication();
}

void SoundView::init()
{
    // Before every test, so a QLocale built by default formats numbers the same on any host and
    // after any earlier test.
    QLocale::setDefault(QLocale::c());
}

void SoundView::viewsSwitchAndAreRemembered_data()
{
    // A small script of user actions that the test interprets one step at a time.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("sound");      // the view shown at the end
    QTest::addColumn<bool>("otherDrawn"); // whether the view not shown was ever drawn
    QTest::newRow("opens on the voltage") << QStringList{} << false << false;
    QTest::newRow("Ctrl+2") << QStringList{"ctrl+2"} << true << true;
    QTest::newRow("Ctrl+2, Ctrl+1") << QStringList{"ctrl+2", "ctrl+1"} << false << true;
    QTest::newRow("Ctrl+Tab") << QStringList{"ctrl+tab"} << true << true;
    QTest::newRow("a click on the tab") << QStringList{"click sound"} << true << true;
    QTest::newRow("a click back") << QStringList{"click sound", "click voltage"} << false << true;
    // A freshly opened window draws only the view it opens on, so the other view was never drawn.
    QTest::newRow("closed and opened again")
        << QStringList{"ctrl+2", "esc", "ctrl+r"} << true << false;
    QTest::newRow("Ctrl+1 remembered too")
        << QStringList{"ctrl+2", "ctrl+1", "esc", "ctrl+r"} << false << false;
    QTest::newRow("across a switch") << QStringList{"ctrl+2", "switch", "ctrl+r"} << true << false;
}

void SoundView::viewsSwitchAndAreRemembered()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, sound);
    QFETCH(bool, otherDrawn);
    const auto navigator = calculated();
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    auto* tabs = response->findChild<QTabWidget*>("Views");
    QVERIFY(tabs);
    for (const QString& step : steps) {
        // Ctrl+1 shows the voltage and Ctrl+2 the sound.
        if (step == "ctrl+1" || step == "ctrl+2") {
            QTest::keyClick(response->view(), step == "ctrl+1" ? Qt::Key_1 : Qt::Key_2,
                            Qt::ControlModifier);
        } else if (step == "ctrl+tab") {
            response->view()->setFocus();
            QTest::keyClick(response->view(), Qt::Key_Tab, Qt::ControlModifier);
        } else if (step.startsWith("click")) {
            QTabBar* bar = tabs->tabBar();
            // Tab 1 is the sound and tab 0 the voltage.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->tabRect(step.endsWith("sound") ? 1 : 0).center());
        } else if (step == "esc") {
            QTest::keyClick(response->view(), Qt::Key_Escape);
            // Escape closes the window through a deferred delete. Sending the posted
            // DeferredDelete events runs it now, so responseWindow() already reads null before the
            // next Ctrl+R.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!navigator->current()->responseWindow());
        } else if (step == "switch") {
            // The switch, like closing, destroys the response window. The calculator now current
            // is then calculated again so Ctrl+R can open one.
            navigator->current()->controls().command3->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!navigator->current()->responseWindow());
            navigator->current()->enter(threeWay);
        } else if (step == "ctrl+r") {
            response = pressCtrlR(*navigator);
            QVERIFY(response);
            // Fetched again, because the old window and its tab widget were deleted.
            tabs = response->findChild<QTabWidget*>("Views");
        }
    }

    const ResponseKind shown = sound ? ResponseKind::Sound : ResponseKind::Voltage;
    const ResponseKind other = sound ? ResponseKind::Voltage : ResponseKind::Sound;
    QCOMPARE(response->kind(), shown);
    QCOMPARE(tabs->currentWidget(), response->view());
    // The kind shown is also kept by the driver set, which is how it survives a closed window and
    // a switched calculator.
    QCOMPARE(navigator->drivers()->view(), shown);
    QCOMPARE(response->view(), response->view(shown));
    const Drawing drawing = response->view()->drawing();
    // Only the sound's drawing has a label "Фаза".
    QCOMPARE(hasLabel(drawing, "Фаза"), sound);
    const QString title = QString::fromStdString(drawing.title);
    QVERIFY2(title.startsWith(sound ? "Какво ще измери микрофонът" : "Честотна характеристика"),
             qPrintable(title));
    // A view not shown has no plot until it is first shown, unless it was drawn earlier.
    QCOMPARE(response->view(other)->plot().has_value(), otherDrawn);
}

void SoundView::everyChangeRedrawsTheViewShown_data()
{
    QTest::addColumn<QString>("change");
    // A change to the listener affects only the sound, so the voltage, once shown, keeps its
    // earlier plot.
    QTest::addColumn<bool>("voltageChanges"); // the view not shown, once it is
    QTest::newRow("a Calculate") << "calculate" << true;
    QTest::newRow("a driver") << "driver" << true;
    QTest::newRow("a network") << "network" << true;
    QTest::newRow("the listener") << "listening" << false;
}

void SoundView::everyChangeRedrawsTheViewShown()
{
    QFETCH(QString, change);
    QFETCH(bool, voltageChanges);
    const auto navigator = calculated();
    DriverSet& drivers = *navigator->drivers();
    giveDrivers(drivers);
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    // Captured while the voltage is shown. setKind then draws the sound, so both baselines exist
    // before the change.
    const std::optional<ResponsePlot> voltage = response->view()->plot();
    response->setKind(ResponseKind::Sound);
    const std::optional<ResponsePlot> sound = response->view()->plot();
    QVERIFY(voltage && sound);

    if (change == "calculate") {
        navigator->current()->controls().inputs[5]->setText("0");
        navigator->current()->controls().command1->click();
    } else if (change == "driver") {
        drivers.setParameters(Group::Tweeter,
                              parameters({{"re", 5.2}, {"spl", 91}, {"y", 150}, {"z", -20}}));
    } else if (change == "network") {
        drivers.setNetworks({true, false, true});
    } else {
        // The same three values as the copy test's setListening({200, 3, 900}), which the copy
        // shows as --baffle 200 --listen 3,900.
        drivers.setListening({200, 1, 500});
    }

    // Polled, because the redraw may come after the change returns, within QTRY's default timeout.
    QTRY_VERIFY(!samePlot(*response->view()->plot(), *sound));
    // The voltage waits until it is shown.
    QVERIFY(samePlot(*response->view(ResponseKind::Voltage)->plot(), *voltage));
    QTest::keyClick(response->view(), Qt::Key_1, Qt::ControlModifier);
    // After Ctrl+1, the voltage's plot differs from its baseline exactly when the change reaches
    // the voltage.
    QCOMPARE(!samePlot(*response->view()->plot(), *voltage), voltageChanges);
}

void SoundView::soundViewIsDescribedForAScreenReader()
{
    const auto navigator = calculated();
    giveDrivers(*navigator->drivers());
    navigator->drivers()->setListening({200, 2, std::nullopt});
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    // The description is read from the sound view, so it must be shown first.
    QTest::keyClick(response->view(), Qt::Key_2, Qt::ControlModifier);

    // The accessible name is the same text as the sound drawing's title.
    QCOMPARE(response->view()->accessibleName(), QStringLiteral("Какво ще измери микрофонът"));
    const QString said = screenReaderDescription(response->view());
    for (const QString& part : {QStringLiteral("Ниски: нормална полярност."),
                                QStringLiteral("Среди: обърната полярност."),
                                QStringLiteral("Високи: нормална полярност.")})
        QVERIFY2(said.contains(part), qPrintable(said));
    // The deviation from the power sum is given with one decimal, at a whole frequency.
    QVERIFY2(said.contains(QRegularExpression("Сумата се отклонява от сумата на мощностите с "
                                              "най-много \\d+\\.\\d dB при \\d+ Hz\\.")),
             qPrintable(said));
    QVERIFY2(
        said.contains(QRegularExpression("Товар на усилвателя: минимум [\\d.]+ Ом при \\d+ Hz")),
        qPrintable(said));
    // Nothing of the voltage's −3 dB points, which the sound does not tell.
    QVERIFY2(!said.contains("−3 dB"), qPrintable(said));
}

// Its panels of the phase and the load beneath the levels want more room
// than the voltage's; the window never shrinks of itself.
void SoundView::soundViewGrowsTheWindowWithinTheScreen()
{
    // Drivers are given so the sound view has its phase and load panels to show.
    const auto navigator = calculated();
    giveDrivers(*navigator->drivers());
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    const int voltageHeight = response->height();
    QTest::keyClick(response->view(), Qt::Key_2, Qt::ControlModifier);
    const int soundHeight = response->height();
    QVERIFY2(soundHeight > voltageHeight, qPrintable(QString::number(soundHeight)));
    const QRect area = response->screen()->availableGeometry();
    // The grown window's frame must stay within the screen's available area, top and bottom.
    QVERIFY(response->frameGeometry().top() >= area.top());
    QVERIFY(response->frameGeometry().bottom() <= area.bottom());
    QTest::keyClick(response->view(), Qt::Key_1, Qt::ControlModifier);
    // Back on the voltage, the window keeps its taller height and does not shrink.
    QCOMPARE(response->height(), soundHeight);
    // Opened again on the sound, it opens as tall.
    QTest::keyClick(response->view(), Qt::Key_2, Qt::ControlModifier);
    QTest::keyClick(response->view(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The kind is remembered, so the window opens on the sound, and it must open as tall as
    // before.
    response = pressCtrlR(*navigator);
    QVERIFY(response);
    QCOMPARE(response->height(), soundHeight);
}

void SoundView::copyRepeatsTheViewShown_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<bool>("sound");
    // Each option must appear as a substring of the copied command line.
    QTest::addColumn<QStringList>("options"); // in the command line copied
    QTest::addColumn<int>("status");
    QTest::newRow("the voltage") << "plain" << false << QStringList{"--series E12"} << 0;
    QTest::newRow("the sound") << "plain" << true << QStringList{"--series E12 --spl"} << 0;
    QTest::newRow("measured, boxed, placed, on a baffle")
        << "measured" << true << QStringList{"\\, измерен.frd", "vas=5,vb=5",
                                             "y=1000",          "z=25",
                                             "--zobel --lpad",  "--baffle 200 --listen 3,900 --spl"}
        << 0;
    // A level for the woofer alone, which a command line cannot give: the
    // copy leaves the response file out and prints what that gives.
    QTest::newRow("a level for one group only")
        << "one level" << true << QStringList{"--woofer-driver re=5.6 --series E12 --spl"} << 0;
    // The notch's Cn has no E12 part: --spl prints nothing and says why.
    QTest::newRow("a part without its series") << "notch" << true << QStringList{"--notch"} << 1;
    // The search again, printing the same parts.
    QTest::newRow("the parts chosen")
        << "chosen" << false << QStringList{"--lpad --series E12 --optimise"} << 0;
    // A design opened from a file, named with what changed since: the
    // listener nearer.
    QTest::newRow("a design opened") << "opened" << true << QStringList{"--listen 1 --spl"} << 0;
}

void SoundView::copyRepeatsTheViewShown()
{
    QFETCH(QString, design);
    QFETCH(bool, sound);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QTemporaryDir dir;
    const auto navigator = calculated();
    DriverSet& drivers = *navigator->drivers();
    if (design == "measured") {
        // The file is read back through parseFrd, as the program reads it. The driver is given the
        // parsed response together with its path, so the copy can name the file.
        const QString path = writeFrd(dir, "бас, измерен.frd");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto read = parseFrd(file.readAll().toStdString());
        QVERIFY(std::holds_alternative<MeasuredResponse>(read));
        drivers.setParameters(Group::Woofer, parameters({{"re", 5.6}, {"z", 25}}));
        drivers.setResponse(Group::Woofer, std::get<MeasuredResponse>(read), path);
        drivers.setParameters(Group::Midrange, parameters({{"re", 5.8},
                                                           {"le", 0.3},
                                                           {"fs", 60},
                                                           {"qes", 0.5},
                                                           {"qms", 4},
                                                           {"spl", 88},
                                                           {"vas", 5},
                                                           {"vb", 5}}));
        drivers.setParameters(Group::Tweeter,
                              parameters({{"re", 5.2}, {"le", 0.05}, {"spl", 91}, {"y", 1000}}));
        drivers.setNetworks({true, false, true});
        drivers.setListening({200, 3, 900});
    } else if (design == "one level") {
        const QString path = writeFrd(dir, "бас.frd");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto read = parseFrd(file.readAll().toStdString());
        QVERIFY(std::holds_alternative<MeasuredResponse>(read));
        drivers.setParameters(Group::Woofer, parameters({{"re", 5.6}}));
        drivers.setResponse(Group::Woofer, std::get<MeasuredResponse>(read), path);
    } else if (design == "notch") {
        giveDrivers(drivers);
        drivers.setNetworks({false, true, false});
    } else if (design == "chosen") {
        giveDrivers(drivers);
        drivers.setNetworks({false, false, true});
    } else if (design == "opened") {
        giveDrivers(drivers);
        // A flat response from 20 Hz to 20 kHz, given with a written file's path. The design is
        // then saved and opened, and the listener changed afterwards, so the copy names the file
        // plus --listen 1.
        drivers.setResponse(Group::Woofer, {{{20, 80, 0}, {20000, 80, 0}}, true},
                            writeFrd(dir, "бас.frd"));
        const QString path = dir.filePath("кутия.brelkot");
        navigator->saveDesign(path);
        QVERIFY(navigator->openDesign(path));
        drivers.setListening({std::nullopt, 1, std::nullopt});
    }
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    response->setKind(sound ? ResponseKind::Sound : ResponseKind::Voltage);
    if (design == "chosen") {
        response->chooseAction()->trigger();
        // The parts search can take long under sanitizers, so the bound is two minutes.
        QTRY_VERIFY_WITH_TIMEOUT(!response->chooser()->running(), 120000);
    }

    navigator->current()->copyResultsAction()->trigger();

    // The first line is the command. The lines after it are the output the program would print.
    QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    const QString command = lines.takeFirst();
    QVERIFY2(command.startsWith(design == "opened"
                                    ? "brelkot --design '" + dir.filePath("кутия.brelkot") + "'"
                                    : QString("brelkot --slope 12 --woofer 500,8 --midrange "
                                              "500,3000,8 --tweeter 3000,8")),
             qPrintable(command));
    for (const QString& option : options)
        QVERIFY2(command.contains(option), qPrintable(command));
    // --spl appears exactly when the sound view is shown.
    QCOMPARE(command.contains("--spl"), sound);
    // The sound table's header comes first only when the sound is shown and the command succeeds.
    QCOMPARE(lines.first().startsWith("Hz\tНиски\tСреди\tВисоки\tСума\tФаза"),
             sound && status == 0);
    const Ran ran = runInShell(command);
    QCOMPARE(ran.status, status);
    // A failing command says why on stderr. A succeeding one writes nothing there.
    QCOMPARE(ran.err.isEmpty(), status == 0);
    // The copied output must be exactly what the program prints for the copied command.
    QCOMPARE(ran.out, lines.join('\n'));
}

void SoundView::sumAndNetlistAreSavedWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("name");
    // The parts are split where the temporary path falls. In "the sum, a part without E12", the
    // folder's path sits between „ and сума.frd“.
    QTest::addColumn<QString>("message"); // what it says, in parts split at "|"; empty: saved
    QTest::newRow("the sum") << "plain"
                             << "сума.frd" << QString();
    QTest::newRow("the sum of drivers") << "drivers"
                                        << "сума.FRD" << QString();
    QTest::newRow("the netlist") << "plain"
                                 << "схема.cir" << QString();
    QTest::newRow("the netlist of drivers") << "drivers"
                                            << "схема.cir" << QString();
    QTest::newRow("the sum, a missing folder") << "plain"
                                               << "няма/сума.frd"
                                               << "Характеристиката не може да се запише в „";
    QTest::newRow("the netlist, a missing folder") << "plain"
                                                   << "няма/схема.cir"
                                                   << "Схемата не може да се запише в „";
    QTest::newRow("the sum onto a folder") << "plain"
                                           << "папка.frd"
                                           << "това е папка";
    QTest::newRow("the netlist onto a folder") << "plain"
                                               << "папка.cir"
                                               << "това е папка";
    QTest::newRow("the sum, a part without E12")
        << "notch"
        << "сума.frd"
        << "Характеристиката не е записана в „|сума.frd“: няма стандартни стойности от 0.01 до "
           "1000 за Ниски Cn";
    QTest::newRow("the netlist, a part without E12")
        << "notch"
        << "схема.cir"
        << "Схемата не е записана в „|: няма стандартни стойности от 0.01 до 1000 за Ниски Cn";
    QTest::newRow("the sum, a part beyond a double") << "huge"
                                                     << "сума.frd"
                                                     << "твърде голяма стойност за Високи Rp";
    QTest::newRow("the netlist, a part beyond a double") << "huge"
                                                         << "схема.cir"
                                                         << "твърде голяма стойност за Високи Rp";
}

void SoundView::sumAndNetlistAreSavedWholeOrNotAtAll()
{
    QFETCH(QString, design);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // A folder under the very name of the file to save, so the save must refuse it.
    if (name.startsWith("папка"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    MessageWatcher watcher;
    Texts texts = threeWay;
    if (design == "huge")
        texts[6] = "1" + std::string(308, '0');
    const auto navigator = calculated(design == "huge" ? Slope::First : Slope::Second, texts);
    DriverSet& drivers = *navigator->drivers();
    if (design == "drivers" || design == "notch")
        giveDrivers(drivers);
    if (design == "notch")
        drivers.setNetworks({false, true, false});
    if (design == "huge") {
        drivers.setParameters(Group::Woofer, parameters({{"re", 6}, {"spl", 87}}));
        drivers.setParameters(Group::Midrange, parameters({{"re", 6}, {"spl", 87}}));
        drivers.setParameters(Group::Tweeter, parameters({{"re", 6}, {"spl", 87.5}}));
        drivers.setNetworks({false, false, true});
    }
    // Only messages from saving are counted, not any raised while setting up.
    watcher.messages.clear();
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    const QString path = dir.filePath(name);

    response->saveTo(path);

    if (!message.isEmpty()) {
        QCOMPARE(watcher.messages.size(), 1);
        for (const QString& part : message.split('|'))
            QVERIFY2(watcher.messages.front().text.contains(part),
                     qPrintable(watcher.messages.front().text));
        // A failed save leaves nothing behind, neither the file nor a part of it.
        QCOMPARE(filesIn(dir), QStringList());
        return;
    }
    QCOMPARE(watcher.texts(), QStringList());
    QCOMPARE(filesIn(dir), QStringList{name});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The kind is judged by the name's ending, as the window itself saves it.
    const bool netlist = name.endsWith(".cir");
    if (netlist) {
        QVERIFY2(content.startsWith("Brelkot: честотен разделител 12 dB / Oct\n"),
                 content.left(200).constData());
        QVERIFY(content.contains("\n.ac dec 100 10 40k\n"));
    } else {
        auto read = parseFrd(content.toStdString());
        QVERIFY(std::holds_alternative<MeasuredResponse>(read));
        // The sum is parsed back with the program's own reader and must have its full count of
        // points.
        QCOMPARE(std::get<MeasuredResponse>(read).points.size(), std::size_t(574));
        QVERIFY2(content.startsWith("* Brelkot "), content.left(200).constData());
    }
    // The command line in its comments writes the same file, but for that line.
    QStringList lines = QString::fromUtf8(content).split('\n');
    // The comment line holding the command. mid(2) below strips its "* " before running it.
    const auto command = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith("* brelkot --slope ");
    });
    QVERIFY(command != lines.end());
    QTemporaryDir other;
    const QString otherPath = other.filePath(netlist ? "схема.cir" : "сума.frd");
    const Ran ran =
        runInShell(command->mid(2) + (netlist ? " --spice '" : " --frd '") + otherPath + "'");
    QCOMPARE(ran.err, QString());
    QCOMPARE(ran.status, 0);
    lines.erase(command);
    QFile written(otherPath);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(written.readAll()).split('\n');
    // The command lines are dropped from both files before comparing, since the appended output
    // option and path make them differ. Every other line must match.
    expected.removeIf([](const QString& line) { return line.startsWith("* brelkot --slope "); });
    QCOMPARE(lines, expected);
}

void SoundView::saveDialogWritesTheKindChosen_data()
{
    // 0 SVG, 1 PNG, 2 the sum, 3 the netlist, in the order that nameFilters is checked below.
    QTest::addColumn<int>("filter"); // its place in the dialog's list
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("SVG") << 0 << "графика"
                         << "графика.svg" << QByteArray("<?xml");
    QTest::newRow("PNG") << 1 << "графика"
                         << "графика.png" << QByteArray("\x89PNG");
    QTest::newRow("the sum") << 2 << "сума"
                             << "сума.frd" << QByteArray("* Brelkot");
    QTest::newRow("the netlist") << 3 << "схема"
                                 << "схема.cir" << QByteArray("Brelkot: ");
    QTest::newRow("the netlist under another name") << 3 << "схема.net"
                                                    << "схема.net" << QByteArray("Brelkot: ");
    // A typed ending decides the kind over the filter: сума.frd under the netlist's filter still
    // writes a sum.
    QTest::newRow("a name's own ending over the filter") << 3 << "сума.frd"
                                                         << "сума.frd" << QByteArray("* Brelkot");
}

void SoundView::saveDialogWritesTheKindChosen()
{
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, starts);
    QTemporaryDir dir;
    MessageWatcher watcher;
    const auto navigator = calculated();
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    // Ctrl+S opens the save dialog as a child of the window, so it can be found here.
    QTest::keyClick(response->view(), Qt::Key_S, Qt::ControlModifier);
    auto* dialog = response->findChild<QFileDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->nameFilters(),
             (QStringList{"SVG (*.svg)", "PNG (*.png)", "Характеристика на сумата (*.frd)",
                          "Схема за SPICE (*.cir)"}));
    // Chosen from the list of kinds with the keyboard, as a user does.
    auto* kinds = dialog->findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(kinds);
    // Each Down key moves the combo one filter down from the first.
    for (int i = 0; i < filter; ++i)
        QTest::keyClick(kinds, Qt::Key_Down);
    QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters()[filter]);
    dialog->selectFile(dir.filePath(typed));
    // QFileDialog's accept is protected. Called through QDialog, where it is public, the virtual
    // call still reaches the file dialog's own accept.
    static_cast<QDialog*>(dialog)->accept(); // as its button does

    // Polled, in case the file is written after accept returns.
    QTRY_COMPARE(filesIn(dir), QStringList{written});
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each kind is recognised by its first bytes.
    QVERIFY(file.readAll().startsWith(starts));
    QCOMPARE(watcher.texts(), QStringList());
}

// A black line 2 pixels wide along y = 10 at a point a pixel, dashed: 8
// pixels on, 6 off; and a solid one whose peak, one point, reaches y = 2.
void SoundView::curvesArePaintedWithTheirPeaksAndDashes()
{
    // A 60 by 20 drawing with two 2-pixel paths. Only the first is dashed.
    Drawing drawing{
        60, 20, {}, {{.points = {}, .width = 2, .dashed = true}, {.points = {}, .width = 2}},
        {}, {}, {}};
    // 61 points, x from 0 to 60. The second path stays at y = 16 except at x = 40.
    for (double x = 0; x <= 60; ++x) {
        drawing.paths[0].points.push_back({x, 10});
        drawing.paths[1].points.push_back({x, x == 40 ? 2.0 : 16.0});
    }
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDrawing(painter, drawing);
    painter.end();
    // The dash period is 8 + 6 = 14. For example, x = 15 gives 1, which is on (dark), and x = 23
    // gives 9, which is off (light).
    for (int x : {1, 6, 9, 12, 15, 20, 23, 26})
        QCOMPARE(qGray(image.pixel(x, 10)) < 128, (x % 14) < 8);
    // A point at y = 4 lies on the spike between 16 and 2, so it is dark only if the single peak
    // point is drawn.
    QVERIFY(qGray(image.pixel(40, 4)) < 128);
}

void SoundView::viewPaintedAheadShowsWhatItWouldPaint()
{
    const auto navigator = calculated();
    giveDrivers(*navigator->drivers());
    ResponseWindow* response = pressCtrlR(*navigator);
    QVERIFY(response);
    response->setKind(ResponseKind::Sound);
    ResponseView* view = response->view();
    // The view as it paints itself on screen, converted to the same format as image() for the
    // comparison.
    const auto painted = [view] {
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    view->paintAhead();
    // The image painted ahead must be identical to what the view paints.
    QCOMPARE(painted(), view->image());
    // A plot or a size changed since is painted as it is now.
    view->paintAhead();
    // A new plot after paintAhead must not leave the image painted ahead in use.
    view->setPlot(*response->view(ResponseKind::Voltage)->plot());
    QCOMPARE(painted(), view->image());
    view->paintAhead();
    // Nor may a new size.
    view->resize(view->size() - QSize(10, 10));
    QCOMPARE(painted(), view->image());
}

// Creates the application object and runs SoundView's slots.
QTEST_MAIN(SoundView)
#include "tst_sound.moc"
