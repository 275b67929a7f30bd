/*
 * Drives the calculator's windows through Qt Test as a user would. Each test opens a Navigator on
 * a slope window, enters the calculator's entries and opens the drivers window. It then types into
 * fields or loads files, and checks three things: what the DriverSet holds, what the tables and
 * notes show, and what the MessageWatcher caught. The helpers below map a key such as "re",
 * "baffle" or "level" to its QLineEdit and to the value the run holds for it, so one data-driven
 * test covers every field. Other tests round-trip design files through a QTemporaryDir and run the
 * copied command line in a shell.
 */
#include "application.h"
#include "designfile.h"
#include "driverset.h"
#include "driverswindow.h"
#include "impedancefit.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "responseview.h"
#include "responsewindow.h"
#include "zma.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Texts = std::array<std::string, 7>;

// The woofer, midrange and tweeter of a three-way design, as typed.
const Texts threeWay = {"500", "8", "500", "3000", "8", "3000", "8"};

// A group's fields by their keys, in the order of their tables.
template <typename Fields, typename Key> QStringList keysOf(const Fields& fields, Key key)
{
    QStringList keys;
    for (const auto& field : fields)
        keys << QString::fromLatin1(std::invoke(key, field));
    return keys;
}
// A key's index here is the index of its line edit in a group's fields and of its entry in
// driverFields; fieldOf and heldValue both rely on that match, as they do for placeKeys and
// places.
const QStringList fieldKeys = keysOf(driverFields, &DriverField::key);
const QStringList placeKeys = keysOf(placeFields, [](const PlaceField& p) { return p.field.key; });
// Same order as the window's listening fields; the three are shared by every group.
const QStringList listeningKeys = {"baffle", "distance", "height"};
// The coils' resistance, then the optimiser's aims as the window orders them.
const QStringList aimKeys = {"level", "low", "high", "capacitors", "coils", "resistors", "load"};

// Any name but woofer or midrange, misspelled ones included, falls to the tweeter.
Group groupNamed(const QString& name)
{
    return name == "woofer" ? Group::Woofer : name == "midrange" ? Group::Midrange : Group::Tweeter;
}

// A group's field for a driver's key, or the baffle's or the listener's.
QLineEdit* fieldOf(DriversWindow* window, Group group, const QString& key)
{
    // The listener, coil, power and aim fields are not per group, so group is ignored for them.
    if (listeningKeys.contains(key))
        return window->listeningFields()[listeningKeys.indexOf(key)];
    if (key == "coil")
        return window->coilResistanceField();
    if (key == "power")
        return window->powerField();
    if (aimKeys.contains(key))
        return window->aimFields()[std::size_t(aimKeys.indexOf(key))];
    // Every other key must be a driver or place key; the place fields take whatever is not in
    // fieldKeys.
    const DriversWindow::GroupControls& controls = window->controls(group);
    return fieldKeys.contains(key) ? controls.fields[fieldKeys.indexOf(key)]
                                   : controls.places[placeKeys.indexOf(key)];
}

// What the run holds for a key of the woofer's driver, the baffle or the
// listener; 0 where it holds nothing.
double heldValue(const DriverSet& drivers, const QString& key)
{
    const Listening& listening = drivers.listening();
    const Aims& aims = drivers.aims();
    // Ordered as aimKeys: level, the band's low and high ends, the three tolerances, then the
    // least load. An unset optional or a missing band reads 0, so typing only the low end, which
    // leaves band empty, reads 0 for "low".
    const std::array<double, 7> aimed = {
        aims.targetLevel.value_or(0),    aims.band ? aims.band->low : 0,
        aims.band ? aims.band->high : 0, aims.tolerances.capacitors,
        aims.tolerances.coils,           aims.tolerances.resistors,
        aims.leastLoad.value_or(0)};
    if (key == "coil")
        return drivers.coilResistance();
    if (key == "power")
        return drivers.power();
    if (aimKeys.contains(key))
        return aimed[std::size_t(aimKeys.indexOf(key))];
    if (key == "baffle")
        return listening.baffleWidth.value_or(0);
    if (key == "distance")
        return listening.distance;
    if (key == "height")
        return listening.height.value_or(0);
    // Driver and place keys are read only from entries()[0], the woofer, so the field tests type
    // into the woofer's fields.
    const DriverParameters& parameters = drivers.entries()[0].parameters;
    // Picks the optional member by the same table the key was found in; for example "vb" selects
    // the member at its index in placeFields.
    const std::optional<double> DriverParameters::*value =
        fieldKeys.contains(key) ? driverFields[fieldKeys.indexOf(key)].value
                                : placeFields[placeKeys.indexOf(key)].field.value;
    // An unset parameter reads 0, which is how the data's kept column writes "not given".
    return (parameters.*value).value_or(0);
}

// A table's rows, each its cells separated by tabs.
QString rowsOf(const QTableWidget* table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* item = table->item(row, column);
            // A missing item, as under a spanned cell, joins as an empty string. A row spanned
            // across four columns therefore ends in three tabs.
            cells << (item ? item->text() : QString());
        }
        rows << cells.join('\t');
    }
    return rows.join('\n');
}

