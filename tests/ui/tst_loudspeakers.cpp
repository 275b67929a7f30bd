#include "application.h"
#include "designfile.h"
#include "driverset.h"
#include "driverswindow.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "responseview.h"
#include "responsewindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Texts = std::array<std::string, 7>;

// The woofer, midrange and tweeter of a three-way design, as typed.
const Texts threeWay = {"500", "8", "500", "3000", "8", "3000", "8"};

const QStringList fieldKeys = {"re", "le", "fs", "qes", "qms", "spl"};

Group groupNamed(const QString& name)
{
    return name == "woofer" ? Group::Woofer : name == "midrange" ? Group::Midrange : Group::Tweeter;
}

// A window of `slope` on the screen with the drivers window open, as a
// user has it after Ctrl+L.
std::unique_ptr<Navigator> openDrivers(Slope slope, const Texts& texts = threeWay)
{
    auto navigator = std::make_unique<Navigator>();
    navigator->show(slope);
    navigator->current()->enter(texts);
    navigator->showDrivers();
    return navigator;
}

// Types "group key=value,key=value;…" into the drivers window's fields.
void typeDrivers(DriversWindow* window, const QString& typed)
{
    for (const QString& group : typed.split(';', Qt::SkipEmptyParts)) {
        const QString name = group.section(' ', 0, 0);
        for (const QString& pair : group.section(' ', 1).split(',', Qt::SkipEmptyParts)) {
            QLineEdit* field = window->controls(groupNamed(name))
                                   .fields[fieldKeys.indexOf(pair.section('=', 0, 0))];
            field->selectAll();
            QTest::keyClicks(field, pair.section('=', 1));
        }
    }
}

void choose(DriversWindow* window, const QString& networks)
{
    const QStringList names = {"zobel", "notch", "lpad"};
    for (int i = 0; i < names.size(); ++i)
        window->networkChoices()[i]->setChecked(networks.contains(names[i]));
}

// A measured impedance of a resistor, written where the test can read it.
QString writeZma(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath("driver.zma");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

} // namespace

class LoudspeakerWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void driversWindowIsOneFromEveryWindow_data();
    void driversWindowIsOneFromEveryWindow();
    void fieldsMarkWhatTheyCannotTakeWithoutAMessage_data();
    void fieldsMarkWhatTheyCannotTakeWithoutAMessage();
    void networkValuesFollowTheFields_data();
    void networkValuesFollowTheFields();
    void partTooLargeForADoubleSaysSo();
    void measuredFileIsShownOrRefusedByName();
    void driversSurviveASwitch();
    void responseDescribesTheLoadOnceADriverIsGiven();
    void copyRepeatsTheDesign();
    void copiedCommandLineRunsWithACommaInAFileName();
    void designRoundTripsInEveryWindow_data();
    void designRoundTripsInEveryWindow();
    void designThatCannotBeTakenLeavesEverythingAsItWas_data();
    void designThatCannotBeTakenLeavesEverythingAsItWas();
    void designDialogsSaveAndOpenTheFileChosen();
    void designSavedAgainIsTheFileOpened();
};

void LoudspeakerWindows::initTestCase()
{
    identifyApplication();
}

void LoudspeakerWindows::driversWindowIsOneFromEveryWindow_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::newRow("6 dB") << Slope::First;
    QTest::newRow("12 dB") << Slope::Second;
    QTest::newRow("18 dB") << Slope::Third;
}

void LoudspeakerWindows::driversWindowIsOneFromEveryWindow()
{
    QFETCH(Slope, slope);
    Navigator navigator;
    navigator.show(slope);
    QVERIFY(QTest::qWaitForWindowActive(navigator.topLevel()));
    CrossoverWindow* window = navigator.current();
    QCOMPARE(window->showDriversAction()->text(), QStringLiteral("Високоговорители…"));
    QVERIFY(window->actions().contains(window->showDriversAction()));
    QTest::keyClick(window->controls().command1, Qt::Key_L, Qt::ControlModifier);
    DriversWindow* drivers = navigator.driversWindow();
    QVERIFY(drivers && drivers->isVisible());
    navigator.topLevel()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(navigator.topLevel()));
    window->showDriversAction()->trigger();
    QCOMPARE(navigator.driversWindow(), drivers);
    QCOMPARE(navigator.topLevel()->findChildren<DriversWindow*>().size(), 1);
}

