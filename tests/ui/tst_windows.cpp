/*
 * Drives the calculator windows through simulated keys, mouse clicks, clipboard pastes and posted
 * events, then checks the stored values, result texts, messages, response window, saved and
 * printed output, window placement and program exit. Windows come either straight from makeWindow
 * or, where the top-level window matters, from a Navigator that swaps one calculator for another.
 * Helpers in the unnamed namespaces feed input (typeInto, paste, click) and read state back
 * (storedValue, resultTexts, widgetsOf), and some measure contrast and centring. Tests that print
 * numbers first reset the default locale to C, because that setting persists between tests. Window
 * counts are taken only after pending deferred deletes are flushed. Tests that end the program run
 * its event loop through runEventLoop, which caps the run at five seconds.
 */
#include "application.h"
#include "buildsheet.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "messagewatcher.h"
#include "navigator.h"
#include "responseview.h"
#include "responsewindow.h"
#include "slopecolumns.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointingDevice>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Takes ownership of the window that createWindow returns, so each test's window is destroyed when
// the test returns.
std::unique_ptr<CrossoverWindow> makeWindow(Slope slope)
{
    return std::unique_ptr<CrossoverWindow>(createWindow(slope));
}

void paste(QLineEdit* target, const QString& text)
{
    // Puts the whole text on the system clipboard and replaces the box's content with one Ctrl+V.
    // The box therefore sees the text in a single edit, where keyClicks would type it one
    // character at a time. The clipboard's earlier content is lost, so the copy test sets its own
    // marker later.
    QGuiApplication::clipboard()->setText(text);
    target->selectAll();
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// The value the entry box of `input` feeds.
double storedValue(const CrossoverWindow& window, int input)
{
    // The input's `value` is a pointer to a member of the values struct, and `.*` applies it to
    // the model's current values. In Form3, for example, the seventh box feeds rvg2, as
    // longLeadingZerosStoreTheNumber checks.
    return window.model().values().*window.model().crossover().inputs[input].value;
}

// Every widget of a class in existence, top-level or inside another.
template <class Widget> QList<Widget*> widgetsOf()
{
    // allWidgets still lists widgets whose deletion is only scheduled, so callers flush
    // DeferredDelete before counting. qobject_cast needs Widget to carry Q_OBJECT.
    QList<Widget*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* typed = qobject_cast<Widget*>(widget))
            found << typed;
    }
    return found;
}

QList<CrossoverWindow*> slopeWindows()
{
    return widgetsOf<CrossoverWindow>();
}

// The most slope windows on show in the top-level window whenever another one
// is put into it.
class ChildCounter : public QObject
{
public:
    // Must be built before the action it watches, and the top-level widget must outlive it, since
    // only a raw pointer is kept.
    explicit ChildCounter(QWidget* topLevel) : m_topLevel(topLevel)
    {
        topLevel->installEventFilter(this);
    }
    int mostShown() const { return m_most; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildAdded fires when a widget is given this parent, which can be before the widget is
        // shown. Counting the direct children not hidden at that moment tells whether the old
        // calculator was still showing when the new one was attached. A count of 1 at any addition
        // leaves mostShown at 1, and the switching test expects 0.
        if (watched == m_topLevel && event->type() == QEvent::ChildAdded) {
            const auto children = m_topLevel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            m_most =
                std::max(m_most, int(std::count_if(children.begin(), children.end(),
                                                   [](QWidget* w) { return !w->isHidden(); })));
        }
        // The filter only observes: returning false lets the top-level widget handle the event as
        // usual.
        return false;
    }

private:
    QWidget* m_topLevel;
    int m_most = 0;
};

// The window is placed, frame and all, where a box of its client area's size
// sits centred on the screen, to the half pixel.
QString centreMismatch(const QWidget* window)
{
    // Example: an available area of 1920×1040 at 0,0 has its centre at 960,520, and a 794×568
    // window at 563,236 gives 563+397 = 960 and 236+284 = 520, so it matches. The 0.5 tolerance
    // absorbs the half pixel left over when a size is odd.
    const QPointF centre = QRectF(window->screen()->availableGeometry()).center();
    const QPointF placed = QPointF(window->pos()) + QPointF(window->width(), window->height()) / 2;
    if (std::abs(placed.x() - centre.x()) <= 0.5 && std::abs(placed.y() - centre.y()) <= 0.5)
        return {};
    return QString("window centre %1,%2 screen centre %3,%4")
        .arg(placed.x())
        .arg(placed.y())
        .arg(centre.x())
        .arg(centre.y());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white),
// as the accessibility guidelines reckon it.
double contrastRatio(QColor a, QColor b)
{
    const auto luminance = [](QColor colour) {
        const auto linear = [](double value) {
            // Converts an sRGB channel in 0..1 to linear light. Values at or below 0.04045 lie on
            // the straight segment, and the rest use the 2.4 power curve.
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        // The weights sum to 1, so a grey's luminance equals its linear channel value. The dark
        // face grey 53,53,53 gives 53/255 ≈ 0.208, which becomes about 0.036 linear.
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    // The lighter luminance always goes on top, so the order of the arguments does not matter.
    // White against black gives 1.05/0.05 = 21, and white against grey 53 gives about 1.05/0.086 ≈
    // 12.3.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The contrast of a text box's text against its face, as drawn: the face is
// the colour of most of the inside, the text the pixel that stands out most.
double textContrast(QWidget* box)
{
    // grab renders the widget as it is drawn, with the palette group it is in, so a disabled box
    // is measured in its disabled colours. The loops skip the outermost pixel on every side, which
    // keeps the frame out of the count.
    const QImage image = box->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x)
            ++counts[image.pixel(x, y)];
    }
    // The face is the most frequent colour. Starting from 0 works because counts.value(0) is 0
    // when that colour does not occur. With fewer than three rows or columns nothing is counted
    // and the result stays 1.
    QRgb face = 0;
    for (auto [colour, count] : counts.asKeyValueRange()) {
        if (count > counts.value(face))
            face = colour;
    }
    double most = 1;
    // Taking the largest ratio against the face picks the strongest anti-aliased text pixel. A box
    // of one colour only gives 1.
    for (auto [colour, count] : counts.asKeyValueRange())
        most = std::max(most, contrastRatio(QColor(face), QColor(colour)));
    return most;
}

// The texts typed into the seven entry boxes in the order of the inputs
// (woofer fc, R; midrange fc1, fc2, R; tweeter fc, R), empty where nothing is
// typed; and the texts of the result boxes in the order of the results.
using Typed = QStringList;
using Shown = QStringList;

// With Form2 this input gives the copied command line that the copy test expects. With Form3 it
// gives the twelve results in calculateWritesEachResultIntoItsBox.
const Typed fullExample = {"500", "8", "500", "3000", "8", "3000", "8"};

} // namespace