// A window of `slope` on the screen with the drivers window open, as a
// user has it after Ctrl+L.
std::unique_ptr<Navigator> openDrivers(Slope slope, const Texts& texts = threeWay)
{
    // show comes first, since current() is the window it opens. The entries are entered before the
    // drivers window, so each group starts with the calculator values its networks depend on.
    auto navigator = std::make_unique<Navigator>();
    navigator->show(slope);
    navigator->current()->enter(texts);
    navigator->showDrivers();
    return navigator;
}

// Types "group key=value,key=value;…" into the drivers window's fields.
void typeDrivers(DriversWindow* window, const QString& typed)
{
    // For "woofer re=4,le=0.32;tweeter re=6", the woofer's re gets "4" and its le "0.32", then the
    // tweeter's re gets "6".
    for (const QString& group : typed.split(';', Qt::SkipEmptyParts)) {
        const QString name = group.section(' ', 0, 0);
        for (const QString& pair : group.section(' ', 1).split(',', Qt::SkipEmptyParts)) {
            QLineEdit* field = fieldOf(window, groupNamed(name), pair.section('=', 0, 0));
            // Selecting all first makes the typed text replace the field's contents rather than
            // add to them.
            field->selectAll();
            QTest::keyClicks(field, pair.section('=', 1));
        }
    }
}

void choose(DriversWindow* window, const QString& networks)
{
    // A box is checked only if its name occurs in networks, so "" unchecks all three and the order
    // of names does not matter.
    const QStringList names = {"zobel", "notch", "lpad"};
    for (int i = 0; i < names.size(); ++i)
        window->networkChoices()[i]->setChecked(networks.contains(names[i]));
}

// A measured file, written where the test can read it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A failed open or a short write gives an empty path instead of failing the test at this
    // point.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// A measured impedance of a resistor.
QString writeZma(const QTemporaryDir& dir, const QByteArray& content)
{
    // Every call writes to the same name, so a second call replaces the first file; the messages
    // are checked for this name.
    return writeFile(dir, "driver.zma", content);
}

} // namespace

// The test object QTEST_MAIN runs; each _data slot feeds the slot of the same name without the
// suffix, one run per row.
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
    void tableShowsEveryPart();
    void measuredFileIsShownOrRefusedByName();
    void responseFileIsShownOrRefusedByName_data();
    void responseFileIsShownOrRefusedByName();
    void fieldsShowWhatIsSetAtOnce();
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

// Runs once, before any test slot.
void LoudspeakerWindows::initTestCase()
{
    identifyApplication();
}