void LoudspeakerWindows::fieldsMarkWhatTheyCannotTakeWithoutAMessage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<double>("kept"); // what the driver holds after; 0: not given
    QTest::newRow("a number") << "C"
                              << "re"
                              << "5.6" << false << 5.6;
    QTest::newRow("the locale's comma") << "bg"
                                        << "re"
                                        << "5,6" << false << 5.6;
    QTest::newRow("a point in a comma locale") << "bg"
                                               << "re"
                                               << "5.6" << false << 5.6;
    QTest::newRow("a comma where the point is the locale's") << "C"
                                                             << "re"
                                                             << "5,6" << true << 5.0;
    QTest::newRow("letters") << "C"
                             << "qes"
                             << "0.4x" << true << 0.4;
    QTest::newRow("a sign") << "C"
                            << "spl"
                            << "-3" << true << 0.0;
    QTest::newRow("two points") << "C"
                                << "fs"
                                << "3.8.1" << true << 3.8;
    QTest::newRow("Re of 0") << "C"
                             << "re"
                             << "0" << true << 0.0;
    QTest::newRow("Le of 0") << "C"
                             << "le"
                             << "0" << false << 0.0;
    QTest::newRow("above its range") << "C"
                                     << "spl"
                                     << "201" << true << 20.0;
    // The field takes 40 characters; the last number in range stands.
    QTest::newRow("thousands of digits") << "C"
                                         << "qms" << QString(400, '9') << true << 999.0;
}

void LoudspeakerWindows::fieldsMarkWhatTheyCannotTakeWithoutAMessage()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    QFETCH(double, kept);
    QLocale::setDefault(locale == "bg" ? QLocale(QLocale::Bulgarian) : QLocale::c());
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    const int field = fieldKeys.indexOf(key);
    QLineEdit* box = window->controls(Group::Woofer).fields[field];
    // A design file holds no number longer than the field takes.
    QCOMPARE(std::size_t(box->maxLength()), longestDriverNumber);
    box->setFocus();
    QTest::keyClicks(box, typed);

    QCOMPARE(box->property("invalid").toBool(), marked);
    QCOMPARE(box->toolTip().isEmpty(), !marked);
    QVERIFY(watcher.messages.isEmpty());
    const std::optional<double> held =
        navigator->drivers()->entries()[0].parameters.*driverFields[field].value;
    QCOMPARE(held.value_or(0), kept);
    QCOMPARE(box->text(), typed.left(box->maxLength()));
    QLocale::setDefault(QLocale::c());
}

void LoudspeakerWindows::networkValuesFollowTheFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("networks");
    QTest::addColumn<QString>("woofer"); // lines the woofer's box holds
    QTest::addColumn<QString>("tweeter");
    QTest::newRow("Zobel: Le / Re²") << "woofer re=4,le=0.32"
                                     << "zobel"
                                     << "Rz = 4 Ом — E12: най-близо 3.9 Ом|Cz = 20 µF"
                                     << "Без високоговорител";
    QTest::newRow("Zobel without Le") << "woofer re=4"
                                      << "zobel"
                                      << "Зобел: нужни са Re и Le"
                                      << "Без високоговорител";
    QTest::newRow("notch") << "woofer re=6,fs=50,qes=0.5,qms=2"
                           << "notch"
                           << "Rn = 7.5 Ом|Ln = 9.55 mH|Cn = 1061.03 µF — E12: няма"
                           << "Без високоговорител";
    QTest::newRow("half a resonance") << "woofer re=6,fs=50"
                                      << "notch"
                                      << "fs, Qes и Qms се вземат само заедно"
                                      << "Без високоговорител";
    QTest::newRow("L-pad on the more sensitive tweeter")
        << "woofer re=6,spl=87;midrange re=6,spl=87;tweeter re=6,spl=93"
        << "lpad"
        << ""
        << "Rs = 3.99 Ом|Rp = 8.04 Ом";
    QTest::newRow("L-pad without every sensitivity")
        << "woofer re=6;midrange re=6,spl=87;tweeter re=6,spl=93"
        << "lpad"
        << "L-pad: нужна е чувствителност"
        << "L-pad: нужна е чувствителност";
    QTest::newRow("the choice undone") << "woofer re=4,le=0.32"
                                       << ""
                                       << ""
                                       << "";
}

