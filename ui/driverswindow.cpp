/*
 * Shows and edits the run's DriverSet: each group's data-sheet and box numbers and its measured
 * files, plus the listening place, the coil wire, the power, the optimiser's aims, the series and
 * the correction networks. Each box's textChanged parses the text through takenValue, which marks
 * the box's problem, and a value that is taken is written into a copy of the set's current value,
 * which is then handed back. The set's changed, replaced and choiceChanged signals redraw the file
 * lines and the per-group parts tables and notes, or refill every field. showFor sets which
 * crossover and values the tables work from. An impedance fit runs on a jthread and comes back
 * through a queued call to fitted, which types the numbers into the fields.
 */
#include "driverswindow.h"

#include "driverset.h"
#include "errormessage.h"
#include "filedialog.h"
#include "suggestion.h"
#include "ui_driverswindow.h"

#include "box.h"
#include "display.h"
#include "evaluation.h"
#include "frd.h"
#include "impedancefit.h"
#include "messages.h"
#include "partslist.h"
#include "responseplot.h"
#include "zma.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

// A data-sheet number as its field shows it: the shortest text that reads
// back as the same number, with the locale's decimal separator.
QString fieldText(double value)
{
    // For example, 3.5 shows as "3,5" under a locale whose decimal point is a comma.
    return QString::fromStdString(driverNumberText(value))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A text of the program's own, UTF-8, as Qt holds it.
QString fromView(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Why a field's text cannot be taken, or nothing: the empty text is a
// number not given. A signed field takes a minus sign before the digits.
QString problemOf(const QString& typed, const DriverField& field, bool signedNumber,
                  std::optional<double>& value)
{
    // The value is cleared first, so any return with a problem, or for an empty box, leaves no
    // number.
    value.reset();
    QString text = typed.trimmed();
    // An empty box is no problem and leaves the value empty, which means "not given".
    if (text.isEmpty())
        return {};
    // driverNumber reads '.' only, so the locale's separator is swapped in, e.g. "-2,5" becomes
    // "-2.5".
    text.replace(QLocale().decimalPoint(), QStringLiteral("."));
    // Only a signed field strips a leading minus; in other fields the minus stays in the text that
    // driverNumber judges.
    const bool negative = signedNumber && text.startsWith(QLatin1Char('-'));
    // For example, "-2.5" in a signed field parses "2.5" to 2.5, which the next steps negate to
    // -2.5.
    std::optional<double> number = driverNumber(text.mid(negative ? 1 : 0).toStdString());
    if (!number) {
        return QStringLiteral("%1 не е число: %2")
            .arg(QString::fromStdString(quotedText(typed.toStdString())),
                 signedNumber ? QStringLiteral("само цифри, най-много един десетичен знак и "
                                               "минус отпред")
                              : QStringLiteral("само цифри и най-много един десетичен знак"));
    }
    if (negative)
        number = -*number;
    // The range is checked after the sign has been applied, so a negative height is held to the
    // field's own limits.
    if (!field.inRange(*number))
        return QStringLiteral("Трябва да е %1").arg(QString::fromStdString(field.rangeText()));
    value = number;
    return {};
}

// Why a network chosen has no components in a group, or nothing.
std::vector<std::string> missingNetworks(const DriverParameters& d, NetworkChoices choices,
                                         bool everySensitivity)
{
    std::vector<std::string> missing;
    // The caller passes whether the evaluation found a reference level, which stands for every
    // group's sensitivity being given.
    if (choices.lpad && !everySensitivity)
        missing.push_back("L-pad: нужна е чувствителност на всяка група");
    if (choices.notch && !takesNotch(d)) {
        missing.push_back(boxKind(d) == BoxKind::Vented
                              ? "Режекторен филтър: не и за кутия с отвор"
                              : "Режекторен филтър: нужни са Re, fs, Qes и Qms");
    }
    if (choices.zobel && !takesZobel(d))
        missing.push_back("Зобел: нужни са Re и Le над 0");
    return missing;
}

// What a rule of the data sheet's numbers means in the window.
QString ruleText(DriverRule rule)
{
    // LossesWithVent breaks out of the switch, so its text is returned after it; that return also
    // covers any value outside the enumerators.
    switch (rule) {
    case DriverRule::ResonanceWhole:
        return QStringLiteral("fs, Qes и Qms се вземат само заедно.");
    case DriverRule::LossyCoilWhole:
        return QStringLiteral("R2 и L2 се вземат само заедно.");
    case DriverRule::LossyCoilWithInductance:
        return QStringLiteral("R2 и L2 се вземат само с Le над 0.");
    case DriverRule::BoxWhole:
        return QStringLiteral("Vas и Vb се вземат само заедно.");
    case DriverRule::BoxWithResonance:
        return QStringLiteral("Кутията се взема само с fs, Qes и Qms.");
    case DriverRule::VentWithBox:
        return QStringLiteral("fb се взема само с Vas и Vb.");
    case DriverRule::LossesWithVent:
        break;
    }
    return QStringLiteral("Ql се взема само с fb.");
}

// What a measured file's line says after its name: its range and point count.
template <typename Point> QString measuredText(const std::vector<Point>& points)
{
    // Takes the first and last points as the range, so the caller must pass a non-empty list;
    // showMeasured checks this.
    const std::string separator = decimalSeparator();
    return QStringLiteral("%1–%2 Hz, %3 точки")
        .arg(QString::fromStdString(numberText(points.front().frequency, separator)),
             QString::fromStdString(numberText(points.back().frequency, separator)))
        .arg(points.size());
}

// A measured file's line in its field: the file's name whole and as much
// of the rest as the field has room for, the whole line in its tooltip.
void showFile(QLineEdit& box, const std::string& name, const QString& rest)
{
    // An empty rest means no file: the field and its tooltip are cleared.
    if (rest.isEmpty()) {
        box.clear();
        box.setToolTip({});
        return;
    }
    const QString named = QString::fromStdString(escapedText(name)) + QStringLiteral(": ");
    const QFontMetrics metrics = box.fontMetrics();
    // The room inside the frame and Qt's own margin of the text.
    const int room = box.contentsRect().width() - box.textMargins().left() -
                     box.textMargins().right() - 2 * 2 -
                     box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) * 2;
    // The name is kept whole and only the rest is elided. max(0, …) covers a name wider than the
    // room, in which case the rest elides to nothing.
    box.setText(named + metrics.elidedText(rest, Qt::ElideRight,
                                           std::max(0, room - metrics.horizontalAdvance(named))));
    // Moves the cursor to the start, so the field shows the file's name rather than the end of the
    // line.
    box.setCursorPosition(0);
    box.setToolTip(named + rest);
}

// A part as its table's row shows it: its label, its value with its unit,
// and in that unit the nearest value of `series` and the best pair, each
// with its deviation, and the part bought for it where the optimiser chose
// the parts; a value no double holds says so across the row.
QStringList partRow(std::string_view label, Component kind, double value,
                    const std::optional<Bought>& chosen, Series series,
                    const std::string& separator)
{
    const QString name = fromView(label);
    // A non-finite value fills the three value columns with empty text, which showRows then spans
    // the message across.
    if (!std::isfinite(value))
        return {name, fromView(resultTooLargeMessage), QString(), QString(), QString()};
    const QString shown = QString::fromStdString(showResult(value, separator)) + QLatin1Char(' ') +
                          fromView(unit(kind));
    const auto withDeviation = [](const std::string& number, const std::string& deviation) {
        return QString::fromStdString(number + " (" + deviation + ")");
    };
    QString bought = QStringLiteral("-");
    if (chosen) {
        // Each bought part is held in thousandths of the value's unit. For example, a value of 3.3
        // with parts {1500, 2000} gives sum 3.5 and a deviation of (3.5 - 3.3) / 3.3 × 100 ≈ 6.1
        // %.
        double sum = 0;
        for (std::int64_t part : *chosen)
            sum += double(part) / 1000;
        bought = withDeviation(boughtText(*chosen, separator),
                               deviationText((sum - value) / value * 100, separator));
    }
    // With no suggestion from the series, the nearest column reads "няма" and the pair column
    // reads "-".
    const std::optional<Suggestion> s = suggest(value, series);
    if (!s)
        return {name, shown, QStringLiteral("няма"), QStringLiteral("-"), bought};
    return {name, shown,
            withDeviation(valueText(s->nearest, separator),
                          deviationText(s->nearestDeviation, separator)),
            s->hasPair ? withDeviation(pairText(*s, separator), pairDeviationText(*s, separator))
                       : QStringLiteral("-"),
            bought};
}

// What a table shows, row by row.
QList<QStringList> rowsOf(const QTableWidget& table)
{
    // A missing item reads as empty text, just as showRows removes the item for an empty cell, so
    // a table compares equal to the rows it was given.
    QList<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            cells << (item ? item->text() : QString());
        }
        rows << cells;
    }
    return rows;
}