void LoudspeakerWindows::driversWindowIsOneFromEveryWindow_data()
{
    // One row per slope, named by its decibels per octave.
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
    // The key click below is sent into this window, so it has to be active first.
    QVERIFY(QTest::qWaitForWindowActive(navigator.topLevel()));
    CrossoverWindow* window = navigator.current();
    QCOMPARE(window->showDriversAction()->text(), QStringLiteral("Високоговорители…"));
    // The action must belong to the window itself for its Ctrl+L shortcut to fire while the window
    // has focus.
    QVERIFY(window->actions().contains(window->showDriversAction()));
    // Ctrl+L pressed inside a calculator field, as a user types it.
    QTest::keyClick(window->controls().command1, Qt::Key_L, Qt::ControlModifier);
    DriversWindow* drivers = navigator.driversWindow();
    QVERIFY(drivers && drivers->isVisible());
    // Offscreen's screen, 800 pixels high, is shorter than the fields: the
    // window scrolls rather than reach below it.
    QVERIFY(drivers->frameGeometry().height() <= drivers->screen()->availableGeometry().height());
    // With the calculator active again, the action must bring back the same drivers window: the
    // pointer and the count of DriversWindow children both show there is one.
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
    // Each row types into the woofer's field for key, or the shared field. marked says whether the
    // field is flagged, and kept is what heldValue reads afterwards. keyClicks sends one character
    // at a time, so kept is the last prefix that was a number in range.
    QTest::newRow("a number") << "C"
                              << "re"
                              << "5.6" << false << 5.6;
    QTest::newRow("the locale's comma") << "bg"
                                        << "re"
                                        << "5,6" << false << 5.6;
    QTest::newRow("a point in a comma locale") << "bg"
                                               << "re"
                                               << "5.6" << false << 5.6;
    // In the C locale a comma is no decimal sign: "5" is held, "5," is marked, and 5 stays.
    QTest::newRow("a comma where the point is the locale's") << "C"
                                                             << "re"
                                                             << "5,6" << true << 5.0;
    QTest::newRow("letters") << "C"
                             << "qes"
                             << "0.4x" << true << 0.4;
    // spl takes no sign: "-" and "-3" are both refused, so nothing is held.
    QTest::newRow("a sign") << "C"
                            << "spl"
                            << "-3" << true << 0.0;
    QTest::newRow("two points") << "C"
                                << "fs"
                                << "3.8.1" << true << 3.8;
    // Re of 0 is marked and leaves Re unset, while Le of 0 is taken; both read 0, so marked is
    // what tells them apart.
    QTest::newRow("Re of 0") << "C"
                             << "re"
                             << "0" << true << 0.0;
    QTest::newRow("Le of 0") << "C"
                             << "le"
                             << "0" << false << 0.0;
    // "20" is taken and "201" is over the range, so 20 stays.
    QTest::newRow("above its range") << "C"
                                     << "spl"
                                     << "201" << true << 20.0;
    // The field takes 40 characters; the last number in range stands.
    QTest::newRow("thousands of digits") << "C"
                                         << "qms" << QString(400, '9') << true << 999.0;
    // No prefix of "0.005" is in r2's range, so nothing is held.
    QTest::newRow("R2 below its range") << "C"
                                        << "r2"
                                        << "0.005" << true << 0.0;
    // The box, the place, the baffle and the listener.
    QTest::newRow("Vas with the locale's comma") << "bg"
                                                 << "vas"
                                                 << "30,5" << false << 30.5;
    // Vb of 0 is refused, unlike Le's.
    QTest::newRow("Vb of 0") << "C"
                             << "vb"
                             << "0" << true << 0.0;
    QTest::newRow("a sign on Vas") << "C"
                                   << "vas"
                                   << "-3" << true << 0.0;
    // Vb's range reaches 9999 where qms stops at 999, so four nines stand here.
    QTest::newRow("Vb of thousands of digits") << "C"
                                               << "vb" << QString(400, '9') << true << 9999.0;
    QTest::newRow("fb with the locale's comma") << "bg"
                                                << "fb"
                                                << "35,5" << false << 35.5;
    QTest::newRow("Ql above its range") << "C"
                                        << "ql"
                                        << "101" << true << 10.0;
    // Unlike spl or vas, the place fields y and z take a leading minus.
    QTest::newRow("y below the baffle's centre") << "C"
                                                 << "y"
                                                 << "-120.5" << false << -120.5;
    QTest::newRow("z behind with a comma") << "bg"
                                           << "z"
                                           << "-12,5" << false << -12.5;
    // A minus is taken only in front: "1" stands, "1-" is marked.
    QTest::newRow("a minus inside y") << "C"
                                      << "y"
                                      << "1-2" << true << 1.0;
    // "-" alone holds nothing and "--" is marked, so 0 stays.
    QTest::newRow("two minus signs") << "C"
                                     << "z"
                                     << "--5" << true << 0.0;
    // "-50" is the last prefix inside z's range.
    QTest::newRow("z beyond its range") << "C"
                                        << "z"
                                        << "-501" << true << -50.0;
    QTest::newRow("letters in y") << "C"
                                  << "y"
                                  << "12a" << true << 12.0;
    QTest::newRow("a baffle") << "C"
                              << "baffle"
                              << "200" << false << 200.0;
    // Neither "4" nor "49" is wide enough, so no baffle width is held.
    QTest::newRow("a baffle too narrow") << "C"
                                         << "baffle"
                                         << "49" << true << 0.0;
    QTest::newRow("a sign on the baffle") << "C"
                                          << "baffle"
                                          << "-200" << true << 0.0;
    QTest::newRow("the listener's distance with a comma") << "bg"
                                                          << "distance"
                                                          << "1,5" << false << 1.5;
    // Distance is not optional: with no valid prefix it keeps its default of 2 m.
    QTest::newRow("a listener too near") << "C"
                                         << "distance"
                                         << "0.05" << true << 2.0;
    QTest::newRow("two points in the distance") << "C"
                                                << "distance"
                                                << "1.5.2" << true << 1.5;
    QTest::newRow("a listener below the baffle's centre") << "C"
                                                          << "height"
                                                          << "-300" << false << -300.0;
    QTest::newRow("a listener too high") << "C"
                                         << "height"
                                         << "5001" << true << 500.0;
    // Height is marked at four digits, so 999 stands.
    QTest::newRow("a height of thousands of digits")
        << "C"
        << "height" << QString(400, '9') << true << 999.0;
    // The coils and what the optimiser aims at.
    QTest::newRow("a coil's resistance with a comma") << "bg"
                                                      << "coil"
                                                      << "0,35" << false << 0.35;
    // "10" is in range for the coils' resistance and "10.5" is not.
    QTest::newRow("a coil too resistive") << "C"
                                          << "coil"
                                          << "10.5" << true << 10.0;
    QTest::newRow("a target level") << "C"
                                    << "level"
                                    << "85.5" << false << 85.5;
    // "15" is held and "151" is over the range.
    QTest::newRow("a target level too high") << "C"
                                             << "level"
                                             << "151" << true << 15.0;
    // One end alone is marked and aims.band stays empty, so low reads 0.
    QTest::newRow("a band of one end") << "C"
                                       << "low"
                                       << "100" << true << 0.0;
    QTest::newRow("a tolerance with letters") << "C"
                                              << "capacitors"
                                              << "5x" << true << 5.0;
    // "2" is held and "21" is over the tolerance's range.
    QTest::newRow("a tolerance too large") << "C"
                                           << "coils"
                                           << "21" << true << 2.0;
    // Neither "0" nor "0.4" reaches the least load, so nothing is held.
    QTest::newRow("a least load too small") << "C"
                                            << "load"
                                            << "0.4" << true << 0.0;
    QTest::newRow("an amplifier's power with a comma") << "bg"
                                                       << "power"
                                                       << "50,5" << false << 50.5;
    // "200" is held and "2001" is over the range.
    QTest::newRow("an amplifier beyond the range") << "C"
                                                   << "power"
                                                   << "2001" << true << 200.0;
}