void LoudspeakerWindows::networkValuesFollowTheFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, networks);
    QFETCH(QString, woofer);
    QFETCH(QString, tweeter);
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::Second);
    DriversWindow* window = navigator->driversWindow();
    choose(window, "zobel,notch,lpad");
    typeDrivers(window, typed);
    choose(window, networks);

    const QString wooferText = window->controls(Group::Woofer).networks->toPlainText();
    const QString tweeterText = window->controls(Group::Tweeter).networks->toPlainText();
    for (const QString& line : woofer.split('|', Qt::SkipEmptyParts))
        QVERIFY2(wooferText.contains(line), qPrintable(wooferText));
    for (const QString& line : tweeter.split('|', Qt::SkipEmptyParts))
        QVERIFY2(tweeterText.contains(line), qPrintable(tweeterText));
    if (networks.isEmpty())
        QVERIFY2(!wooferText.contains('='), qPrintable(wooferText));
    // A group without all its values in the calculator window has none.
    navigator->current()->controls().command2->click();
    QVERIFY(window->controls(Group::Woofer).networks->toPlainText().startsWith("Групата няма"));
}

// An L-pad for a tweeter of 10^308 ohms: its Rp is beyond a double.
void LoudspeakerWindows::partTooLargeForADoubleSaysSo()
{
    QLocale::setDefault(QLocale::c());
    Texts texts = threeWay;
    texts[6] = "1" + std::string(308, '0');
    const auto navigator = openDrivers(Slope::First, texts);
    DriversWindow* window = navigator->driversWindow();
    typeDrivers(window, "woofer re=6,spl=87;midrange re=6,spl=87;tweeter re=6,spl=87.5");
    choose(window, "lpad");
    const QString tweeter = window->controls(Group::Tweeter).networks->toPlainText();
    QVERIFY2(tweeter.contains("Rp: Резултатът е твърде голям") && !tweeter.contains("inf") &&
                 !tweeter.contains("Inf"),
             qPrintable(tweeter));
}

void LoudspeakerWindows::measuredFileIsShownOrRefusedByName()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    window->loadMeasured(Group::Tweeter, writeZma(dir, "10 6 0\n20000 6 0\n"));
    QCOMPARE(window->controls(Group::Tweeter).measured->text(),
             QStringLiteral("driver.zma: 10–20000 Hz, 2 точки"));

    window->loadMeasured(Group::Tweeter, writeZma(dir, "10 6 0\n20000 0 0\n"));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].text.contains("driver.zma") &&
                 watcher.messages[0].text.contains("ред 2"),
             qPrintable(watcher.messages[0].text));
    QCOMPARE(navigator->drivers()->entries()[2].measured.size(), std::size_t(2));
    QCOMPARE(navigator->drivers()->entries()[2].measured[1].magnitude, 6.0);

    window->controls(Group::Tweeter).remove->click();
    QVERIFY(navigator->drivers()->entries()[2].measured.empty());
    QVERIFY(window->controls(Group::Tweeter).measured->text().isEmpty());
}

void LoudspeakerWindows::driversSurviveASwitch()
{
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    typeDrivers(window, "woofer re=5.6,le=0.42;tweeter re=4.8");
    choose(window, "zobel");
    const DriverEntries before = navigator->drivers()->entries();

    navigator->current()->controls().command4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(navigator->current()->slope(), Slope::Third);
    QCOMPARE(navigator->current()->entryTexts(), Texts());
    QCOMPARE(navigator->drivers()->entries(), before);
    QVERIFY(navigator->drivers()->networks().zobel);
    QCOMPARE(navigator->driversWindow(), window);
    QCOMPARE(window->controls(Group::Woofer).fields[1]->text(), QStringLiteral("0.42"));
}

void LoudspeakerWindows::responseDescribesTheLoadOnceADriverIsGiven()
{
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::Second);
    navigator->current()->showResponseAction()->trigger();
    ResponseWindow* response = navigator->current()->responseWindow();
    QVERIFY(response);
    const QString before = response->view()->accessibleDescription();
    QVERIFY2(!before.contains("Товар"), qPrintable(before));

    typeDrivers(navigator->driversWindow(), "woofer re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1");
    QTRY_VERIFY(response->view()->accessibleDescription() != before);
    const QString after = response->view()->accessibleDescription();
    QVERIFY2(after.contains("Товар на усилвателя: минимум ") && after.contains(" Ом при "),
             qPrintable(after));
}

