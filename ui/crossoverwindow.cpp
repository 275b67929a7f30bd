/*
 * Runs one crossover window for a slope: wire ties its entry boxes, five command buttons and
 * context menu actions to a WindowModel, and must come before any other call. calculate fills the
 * result boxes and keeps the values, separator and results in m_last, which the copy, response,
 * parts, sheet and print actions need; clear empties them and disables those actions. The response
 * window is made at its first showing and its requests are routed back here. Once useDrivers has
 * given a DriverSet, the design, series, power, view and choice of parts come from it, otherwise
 * from the window's defaults, and its changes lead to one redraw per pass of the event loop.
 */
#include "crossoverwindow.h"

#include "buildsheet.h"
#include "driverset.h"
#include "errormessage.h"
#include "messages.h"
#include "responsewindow.h"
#include "suggestion.h"

#include "design.h"
#include "evaluation.h"
#include "repeat.h"
#include "standardvalues.h"
#include "tables.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

// What the command line that repeats a design takes from the run's drivers.
Repeated repeatedBy(const DriverSet* drivers, bool sound)
{
    // Without drivers both path lists are empty and only the sound flag is set.
    if (!drivers)
        return {{}, {}, sound};
    return {drivers->measuredPaths(), drivers->responsePaths(), sound, {}, drivers->opened()};
}

// An action of the window's context menu, its shortcut taken anywhere in
// the window.
template <typename Slot>
QAction* addWindowAction(CrossoverWindow* window, const QString& text, const QKeySequence& keys,
                         Slot slot)
{
    // The window owns the action, so it goes with the window.
    auto* action = new QAction(text, window);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, window, slot);
    window->addAction(action);
    return action;
}

} // namespace

CrossoverWindow::CrossoverWindow(QWidget* parent) : QWidget(parent) {}

CrossoverWindow::~CrossoverWindow() = default;

void CrossoverWindow::wire(Slope slope, Controls controls)
{
    m_model = std::make_unique<WindowModel>(slope);
    m_model->load();
    m_controls = std::move(controls);

    // Each box's index is captured by value, so it reports its own input to the model.
    for (std::size_t i = 0; i < m_controls.inputs.size(); ++i)
        connect(m_controls.inputs[i], &QLineEdit::textChanged, this,
                [this, i] { entryChanged(i); });
    connect(m_controls.command1, &QPushButton::clicked, this, &CrossoverWindow::calculate);
    connect(m_controls.command2, &QPushButton::clicked, this, &CrossoverWindow::clear);
    // The two slopes this window is not; commands 3 and 4 ask to switch to them.
    const auto [command3Target, command4Target] = otherSlopes(slope);
    connect(m_controls.command3, &QPushButton::clicked, this,
            [this, target = command3Target] { emit switchRequested(target); });
    connect(m_controls.command4, &QPushButton::clicked, this,
            [this, target = command4Target] { emit switchRequested(target); });
    connect(m_controls.command5, &QPushButton::clicked, this, &CrossoverWindow::exitRequested);

    // Ctrl+C anywhere in the window but in an entry box with a selection,
    // and the context menu outside the entry boxes, which keep their own.
    m_copyResults = addWindowAction(this, QStringLiteral("Копирай резултатите"), QKeySequence::Copy,
                                    &CrossoverWindow::copyResults);
    // The actions that need results stay disabled until calculate; the drivers, save and open
    // actions are always enabled.
    m_copyResults->setEnabled(false);
    m_showResponse =
        addWindowAction(this, QStringLiteral("Честотна характеристика"),
                        QKeySequence(Qt::CTRL | Qt::Key_R), &CrossoverWindow::showResponse);
    m_showResponse->setEnabled(false);
    m_chooseParts =
        addWindowAction(this, QStringLiteral("Избери частите"), QKeySequence(Qt::CTRL | Qt::Key_E),
                        &CrossoverWindow::chooseParts);
    m_chooseParts->setEnabled(false);
    m_showDrivers =
        addWindowAction(this, QStringLiteral("Високоговорители…"),
                        QKeySequence(Qt::CTRL | Qt::Key_L), &CrossoverWindow::driversRequested);
    // Kept among the window's actions, so the menu built from them shows the separator between the
    // two groups.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    m_saveDesign = addWindowAction(this, QStringLiteral("Запази проекта…"), QKeySequence::Save,
                                   &CrossoverWindow::saveDesignRequested);
    m_openDesign = addWindowAction(this, QStringLiteral("Отвори проект…"), QKeySequence::Open,
                                   &CrossoverWindow::openDesignRequested);
    m_saveSheet = addWindowAction(this, QStringLiteral("Лист за сглобяване…"),
                                  QKeySequence(Qt::CTRL | Qt::Key_P), [this] { saveSheet(this); });
    m_saveSheet->setEnabled(false);
    m_printSheet = addWindowAction(this, QStringLiteral("Печат…"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
                                   [this] { printSheet(this); });
    m_printSheet->setEnabled(false);
    // The filter is installed only on entry boxes, which eventFilter's cast relies on.
    for (QLineEdit* entry : m_controls.inputs)
        entry->installEventFilter(this);

    m_controls.command1->setFocus();
}