void LoudspeakerWindows::fieldsMarkWhatTheyCannotTakeWithoutAMessage()
{
    QFETCH(QString, locale);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    QFETCH(double, kept);
    // The default locale is set before the window opens, so its fields read decimals by it.
    QLocale::setDefault(locale == "bg" ? QLocale(QLocale::Bulgarian) : QLocale::c());
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    QLineEdit* box = fieldOf(window, Group::Woofer, key);
    // A design file holds no number longer than the field takes.
    QCOMPARE(std::size_t(box->maxLength()), longestDriverNumber);
    box->setFocus();
    QTest::keyClicks(box, typed);

    // The flag, tooltip, accessible description and the window's Problem label must agree. All
    // stay empty when the text is taken; all carry the same explanation when it is not.
    QCOMPARE(box->property("invalid").toBool(), marked);
    QCOMPARE(box->toolTip().isEmpty(), !marked);
    QCOMPARE(box->accessibleDescription(), box->toolTip());
    QCOMPARE(window->findChild<QLabel*>("Problem")->text(), box->toolTip());
    // A refused character raises no message box; the explanation stays in the window.
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(heldValue(*navigator->drivers(), key), kept);
    // Text beyond maxLength is cut, so the 400-digit rows show only the field's length.
    QCOMPARE(box->text(), typed.left(box->maxLength()));
    // The default locale is process-wide, so it is put back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

void LoudspeakerWindows::networkValuesFollowTheFields_data()
{
    // Each group's parts as its table shows them, a row a line and its cells
    // separated by tabs, and a line the explanations under it hold.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("networks");
    QTest::addColumn<QString>("wooferParts");
    QTest::addColumn<QString>("wooferNote");
    QTest::addColumn<QString>("tweeterParts");
    QTest::addColumn<QString>("tweeterNote");
    // Rz is Re, 4 Ω, and Cz is Le / Re² = 0.32 mH / 16 Ω² = 20 µF. Each row's columns are the
    // value, the nearest single E12 part with its deviation, and a pair of E12 parts with theirs.
    // The tweeter, given nothing, gets only its own note.
    QTest::newRow("Zobel: Le / Re²") << "woofer re=4,le=0.32"
                                     << "zobel"
                                     << "Rz\t4 Ом\t3.9 (−2.5 %)\t2.2 + 1.8 (0.0 %)\n"
                                        "Cz\t20 µF\t22 (+10.0 %)\t10 + 10 (0.0 %)"
                                     << ""
                                     << ""
                                     << "Без високоговорител";
    QTest::newRow("Zobel without Le") << "woofer re=4"
                                      << "zobel"
                                      << ""
                                      << "Зобел: нужни са Re и Le"
                                      << ""
                                      << "Без високоговорител";
    // The expected values fit Rn = 6 × (1 + 0.5 / 2) = 7.5 Ω, Ln = 6 × 0.5 / (2π × 50) ≈ 9.55 mH
    // and Cn = 1 / (2π × 50 × 6 × 0.5) ≈ 1061.03 µF. Cn lies above the largest E12 value, so its
    // row shows none and the note names the range.
    QTest::newRow("notch") << "woofer re=6,fs=50,qes=0.5,qms=2"
                           << "notch"
                           << "Rn\t7.5 Ом\t8.2 (+9.3 %)\t6.8 + 0.68 (−0.3 %)\n"
                              "Ln\t9.55 mH\t10 (+4.7 %)\t6.8 + 2.7 (−0.5 %)\n"
                              "Cn\t1061.03 µF\tняма\t-"
                           << "Cn: в E12 няма стойност от 0.01 до 1000 µF."
                           << ""
                           << "";
    // In a box of a third of Vas, fs and Qes each double: Cn is a quarter.
    QTest::newRow("notch in a closed box") << "woofer re=6,fs=50,qes=0.5,qms=2,vas=30,vb=10"
                                           << "notch"
                                           << "Rn\t7.5 Ом\t8.2 (+9.3 %)\t6.8 + 0.68 (−0.3 %)\n"
                                              "Ln\t9.55 mH\t10 (+4.7 %)\t6.8 + 2.7 (−0.5 %)\n"
                                              "Cn\t265.26 µF\t270 (+1.8 %)\t-"
                                           << ""
                                           << ""
                                           << "";
    // For the closed box above, with Vas/Vb = 3, the factor √(1 + 3) = 2 gives fs = 100 and Qes =
    // 1. Cn = 1 / (2π × 100 × 6 × 1) ≈ 265.26 µF, while Ln and Rn keep their values. A port
    // frequency, by contrast, drops the notch altogether.
    QTest::newRow("notch in a vented box") << "woofer re=6,fs=50,qes=0.5,qms=2,vas=30,vb=10,fb=40"
                                           << "notch"
                                           << ""
                                           << "Режекторен филтър: не и за кутия с отвор"
                                           << ""
                                           << "";
    // Vas without Vb leaves the box out with a note, and the notch keeps its free-air values.
    QTest::newRow("half a box") << "woofer re=6,fs=50,qes=0.5,qms=2,vas=30"
                                << "notch"
                                << "Rn\t7.5 Ом\t8.2 (+9.3 %)\t6.8 + 0.68 (−0.3 %)\n"
                                   "Ln\t9.55 mH\t10 (+4.7 %)\t6.8 + 2.7 (−0.5 %)\n"
                                   "Cn\t1061.03 µF\tняма\t-"
                                << "Vas и Vb се вземат само заедно"
                                << ""
                                << "";
    // A box without fs, Qes and Qms gives no notch rows, only a note.
    QTest::newRow("a box without the resonance") << "woofer re=6,vas=30,vb=10"
                                                 << "notch"
                                                 << ""
                                                 << "Кутията се взема само с fs, Qes и Qms"
                                                 << ""
                                                 << "";
    // fs alone is not enough: no notch rows, and the tweeter still notes it has no driver.
    QTest::newRow("half a resonance") << "woofer re=6,fs=50"
                                      << "notch"
                                      << ""
                                      << "fs, Qes и Qms се вземат само заедно"
                                      << ""
                                      << "Без високоговорител";
    // The tweeter is 6 dB louder, so a = 10^(−6/20) ≈ 0.501 on the calculator's 8 Ω, not Re. That
    // gives Rs = 8 × (1 − a) ≈ 3.99 Ω and Rp = 8 × a / (1 − a) ≈ 8.04 Ω.
    QTest::newRow("L-pad on the more sensitive tweeter")
        << "woofer re=6,spl=87;midrange re=6,spl=87;tweeter re=6,spl=93"
        << "lpad"
        << ""
        << ""
        << "Rs\t3.99 Ом\t3.9 (−2.3 %)\t2.2 + 1.8 (+0.2 %)\n"
           "Rp\t8.04 Ом\t8.2 (+2.0 %)\t6.8 + 1.2 (−0.5 %)"
        << "";
    // One group without spl leaves both the woofer and the tweeter with the same note and no L-pad
    // rows.
    QTest::newRow("L-pad without every sensitivity")
        << "woofer re=6;midrange re=6,spl=87;tweeter re=6,spl=93"
        << "lpad"
        << ""
        << "L-pad: нужна е чувствителност"
        << ""
        << "L-pad: нужна е чувствителност";
    // With every box unchecked, the Zobel rows that typing produced are gone again.
    QTest::newRow("the choice undone") << "woofer re=4,le=0.32"
                                       << ""
                                       << ""
                                       << "Не е избрана корекция."
                                       << ""
                                       << "";
}

void LoudspeakerWindows::networkValuesFollowTheFields()
{
    QFETCH(QString, typed);
    QFETCH(QString, networks);
    QFETCH(QString, wooferParts);
    QFETCH(QString, wooferNote);
    QFETCH(QString, tweeterParts);
    QFETCH(QString, tweeterNote);
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::Second);
    DriversWindow* window = navigator->driversWindow();
    // Everything is chosen before typing and the row's choice after, so an unchecked network must
    // clear parts it already showed.
    choose(window, "zobel,notch,lpad");
    typeDrivers(window, typed);
    choose(window, networks);

    const DriversWindow::GroupControls& woofer = window->controls(Group::Woofer);
    const DriversWindow::GroupControls& tweeter = window->controls(Group::Tweeter);
    // Before the networks' parts, each filter's, none of them chosen.
    const auto withFilter = [](const QString& filter, const QString& networks) {
        QStringList rows = filter.split('\n');
        for (const QString& row : networks.split('\n', Qt::SkipEmptyParts))
            rows << row + "\t-";
        return rows.join('\n');
    };
    // The woofer's 500 Hz on 8 Ω fits C = 1 / (2√2 π × 500 × 8) ≈ 28.15 µF and L = √2 × 8 / (2π ×
    // 500) ≈ 3.6 mH. The tweeter's 3000 Hz gives 4.69 µF and 0.6 mH. 27 µF is 4.1 % under 28.15,
    // and 18 + 10 = 28 is 0.5 % under.
    QCOMPARE(rowsOf(woofer.networks), withFilter("C\t28.15 µF\t27 (−4.1 %)\t18 + 10 (−0.5 %)\t-\n"
                                                 "L\t3.6 mH\t3.9 (+8.2 %)\t1.8 + 1.8 (−0.1 %)\t-",
                                                 wooferParts));
    QCOMPARE(rowsOf(tweeter.networks),
             withFilter("C\t4.69 µF\t4.7 (+0.2 %)\t-\t-\n"
                        "L\t0.6 mH\t0.56 (−6.7 %)\t0.33 + 0.27 (−0.1 %)\t-",
                        tweeterParts));
    QVERIFY2(woofer.notes->text().contains(wooferNote), qPrintable(woofer.notes->text()));
    QVERIFY2(tweeter.notes->text().contains(tweeterNote), qPrintable(tweeter.notes->text()));
    // A group without all its values in the calculator window has none.
    navigator->current()->controls().command2->click();
    QCOMPARE(woofer.networks->rowCount(), 0);
    QVERIFY(woofer.notes->text().startsWith("Групата няма"));
}

