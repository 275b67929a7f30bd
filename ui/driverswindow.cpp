#include "driverswindow.h"

#include "driverset.h"
#include "errormessage.h"
#include "filedialog.h"
#include "suggestion.h"
#include "ui_driverswindow.h"

#include "display.h"
#include "evaluation.h"
#include "frd.h"
#include "messages.h"
#include "zma.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <cmath>

namespace {

// A data-sheet number as its field shows it: the shortest text that reads
// back as the same number, with the locale's decimal separator.
QString fieldText(double value)
{
    return QString::fromStdString(driverNumberText(value))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// A text of the program's own, UTF-8, as Qt holds it.
QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Why a field's text cannot be taken, or nothing: the empty text is a
// number not given. A signed field takes a minus sign before the digits.
QString problemOf(const QString& typed, const DriverField& field, bool signedNumber,
                  std::optional<double>& value)
{
    value.reset();
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    text.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const bool negative = signedNumber && text.startsWith(QLatin1Char('-'));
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
    if (choices.lpad && !everySensitivity)
        missing.push_back("L-pad: нужна е чувствителност на всяка група");
    if (choices.notch && !takesNotch(d))
        missing.push_back("Режекторен филтър: нужни са Re, fs, Qes и Qms");
    if (choices.zobel && !takesZobel(d))
        missing.push_back("Зобел: нужни са Re и Le над 0");
    return missing;
}

// What a rule of the data sheet's numbers means in the window.
QString ruleText(DriverRule rule)
{
    switch (rule) {
    case DriverRule::ResonanceWhole:
        return QStringLiteral("fs, Qes и Qms се вземат само заедно.");
    case DriverRule::BoxWhole:
        return QStringLiteral("Vas и Vb се вземат само заедно.");
    case DriverRule::BoxWithResonance:
        break;
    }
    return QStringLiteral("Кутията се взема само с fs, Qes и Qms.");
}

// A measured file's line: its name, range and point count.
template <typename Point>
QString measuredText(const std::string& name, const std::vector<Point>& points)
{
    const std::string separator = decimalSeparator();
    return QStringLiteral("%1: %2–%3 Hz, %4 точки")
        .arg(QString::fromStdString(escapedText(name)),
             QString::fromStdString(numberText(points.front().frequency, separator)),
             QString::fromStdString(numberText(points.back().frequency, separator)))
        .arg(points.size());
}

// A network's part as its table's row shows it: its label, its value with
// its unit, and in that unit the nearest value of the series and the best
// pair, each with its deviation; a value no double holds says so across the
// row.
QStringList partRow(const NetworkPart& part, const std::string& separator)
{
    const QString label = fromView(part.label);
    if (!std::isfinite(part.value))
        return {label, fromView(resultTooLargeMessage), QString(), QString()};
    const QString value = QString::fromStdString(showResult(part.value, separator)) +
                          QLatin1Char(' ') + fromView(unit(part.kind));
    const std::optional<Suggestion> s = suggest(part.value, windowSeries);
    if (!s)
        return {label, value, QStringLiteral("няма"), QStringLiteral("-")};
    const auto withDeviation = [](const std::string& number, const std::string& deviation) {
        return QString::fromStdString(number + " (" + deviation + ")");
    };
    return {label, value,
            withDeviation(valueText(s->nearest, separator),
                          deviationText(s->nearestDeviation, separator)),
            s->hasPair ? withDeviation(pairText(*s, separator), pairDeviationText(*s, separator))
                       : QStringLiteral("-")};
}

// What a table shows, row by row.
QList<QStringList> rowsOf(const QTableWidget& table)
{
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

void showRows(QTableWidget& table, const QList<QStringList>& rows)
{
    if (rowsOf(table) == rows)
        return;
    table.clearSpans();
    table.setRowCount(int(rows.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList& cells = rows[row];
        for (int column = 0; column < table.columnCount(); ++column) {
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

DriversWindow::DriversWindow(DriverSet* drivers, QWidget* owner)
    : QWidget(owner, Qt::Window), m_ui(std::make_unique<Ui::DriversWindow>()), m_drivers(drivers)
{
    m_ui->setupUi(this);
    const Ui::DriversWindow& ui = *m_ui;
    m_groups = {{
        {{ui.WooferRe, ui.WooferLe, ui.WooferFs, ui.WooferQes, ui.WooferQms, ui.WooferSpl},
         {ui.WooferVas, ui.WooferVb, ui.WooferY, ui.WooferZ},
         ui.WooferZmaLoad,
         ui.WooferZmaRemove,
         ui.WooferZma,
         ui.WooferFrdLoad,
         ui.WooferFrdRemove,
         ui.WooferFrd,
         ui.WooferNetworks,
         ui.WooferNotes},
        {{ui.MidrangeRe, ui.MidrangeLe, ui.MidrangeFs, ui.MidrangeQes, ui.MidrangeQms,
          ui.MidrangeSpl},
         {ui.MidrangeVas, ui.MidrangeVb, ui.MidrangeY, ui.MidrangeZ},
         ui.MidrangeZmaLoad,
         ui.MidrangeZmaRemove,
         ui.MidrangeZma,
         ui.MidrangeFrdLoad,
         ui.MidrangeFrdRemove,
         ui.MidrangeFrd,
         ui.MidrangeNetworks,
         ui.MidrangeNotes},
        {{ui.TweeterRe, ui.TweeterLe, ui.TweeterFs, ui.TweeterQes, ui.TweeterQms, ui.TweeterSpl},
         {ui.TweeterVas, ui.TweeterVb, ui.TweeterY, ui.TweeterZ},
         ui.TweeterZmaLoad,
         ui.TweeterZmaRemove,
         ui.TweeterZma,
         ui.TweeterFrdLoad,
         ui.TweeterFrdRemove,
         ui.TweeterFrd,
         ui.TweeterNetworks,
         ui.TweeterNotes},
    }};
    static_assert(std::tuple_size_v<decltype(GroupControls::fields)> == driverFields.size(),
                  "a field for every number of the data sheet");
    static_assert(std::tuple_size_v<decltype(GroupControls::places)> == placeFields.size(),
                  "a field for every number of the box and the place");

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
        connect(controls.remove, &QPushButton::clicked, m_drivers,
                [this, group] { m_drivers->removeMeasured(group); });
        connect(controls.loadResponse, &QPushButton::clicked, this,
                [this, group] { askFor(Measurement::Response, group); });
        connect(controls.removeResponse, &QPushButton::clicked, m_drivers,
                [this, group] { m_drivers->removeResponse(group); });

        // Rows as tall as their text, and every part a group can have
        // shown without a scroll bar, each column as wide as its texts.
        QTableWidget* table = controls.networks;
        table->verticalHeader()->setMinimumSectionSize(0);
        table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        const int mostParts = 7; // Rs, Rp, Rn, Ln, Cn, Rz and Cz
        table->setFixedHeight(2 * table->frameWidth() +
                              table->horizontalHeader()->sizeHint().height() +
                              mostParts * table->verticalHeader()->defaultSectionSize());
    }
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
    for (QCheckBox* choice : networkChoices()) {
        connect(choice, &QCheckBox::toggled, m_drivers, [this] {
            m_drivers->setNetworks(
                {m_ui->Zobel->isChecked(), m_ui->Notch->isChecked(), m_ui->LPad->isChecked()});
        });
    }
    connect(m_drivers, &DriverSet::changed, this, [this] {
        showMeasured();
        showNetworks();
    });
    connect(m_drivers, &DriverSet::replaced, this, &DriversWindow::fillFields);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { showProblemOf(now); });

    // Esc, as the response window is closed from the keyboard.
    auto* close = new QAction(QStringLiteral("Затвори"), this);
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    fillFields();
}

DriversWindow::~DriversWindow() = default;

const DriversWindow::GroupControls& DriversWindow::controls(Group group) const
{
    return m_groups[indexOf(group)];
}

std::array<QCheckBox*, 3> DriversWindow::networkChoices() const
{
    return {m_ui->Zobel, m_ui->Notch, m_ui->LPad};
}

std::array<QLineEdit*, 3> DriversWindow::listeningFields() const
{
    return {m_ui->Baffle, m_ui->ListenerDistance, m_ui->ListenerHeight};
}

void DriversWindow::showFor(const Crossover& crossover, const Values& values)
{
    if (m_crossover == &crossover && m_values == values)
        return;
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
    std::optional<double> value;
    const QString problem = problemOf(box->text(), field, signedNumber, value);
    const bool invalid = !problem.isEmpty();
    if (box->property("invalid").toBool() != invalid) {
        box->setProperty("invalid", invalid);
        box->style()->unpolish(box);
        box->style()->polish(box);
    }
    box->setToolTip(problem);
    box->setAccessibleDescription(problem);
    if (box == focusWidget())
        showProblemOf(box);
    if (invalid)
        return std::nullopt;
    return value;
}

void DriversWindow::fieldChanged(Group group, QLineEdit* box, const DriverField& field,
                                 bool signedNumber)
{
    const std::optional<std::optional<double>> value = takenValue(box, field, signedNumber);
    if (!value)
        return;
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
    Listening listening = m_drivers->listening();
    apply(listening, *value);
    m_drivers->setListening(listening);
}

void DriversWindow::fillFields()
{
    const auto show = [](QLineEdit* box, std::optional<double> value) {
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
    show(m_ui->ListenerDistance, listening.distance == Listening().distance
                                     ? std::nullopt
                                     : std::optional(listening.distance));
    show(m_ui->ListenerHeight, listening.height);
    const NetworkChoices networks = m_drivers->networks();
    m_ui->Zobel->setChecked(networks.zobel);
    m_ui->Notch->setChecked(networks.notch);
    m_ui->LPad->setChecked(networks.lpad);
    showMeasured();
    showNetworks();
}

void DriversWindow::showMeasured()
{
    for (Group group : allGroups) {
        const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
        const GroupControls& controls = m_groups[indexOf(group)];
        controls.measured->setText(
            entry.measured.empty() ? QString() : measuredText(entry.measuredName, entry.measured));
        const std::vector<ResponsePoint>& points = entry.response.points;
        controls.response->setText(points.empty() ? QString()
                                                  : measuredText(entry.responseName, points) +
                                                        (entry.response.phaseMeasured
                                                             ? QStringLiteral(", измерена фаза")
                                                             : QStringLiteral(", минимална фаза")));
    }
}

void DriversWindow::showNetworks()
{
    const std::string separator = decimalSeparator();
    const Loudspeakers loudspeakers = m_drivers->loudspeakers();
    std::optional<CrossoverDesign> design;
    std::optional<Evaluation> evaluation;
    if (m_crossover) {
        design = m_drivers->designOf(m_crossover->slope, m_values);
        evaluation.emplace(*design, PartsChoice{}, separator);
    }
    const std::vector<NetworkPart> parts =
        evaluation ? evaluation->networks() : std::vector<NetworkPart>();
    const bool everySensitivity = evaluation && evaluation->reference();
    for (Group group : allGroups) {
        QList<QStringList> rows;
        QStringList lines;
        const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
        if (!m_crossover || !m_crossover->given(group, m_values)) {
            lines << QStringLiteral("Групата няма всички стойности в прозореца на филтъра.");
        } else if (!entry.given()) {
            lines << QStringLiteral("Без високоговорител: товарът е Rвг.");
        } else {
            for (const NetworkPart& part : parts) {
                if (part.group != group)
                    continue;
                rows << partRow(part, separator);
                if (std::isfinite(part.value) && !suggest(part.value, windowSeries)) {
                    lines
                        << QStringLiteral("%1: в %2 няма стойност от %3 до %4 %5.")
                               .arg(fromView(part.label), fromView(name(windowSeries)),
                                    QString::fromStdString(valueText(smallestSuggested, separator)),
                                    QString::fromStdString(valueText(largestSuggested, separator)),
                                    fromView(unit(part.kind)));
                }
            }
            for (const std::string& missing :
                 missingNetworks(entry.parameters, loudspeakers.networks, everySensitivity))
                lines << QString::fromStdString(missing);
            if (!loudspeakers.networks.any())
                lines << QStringLiteral("Не е избрана корекция.");
        }
        for (DriverRule rule : brokenRules(entry.parameters))
            lines << ruleText(rule);
        if (!entry.response.points.empty() && !entry.given())
            lines << QStringLiteral("Характеристиката се взема само с Re или измерен импеданс.");
        const GroupControls& controls = m_groups[indexOf(group)];
        showRows(*controls.networks, rows);
        controls.notes->setText(lines.join(QLatin1Char('\n')));
    }
}

void DriversWindow::showProblemOf(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    const auto* box = qobject_cast<QLineEdit*>(focused);
    m_ui->Problem->setText(box ? box->toolTip() : QString());
}

void DriversWindow::askFor(Measurement measurement, Group group)
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    const bool impedance = measurement == Measurement::Impedance;
    m_dialog = createFileDialog(this, (impedance ? QStringLiteral("Измерен импеданс: %1")
                                                 : QStringLiteral("Измерена характеристика: %1"))
                                          .arg(fromView(caption(group))));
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
    auto read = readZma(QFile::encodeName(path).toStdString());
    if (const std::string* message = std::get_if<std::string>(&read)) {
        showErrorMessage(this, *message);
        return;
    }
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