// Each private slot is a test function. Qt Test runs a `_data` slot before the slot of the same
// name and then runs that test once per row. initTestCase runs once, before all of them.
class WindowBehaviour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typingStoresEveryIntermediateNumber_data();
    void typingStoresEveryIntermediateNumber();
    void rejectedTextEmptiesTheBoxAndShowsOneMessage_data();
    void rejectedTextEmptiesTheBoxAndShowsOneMessage();
    void oversizedNumberIsKeptOnlyByTheTolerantBox_data();
    void oversizedNumberIsKeptOnlyByTheTolerantBox();
    void outputBoxesTakeNoTyping_data();
    void outputBoxesTakeNoTyping();
    void calculateWritesEachResultIntoItsBox_data();
    void calculateWritesEachResultIntoItsBox();
    void resultsUseTheLocalesDecimalSeparator();
    void resultsStayReadableInLightAndDarkPalettes_data();
    void resultsStayReadableInLightAndDarkPalettes();
    void clearEmptiesEveryBoxAndResetsTheValues_data();
    void clearEmptiesEveryBoxAndResetsTheValues();
    void resultTooLargeShowsAMessageAndKeepsEarlierResults();
    void extremeResultsShowAsTheRulesSay_data();
    void extremeResultsShowAsTheRulesSay();
    void longLeadingZerosStoreTheNumber();
    void copyTakesTheLastCalculationUnlessTextIsSelected_data();
    void copyTakesTheLastCalculationUnlessTextIsSelected();
    void responseWindowIsOneAndGoesWithItsCalculation_data();
    void responseWindowIsOneAndGoesWithItsCalculation();
    void responseIsSavedWholeOrNotAtAll_data();
    void responseIsSavedWholeOrNotAtAll();
    void sheetIsPrintedAPagePerPage();
    void windowOpensCentredWithTheFocusOnCalculate_data();
    void windowOpensCentredWithTheFocusOnCalculate();
    void switchingLandsOnAFreshWindowAndLeavesExactlyOne_data();
    void switchingLandsOnAFreshWindowAndLeavesExactlyOne();
    void inputArrivingInOneBatchLandsOnTheRightWindow_data();
    void inputArrivingInOneBatchLandsOnTheRightWindow();
    void closingTheWindowEndsTheProgram();
    void exitButtonEndsTheProgram_data();
    void exitButtonEndsTheProgram();
};

void WindowBehaviour::initTestCase()
{
    // Runs once before the first test, so whatever it sets on the application is in place for
    // every window the tests build.
    identifyApplication();
}

namespace {

void typeInto(CrossoverWindow& window, const Typed& typed)
{
    // Entry i goes into input box i, key by key. An empty entry types nothing, and a list shorter
    // than the boxes leaves the later boxes untouched.
    for (int i = 0; i < typed.size(); ++i)
        QTest::keyClicks(window.controls().inputs[i], typed[i]);
}

void click(QPushButton* button)
{
    // A left click at the button's centre. The tests read results right after it returns.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the program's event loop, as main() does, until it ends or five
// seconds pass; returns its exit code, or -1 on time-out.
int runEventLoop()
{
    QTimer timeout;
    timeout.setSingleShot(true);
    // Ends the loop with -1 if the program has not quit within 5000 ms. A normal quit returns 0.
    // The timer is local, so it is gone before any later test runs.
    QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    timeout.start(5000);
    return QApplication::exec();
}

Shown resultTexts(const CrossoverWindow& window)
{
    // Texts in the order of controls().results, which gives 4, 8 and 12 entries for Form1, Form2
    // and Form3.
    Shown texts;
    for (const QLineEdit* box : window.controls().results)
        texts << box->text();
    return texts;
}

} // namespace

void WindowBehaviour::typingStoresEveryIntermediateNumber_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<int>("input");
    // With false, forEveryBox calls back once per input box of every slope, and the name becomes
    // the row name. With true, as in outputBoxesTakeNoTyping_data, it walks the result boxes
    // instead.
    forEveryBox(false, [](Slope slope, int input, const QByteArray& name) {
        QTest::newRow(name) << slope << input;
    });
}

void WindowBehaviour::typingStoresEveryIntermediateNumber()
{
    QFETCH(Slope, slope);
    QFETCH(int, input);
    MessageWatcher watcher;
    auto window = makeWindow(slope);
    QLineEdit* target = window->controls().inputs[input];

    // "12" stores 12, one Backspace leaves "1" and stores 1, and a second Backspace empties the
    // box but keeps 1. An empty box never resets the stored value. Selecting all and deleting in
    // one edit likewise keeps 12, and no step raises a message.
    QTest::keyClicks(target, "12");
    QCOMPARE(storedValue(*window, input), 12.0);
    QTest::keyClick(target, Qt::Key_Backspace);
    QCOMPARE(storedValue(*window, input), 1.0);
    QTest::keyClick(target, Qt::Key_Backspace);
    QCOMPARE(target->text(), QString());
    QCOMPARE(storedValue(*window, input), 1.0);

    QTest::keyClicks(target, "12");
    target->selectAll();
    QTest::keyClick(target, Qt::Key_Delete);
    QCOMPARE(storedValue(*window, input), 12.0);
    QVERIFY(watcher.messages.isEmpty());
}