// An L-pad for a tweeter of 10^308 ohms: its Rp is beyond a double.
void LoudspeakerWindows::partTooLargeForADoubleSaysSo()
{
    QLocale::setDefault(QLocale::c());
    Texts texts = threeWay;
    // 10^308 still fits in a double, whose largest is about 1.8 × 10^308. For the 0.5 dB pad, a ≈
    // 0.944, and Rp = Z × a / (1 − a) is about 17 times that.
    texts[6] = "1" + std::string(308, '0');
    const auto navigator = openDrivers(Slope::First, texts);
    DriversWindow* window = navigator->driversWindow();
    typeDrivers(window, "woofer re=6,spl=87;midrange re=6,spl=87;tweeter re=6,spl=87.5");
    choose(window, "lpad");
    const QTableWidget* tweeter = window->controls(Group::Tweeter).networks;
    const QString rows = rowsOf(tweeter);
    // At 6 dB the tweeter's filter takes one row, so Rs and Rp are rows 1 and 2. Rp's message
    // spans the last four cells, leaving three empty ones.
    QVERIFY2(rows.split('\n').contains("Rp\tРезултатът е твърде голям\t\t\t"), qPrintable(rows));
    // No cell may show an infinity in place of the message.
    QVERIFY2(!rows.contains("inf", Qt::CaseInsensitive), qPrintable(rows));
    // The message across the row, not cut to its column.
    QCOMPARE(tweeter->columnSpan(2, 1), 4);
}