bool CrossoverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // An entry box claims Ctrl+C even with nothing selected; without a
    // selection the window's copy takes it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !static_cast<QLineEdit*>(watched)->hasSelectedText())
        return true;
    return QWidget::eventFilter(watched, event);
}

void CrossoverWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // Made at the first right click: a switch loads the window afresh, and
    // most never open the menu.
    if (!m_menu) {
        m_menu = new QMenu(this);
        // The menu takes the actions at its first building, so any added later are not in it.
        m_menu->addActions(actions());
    }
    m_menu->exec(event->globalPos());
}

void CrossoverWindow::entryChanged(std::size_t input)
{
    QLineEdit* entry = m_controls.inputs[input];
    // The bytes are passed as pointer and length while text is still alive.
    const QByteArray text = entry->text().toUtf8();
    // A rejected entry is cleared and reported; valuesChanged is emitted either way.
    if (m_model->textChanged(input, {text.data(), std::size_t(text.size())}) ==
        EntryAction::Reject) {
        // Emptying the box raises this handler again, which ignores the empty text.
        entry->clear();
        showErrorMessage(this, notANumberMessage);
    }
    emit valuesChanged();
}

void CrossoverWindow::calculate()
{
    // Kept in m_last, so later copies and suggestions use the separator of the calculation.
    const std::string separator = decimalSeparator();
    Calculation calculation = m_model->calculate(separator);
    // Only the results returned are written; other boxes keep their text.
    for (const ResultValue& result : calculation.results)
        m_controls.results[result.result]->setText(QString::fromStdString(result.text));
    // Later edits do not change what copy, the response and the sheet use until the next
    // calculation.
    m_last = LastCalculation{m_model->values(), separator, std::move(calculation.results)};
    showSuggestions();
    m_copyResults->setEnabled(true);
    m_showResponse->setEnabled(true);
    m_chooseParts->setEnabled(true);
    m_saveSheet->setEnabled(true);
    m_printSheet->setEnabled(true);
    if (m_response)
        drawResponse();
    // Shown after the boxes are filled, so the results stand behind the message.
    if (calculation.overflowed)
        showErrorMessage(this, resultTooLargeMessage);
}

void CrossoverWindow::clear()
{
    for (QLineEdit* box : m_controls.inputs)
        box->clear();
    // showSuggestions put the suggestions there, so they go with the results.
    for (QLineEdit* box : m_controls.results) {
        box->clear();
        box->setToolTip({});
        box->setAccessibleDescription({});
    }
    m_model->clear();
    emit valuesChanged();
    // Without m_last, showResponse, copy, sheet and print return at once.
    m_last.reset();
    m_copyResults->setEnabled(false);
    m_showResponse->setEnabled(false);
    m_chooseParts->setEnabled(false);
    m_saveSheet->setEnabled(false);
    m_printSheet->setEnabled(false);
    // Closed, not deleted, so a later showResponse reuses it.
    if (m_response)
        m_response->close();
}

void CrossoverWindow::copyResults()
{
    if (!m_last)
        return;
    // What the copied command line gives, and so prints: with a choice of
    // parts, --optimise and what it chose.
    const CrossoverDesign last = lastDesign();
    // The command line and its evaluation use the repeatable design, while the choice is looked up
    // by the design as shown.
    const CrossoverDesign design = repeatable(last);
    const Optimised* choice = m_drivers ? m_drivers->figuresFor(last) : nullptr;
    Repeated repeated = repeatedBy(m_drivers, responseKind() == ResponseKind::Sound);
    repeated.optimised = choice != nullptr;
    const std::string& separator = m_last->decimalSeparator;
    // Without a choice, the parts come from the series with no chosen ones.
    const Evaluation evaluation(design, choice ? choice->parts : PartsChoice{series(), {}},
                                separator);
    std::string printed;
    // Three cases: the sound view prints its lines, a choice prints what it chose, and otherwise
    // the result lines; an empty sound case leaves only the command line on the clipboard.
    if (repeated.sound) {
        // As --spl prints it: nothing where a part is missing or a figure
        // is too large, which the command line names on standard error.
        if (!evaluation.missing().any() && !evaluation.response().groups().empty())
            printed = soundLines(evaluation.sound(), evaluation.inverted(), separator)
                          .value_or(std::string());
    } else if (choice) {
        printed = optimisedLines(evaluation, *choice, separator);
    } else {
        printed = resultLines(evaluation.components(), series(), separator);
    }
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(commandLineFor(design, repeated) + '\n' + printed));
}

ResponseWindow* CrossoverWindow::responseWindow() const
{
    return m_response;
}