void WindowBehaviour::rejectedTextEmptiesTheBoxAndShowsOneMessage_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    forEveryBox(false, [](Slope slope, int input, const QByteArray& name) {
        // Every box gets "12a". The extra rows, all on Form1's first box, cover decimals with
        // either separator, signs, exponent form, letters, a unit sign, a leading or trailing
        // space and a full-width digit.
        QTest::newRow(name + "/12a") << slope << input << "12a";
    });
    for (const char* text : {"12.5", "12,5", "-5", "+5", "1e3", "abc", "5Ω", " 5", "5 ", "５"})
        QTest::addRow("Form1/Ниски fc/%s", text) << Slope::First << 0 << QString::fromUtf8(text);
}

void WindowBehaviour::rejectedTextEmptiesTheBoxAndShowsOneMessage()
{
    QFETCH(Slope, slope);
    QFETCH(int, input);
    QFETCH(QString, text);
    MessageWatcher watcher;
    auto window = makeWindow(slope);
    QLineEdit* target = window->controls().inputs[input];
    // Typing "7" first lets the test see that a rejected paste keeps the earlier value rather than
    // storing something new.
    QTest::keyClicks(target, "7");

    paste(target, text);

    // Because the text arrives in one paste, exactly one message is expected: an application-modal
    // information box with a single button.
    QCOMPARE(target->text(), QString());
    QCOMPARE(storedValue(*window, input), 7.0);
    QCOMPARE(watcher.messages.size(), 1);
    const MessageWatcher::Message& message = watcher.messages.first();
    QCOMPARE(message.title, QString(" Error !!"));
    QCOMPARE(message.text, QString("Моля въвеждайте само числа"));
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(message.buttonCount, 1);
    QVERIFY(message.applicationModal);
}

void WindowBehaviour::oversizedNumberIsKeptOnlyByTheTolerantBox_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("oversized");
    // 1 followed by 309 zeros is 1e309, just above the largest double, which is about 1.8e308. The
    // 100000 nines are far above it.
    const QString justTooLarge = "1" + QString(309, '0');
    const QString hundredThousandDigits = QString(100000, '9');
    forEveryBox(false, [&](Slope slope, int input, const QByteArray& name) {
        QTest::newRow(name + "/310 digits") << slope << input << justTooLarge;
        QTest::newRow(name + "/100000 digits") << slope << input << hundredThousandDigits;
    });
}

void WindowBehaviour::oversizedNumberIsKeptOnlyByTheTolerantBox()
{
    QFETCH(Slope, slope);
    QFETCH(int, input);
    QFETCH(QString, oversized);
    MessageWatcher watcher;
    auto window = makeWindow(slope);
    QLineEdit* target = window->controls().inputs[input];
    // The expectation comes from the same crossover table the window is built from. A tolerant box
    // keeps the text without a message, and any other box empties and shows one message. The
    // stored 7 stays either way.
    const bool tolerant = crossover(slope).inputs[input].errorTolerant;
    QTest::keyClicks(target, "7");

    paste(target, oversized);

    QCOMPARE(storedValue(*window, input), 7.0);
    QCOMPARE(target->text(), tolerant ? oversized : QString());
    QCOMPARE(watcher.messages.size(), tolerant ? 0 : 1);
}

void WindowBehaviour::outputBoxesTakeNoTyping_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<int>("result");
    forEveryBox(true, [](Slope slope, int result, const QByteArray& name) {
        QTest::newRow(name) << slope << result;
    });
}

void WindowBehaviour::outputBoxesTakeNoTyping()
{
    QFETCH(Slope, slope);
    QFETCH(int, result);
    auto window = makeWindow(slope);
    // The window is shown so that the click reaches a visible widget and focus can be observed. A
    // result box must neither take focus nor accept the typed "5".
    window->show();
    QLineEdit* target = window->controls().results[result];

    QTest::mouseClick(target, Qt::LeftButton);
    QTest::keyClicks(target, "5");
    QVERIFY(!target->hasFocus());
    QCOMPARE(target->text(), QString());
}

void WindowBehaviour::calculateWritesEachResultIntoItsBox_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<Shown>("shown");
    // The first result box's tooltip: the parts of the E12 series for it.
    QTest::addColumn<QString>("hint");

    // Form1 is given all seven texts but has four results. The row without fc2 types only fc1 and
    // R for the midrange, so no result and no hint appear.
    QTest::newRow("Form1") << Slope::First << Typed{"3000", "8", "500", "5000", "8", "5000", "6"}
                           << Shown{"0.42", "39.81", "0.25", "5.31"}
                           << "E12: най-близо 0.39 mH (−8.2 %), двойка 0.39 + 0.033 mH (−0.4 %)";
    QTest::newRow("Form1/midrange without fc2")
        << Slope::First << Typed{"", "", "500", "", "8"} << Shown{"", "", "", ""} << "";
    QTest::newRow("Form2") << Slope::Second << Typed{"3000", "8", "500", "5000", "8", "5000", "6"}
                           << Shown{"4.69", "0.6", "28.15", "2.81", "0.36", "3.6", "3.75", "0.27"}
                           << "E12: най-близо 4.7 µF (+0.2 %)";
    QTest::newRow("Form3") << Slope::Third << fullExample
                           << Shown{"53.08", "3.82", "1.27", "26.54", "79.62", "8.85",
                                    "0.64",  "0.21", "1.91", "4.42",  "13.27", "0.32"}
                           << "E12: най-близо 56 µF (+5.5 %), двойка 47 + 5.6 µF (−0.9 %)";
}

void WindowBehaviour::calculateWritesEachResultIntoItsBox()
{
    QFETCH(Slope, slope);
    QFETCH(Typed, typed);
    QFETCH(Shown, shown);
    QFETCH(QString, hint);
    // With the C locale the decimal point is '.', as in the Shown lists. The default locale
    // persists across tests, so each test that depends on it sets it.
    QLocale::setDefault(QLocale::c());
    auto window = makeWindow(slope);
    typeInto(*window, typed);

    click(window->controls().command1);

    QCOMPARE(resultTexts(*window), shown);
    // A screen reader is told what the tooltip shows.
    QCOMPARE(window->controls().results[0]->toolTip(), hint);
    QCOMPARE(window->controls().results[0]->accessibleDescription(), hint);
    // Calculate must leave every entry box exactly as typed.
    for (int i = 0; i < typed.size(); ++i)
        QCOMPARE(window->controls().inputs[i]->text(), typed[i]);
}