void LoudspeakerWindows::tableShowsEveryPart()
{
    const auto navigator = openDrivers(Slope::Third);
    DriversWindow* window = navigator->driversWindow();
    typeDrivers(window, "woofer re=6,spl=87;midrange re=6,le=0.3,spl=90;tweeter re=6,spl=87");
    choose(window, "zobel,lpad");
    const QTableWidget* midrange = window->controls(Group::Midrange).networks;
    // The midrange is a band-pass of two 18 dB slopes, three parts each. Adding Rz, Cz and the
    // L-pad's Rs and Rp makes 10. Its pad applies because at 90 dB it is louder than both other
    // groups.
    QCOMPARE(midrange->rowCount(), 10);
    // QTRY waits for the layout to grow the table until all ten rows fit without scrolling.
    QTRY_VERIFY(midrange->viewport()->height() >= 10 * midrange->rowHeight(0));
}

void LoudspeakerWindows::measuredFileIsShownOrRefusedByName()
{
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    const DriversWindow::GroupControls& tweeter = window->controls(Group::Tweeter);
    // Fit stays disabled until a measurement is loaded.
    QVERIFY(!tweeter.fit->isEnabled());
    // The tooltip names the file, its frequency range and its count of points.
    window->loadMeasured(Group::Tweeter, writeZma(dir, "10 6 0\n20000 6 0\n"));
    QCOMPARE(window->controls(Group::Tweeter).measured->toolTip(),
             QStringLiteral("driver.zma: 10–20000 Hz, 2 точки"));

    // A magnitude of 0 on the second line refuses the file. The message names the file and the
    // line, and the two points loaded before are kept.
    window->loadMeasured(Group::Tweeter, writeZma(dir, "10 6 0\n20000 0 0\n"));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].text.contains("driver.zma") &&
                 watcher.messages[0].text.contains("ред 2"),
             qPrintable(watcher.messages[0].text));
    QCOMPARE(navigator->drivers()->entries()[2].measured.size(), std::size_t(2));
    QCOMPARE(navigator->drivers()->entries()[2].measured[1].magnitude, 6.0);

    // A resistor has no resonance to fit: the file is named, the fields stay empty.
    tweeter.fit->click();
    QTRY_COMPARE(watcher.messages.size(), 2);
    QVERIFY2(watcher.messages[1].text.contains("driver.zma"), qPrintable(watcher.messages[1].text));
    QCOMPARE(navigator->drivers()->entries()[2].parameters, DriverParameters());

    // The fit of a woofer's measurement, as if typed into its fields.
    const QString woofer = QFINDTESTDATA("../data/woofer.zma");
    QVERIFY(!woofer.isEmpty());
    window->loadMeasured(Group::Woofer, woofer);
    // The expected parameters come from fitting the same file directly; the window's result must
    // equal them exactly.
    const auto fit =
        fitImpedance(std::get<std::vector<ImpedancePoint>>(readZma(woofer.toStdString())));
    const DriverParameters& fitted = std::get<ImpedanceFit>(fit).driver;
    window->controls(Group::Woofer).fit->click();
    // Fit is disabled as soon as it is clicked and enabled once the result is in, which QTRY waits
    // for.
    QVERIFY(!window->controls(Group::Woofer).fit->isEnabled());
    QTRY_COMPARE(navigator->drivers()->entries()[0].parameters, fitted);
    // The re field, fields[0], shows the fitted Re as driverNumberText writes it.
    QCOMPARE(window->controls(Group::Woofer).fields[0]->text(),
             QString::fromStdString(driverNumberText(*fitted.re)));
    QVERIFY(window->controls(Group::Woofer).fit->isEnabled());

    // Remove clears the points and the label, and disables Fit again.
    tweeter.remove->click();
    QVERIFY(navigator->drivers()->entries()[2].measured.empty());
    QVERIFY(tweeter.measured->text().isEmpty());
    QVERIFY(!tweeter.fit->isEnabled());
}

void LoudspeakerWindows::responseFileIsShownOrRefusedByName_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("refused");
    QTest::addColumn<QString>("line"); // where the refused file goes wrong
    // The first file's "*" line is not counted, leaving three points with phase. The second file
    // has two columns, so its phase is taken as minimum phase. Its refused partner goes wrong at
    // its third line, which lacks the phase the lines before it have.
    QTest::newRow("measured phase, a frequency of 0")
        << QByteArray("* Freq\tSPL\tPhase\n10 80 0\n1000 85 -30\n20000 82 -90\n")
        << "driver.frd: 10–20000 Hz, 3 точки, измерена фаза" << QByteArray("10 80 0\n0 85 0\n")
        << "ред 2";
    QTest::newRow("minimum phase, a line without its phase")
        << QByteArray("10,80\n1000,85\n20000,82\n")
        << "driver.frd: 10–20000 Hz, 3 точки, минимална фаза"
        << QByteArray("10 80 0\n20 81 5\n30 85\n") << "ред 3";
}