// Every row shown, none behind a scroll bar, beside the one a narrow window
// gives its columns; and at least the parts of a filter of the second order
// with every network, so that the window stays put as the parts change.
void fitToRows(QTableWidget& table)
{
    constexpr int fewestRows = 8;
    const QScrollBar& across = *table.horizontalScrollBar();
    // Height is both frames, plus the header, plus at least eight rows at the default row height,
    // plus the horizontal scroll bar when it has a range. For example, a 1 px frame, a 24 px
    // header and three 20 px rows give 2 + 24 + 160 = 186 without a scroll bar.
    table.setFixedHeight(2 * table.frameWidth() + table.horizontalHeader()->sizeHint().height() +
                         std::max(fewestRows, table.rowCount()) *
                             table.verticalHeader()->defaultSectionSize() +
                         (across.maximum() > 0 ? across.sizeHint().height() : 0));
}

void showRows(QTableWidget& table, const QList<QStringList>& rows)
{
    // Identical rows leave the table untouched, so a redraw with nothing new does not replace
    // every item.
    if (rowsOf(table) == rows)
        return;
    // Spans from the earlier rows are cleared, because the new rows may not need them where they
    // fall.
    table.clearSpans();
    table.setRowCount(int(rows.size()));
    // The height is refitted as soon as the row count is known, since the minimum of eight rows
    // may no longer apply.
    fitToRows(table);
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList& cells = rows[row];
        for (int column = 0; column < table.columnCount(); ++column) {
            // An empty cell has its item deleted rather than set to empty text, which keeps
            // rowsOf's reading of the table the same as the rows.
            if (cells[column].isEmpty())
                delete table.takeItem(row, column);
            else
                table.setItem(row, column, new QTableWidgetItem(cells[column]));
        }
        // A part too large for a double: its message across the row.
        if (cells[2].isEmpty())
            table.setSpan(row, 1, 1, table.columnCount() - 1);
    }
}

} // namespace