void WindowBehaviour::resultsUseTheLocalesDecimalSeparator()
{
    // The Bulgarian locale uses ',' as the decimal separator. Only the midrange is typed, so the
    // woofer and tweeter boxes stay empty.
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    Form1 window;
    typeInto(window, {"", "", "500", "5000", "8"});
    click(window.controls().command1);
    // Reset before comparing, because a failing QCOMPARE returns at once and would otherwise leave
    // the locale set for the tests after it.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(resultTexts(window), (Shown{"", "39,81", "0,25", ""}));
}

void WindowBehaviour::resultsStayReadableInLightAndDarkPalettes_data()
{
    QTest::addColumn<Slope>("slope");
    // Light, dark from the start, or the desktop turned dark while it runs.
    QTest::addColumn<QByteArray>("theme");
    // One row per theme and slope, named for example "dark/" followed by the window's name.
    for (const QByteArray theme : {"light", "dark", "dark later"}) {
        for (Slope slope : slopes)
            QTest::newRow(theme + '/' + windowName(slope)) << slope << theme;
    }
}

void WindowBehaviour::resultsStayReadableInLightAndDarkPalettes()
{
    QFETCH(Slope, slope);
    QFETCH(QByteArray, theme);
    const QPalette light = QApplication::palette();
    // The guard puts back the starting palette even when a check returns early, so later tests see
    // the light palette.
    const auto restore = qScopeGuard([light] { QApplication::setPalette(light); });
    // Qt's own palette for a dark window face: light text on black boxes.
    const auto turnDark = [] {
        // Both the button and window colours are set to grey 53, and QPalette derives the
        // remaining roles from them.
        QApplication::setPalette(QPalette(QColor(53, 53, 53), QColor(53, 53, 53)));
    };
    // "dark" applies before the window exists. "dark later" applies after Calculate, while the
    // window is already on screen.
    if (theme == "dark")
        turnDark();
    auto window = makeWindow(slope);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    typeInto(*window, fullExample);

    click(window->controls().command1);
    if (theme == "dark later") {
        turnDark();
        QCoreApplication::processEvents(); // the change reaches the boxes by events
    }

    // Each result must be filled in and disabled, so the disabled colours are the ones that are
    // measured. 4.5:1 is the WCAG AA minimum for normal text.
    for (QLineEdit* output : window->controls().results) {
        QVERIFY(!output->text().isEmpty());
        QVERIFY(!output->isEnabled());
        const double contrast = textContrast(output);
        QVERIFY2(contrast >= 4.5,
                 qPrintable(QString("%1: %2 : 1").arg(output->objectName()).arg(contrast)));
    }
}

void WindowBehaviour::clearEmptiesEveryBoxAndResetsTheValues_data()
{
    // One row per slope, in the "slope" column the test fetches.
    addSlopeRows();
}

void WindowBehaviour::clearEmptiesEveryBoxAndResetsTheValues()
{
    QFETCH(Slope, slope);
    MessageWatcher watcher;
    auto window = makeWindow(slope);
    // Seven copies of "5". The boxes are collected after Calculate, so the list covers both the
    // entry boxes and the result boxes.
    typeInto(*window, Typed(7, "5"));
    click(window->controls().command1);
    const QList<QLineEdit*> boxes = window->findChildren<QLineEdit*>();

    click(window->controls().command2);

    for (const QLineEdit* box : boxes)
        QCOMPARE(box->text(), QString());
    // The values must equal a default-constructed Values, not merely have their boxes empty.
    QCOMPARE(window->model().values(), Values{});
    QVERIFY(watcher.messages.isEmpty());

    // Nothing is left to calculate.
    click(window->controls().command1);
    for (const QLineEdit* box : boxes)
        QCOMPARE(box->text(), QString());
}

void WindowBehaviour::resultTooLargeShowsAMessageAndKeepsEarlierResults()
{
    QLocale::setDefault(QLocale::c());
    MessageWatcher watcher;
    Form1 window;
    // The fifth box, the midrange R, is 1e308, which is still a valid double and is stored. Only a
    // result computed from it is too large. After the message the first two result boxes keep
    // their values, and the last two stay empty.
    typeInto(window, {"3000", "8", "1", "1", "1" + QString(308, '0'), "5000", "6"});

    click(window.controls().command1);

    QCOMPARE(watcher.texts(), QStringList{"Резултатът е твърде голям"});
    QCOMPARE(watcher.messages.first().title, QString(" Error !!"));
    QCOMPARE(resultTexts(window), (Shown{"0.42", "0", "", ""}));
    QCOMPARE(window.model().values().rvg1, 1e308);
}

void WindowBehaviour::extremeResultsShowAsTheRulesSay_data()
{
    QTest::addColumn<Slope>("slope");
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<bool>("overflow");
    // 1e20 as a 21-character string, and 1e308 as a 309-character string.
    const QString e20 = "1" + QString(20, '0');
    const QString e308 = "1" + QString(308, '0');

    // Very large results are shown with fifteen significant digits in E+NN form, and results too
    // small to show appear as "0". None of these rows raises a message.
    QTest::newRow("Form1/exponent form")
        << Slope::First << Typed{"1", e20} << Shown{"1.59235668789809E+22", "", "", ""} << false;
    QTest::newRow("Form2/exponent form and underflow")
        << Slope::Second << Typed{"1", e20}
        << Shown{"0", "2.25193242416098E+22", "", "", "", "", "", ""} << false;
    QTest::newRow("Form3/exponent form and underflow")
        << Slope::Third << Typed{"1", e20} << Shown{"0",
                                                    "2.38853503184713E+22",
                                                    "7.96178343949044E+21",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    "",
                                                    ""}
        << false;
    // Only the midrange boxes are typed. The overflow brings the message, while the second result
    // box still shows "0".
    QTest::newRow("Form1/overflow")
        << Slope::First << Typed{"", "", "1", "1", e308} << Shown{"", "0", "", ""} << true;
    QTest::newRow("Form2/overflow")
        << Slope::Second << Typed{"1", e308} << Shown{"0", "", "", "", "", "", "", ""} << true;
    QTest::newRow("Form3/overflow")
        << Slope::Third << Typed{"1", e308}
        << Shown{"0", "", "", "", "", "", "", "", "", "", "", ""} << true;
}

