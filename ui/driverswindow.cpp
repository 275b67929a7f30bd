#include "driverswindow.h"

#include "driverset.h"
#include "errormessage.h"
#include "filedialog.h"
#include "suggestion.h"
#include "ui_driverswindow.h"

#include "display.h"
#include "messages.h"
#include "zma.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace {

// A data-sheet number as its field shows it: the shortest text that reads
// back as the same number, with the locale's decimal separator.
QString fieldText(double value)
{
    return QString::fromStdString(driverNumberText(value))
        .replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Why a field's text cannot be taken, or nothing: the empty text is a
// number not given.
QString problemOf(const QString& typed, const DriverField& field, std::optional<double>& value)
{
    value.reset();
    QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    text.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const std::optional<double> number = driverNumber(text.toStdString());
    if (!number) {
        return QStringLiteral("„%1“ не е число: само цифри и най-много един десетичен знак")
            .arg(typed);
    }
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

} // namespace

DriversWindow::DriversWindow(DriverSet* drivers, QWidget* owner)
    : QWidget(owner, Qt::Window), m_ui(std::make_unique<Ui::DriversWindow>()), m_drivers(drivers)
{
    m_ui->setupUi(this);
    const Ui::DriversWindow& ui = *m_ui;
    m_groups = {{
        {{ui.WooferRe, ui.WooferLe, ui.WooferFs, ui.WooferQes, ui.WooferQms, ui.WooferSpl},
         ui.WooferZmaLoad,
         ui.WooferZmaRemove,
         ui.WooferZma,
         ui.WooferNetworks},
        {{ui.MidrangeRe, ui.MidrangeLe, ui.MidrangeFs, ui.MidrangeQes, ui.MidrangeQms,
          ui.MidrangeSpl},
         ui.MidrangeZmaLoad,
         ui.MidrangeZmaRemove,
         ui.MidrangeZma,
         ui.MidrangeNetworks},
        {{ui.TweeterRe, ui.TweeterLe, ui.TweeterFs, ui.TweeterQes, ui.TweeterQms, ui.TweeterSpl},
         ui.TweeterZmaLoad,
         ui.TweeterZmaRemove,
         ui.TweeterZma,
         ui.TweeterNetworks},
    }};
    static_assert(std::tuple_size_v<decltype(GroupControls::fields)> == driverFields.size(),
                  "a field for every number of the data sheet");

    for (Group group : allGroups) {
        const GroupControls& controls = m_groups[indexOf(group)];
        for (std::size_t i = 0; i < controls.fields.size(); ++i) {
            connect(controls.fields[i], &QLineEdit::textChanged, this,
                    [this, group, i] { fieldChanged(group, i); });
        }
        connect(controls.load, &QPushButton::clicked, this,
                [this, group] { askForMeasured(group); });
        connect(controls.remove, &QPushButton::clicked, m_drivers,
                [this, group] { m_drivers->removeMeasured(group); });
    }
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

void DriversWindow::showFor(const Crossover& crossover, const Values& values)
{
    if (m_crossover == &crossover && m_values == values)
        return;
    m_crossover = &crossover;
    m_values = values;
    showNetworks();
}

void DriversWindow::fieldChanged(Group group, std::size_t field)
{
    QLineEdit* box = m_groups[indexOf(group)].fields[field];
    std::optional<double> value;
    const QString problem = problemOf(box->text(), driverFields[field], value);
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
        return;
    DriverParameters parameters = m_drivers->entries()[indexOf(group)].parameters;
    parameters.*driverFields[field].value = value;
    m_drivers->setParameters(group, parameters);
}

void DriversWindow::fillFields()
{
    for (Group group : allGroups) {
        const DriverParameters& parameters = m_drivers->entries()[indexOf(group)].parameters;
        const GroupControls& controls = m_groups[indexOf(group)];
        for (std::size_t i = 0; i < controls.fields.size(); ++i) {
            const std::optional<double> value = parameters.*driverFields[i].value;
            controls.fields[i]->setText(value ? fieldText(*value) : QString());
        }
    }
    const NetworkChoices networks = m_drivers->networks();
    m_ui->Zobel->setChecked(networks.zobel);
    m_ui->Notch->setChecked(networks.notch);
    m_ui->LPad->setChecked(networks.lpad);
    showMeasured();
    showNetworks();
}

void DriversWindow::showMeasured()
{
    const std::string separator = decimalSeparator();
    for (Group group : allGroups) {
        const DriverEntry& entry = m_drivers->entries()[indexOf(group)];
        QString text;
        if (!entry.measured.empty()) {
            text = QStringLiteral("%1: %2–%3 Hz, %4 точки")
                       .arg(QString::fromStdString(escapedText(entry.measuredName)),
                            QString::fromStdString(
                                numberText(entry.measured.front().frequency, separator)),
                            QString::fromStdString(
                                numberText(entry.measured.back().frequency, separator)))
                       .arg(entry.measured.size());
        }
        m_groups[indexOf(group)].measured->setText(text);
    }
}

void DriversWindow::showNetworks()
{
    const std::string separator = decimalSeparator();
    const Loudspeakers loudspeakers = m_drivers->loudspeakers();
    const std::vector<NetworkPart> parts =
        m_crossover
            ? networkParts(*m_crossover, m_values, loudspeakers.drivers, loudspeakers.networks)
            : std::vector<NetworkPart>();
    const bool everySensitivity =
        m_crossover &&
        referenceSensitivity(*m_crossover, m_values, loudspeakers.drivers).has_value();
    for (Group group : allGroups) {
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
                const QString label =
                    QString::fromUtf8(part.label.data(), qsizetype(part.label.size()));
                if (!std::isfinite(part.value)) {
                    lines << QStringLiteral("%1: %2").arg(
                        label, QString::fromUtf8(resultTooLargeMessage.data(),
                                                 qsizetype(resultTooLargeMessage.size())));
                    continue;
                }
                lines << QStringLiteral("%1 = %2 %3 — %4")
                             .arg(label, QString::fromStdString(showResult(part.value, separator)),
                                  QString::fromUtf8(unit(part.kind).data(),
                                                    qsizetype(unit(part.kind).size())),
                                  suggestionText(unit(part.kind), part.value, separator));
            }
            for (const std::string& missing :
                 missingNetworks(entry.parameters, loudspeakers.networks, everySensitivity))
                lines << QString::fromStdString(missing);
            if (!loudspeakers.networks.any())
                lines << QStringLiteral("Не е избрана корекция.");
        }
        const DriverParameters& p = entry.parameters;
        if ((p.fs || p.qes || p.qms) && !p.hasResonance())
            lines << QStringLiteral("fs, Qes и Qms се вземат само заедно.");
        const QString text = lines.join(QLatin1Char('\n'));
        QPlainTextEdit* box = m_groups[indexOf(group)].networks;
        if (box->toPlainText() != text)
            box->setPlainText(text);
    }
}

void DriversWindow::showProblemOf(QWidget* focused)
{
    if (!focused || focused->window() != this)
        return;
    const auto* box = qobject_cast<QLineEdit*>(focused);
    m_ui->Problem->setText(box ? box->toolTip() : QString());
}

void DriversWindow::askForMeasured(Group group)
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    m_dialog = createFileDialog(
        this, QStringLiteral("Измерен импеданс: %1").arg(QString::fromUtf8(caption(group).data())));
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setNameFilters({QStringLiteral("Измерен импеданс (*.zma *.ZMA *.txt)"),
                              QStringLiteral("Всички файлове (*)")});
    // Once the dialog has closed, so that a message about the file stands alone.
    connect(
        m_dialog, &QFileDialog::fileSelected, this,
        [this, group](const QString& path) { loadMeasured(group, path); }, Qt::QueuedConnection);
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