// Qt::Window gives the widget its own top-level window while owner stays its parent.
DriversWindow::DriversWindow(DriverSet* drivers, QWidget* owner)
    : QWidget(owner, Qt::Window), m_ui(std::make_unique<Ui::DriversWindow>()), m_drivers(drivers)
{
    m_ui->setupUi(this);
    const Ui::DriversWindow& ui = *m_ui;
    // The rows must follow the order in which indexOf numbers the groups, and each row's fields
    // must follow driverFields and placeFields. The static_asserts below check only the counts,
    // not the order.
    m_groups = {{
        {{ui.WooferRe, ui.WooferLe, ui.WooferR2, ui.WooferL2, ui.WooferFs, ui.WooferQes,
          ui.WooferQms, ui.WooferSpl},
         {ui.WooferVas, ui.WooferVb, ui.WooferFb, ui.WooferQl, ui.WooferY, ui.WooferZ},
         ui.WooferZmaLoad,
         ui.WooferZmaRemove,
         ui.WooferFit,
         ui.WooferZma,
         ui.WooferFrdLoad,
         ui.WooferFrdRemove,
         ui.WooferFrd,
         ui.WooferInfiniteBaffle,
         ui.WooferNetworks,
         ui.WooferNotes},
        {{ui.MidrangeRe, ui.MidrangeLe, ui.MidrangeR2, ui.MidrangeL2, ui.MidrangeFs, ui.MidrangeQes,
          ui.MidrangeQms, ui.MidrangeSpl},
         {ui.MidrangeVas, ui.MidrangeVb, ui.MidrangeFb, ui.MidrangeQl, ui.MidrangeY, ui.MidrangeZ},
         ui.MidrangeZmaLoad,
         ui.MidrangeZmaRemove,
         ui.MidrangeFit,
         ui.MidrangeZma,
         ui.MidrangeFrdLoad,
         ui.MidrangeFrdRemove,
         ui.MidrangeFrd,
         ui.MidrangeInfiniteBaffle,
         ui.MidrangeNetworks,
         ui.MidrangeNotes},
        {{ui.TweeterRe, ui.TweeterLe, ui.TweeterR2, ui.TweeterL2, ui.TweeterFs, ui.TweeterQes,
          ui.TweeterQms, ui.TweeterSpl},
         {ui.TweeterVas, ui.TweeterVb, ui.TweeterFb, ui.TweeterQl, ui.TweeterY, ui.TweeterZ},
         ui.TweeterZmaLoad,
         ui.TweeterZmaRemove,
         ui.TweeterFit,
         ui.TweeterZma,
         ui.TweeterFrdLoad,
         ui.TweeterFrdRemove,
         ui.TweeterFrd,
         ui.TweeterInfiniteBaffle,
         ui.TweeterNetworks,
         ui.TweeterNotes},
    }};
    static_assert(std::tuple_size_v<decltype(GroupControls::fields)> == driverFields.size(),
                  "a field for every number of the data sheet");
    static_assert(std::tuple_size_v<decltype(GroupControls::places)> == placeFields.size(),
                  "a field for every number of the box and the place");

    // Each box's lambda captures its index, so textChanged reaches fieldChanged with the matching
    // descriptor from driverFields or placeFields.
    for (Group group : allGroups) {
        const GroupControls& controls = m_groups[indexOf(group)];
        for (std::size_t i = 0; i < controls.fields.size(); ++i) {
            QLineEdit* box = controls.fields[i];
            connect(box, &QLineEdit::textChanged, this,
                    [this, group, box, i] { fieldChanged(group, box, driverFields[i], false); });
        }
        for (std::size_t i = 0; i < controls.places.size(); ++i) {
            QLineEdit* box = controls.places[i];
            connect(box, &QLineEdit::textChanged, this, [this, group, box, i] {
                fieldChanged(group, box, placeFields[i].field, placeFields[i].signedNumber);
            });
        }
        connect(controls.load, &QPushButton::clicked, this,
                [this, group] { askFor(Measurement::Impedance, group); });
        // m_drivers is the receiver, so these connections end when the set goes away.
        connect(controls.remove, &QPushButton::clicked, m_drivers,
                [this, group] { m_drivers->removeMeasured(group); });
        connect(controls.fit, &QPushButton::clicked, this, [this, group] { fitMeasured(group); });
        connect(controls.loadResponse, &QPushButton::clicked, this,
                [this, group] { askFor(Measurement::Response, group); });
        connect(controls.removeResponse, &QPushButton::clicked, m_drivers,
                [this, group] { m_drivers->removeResponse(group); });
        connect(controls.infiniteBaffle, &QCheckBox::toggled, m_drivers,
                [this, group](bool checked) { m_drivers->setInfiniteBaffle(group, checked); });

        // Rows as tall as their text, each column as wide as its texts.
        QTableWidget* table = controls.networks;
        table->verticalHeader()->setMinimumSectionSize(0);
        // Rows are the font's height plus 6 px, and the minimum section size of 0 lets them be
        // that small.
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        fitToRows(*table);
        // The horizontal scroll bar's height is counted in the table's height, so its appearing or
        // going refits the table.
        connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                [table] { fitToRows(*table); });
    }
    // An empty box leaves no baffle width, while an empty distance falls back to the default
    // Listening distance.
    connect(ui.Baffle, &QLineEdit::textChanged, this, [this] {
        listeningChanged(m_ui->Baffle, baffleWidths, false,
                         [](Listening& listening, std::optional<double> width) {
                             listening.baffleWidth = width;
                         });
    });
    connect(ui.ListenerDistance, &QLineEdit::textChanged, this, [this] {
        listeningChanged(m_ui->ListenerDistance, listeningDistances, false,
                         [](Listening& listening, std::optional<double> distance) {
                             listening.distance = distance.value_or(Listening().distance);
                         });
    });
    connect(ui.ListenerHeight, &QLineEdit::textChanged, this, [this] {
        listeningChanged(
            m_ui->ListenerHeight, listeningHeights, true,
            [](Listening& listening, std::optional<double> height) { listening.height = height; });
    });
    connect(ui.CoilResistance, &QLineEdit::textChanged, this, [this] {
        // The outer optional is empty when the text cannot be taken, so nothing is set; an empty
        // box sets 0 Ω.
        if (const auto ohms = takenValue(m_ui->CoilResistance, coilResistances, false))
            m_drivers->setCoilResistance(ohms->value_or(0));
    });
    connect(ui.Power, &QLineEdit::textChanged, this, [this] {
        // An empty box means usualPower. setPower emits nothing, so typing here redraws nothing.
        if (const auto watts = takenValue(m_ui->Power, amplifierPowers, false))
            m_drivers->setPower(watts->value_or(usualPower));
    });
    for (QLineEdit* box : aimFields())
        connect(box, &QLineEdit::textChanged, this, [this, box] { aimsChanged(box); });
    // Chosen by the builder only: filling the window keeps a design's own.
    connect(ui.Series, &QComboBox::textActivated, this, [this](const QString& text) {
        if (const std::optional<Series> series = seriesOfName(text.toStdString()))
            m_drivers->setSeries(*series);
    });
    for (QCheckBox* choice : networkChoices()) {
        // Any box that toggles rebuilds all three choices from the boxes, in the order zobel,
        // notch, L-pad.
        connect(choice, &QCheckBox::toggled, m_drivers, [this] {
            m_drivers->setNetworks(
                {m_ui->Zobel->isChecked(), m_ui->Notch->isChecked(), m_ui->LPad->isChecked()});
        });
    }
    // changed() redraws the file lines and the tables; replaced() refills every field from the
    // set.
    connect(m_drivers, &DriverSet::changed, this, [this] {
        showMeasured();
        showNetworks();
    });
    connect(m_drivers, &DriverSet::replaced, this, &DriversWindow::fillFields);
    connect(m_drivers, &DriverSet::choiceChanged, this, &DriversWindow::showNetworks);
    // Each move of the focus shows the problem of the widget now focused, if it is in this window.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { showProblemOf(now); });

    // Esc, as the response window is closed from the keyboard.
    auto* close = new QAction(QStringLiteral("Затвори"), this);
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    // Ctrl+C copies what the calculator window copies, but in a field with
    // text selected, which copies that as always.
    auto* copy = new QAction(QStringLiteral("Копирай резултатите"), this);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut is active only while the focus is inside this window.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &DriversWindow::copyAsked);
    addAction(copy);
    // The filter serves two purposes: resizes of the file lines, and Ctrl+C in every box that can
    // show a problem.
    for (const GroupControls& controls : m_groups) {
        for (QLineEdit* box : controls.fields)
            box->installEventFilter(this);
        for (QLineEdit* box : controls.places)
            box->installEventFilter(this);
        controls.measured->installEventFilter(this);
        controls.response->installEventFilter(this);
    }
    for (QLineEdit* box : listeningFields())
        box->installEventFilter(this);
    m_ui->CoilResistance->installEventFilter(this);
    m_ui->Power->installEventFilter(this);
    for (QLineEdit* box : aimFields())
        box->installEventFilter(this);

    // The fields are filled before the window is sized to its contents.
    fillFields();
    fitToScreen();
}