void WindowBehaviour::extremeResultsShowAsTheRulesSay()
{
    QFETCH(Slope, slope);
    QFETCH(Typed, typed);
    QFETCH(Shown, shown);
    QFETCH(bool, overflow);
    QLocale::setDefault(QLocale::c());
    MessageWatcher watcher;
    auto window = makeWindow(slope);
    // Pasting gives each long number to its box in one edit, instead of storing each intermediate
    // number key by key.
    for (int i = 0; i < typed.size(); ++i)
        paste(window->controls().inputs[i], typed[i]);

    click(window->controls().command1);

    QCOMPARE(watcher.texts(), overflow ? QStringList{"Резултатът е твърде голям"} : QStringList{});
    QCOMPARE(resultTexts(*window), shown);

    // The window goes on working after the message.
    click(window->controls().command2);
    typeInto(*window, fullExample);
    click(window->controls().command1);
    QVERIFY(!resultTexts(*window).contains(QString()));
}

void WindowBehaviour::longLeadingZerosStoreTheNumber()
{
    MessageWatcher watcher;
    Form3 window;
    // 100000 leading zeros followed by 6 still store 6 without a message, unlike 100000 nines,
    // which exceed a double.
    paste(window.controls().inputs[6], QString(100000, '0') + "6");
    QCOMPARE(window.model().values().rvg2, 6.0);
    QVERIFY(watcher.messages.isEmpty());
}

void WindowBehaviour::copyTakesTheLastCalculationUnlessTextIsSelected_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("copied"); // how the clipboard's text starts
    // The expected prefix is a command line built from the last Calculate. With no Calculate, or
    // after Clear, the copy leaves the "kept" marker. With text selected in a box, the selection
    // ("500") is what gets copied.
    const QString results = "brelkot --slope 12 --woofer 500,8 --midrange 500,3000,8";
    QTest::newRow("before any Calculate") << QStringList{} << "kept";
    QTest::newRow("after Clear") << QStringList{"calculate", "clear"} << "kept";
    QTest::newRow("Calculate") << QStringList{"calculate"} << results;
    QTest::newRow("entry box, nothing selected")
        << QStringList{"calculate", "focus entry"} << results;
    QTest::newRow("entry box with a selection")
        << QStringList{"calculate", "focus entry", "select"} << "500";
    // The values of the last Calculate, whatever the boxes hold since.
    QTest::newRow("box changed since")
        << QStringList{"calculate", "focus entry", "type 1"} << results;
}

void WindowBehaviour::copyTakesTheLastCalculationUnlessTextIsSelected()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, copied);
    QLocale::setDefault(QLocale::c());
    Form2 window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    typeInto(window, fullExample);
    QLineEdit* entry = window.controls().inputs[0];
    // Focus starts on Calculate, so Ctrl+C goes there unless a step moves focus to the entry box.
    window.controls().command1->setFocus();
    for (const QString& step : steps) {
        if (step == "calculate")
            click(window.controls().command1);
        else if (step == "clear")
            click(window.controls().command2);
        else if (step == "focus entry")
            entry->setFocus();
        else if (step == "select")
            entry->selectAll();
        else
            QTest::keyClicks(entry, step.section(' ', 1));
    }
    // The marker is set last, just before the keystroke, so a copy that does nothing leaves "kept"
    // on the clipboard.
    QGuiApplication::clipboard()->setText("kept");

    // The key goes to whatever widget has focus, as a real keystroke would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);

    QVERIFY2(QGuiApplication::clipboard()->text().startsWith(copied),
             qPrintable(QGuiApplication::clipboard()->text()));
}

namespace {

QList<ResponseWindow*> responseWindows()
{
    return widgetsOf<ResponseWindow>();
}

// Ctrl+R pressed in the calculator window, with the keyboard there.
void pressCtrlR(QWidget* topLevel, CrossoverWindow* window)
{
    // Ctrl+R is expected to act only while the top-level window is active, so it is activated and
    // awaited first. The key itself goes to Calculate, a widget inside the calculator.
    topLevel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(topLevel));
    QTest::keyClick(window->controls().command1, Qt::Key_R, Qt::ControlModifier);
}

// The item "Честотна характеристика" of the window's context menu.
void chooseFromContextMenu(CrossoverWindow* window)
{
    const QPoint at = window->rect().center();
    // The menu blocks in its own event loop once the event is delivered. The zero-delay timer
    // queued before sendEvent therefore runs inside that loop, while the popup is open.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
    QTimer::singleShot(0, window, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Each item whole to a screen reader, with the menu it belongs to.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
        bool heard = true;
        // Each accessible child must be valid, have the menu's interface as its parent, and carry
        // its action's text as its name, matched by index.
        for (int i = 0; i < read->childCount(); ++i)
            heard = heard && read->child(i)->isValid() && read->child(i)->parent() == read &&
                    read->child(i)->text(QAccessible::Name) == menu->actions()[i]->text();
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Честотна характеристика"))
                menu->setActiveAction(action);
        }
        // Return is pressed before the check, so the menu closes and sendEvent returns even when
        // the accessibility check fails. A QVERIFY inside the lambda returns only from the lambda.
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(heard);
    });
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