void LoudspeakerWindows::copyRepeatsTheDesign()
{
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::First);
    // The midrange has no driver, so no sensitivity of the tweeter's counts: the
    // command line would refuse it.
    typeDrivers(navigator->driversWindow(), "woofer re=5.6,le=0.42;tweeter re=4.8,spl=90");
    choose(navigator->driversWindow(), "zobel");
    CrossoverWindow* window = navigator->current();
    window->copyResultsAction()->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(lines[0],
             "brelkot --slope 6 --woofer 500,8 --midrange 500,3000,8 --tweeter 3000,8 "
             "--woofer-driver re=5.6,le=0.42 --tweeter-driver re=4.8 --zobel --series E12");
    QVERIFY2(lines.contains(QStringLiteral("Ниски\tRz\t5.6\tОм\t5.6\t0.0 %\t-\t-")),
             qPrintable(lines.join('\n')));
}

// A measured file whose name holds a comma, a backslash and a quote: the
// copied command line, run by a shell, prints what the clipboard holds.
void LoudspeakerWindows::copiedCommandLineRunsWithACommaInAFileName()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath("бас, измерен\\'1'.zma");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("20 6 0\n20000 9 30\n") > 0);
    file.close();
    const auto navigator = openDrivers(Slope::Second);
    navigator->driversWindow()->loadMeasured(Group::Woofer, path);
    navigator->current()->copyResultsAction()->trigger();
    QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    const QString command = lines.takeFirst();
    QVERIFY2(command.contains("zma=" + dir.path() + "/бас\\, измерен\\\\"), qPrintable(command));

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("PATH", QFileInfo(BRELKOT_PROGRAM).path() + ':' + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.start("sh", {"-c", command});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), lines.join('\n'));
}

void LoudspeakerWindows::designRoundTripsInEveryWindow_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<bool>("measured");
    for (Slope slope : slopes) {
        const QByteArray dB = QByteArray::number(decibelsPerOctave(slope)) + " dB";
        QTest::newRow(dB + ", data sheet") << slope << false;
        QTest::newRow(dB + ", measured") << slope << true;
    }
}

void LoudspeakerWindows::designRoundTripsInEveryWindow()
{
    QFETCH(Slope, slope);
    QFETCH(bool, measured);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    MessageWatcher watcher;
    const Texts typed = {"500", "8", "", "3000", "6", "3000", "4"};
    const auto navigator = openDrivers(slope, typed);
    typeDrivers(navigator->driversWindow(), "woofer re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1");
    choose(navigator->driversWindow(), "notch,lpad");
    if (measured)
        navigator->driversWindow()->loadMeasured(Group::Tweeter,
                                                 writeZma(dir, "100 4 5\n1000 5 10\n10000 9 40\n"));
    const DriverEntries drivers = navigator->drivers()->entries();
    const QString path = dir.filePath("проект.brelkot");
    navigator->saveDesign(path);

    // Another design in another window, then the file back.
    navigator->show(slope == Slope::First ? Slope::Third : Slope::First);
    navigator->current()->enter({"1", "1", "1", "1", "1", "1", "1"});
    navigator->drivers()->setAll(Design());
    QVERIFY(navigator->openDesign(path));

    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(navigator->current()->slope(), slope);
    QCOMPARE(navigator->current()->entryTexts(), typed);
    QVERIFY(!navigator->current()->controls().results[0]->text().isEmpty());
    QVERIFY(navigator->current()->copyResultsAction()->isEnabled());
    QCOMPARE(navigator->drivers()->entries(), drivers);
    QCOMPARE(navigator->drivers()->networks(), (NetworkChoices{false, true, true}));
    QCOMPARE(navigator->driversWindow()->controls(Group::Woofer).fields[0]->text(),
             QStringLiteral("5.6"));
    QCOMPARE(navigator->driversWindow()->controls(Group::Tweeter).measured->text().isEmpty(),
             !measured);
}