void DriversWindow::fitToScreen()
{
    // As tall as its fields where the screen has room for them, its title
    // bar included; on a shorter screen, such as a laptop's 768 pixels, it
    // scrolls rather than reach below the screen's edge.
    const QRect room = screen()->availableGeometry();
    // The title bar is taken off the available height, because resize() sets the size without the
    // frame.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize wanted(width(), m_ui->Contents->sizeHint().height());
    // For example, with 1366×728 available, a 30 px title bar and a wanted 800×900, the window
    // becomes 800×698 and its contents scroll.
    resize(wanted.boundedTo(room.size() - QSize(0, titleBar)));
}

DriversWindow::~DriversWindow()
{
    // Closing as it goes moves the focus: this is no window to tell then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

bool DriversWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A file's line as much of it as its field has room for, once the
    // field has its size.
    if (event->type() == QEvent::Resize &&
        std::any_of(m_groups.begin(), m_groups.end(), [&](const GroupControls& controls) {
            return watched == controls.measured || watched == controls.response;
        }))
        showMeasured();
    // A field claims Ctrl+C even with nothing selected; without a selection
    // the window's copy takes it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !static_cast<QLineEdit*>(watched)->hasSelectedText())
        return true;
    return QWidget::eventFilter(watched, event);
}

const DriversWindow::GroupControls& DriversWindow::controls(Group group) const
{
    return m_groups[indexOf(group)];
}