void WindowBehaviour::responseWindowIsOneAndGoesWithItsCalculation_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("windows");  // response windows left
    QTest::addColumn<bool>("enabled"); // Ctrl+R
    // What a screen reader says of it: the 12 dB midrange is wired the other
    // way round, unless the tweeter is gone.
    QTest::addColumn<QString>("says");
    // The start of the description for Form2 with fullExample. Only the text up to the tweeter's
    // part is compared.
    const QString all = "Среди: обърната полярност, −3 dB при 438 Hz и 3439 Hz. Високи: ";
    // Each row lists the steps, the response windows left afterwards, whether the Ctrl+R action
    // ends enabled, and a part of the view's description. Opening twice, or by both routes, still
    // leaves one window.
    QTest::newRow("before any Calculate") << QStringList{"ctrl+r"} << 0 << false << "";
    QTest::newRow("Ctrl+R") << QStringList{"calculate", "ctrl+r"} << 1 << true << all;
    QTest::newRow("context menu") << QStringList{"calculate", "menu"} << 1 << true << all;
    QTest::newRow("Ctrl+R twice") << QStringList{"calculate", "ctrl+r", "ctrl+r"} << 1 << true
                                  << all;
    QTest::newRow("Ctrl+R and the menu")
        << QStringList{"calculate", "ctrl+r", "menu"} << 1 << true << all;
    QTest::newRow("the menu again")
        << QStringList{"calculate", "menu", "close it", "menu"} << 1 << true << all;
    QTest::newRow("Calculate again redraws it")
        << QStringList{"calculate", "ctrl+r", "tweeter 0", "calculate"} << 1 << true
        << "Ниски: нормална полярност, −3 dB при 500 Hz. Среди: нормална полярност, −3 dB при "
           "438 Hz и 3439 Hz.";
    // Clear closes the window and disables the action, while Esc closes it but leaves the action
    // enabled, since the calculation is still there.
    QTest::newRow("Clear closes it")
        << QStringList{"calculate", "ctrl+r", "clear"} << 0 << false << "";
    QTest::newRow("Esc closes it") << QStringList{"calculate", "ctrl+r", "esc"} << 0 << true << "";
    QTest::newRow("closed, then Ctrl+R")
        << QStringList{"calculate", "ctrl+r", "close it", "ctrl+r"} << 1 << true << all;
    QTest::newRow("a switch closes it")
        << QStringList{"calculate", "ctrl+r", "switch"} << 0 << false << "";
    QTest::newRow("the close box ends the program with it")
        << QStringList{"calculate", "ctrl+r", "close box"} << 0 << false << "";
    QTest::newRow("Изход ends the program with it")
        << QStringList{"calculate", "ctrl+r", "exit"} << 0 << false << "";
}

void WindowBehaviour::responseWindowIsOneAndGoesWithItsCalculation()
{
    QFETCH(QStringList, steps);
    QFETCH(int, windows);
    QFETCH(bool, enabled);
    QFETCH(QString, says);
    QLocale::setDefault(QLocale::c());
    // Held in a unique_ptr so that the steps which end the program can destroy it. After that it
    // is null and the final checks skip the calculator.
    auto navigator = std::make_unique<Navigator>();
    navigator->show(Slope::Second);
    QWidget* topLevel = navigator->topLevel();
    QVERIFY(QTest::qWaitForWindowActive(topLevel));
    typeInto(*navigator->current(), fullExample);
    for (const QString& step : steps) {
        // Read again at each step, because a switch replaces the calculator.
        CrossoverWindow* window = navigator->current();
        if (step == "calculate") {
            click(window->controls().command1);
        } else if (step == "ctrl+r") {
            pressCtrlR(topLevel, window);
        } else if (step == "menu") {
            chooseFromContextMenu(window);
        } else if (step == "tweeter 0") {
            // Sets the tweeter fc box's text directly, without typing, before the next Calculate.
            window->controls().inputs[5]->setText("0");
        } else if (step == "clear") {
            click(window->controls().command2);
        } else if (step == "esc") {
            ResponseWindow* response = window->responseWindow();
            response->activateWindow();
            // Activation can arrive asynchronously, so the test waits for it before sending Escape
            // to the view.
            QTRY_COMPARE(QApplication::activeWindow(), response);
            QTest::keyClick(response->view(), Qt::Key_Escape);
        } else if (step == "close it") {
            window->responseWindow()->close();
            // close may only schedule deletion, so pending deferred deletes are flushed before
            // windows are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (step == "switch") {
            click(window->controls().command3);
        } else {
            // Both end the program, which takes every window with it.
            QPushButton* exit = window->controls().command5;
            // Queued so that the click or close happens inside exec, where the program's own loop
            // can quit and return 0.
            QTimer::singleShot(0, topLevel, [topLevel, exit, step] {
                if (step == "exit")
                    click(exit);
                else
                    topLevel->close();
            });
            QCOMPARE(runEventLoop(), 0);
            navigator.reset();
        }
    }
    // Windows closed during the steps are deleted before responseWindows() counts them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(responseWindows().size(), windows);
    if (windows == 0) {
        if (navigator) {
            // Only checked when the program is still running, since the exit rows have destroyed
            // the navigator.
            QCOMPARE(navigator->current()->showResponseAction()->isEnabled(), enabled);
            QVERIFY(!navigator->current()->responseWindow());
        }
        return;
    }
    ResponseWindow* response = navigator->current()->responseWindow();
    // The one window that exists must be the one the calculator holds.
    QCOMPARE(responseWindows().front(), response);
    QVERIFY(response->isVisible());
    QCOMPARE(response->windowTitle(), QStringLiteral("Честотна характеристика"));
    QCOMPARE(response->view()->accessibleName(), QStringLiteral("Честотна характеристика"));
    QVERIFY2(response->view()->accessibleDescription().contains(says),
             qPrintable(response->view()->accessibleDescription()));
    QCOMPARE(navigator->current()->showResponseAction()->isEnabled(), enabled);
}

void WindowBehaviour::responseIsSavedWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: saved
    // The message column holds a fragment of the expected text, or is empty when the save should
    // succeed. A missing folder and a path that is itself a folder must both fail.
    QTest::newRow("SVG") << "plot.svg" << QString();
    QTest::newRow("PNG") << "plot.png" << QString();
    QTest::newRow("missing folder") << "no/such/folder/plot.svg"
                                    << "Графиката не може да се запише в";
    QTest::newRow("a folder of that name") << "."
                                           << "това е папка";
}