void LoudspeakerWindows::responseFileIsShownOrRefusedByName()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(QByteArray, refused);
    QFETCH(QString, line);
    QLocale::setDefault(QLocale::c());
    QTemporaryDir dir;
    MessageWatcher watcher;
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    const DriversWindow::GroupControls& woofer = window->controls(Group::Woofer);
    // The infinite-baffle box is disabled until a response is loaded.
    QVERIFY(!woofer.infiniteBaffle->isEnabled());
    window->loadResponse(Group::Woofer, writeFile(dir, "driver.frd", content));
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(woofer.response->text(), shown);
    QVERIFY(woofer.infiniteBaffle->isEnabled() && !woofer.infiniteBaffle->isChecked());
    // Copied so the refused file below can be checked to change nothing.
    const MeasuredResponse loaded = navigator->drivers()->entries()[0].response;
    QCOMPARE(loaded.points.size(), std::size_t(3));
    // Without Re or a measured impedance the group has no driver to take it.
    QVERIFY2(woofer.notes->text().contains("Характеристиката се взема само с Re"),
             qPrintable(woofer.notes->text()));

    // A refused file keeps both the response loaded before and its label.
    window->loadResponse(Group::Woofer, writeFile(dir, "driver.frd", refused));
    QCOMPARE(watcher.messages.size(), 1);
    QVERIFY2(watcher.messages[0].text.contains("driver.frd") &&
                 watcher.messages[0].text.contains(line),
             qPrintable(watcher.messages[0].text));
    QCOMPARE(navigator->drivers()->entries()[0].response, loaded);
    QCOMPARE(woofer.response->text(), shown);

    // Measured as makers publish it: a change of the design, as a field's is.
    QSignalSpy changed(navigator->drivers(), &DriverSet::changed);
    woofer.infiniteBaffle->click();
    QVERIFY(navigator->drivers()->entries()[0].response.infiniteBaffle);
    QCOMPARE(changed.size(), 1);

    // Removing the response also unchecks and disables the infinite-baffle box.
    woofer.removeResponse->click();
    QVERIFY(navigator->drivers()->entries()[0].response.points.empty());
    QVERIFY(woofer.response->text().isEmpty());
    QVERIFY(!woofer.infiniteBaffle->isEnabled() && !woofer.infiniteBaffle->isChecked());
}

// A design taken at once, as a file gives it, fills every field; an
// emptied field is the default again.
void LoudspeakerWindows::fieldsShowWhatIsSetAtOnce()
{
    // Bulgarian, so decimals must show with a comma.
    QLocale::setDefault(QLocale(QLocale::Bulgarian));
    const auto navigator = openDrivers(Slope::First);
    Design design;
    // Designated initializers leave every other parameter unset.
    design.drivers[1].parameters = {.re = 5.8, .vas = 12.5, .vb = 8, .y = -120.5, .z = 30};
    design.drivers[1].response = {{{20, 85, 0}, {20000, 83, 0}}, false};
    design.drivers[1].responseName = "mid.frd";
    // Baffle width 200, distance 1.5, height −300, in the order of the three listening fields.
    design.listening = {200, 1.5, -300};
    navigator->drivers()->setAll(design);

    DriversWindow* window = navigator->driversWindow();
    QStringList shown;
    // The driver and place keys are read from the midrange group; the last three come from the
    // shared fields.
    for (const char* key : {"re", "vas", "vb", "y", "z", "baffle", "distance", "height"})
        shown << fieldOf(window, Group::Midrange, key)->text();
    QCOMPARE(shown.join(' '), QStringLiteral("5,8 12,5 8 -120,5 30 200 1,5 -300"));
    QCOMPARE(window->controls(Group::Midrange).response->text(),
             QStringLiteral("mid.frd: 20–20000 Hz, 2 точки, минимална фаза"));
    // Nothing changed on the way.
    QCOMPARE(navigator->drivers()->entries(), design.drivers);
    QCOMPARE(navigator->drivers()->listening(), design.listening);

    // Emptied, the listener is 2 m away at the height of the highest group.
    fieldOf(window, Group::Midrange, "distance")->clear();
    fieldOf(window, Group::Midrange, "height")->clear();
    // The baffle, not cleared, stays at 200.
    QCOMPARE(navigator->drivers()->listening(), (Listening{200, 2, std::nullopt}));
    QLocale::setDefault(QLocale::c());
}

void LoudspeakerWindows::driversSurviveASwitch()
{
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::First);
    DriversWindow* window = navigator->driversWindow();
    typeDrivers(window, "woofer re=5.6,le=0.42;tweeter re=4.8");
    choose(window, "zobel");
    const DriverEntries before = navigator->drivers()->entries();

    // command4 puts a third-order window with empty entries in place of the first-order one.
    navigator->current()->controls().command4->click();
    // The old window is deleted later; running the deferred deletes here proves the drivers window
    // and the DriverSet outlive it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(navigator->current()->slope(), Slope::Third);
    QCOMPARE(navigator->current()->entryTexts(), Texts());
    QCOMPARE(navigator->drivers()->entries(), before);
    QVERIFY(navigator->drivers()->networks().zobel);
    QCOMPARE(navigator->driversWindow(), window);
    // fields[1] is le, second after re in fieldKeys.
    QCOMPARE(window->controls(Group::Woofer).fields[1]->text(), QStringLiteral("0.42"));
}