std::array<QCheckBox*, 3> DriversWindow::networkChoices() const
{
    return {m_ui->Zobel, m_ui->Notch, m_ui->LPad};
}

QLineEdit* DriversWindow::coilResistanceField() const
{
    return m_ui->CoilResistance;
}

QLineEdit* DriversWindow::powerField() const
{
    return m_ui->Power;
}

std::array<QLineEdit*, 7> DriversWindow::aimFields() const
{
    return {m_ui->TargetLevel, m_ui->BandLow,    m_ui->BandHigh, m_ui->ToleranceC,
            m_ui->ToleranceL,  m_ui->ToleranceR, m_ui->LeastLoad};
}

std::array<QLineEdit*, 3> DriversWindow::listeningFields() const
{
    return {m_ui->Baffle, m_ui->ListenerDistance, m_ui->ListenerHeight};
}

void DriversWindow::showFor(const Crossover& crossover, const Values& values)
{
    // The same crossover with the same values changes nothing, so there is no redraw.
    if (m_crossover == &crossover && m_values == values)
        return;
    // Only the address is stored, so the crossover must stay alive while this window shows it.
    m_crossover = &crossover;
    m_values = values;
    showNetworks();
}

// Marks `box` by whether its text can be taken as a number of `field` and
// says why not; the number, none for an empty box, or nothing at all where
// the text cannot be taken.
std::optional<std::optional<double>>
DriversWindow::takenValue(QLineEdit* box, const DriverField& field, bool signedNumber)
{
    // The result has three states: nullopt when the text cannot be taken, an empty inner optional
    // for an empty box, or the number.
    std::optional<double> value;
    const QString problem = problemOf(box->text(), field, signedNumber, value);
    markProblem(box, problem);
    if (!problem.isEmpty())
        return std::nullopt;
    return value;
}

void DriversWindow::markProblem(QLineEdit* box, const QString& problem)
{
    const bool invalid = !problem.isEmpty();
    // The style is polished again only when the flag flips, because a style sheet keyed on the
    // "invalid" property is not reapplied on its own after the property changes.
    if (box->property("invalid").toBool() != invalid) {
        box->setProperty("invalid", invalid);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
    box->setToolTip(problem);
    box->setAccessibleDescription(problem);
    // Updates the problem line right away when the box being marked has the focus.
    if (box == focusWidget())
        showProblemOf(box);
}

void DriversWindow::aimsChanged(QLineEdit* changed)
{
    // Every aim box is read and marked on each change, so fixing one box clears nothing that is
    // still wrong in another.
    const auto level = takenValue(m_ui->TargetLevel, targetLevels, false);
    const auto low = takenValue(m_ui->BandLow, bandLows, false);
    const auto high = takenValue(m_ui->BandHigh, bandHighs, false);
    std::array<std::optional<std::optional<double>>, 3> tolerances;
    const std::array<QLineEdit*, 3> toleranceBoxes = {m_ui->ToleranceC, m_ui->ToleranceL,
                                                      m_ui->ToleranceR};
    for (std::size_t i = 0; i < tolerances.size(); ++i)
        tolerances[i] = takenValue(toleranceBoxes[i], tolerancePercents[i], false);
    const auto leastLoad = takenValue(m_ui->LeastLoad, leastLoads, false);
    // A band is both its ends, the low one below the high one.
    std::optional<std::optional<Band>> band;
    // Both ends must be takeable. The one-ended problem goes to the box just changed if it is a
    // band box, otherwise to the empty end. For example, low 100 with high empty and ToleranceC
    // changed marks BandHigh. Low 3000 with high 200 marks BandHigh unless BandLow was the box
    // changed.
    if (low && high) {
        if (!*low && !*high)
            band.emplace();
        else if (!*low || !*high)
            markProblem(changed == m_ui->BandLow || changed == m_ui->BandHigh
                            ? changed
                            : (*low ? m_ui->BandHigh : m_ui->BandLow),
                        QStringLiteral("Лентата иска и двата си края"));
        else if (!(**low < **high))
            markProblem(changed == m_ui->BandLow ? m_ui->BandLow : m_ui->BandHigh,
                        QStringLiteral("Долният край трябва да е под горния"));
        else
            band = Band{**low, **high};
    }
    // The last aims that could be taken stay where a text cannot.
    Aims aims = m_drivers->aims();
    if (level)
        aims.targetLevel = *level;
    if (band)
        aims.band = *band;
    if (leastLoad)
        aims.leastLoad = *leastLoad;
    const Tolerances usual;
    const std::array<double Tolerances::*, 3> kinds = {&Tolerances::capacitors, &Tolerances::coils,
                                                       &Tolerances::resistors};
    // An empty tolerance box falls back to the default Tolerances value for that kind.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (tolerances[i])
            aims.tolerances.*kinds[i] = tolerances[i]->value_or(usual.*kinds[i]);
    }
    m_drivers->setAims(aims);
}