// What the print dialog's printer gets: each page of the sheet whole on a
// page of A4.
void WindowBehaviour::sheetIsPrintedAPagePerPage()
{
    Form3 window;
    typeInto(window, fullExample);
    click(window.controls().command1);
    const auto sheet = sheetOf(
        ResponseSource{
            CrossoverDesign{Slope::Third, window.model().values(), {}, {}, 0, Series::E12}, {}},
        100);
    // std::get throws if sheetOf returned the other alternative, and the test then fails on the
    // exception.
    const auto& pages = std::get<std::vector<Drawing>>(sheet);
    QTemporaryDir folder;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("sheet.pdf"));
    printPages(printer, pages);

    QProcess info;
    info.start("pdfinfo", {folder.filePath("sheet.pdf")});
    // waitForFinished also returns false when pdfinfo cannot start or takes longer than its
    // 30-second default.
    if (!info.waitForFinished())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    const QString told = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo's "Pages:" line must give the same count as the pages handed to printPages, and its
    // page size line must name A4.
    QVERIFY2(told.contains(QRegularExpression("Pages: +" + QString::number(pages.size()) + "\\n")),
             qPrintable(told));
    QVERIFY2(told.contains("(A4)"), qPrintable(told));
}

void WindowBehaviour::responseIsSavedWholeOrNotAtAll()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    MessageWatcher watcher;
    Form3 window;
    typeInto(window, fullExample);
    click(window.controls().command1);
    window.showResponseAction()->trigger();
    ResponseWindow* response = window.responseWindow();
    QVERIFY(QTest::qWaitForWindowExposed(response));

    // On failure there must be one message and nothing in the folder, including hidden files, so
    // no partial or temporary file may remain.
    response->saveTo(path);

    if (!message.isEmpty()) {
        QCOMPARE(watcher.messages.size(), 1);
        QVERIFY2(watcher.messages.front().text.contains(message),
                 qPrintable(watcher.messages.front().text));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        return;
    }
    QVERIFY(watcher.messages.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    if (name.endsWith(".png")) {
        // A PNG must have the view's pixel size. An SVG must match, byte for byte, the document
        // svgDocument makes from the view's drawing.
        QCOMPARE(QImage(path).size(), response->view()->size());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray::fromStdString(svgDocument(response->view()->drawing())));
    }
}

void WindowBehaviour::windowOpensCentredWithTheFocusOnCalculate_data()
{
    addSlopeRows();
}

void WindowBehaviour::windowOpensCentredWithTheFocusOnCalculate()
{
    QFETCH(Slope, slope);
    Navigator navigator;
    navigator.show(slope);
    QWidget* window = navigator.topLevel();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The minimum, the maximum and the actual size are all the client area, so the window cannot
    // be resized, and it has no maximize button.
    const QSize clientArea(794, 568);
    QCOMPARE(window->windowTitle(), QStringLiteral("Brelkot v:1.1"));
    QCOMPARE(window->size(), clientArea);
    QCOMPARE(window->minimumSize(), clientArea);
    QCOMPARE(window->maximumSize(), clientArea);
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->windowIcon().availableSizes(),
             (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    // The calculator fills the top level's client area from 0,0, and the top level is its
    // window().
    QCOMPARE(navigator.current()->geometry(), QRect(QPoint(0, 0), clientArea));
    QCOMPARE(navigator.current()->window(), window);

    const QString mismatch = centreMismatch(window);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(QApplication::focusWidget(), navigator.current()->controls().command1);
}

void WindowBehaviour::switchingLandsOnAFreshWindowAndLeavesExactlyOne_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("to");
    // Command3 leads to the lower-numbered of the other two windows and Command4 to the higher.
    // From Form2, for example, Command3 goes to Form1 and Command4 to Form3.
    QTest::newRow("Form1 to Form2") << 1 << "Command3"
                                    << "Form2";
    QTest::newRow("Form1 to Form3") << 1 << "Command4"
                                    << "Form3";
    QTest::newRow("Form2 to Form1") << 2 << "Command3"
                                    << "Form1";
    QTest::newRow("Form2 to Form3") << 2 << "Command4"
                                    << "Form3";
    QTest::newRow("Form3 to Form1") << 3 << "Command3"
                                    << "Form1";
    QTest::newRow("Form3 to Form2") << 3 << "Command4"
                                    << "Form2";
}

namespace {

QPushButton* slopeButton(const CrossoverWindow* window, const QString& command)
{
    // Any command other than "Command3" gives Command4.
    return command == "Command3" ? window->controls().command3 : window->controls().command4;
}

} // namespace