void LoudspeakerWindows::responseDescribesTheLoadOnceADriverIsGiven()
{
    QLocale::setDefault(QLocale::c());
    const auto navigator = openDrivers(Slope::Second);
    // The response window is open before any driver is given, so its description must update by
    // itself.
    navigator->current()->showResponseAction()->trigger();
    ResponseWindow* response = navigator->current()->responseWindow();
    QVERIFY(response);
    const QString before = response->view()->accessibleDescription();
    // No load is described while no group has a driver.
    QVERIFY2(!before.contains("Товар"), qPrintable(before));

    typeDrivers(navigator->driversWindow(), "woofer re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1");
    // The description changes after the typing, which QTRY waits for.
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
    // The first line is the command line: slope in dB, each group's entries as typed, the drivers
    // given, the Zobel, and the E12 series.
    QCOMPARE(lines[0],
             "brelkot --slope 6 --woofer 500,8 --midrange 500,3000,8 --tweeter 3000,8 "
             "--woofer-driver re=5.6,le=0.42 --tweeter-driver re=4.8 --zobel --series E12");
    // Rz equals Re, 5.6 Ω, which E12 holds exactly, so its deviation is 0.0 %.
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
    // In the copied command the comma appears as \, and the backslash as \\. The check stops
    // before the quotes, which the shell run below must pass through.
    QVERIFY2(command.contains("zma=" + dir.path() + "/бас\\, измерен\\\\"), qPrintable(command));

    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 C locale keeps the Cyrillic name and the output the same in the shell.
    environment.insert("LC_ALL", "C.UTF-8");
    // The built program's folder goes first on PATH, so the command's first word runs it.
    environment.insert("PATH", QFileInfo(BRELKOT_PROGRAM).path() + ':' + environment.value("PATH"));
    shell.setProcessEnvironment(environment);
    shell.start("sh", {"-c", command});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
    QCOMPARE(shell.exitCode(), 0);
    // The program's output must equal the rest of the clipboard, line for line.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), lines.join('\n'));
}

void LoudspeakerWindows::designRoundTripsInEveryWindow_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<bool>("measured");
    // Two rows per slope: data-sheet values only, or with a measured tweeter file as well.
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
    // An empty midrange entry and impedances other than threeWay's, so the file must carry blanks
    // and changed values.
    const Texts typed = {"500", "8", "", "3000", "6", "3000", "4"};
    const auto navigator = openDrivers(slope, typed);
    typeDrivers(navigator->driversWindow(), "woofer re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1");
    choose(navigator->driversWindow(), "notch,lpad");
    QTest::keyClicks(navigator->driversWindow()->powerField(), "250");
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
    // Zobel off, notch and L-pad on, as chosen before saving.
    QCOMPARE(navigator->drivers()->networks(), (NetworkChoices{false, true, true}));
    QCOMPARE(navigator->drivers()->power(), 250.0);
    QCOMPARE(navigator->driversWindow()->powerField()->text(), QStringLiteral("250"));
    QCOMPARE(navigator->driversWindow()->controls(Group::Woofer).fields[0]->text(),
             QStringLiteral("5.6"));
    // Only the measured rows show a file name on the tweeter.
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
    // Plain text is refused at its first line. The row cut short checks only that some line is
    // named.
    QTest::newRow("not JSON") << QByteArray("re=5.6\n") << "ред 1";
    QTest::newRow("cut short") << QByteArray("{\n\"program\": \"brelkot\",\n\"format\": 1,\n")
                               << "ред ";
    QTest::newRow("another program's")
        << QByteArray(R"({"program": "other", "format": 1})") << "brelkot";
    QTest::newRow("a newer format")
        << QByteArray(R"({"program": "brelkot", "format": 99})") << "по-нова";
    // An entry the calculator's field would refuse, "50a", refuses the whole file.
    QTest::newRow("an entry the box would reject")
        << QByteArray(R"({"program": "brelkot", "format": 1, "slope": 6,
"entries": {"woofer": ["50a", "8"], "midrange": ["", "", ""], "tweeter": ["", ""]}})")
        << "ред";
    // Re of 0 is out of range, and the message names the key.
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
    // The content column doubles as a switch: "missing", "folder" and "large" pick the cases, and
    // anything else is written as the file.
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

    // openDesign fails. The message, the current window, its entries and the drivers are then
    // checked unchanged.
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
    // Shadows the namespace's choose inside this test.
    const auto choose = [&](Qt::Key key, const QString& title) {
        // The shortcut below reaches the calculator only while its window is active.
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
    // The file may be written after accept returns, so its existence is waited for.
    QTRY_VERIFY(QFile::exists(path));

    // A first-order window and empty drivers, so opening must visibly restore the third order and
    // the tweeter's Re.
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
    // writeDesign's result is false when it has written the file.
    QVERIFY(!writeDesign(opened.toStdString(), design));
    Navigator navigator;
    navigator.show(Slope::First);
    // Opening into a first-order window and saving again must give the same bytes, the E6 series
    // and the measured file's name included.
    QVERIFY(navigator.openDesign(opened));
    navigator.saveDesign(saved);
    QFile first(opened), second(saved);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), first.readAll());
}

// Creates the application and runs each private slot in order.
QTEST_MAIN(LoudspeakerWindows)
#include "tst_loudspeakers.moc"