void DriversWindow::fieldChanged(Group group, QLineEdit* box, const DriverField& field,
                                 bool signedNumber)
{
    const std::optional<std::optional<double>> value = takenValue(box, field, signedNumber);
    if (!value)
        return;
    // Copies the group's current parameters and changes only the member that the field's
    // pointer-to-member names.
    DriverParameters parameters = m_drivers->entries()[indexOf(group)].parameters;
    parameters.*field.value = *value;
    m_drivers->setParameters(group, parameters);
}

void DriversWindow::listeningChanged(QLineEdit* box, const DriverField& field, bool signedNumber,
                                     void (*apply)(Listening&, std::optional<double>))
{
    const std::optional<std::optional<double>> value = takenValue(box, field, signedNumber);
    if (!value)
        return;
    // The same copy, change and hand-back pattern for the listening place, with apply choosing the
    // member to change.
    Listening listening = m_drivers->listening();
    apply(listening, *value);
    m_drivers->setListening(listening);
}

void DriversWindow::fillFields()
{
    const auto show = [](QLineEdit* box, std::optional<double> value) {
        // setText fires the box's textChanged handler, which writes the shown value back through
        // the set's setters.
        box->setText(value ? fieldText(*value) : QString());
    };
    for (Group group : allGroups) {
        const DriverParameters& parameters = m_drivers->entries()[indexOf(group)].parameters;
        const GroupControls& controls = m_groups[indexOf(group)];
        for (std::size_t i = 0; i < controls.fields.size(); ++i)
            show(controls.fields[i], parameters.*driverFields[i].value);
        for (std::size_t i = 0; i < controls.places.size(); ++i)
            show(controls.places[i], parameters.*placeFields[i].field.value);
    }
    const Listening listening = m_drivers->listening();
    show(m_ui->Baffle, listening.baffleWidth);
    // A distance equal to the default is shown as an empty box, which the handler reads back as
    // that default.
    show(m_ui->ListenerDistance, listening.distance == Listening().distance
                                     ? std::nullopt
                                     : std::optional(listening.distance));
    show(m_ui->ListenerHeight, listening.height);
    // Zero or less shows as empty, which reads back as 0 Ω.
    show(m_ui->CoilResistance, m_drivers->coilResistance() > 0
                                   ? std::optional(m_drivers->coilResistance())
                                   : std::nullopt);
    show(m_ui->Power,
         m_drivers->power() == usualPower ? std::nullopt : std::optional(m_drivers->power()));
    const Aims& aims = m_drivers->aims();
    const Tolerances usual;
    // Tolerances at their defaults are shown empty, matching how an empty box reads back as the
    // default.
    const auto unusual = [](double value, double usual) {
        return value == usual ? std::nullopt : std::optional(value);
    };
    const std::array<std::optional<double>, 7> shownAims = {
        aims.targetLevel,
        aims.band ? std::optional(aims.band->low) : std::nullopt,
        aims.band ? std::optional(aims.band->high) : std::nullopt,
        unusual(aims.tolerances.capacitors, usual.capacitors),
        unusual(aims.tolerances.coils, usual.coils),
        unusual(aims.tolerances.resistors, usual.resistors),
        aims.leastLoad};
    for (std::size_t i = 0; i < shownAims.size(); ++i)
        show(aimFields()[i], shownAims[i]);
    const NetworkChoices networks = m_drivers->networks();
    m_ui->Zobel->setChecked(networks.zobel);
    m_ui->Notch->setChecked(networks.notch);
    m_ui->LPad->setChecked(networks.lpad);
    // setCurrentText does not fire textActivated, so filling the window does not write the series
    // back.
    m_ui->Series->setCurrentText(fromView(name(m_drivers->series())));
    showMeasured();
    showNetworks();
}