void LoudspeakerWindows::designThatCannotBeTakenLeavesEverythingAsItWas_data()
{
    // "missing": no file at all; "folder": a folder of that name; "large": a
    // file a byte over 16 MiB.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("no such file") << QByteArray("missing") << "„";
    QTest::newRow("a folder") << QByteArray("folder") << "„";
    QTest::newRow("larger than 16 MiB") << QByteArray("large") << "16 MiB";
    QTest::newRow("not JSON") << QByteArray("re=5.6\n") << "ред 1";
    QTest::newRow("cut short") << QByteArray("{\n\"program\": \"brelkot\",\n\"format\": 1,\n")
                               << "ред ";
    QTest::newRow("another program's")
        << QByteArray(R"({"program": "other", "format": 1})") << "brelkot";
    QTest::newRow("a newer format")
        << QByteArray(R"({"program": "brelkot", "format": 99})") << "по-нова";
    QTest::newRow("an entry the box would reject")
        << QByteArray(R"({"program": "brelkot", "format": 1, "slope": 6,
"entries": {"woofer": ["50a", "8"], "midrange": ["", "", ""], "tweeter": ["", ""]}})")
        << "ред";
    QTest::newRow("Re out of range")
        << QByteArray(R"({"program": "brelkot", "format": 1, "slope": 6,
"entries": {"woofer": ["500", "8"], "midrange": ["", "", ""], "tweeter": ["", ""]},
"drivers": {"woofer": {"re": 0}}})")
        << "re";
}

void LoudspeakerWindows::designThatCannotBeTakenLeavesEverythingAsItWas()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    const QString path = dir.filePath("проект.brelkot");
    if (content == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("проект.brelkot"));
    } else if (content != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (content == "large")
            QVERIFY(file.resize(qint64(largestDesign) + 1));
        else
            file.write(content);
    }
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::Second);
    typeDrivers(navigator->driversWindow(), "woofer re=5.6");
    CrossoverWindow* window = navigator->current();
    const DriverEntries drivers = navigator->drivers()->entries();

    QVERIFY(!navigator->openDesign(path));

    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].text.contains("проект.brelkot") &&
                 watcher.messages[0].text.contains(says),
             qPrintable(watcher.messages[0].text));
    QCOMPARE(navigator->current(), window);
    QCOMPARE(window->entryTexts(), threeWay);
    QCOMPARE(navigator->drivers()->entries(), drivers);
}

void LoudspeakerWindows::designDialogsSaveAndOpenTheFileChosen()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::Third);
    typeDrivers(navigator->driversWindow(), "tweeter re=4.7");
    const QString path = dir.filePath("box.brelkot");
    const auto choose = [&](Qt::Key key, const QString& title) {
        navigator->topLevel()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(navigator->topLevel()));
        QTest::keyClick(navigator->current()->controls().command1, key, Qt::ControlModifier);
        QFileDialog* dialog = navigator->designDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept(); // as its button does
    };
    choose(Qt::Key_S, QStringLiteral("Запазване на проекта"));
    QTRY_VERIFY(QFile::exists(path));

    navigator->show(Slope::First);
    navigator->drivers()->setAll(Design());
    choose(Qt::Key_O, QStringLiteral("Отваряне на проект"));
    QTRY_COMPARE(navigator->current()->slope(), Slope::Third);
    QCOMPARE(navigator->current()->entryTexts(), threeWay);
    QCOMPARE(navigator->drivers()->entries()[2].parameters.re, std::optional(4.7));
    QVERIFY(watcher.messages.isEmpty());
}

void LoudspeakerWindows::designSavedAgainIsTheFileOpened()
{
    QTemporaryDir dir;
    Design design;
    design.slope = Slope::Second;
    design.entries = threeWay;
    design.series = Series::E6; // not the windows' own
    design.drivers[1].parameters.re = 5.8;
    design.drivers[1].measured = {{20, 6, 0}, {20000, 9, 30}};
    design.drivers[1].measuredName = "mid.zma";
    design.networks.zobel = true;
    const QString opened = dir.filePath("opened.brelkot"), saved = dir.filePath("saved.brelkot");
    QVERIFY(!writeDesign(opened.toStdString(), design));
    Navigator navigator;
    navigator.show(Slope::First);
    QVERIFY(navigator.openDesign(opened));
    navigator.saveDesign(saved);
    QFile first(opened), second(saved);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), first.readAll());
}

QTEST_MAIN(LoudspeakerWindows)
#include "tst_loudspeakers.moc"