void CrossoverWindow::showResponse()
{
    if (!m_last)
        return;
    // Made once with this window as parent, so its connections are made once.
    if (!m_response) {
        m_response = new ResponseWindow(this);
        m_response->setKind(responseKind());
        connect(m_response, &ResponseWindow::kindChanged, this,
                &CrossoverWindow::responseKindChanged);
        connect(m_response, &ResponseWindow::partsChosen, this,
                [this](const CrossoverDesign& design, const Optimised& figures) {
                    if (m_drivers)
                        m_drivers->keepChoice(design, {figures.parts, figures.stopped}, figures);
                });
        connect(m_response, &ResponseWindow::copyAsked, m_copyResults, &QAction::trigger);
        // The dialogs open over the response window when it asked for them.
        connect(m_response, &ResponseWindow::sheetAsked, this, [this] { saveSheet(m_response); });
        connect(m_response, &ResponseWindow::printAsked, this, [this] { printSheet(m_response); });
        connect(m_response, &ResponseWindow::nearestAsked, this, [this] {
            if (m_drivers)
                m_drivers->dropChoice();
        });
    }
    drawResponse();
    // paintAhead only when the window was hidden before show.
    const bool shown = m_response->isVisible();
    m_response->show();
    if (!shown)
        m_response->paintAhead();
    m_response->raise();
    m_response->activateWindow();
}

CrossoverDesign CrossoverWindow::lastDesign() const
{
    return m_drivers ? m_drivers->designOf(slope(), m_last->values)
                     : CrossoverDesign{slope(), m_last->values, {}, {}, 0, windowSeries};
}

void CrossoverWindow::showSuggestions()
{
    // No suggestions before the first calculation; also run whenever the drivers change, since the
    // series may differ.
    if (!m_last)
        return;
    const Crossover& crossover = m_model->crossover();
    for (const ResultValue& result : m_last->results) {
        QLineEdit* box = m_controls.results[result.result];
        // The unit comes from the crossover's result of the same index.
        const QString suggestion = suggestionText(series(), crossover.results[result.result].unit(),
                                                  result.value, m_last->decimalSeparator);
        box->setToolTip(suggestion);
        box->setAccessibleDescription(suggestion);
    }
}

Series CrossoverWindow::series() const
{
    return m_drivers ? m_drivers->series() : windowSeries;
}

ResponseSource CrossoverWindow::shown() const
{
    const CrossoverDesign design = lastDesign();
    const Optimised* choice = m_drivers ? m_drivers->figuresFor(design) : nullptr;
    // Sound is off here, and the choice is copied into the source.
    return {design, repeatedBy(m_drivers, false), choice ? std::optional(*choice) : std::nullopt};
}

void CrossoverWindow::drawResponse()
{
    m_response->setSource(shown());
}

double CrossoverWindow::power() const
{
    return m_drivers ? m_drivers->power() : usualPower;
}

void CrossoverWindow::saveSheet(QWidget* over)
{
    // The response window's requests come here too, so each checks for a calculation.
    if (m_last)
        askWhereToSaveSheet(over, shown(), power());
}

void CrossoverWindow::printSheet(QWidget* over)
{
    if (m_last)
        askToPrintSheet(over, shown(), power());
}

void CrossoverWindow::chooseParts()
{
    // After showing, the response window's own action for choosing parts does the work; with no
    // window made, nothing happens.
    showResponse();
    if (m_response)
        m_response->chooseAction()->trigger();
}

ResponseKind CrossoverWindow::responseKind() const
{
    // The drivers' view comes first; without them the response window's kind, and voltage before
    // any window exists.
    if (m_drivers)
        return m_drivers->view();
    return m_response ? m_response->kind() : ResponseKind::Voltage;
}

void CrossoverWindow::responseKindChanged(ResponseKind kind)
{
    if (m_drivers)
        m_drivers->setView(kind);
}

void CrossoverWindow::redrawResponseSoon()
{
    // Several changes in one pass, such as changed with choiceChanged, give one redraw.
    if (m_redrawPending)
        return;
    m_redrawPending = true;
    QTimer::singleShot(0, this, [this] {
        m_redrawPending = false;
        // Checked when the timer fires, since the window may have been cleared meanwhile.
        if (m_response && m_last)
            drawResponse();
    });
}

void CrossoverWindow::useDrivers(DriverSet* drivers)
{
    m_drivers = drivers;
    // Each call adds these connections to the set given.
    connect(drivers, &DriverSet::changed, this, &CrossoverWindow::redrawResponseSoon);
    // The series may have changed.
    connect(drivers, &DriverSet::changed, this, &CrossoverWindow::showSuggestions);
    connect(drivers, &DriverSet::choiceChanged, this, &CrossoverWindow::redrawResponseSoon);
}

std::array<std::string, 7> CrossoverWindow::entryTexts() const
{
    std::array<std::string, 7> texts;
    // Seven texts as UTF-8, one per entry box in order.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = m_controls.inputs[i]->text().toStdString();
    return texts;
}

void CrossoverWindow::enter(const std::array<std::string, 7>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_controls.inputs[i]->setText(QString::fromStdString(texts[i]));
    m_controls.command1->click();
}