void DriversWindow::showMeasured()
{
    for (Group group : allGroups) {
        const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
        const GroupControls& controls = m_groups[indexOf(group)];
        // The group being fitted gets a suffix saying its data is being derived.
        showFile(
            *controls.measured, entry.measuredName,
            entry.measured.empty()
                ? QString()
                : measuredText(entry.measured) +
                      (m_fitting == group ? QStringLiteral(", данните се извеждат…") : QString()));
        // A fit needs measured points, and only one fit runs at a time across all groups.
        controls.fit->setEnabled(!entry.measured.empty() && !m_fitting);
        const std::vector<ResponsePoint>& points = entry.response.points;
        controls.infiniteBaffle->setEnabled(!points.empty());
        // setChecked fires toggled, which reaches setInfiniteBaffle; that returns early when the
        // value is unchanged or there is no response.
        controls.infiniteBaffle->setChecked(entry.response.infiniteBaffle);
        showFile(*controls.response, entry.responseName,
                 points.empty()
                     ? QString()
                     : measuredText(points) + (entry.response.phaseMeasured
                                                   ? QStringLiteral(", измерена фаза")
                                                   : QStringLiteral(", минимална фаза")));
    }
}

void DriversWindow::showNetworks()
{
    const std::string separator = decimalSeparator();
    const Series series = m_drivers->series();
    const Loudspeakers loudspeakers = m_drivers->loudspeakers();
    std::optional<CrossoverDesign> design;
    std::optional<Evaluation> evaluation, chosen;
    // Before showFor there is no crossover, so there is no design, and each group's notes say its
    // values are missing.
    if (m_crossover) {
        design = m_drivers->designOf(m_crossover->slope, m_values);
        // The first evaluation uses no chosen parts. A second one with the kept parts is made only
        // if a choice was kept for exactly this design.
        evaluation.emplace(*design, PartsChoice{}, separator);
        if (const KeptChoice* choice = m_drivers->choiceFor(*design))
            chosen.emplace(*design, choice->parts, separator);
    }
    // L-pad needs every group's sensitivity, and the evaluation's reference is taken as the sign
    // that all of them are given.
    const bool everySensitivity = evaluation && evaluation->reference();
    for (Group group : allGroups) {
        QList<QStringList> rows;
        QStringList lines;
        const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
        if (!m_crossover || !m_crossover->given(group, m_values)) {
            lines << QStringLiteral("Групата няма всички стойности в прозореца на филтъра.");
        } else {
            // The filter's parts, then the networks' (with those no double holds).
            const auto bought = [&](std::size_t order) {
                // bought() lists the filter's parts first and the network parts after them. For
                // example, with 4 results, network part 1 is bought()[5].
                return chosen ? chosen->bought()[order] : std::nullopt;
            };
            for (const ComponentValue& component : evaluation->components()) {
                // Only the filter's own results are shown here, those with an order below the
                // crossover's result count.
                if (component.group == group && component.order < m_crossover->results.size())
                    rows << partRow(component.label, component.kind, component.value,
                                    bought(component.order), series, separator);
            }
            const std::vector<NetworkPart>& parts = evaluation->networks();
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const NetworkPart& part = parts[i];
                if (part.group != group)
                    continue;
                rows << partRow(part.label, part.kind, part.value,
                                bought(m_crossover->results.size() + i), series, separator);
                // A finite value with no suggestion lies outside the series' range, so the note
                // gives that range in the part's unit.
                if (std::isfinite(part.value) && !suggest(part.value, series)) {
                    lines
                        << QStringLiteral("%1: в %2 няма стойност от %3 до %4 %5.")
                               .arg(fromView(part.label), fromView(name(series)),
                                    QString::fromStdString(valueText(smallestSuggested, separator)),
                                    QString::fromStdString(valueText(largestSuggested, separator)),
                                    fromView(unit(part.kind)));
                }
            }
            if (!entry.given()) {
                lines << QStringLiteral("Без високоговорител: товарът е Rвг.");
            } else {
                for (const std::string& missing :
                     missingNetworks(entry.parameters, loudspeakers.networks, everySensitivity))
                    lines << QString::fromStdString(missing);
                if (!loudspeakers.networks.any())
                    lines << QStringLiteral("Не е избрана корекция.");
            }
        }
        // Broken data-sheet rules are listed for every group, whether or not the window has its
        // values.
        for (DriverRule rule : brokenRules(entry.parameters))
            lines << ruleText(rule);
        if (!entry.response.points.empty() && !entry.given())
            lines << QStringLiteral("Характеристиката се взема само с Re или измерен импеданс.");
        const GroupControls& controls = m_groups[indexOf(group)];
        // The third column is headed with the series' name, because its cells hold that series'
        // nearest values.
        controls.networks->horizontalHeaderItem(2)->setText(fromView(name(series)));
        showRows(*controls.networks, rows);
        controls.notes->setText(lines.join(QLatin1Char('\n')));
    }
    // Figures appear only when a choice was kept for this very design; otherwise the line says how
    // to choose parts.
    showChoice(design ? m_drivers->figuresFor(*design) : nullptr);
}