void WindowBehaviour::switchingLandsOnAFreshWindowAndLeavesExactlyOne()
{
    QFETCH(int, from);
    QFETCH(QString, command);
    QFETCH(QString, to);
    Navigator navigator;
    // Come to the starting window the way a user would: Form1, then across.
    navigator.show(Slope::First);
    QVERIFY(QTest::qWaitForWindowActive(navigator.topLevel()));
    // Form2 is reached from Form1 by Command3 and Form3 by Command4. The flush removes Form1
    // before the test starts.
    if (from != 1) {
        click(slopeButton(navigator.current(), from == 2 ? "Command3" : "Command4"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A QPointer becomes null when its window is deleted, which shows the old window was destroyed
    // rather than hidden.
    QPointer<CrossoverWindow> before = navigator.current();
    QCOMPARE(before->objectName(), QString("Form%1").arg(from));
    // Moved away by the user: the window it switches to shows centred again.
    navigator.topLevel()->move(10, 10);
    typeInto(*before, Typed(7, "5"));

    // Made just before the click, so that only the additions caused by the switch are counted.
    const ChildCounter counter(navigator.topLevel());
    click(slopeButton(before, command));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(before.isNull());
    // The old window was off the screen before the new one was built.
    QCOMPARE(counter.mostShown(), 0);
    QCOMPARE(slopeWindows().size(), 1);
    CrossoverWindow* after = navigator.current();
    QCOMPARE(after->objectName(), to);
    QVERIFY(after->isVisible());
    QCOMPARE(QApplication::focusWidget(), after->controls().command1);
    const QString mismatch = centreMismatch(navigator.topLevel());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The "5"s typed into the old window must not carry over into the new one's boxes or values.
    for (const QLineEdit* box : after->findChildren<QLineEdit*>())
        QCOMPARE(box->text(), QString());
    QCOMPARE(after->model().values(), Values{});
}

void WindowBehaviour::inputArrivingInOneBatchLandsOnTheRightWindow_data()
{
    // Each step is "click CONTROL" or "key TEXT", aimed where that control sits
    // in every window, as a user clicks a place on the screen.
    QTest::addColumn<QStringList>("batch");
    // An empty endsIn means the program ended. messages is the number of message boxes expected.
    QTest::addColumn<QString>("endsIn"); // empty: the program ended
    QTest::addColumn<int>("messages");
    QTest::newRow("switch, then a letter")
        << QStringList{"click Command3", "click Text1", "key a"} << "Form2" << 1;
    QTest::newRow("switch, then an overflowing Calculate")
        << QStringList{"click Command3", "click Command1"} << "Form2" << 0;
    QTest::newRow("two switches, then a letter")
        << QStringList{"click Command3", "click Command4", "click Text1", "key a"} << "Form3" << 1;
    // The message is modal: the click that follows it is refused.
    QTest::newRow("a letter, then a switch")
        << QStringList{"click Text1", "key a", "click Command3"} << "Form1" << 1;
    QTest::newRow("switch, then Изход")
        << QStringList{"click Command3", "click Command5"} << "" << 0;
}

void WindowBehaviour::inputArrivingInOneBatchLandsOnTheRightWindow()
{
    QFETCH(QStringList, batch);
    QFETCH(QString, endsIn);
    QFETCH(int, messages);
    MessageWatcher watcher;
    Navigator navigator;
    navigator.show(Slope::First);
    QWidget* topLevel = navigator.topLevel();
    QVERIFY(QTest::qWaitForWindowActive(topLevel));
    // Kept to check that handling the batch does not move the window.
    const QPoint startedAt = topLevel->pos();
    // Calculate in this window shows the overflow message.
    const Typed overflowing{"", "", "1", "1", "1" + QString(308, '0')};
    for (int i = 0; i < overflowing.size(); ++i)
        paste(navigator.current()->controls().inputs[i], overflowing[i]);

    // Everything is queued before anything is handled, as on a busy machine.
    QWindow* window = topLevel->windowHandle();
    std::vector<std::unique_ptr<const QPointingDevice>> mice;
    for (const QString& step : batch) {
        // The text after the first space. For a key step it becomes the event's text, carried on
        // Key_A.
        const QString what = step.section(' ', 1);
        if (step.startsWith("key")) {
            for (auto type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_A, {}, what));
            continue;
        }
        // Looked up by object name in Form1, which is still current because nothing posted has
        // been handled yet.
        QWidget* control = navigator.current()->findChild<QWidget*>(what);
        const QPoint centre = control->rect().center();
        const QPointF at = control->mapTo(topLevel, centre);
        // Events of one device share their point, so each click is made on a
        // mouse of its own, or a later click would move an earlier one.
        const auto* mouse = new QPointingDevice(
            "mouse", mice.size(), QInputDevice::DeviceType::Mouse,
            QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
        // The vector keeps each device alive until the test returns, after its posted events have
        // been handled.
        mice.emplace_back(mouse);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The press reports the left button as held. The release reports no buttons, while
            // still naming the left button as the one that changed.
            const auto buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(window,
                                        new QMouseEvent(type, at, control->mapToGlobal(centre),
                                                        Qt::LeftButton, buttons, {}, mouse));
        }
    }

    if (endsIn.isEmpty()) {
        // Exiting through Command5 must end the loop that main() would run, with exit code 0.
        QCOMPARE(runEventLoop(), 0);
        return;
    }
    bool handled = false;
    // The queued call is posted after every input event, so handled turns true only once all the
    // events posted before it have been processed.
    QMetaObject::invokeMethod(
        qApp, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(watcher.messages.size(), messages);
    QCOMPARE(slopeWindows().size(), 1);
    CrossoverWindow* after = navigator.current();
    QCOMPARE(after->objectName(), endsIn);
    QCOMPARE(topLevel->pos(), startedAt);
    // Form1 stays current only in the row where the letter is refused, and its other boxes still
    // hold the pasted values, so the empty-box check applies only after a switch.
    if (endsIn != "Form1") {
        for (const QLineEdit* box : after->findChildren<QLineEdit*>())
            QCOMPARE(box->text(), QString());
    }
    // And it goes on working.
    typeInto(*after, {"3000", "8"});
    click(after->controls().command1);
    QVERIFY(!after->controls().results[0]->text().isEmpty());
}

void WindowBehaviour::closingTheWindowEndsTheProgram()
{
    Navigator navigator;
    navigator.show(Slope::Second);
    QPointer<CrossoverWindow> window = navigator.current();
    QWidget* topLevel = navigator.topLevel();

    // Queued so the close happens inside exec. Closing the only window must end the loop with 0
    // and delete the calculator.
    QTimer::singleShot(0, topLevel, [topLevel] { topLevel->close(); });

    QCOMPARE(runEventLoop(), 0);
    QVERIFY(window.isNull());
    QVERIFY(slopeWindows().isEmpty());
}

void WindowBehaviour::exitButtonEndsTheProgram_data()
{
    addSlopeRows();
}

void WindowBehaviour::exitButtonEndsTheProgram()
{
    QFETCH(Slope, slope);
    Navigator navigator;
    navigator.show(slope);
    QPushButton* exit = navigator.current()->controls().command5;

    // The click is queued so it lands inside exec. Each slope's Command5 must quit the loop with
    // 0.
    QTimer::singleShot(0, exit, [exit] { QTest::mouseClick(exit, Qt::LeftButton); });

    QCOMPARE(runEventLoop(), 0);
}

// Creates the application object and runs every test slot of WindowBehaviour in order.
QTEST_MAIN(WindowBehaviour)
#include "tst_windows.moc"