void DriversWindow::showChoice(const Optimised* figures)
{
    // The series named is the one the chosen parts came from when they carry one, and otherwise
    // the run's series.
    m_ui->ChoiceLine->setText(
        figures ? QStringLiteral("Избрани части от %1: %2.")
                      .arg(fromView(name(figures->parts.series.value_or(m_drivers->series()))),
                           QString::fromStdString(choiceText(*figures)))
                : QStringLiteral("Частите са най-близките стойности от %1; избира ги Ctrl+E в "
                                 "прозореца на честотната характеристика.")
                      .arg(fromView(name(m_drivers->series()))));
}

void DriversWindow::showProblemOf(QWidget* focused)
{
    // Ignores a lost focus and focus in other windows, since the problem line belongs to this
    // window.
    if (!focused || focused->window() != this)
        return;
    // A field's problem, which its tooltip says; a file's line has a
    // tooltip of its own.
    const auto* box = qobject_cast<QLineEdit*>(focused);
    // Only a box marked invalid shows its tooltip here; a file line also has a tooltip but never
    // the property, so it shows nothing.
    m_ui->Problem->setText(box && box->property("invalid").toBool() ? box->toolTip() : QString());
}

void DriversWindow::askFor(Measurement measurement, Group group)
{
    // Only one file dialog is open at a time; a second request brings the open one to the front.
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    const bool impedance = measurement == Measurement::Impedance;
    m_dialog = createFileDialog(this, (impedance ? QStringLiteral("Измерен импеданс: %1")
                                                 : QStringLiteral("Измерена характеристика: %1"))
                                          .arg(fromView(caption(group))));
    // Only an existing file can be chosen.
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setNameFilters({impedance
                                  ? QStringLiteral("Измерен импеданс (*.zma *.ZMA *.txt)")
                                  : QStringLiteral("Измерена характеристика (*.frd *.FRD *.txt)"),
                              QStringLiteral("Всички файлове (*)")});
    // Once the dialog has closed, so that a message about the file stands alone.
    connect(
        m_dialog, &QFileDialog::fileSelected, this,
        [this, group, impedance](const QString& path) {
            if (impedance)
                loadMeasured(group, path);
            else
                loadResponse(group, path);
        },
        Qt::QueuedConnection);
    m_dialog->open();
}

void DriversWindow::loadMeasured(Group group, const QString& path)
{
    // readZma returns either the points or a message, and the message is shown over this window.
    auto read = readZma(QFile::encodeName(path).toStdString());
    if (const std::string* message = std::get_if<std::string>(&read)) {
        showErrorMessage(this, *message);
        return;
    }
    // The path goes along so that the set keeps the file's name for display and the encoded path
    // for the command line.
    m_drivers->setMeasured(group, std::move(std::get<std::vector<ImpedancePoint>>(read)), path);
}

void DriversWindow::loadResponse(Group group, const QString& path)
{
    auto read = readFrd(QFile::encodeName(path).toStdString());
    if (const std::string* message = std::get_if<std::string>(&read)) {
        showErrorMessage(this, *message);
        return;
    }
    m_drivers->setResponse(group, std::move(std::get<MeasuredResponse>(read)), path);
}

void DriversWindow::fitMeasured(Group group)
{
    const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
    // A second request during a fit, or a group without points, does nothing.
    if (m_fitting || entry.measured.empty())
        return;
    m_fitting = group;
    showMeasured();
    // Thousands of points take a while to fit: the window answers meanwhile.
    // Closing the window stops it.
    m_fit = std::jthread([this, group, points = entry.measured](std::stop_token stop) {
        auto fit = fitImpedance(points, stop);
        // After a stop request, such as the jthread's destructor makes, the thread calls nothing
        // back into the window.
        if (stop.stop_requested())
            return;
        // The result is queued to the thread this window lives in, where fitted may safely touch
        // widgets and the set.
        QMetaObject::invokeMethod(
            this, [this, group, points, fit = std::move(fit)] { fitted(group, points, fit); },
            Qt::QueuedConnection);
    });
}

void DriversWindow::fitted(Group group, const std::vector<ImpedancePoint>& points,
                           const std::variant<ImpedanceFit, std::string>& fit)
{
    // The fitting state is cleared and the lines redrawn before any check, so the Fit buttons are
    // enabled again even when the result is dropped or failed.
    m_fitting.reset();
    showMeasured();
    // A file taken away or replaced meanwhile is not the one fitted.
    const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
    // Compares the fitted points with those in the set now; a removed or reloaded file makes them
    // differ.
    if (entry.measured != points)
        return;
    if (const std::string* why = std::get_if<std::string>(&fit)) {
        showErrorMessage(this,
                         "Измереният импеданс " + quotedName(entry.measuredName) + ": " + *why);
        return;
    }
    // As if typed, so that the rules and the design follow.
    const DriverParameters& numbers = std::get<ImpedanceFit>(fit).driver;
    const GroupControls& controls = m_groups[indexOf(group)];
    // Only numbers the fit produced are typed in, and each setText runs fieldChanged, so the
    // parameters and the design update as if the user had typed them.
    for (std::size_t i = 0; i < driverFields.size(); ++i) {
        if (const std::optional<double>& value = numbers.*driverFields[i].value)
            controls.fields[i]->setText(fieldText(*value));
    }
}
