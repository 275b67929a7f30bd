/*
 * Shows a design's response in a window of two tabbed views, lets a background search choose the
 * parts, and saves the shown view or files made from the source. setSource stores the source,
 * drops a search for another design, refreshes the choice row and draws only the tab shown.
 * m_drawn records which views are current, so each view is drawn once per source, when it is first
 * shown. The PartsChooser's progressed, chosen and failed signals feed showProgress and
 * showChoice, which keep the buttons and status text in step with whether a search runs. Saving
 * goes through one dialog kept in m_saveDialog, and saveTo picks the format from the file's ending
 * or the dialog's filter, makes the content and reports any problem in a message.
 */
#include "responsewindow.h"

#include "design.h"
#include "display.h"
#include "errormessage.h"
#include "filedialog.h"
#include "partschooser.h"
#include "responseview.h"
#include "savefile.h"
#include "spice.h"
#include "suggestion.h"
#include "tables.h"
#include "ui_responsewindow.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <variant>

namespace {

// What the save dialog offers, each with the ending of its files' names.
struct Format
{
    const char* filter;
    const char* suffix;
    const char* what; // as a message names it
};
// Indices into formats, so they must follow its order; saveTo and the dialog's filter handler
// refer to entries by place.
constexpr std::size_t svgFormat = 0, pngFormat = 1, sumFormat = 2, netlistFormat = 3;
constexpr Format formats[] = {
    {"SVG (*.svg)", "svg", "Графиката"},
    {"PNG (*.png)", "png", "Графиката"},
    {"Характеристика на сумата (*.frd)", "frd", "Характеристиката"},
    {"Схема за SPICE (*.cir)", "cir", "Схемата"},
};

QString filterOf(std::size_t format)
{
    // `format` must be below std::size(formats). The dialog's filter list and its filterSelected
    // handler both compare against these strings, so both take them from here.
    return QString::fromUtf8(formats[format].filter);
}

// The format a name's ending asks for; any other name takes `chosen`.
std::size_t formatOf(const QString& path, std::size_t chosen)
{
    const QString suffix = QFileInfo(path).suffix();
    // Compared without case, so "plot.SVG" gives svgFormat; a name with no ending, or with "txt",
    // gives `chosen`.
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        if (suffix.compare(QLatin1String(formats[i].suffix), Qt::CaseInsensitive) == 0)
            return i;
    }
    return chosen;
}

// A file's content, or why it cannot be made.
struct Made
{
    std::string content;
    std::optional<std::string> problem;
};

// The sum a microphone measures, as --frd writes it, of the parts shown.
Made sumFile(const ResponseSource& source)
{
    // Evaluated from the same parts the window plots, so the file matches what is shown; anything
    // missing stops it before the sum is taken.
    const Evaluation evaluation(source.design, partsOf(source), decimalSeparator());
    if (const std::optional<std::string> missing = missingFrom(evaluation))
        return {{}, missing};
    const std::optional<std::vector<ResponsePoint>> sum =
        soundSum(evaluation.sound(), evaluation.inverted());
    // With no sum, no file is made and the message stands as the problem.
    if (!sum)
        return {{}, "сумата е твърде голяма"};
    // `true` gives the sound view's command line, whichever tab is shown.
    return {sumFileText(*sum, commandLineOf(source, true)), std::nullopt};
}

// The crossover as --spice writes it, of the parts shown.
Made netlistFile(const ResponseSource& source, bool sound)
{
    const Evaluation evaluation(source.design, partsOf(source), decimalSeparator());
    if (const std::optional<std::string> missing = missingFrom(evaluation))
        return {{}, missing};
    // `sound` only decides which view's command line is recorded.
    auto netlist = spiceNetlist(evaluation, commandLineOf(source, sound));
    if (const NetlistProblem* problem = std::get_if<NetlistProblem>(&netlist)) {
        std::vector<Unsuggested> named = problem->unsuggested;
        // Components with no standard value and those out of range are named together in one
        // message.
        named.insert(named.end(), problem->outOfRange.begin(), problem->outOfRange.end());
        return {{}, "твърде голяма или нулева стойност за " + namesOfComponents(named)};
    }
    // Without a problem the variant holds the netlist text, which is moved out.
    return {std::get<std::string>(std::move(netlist)), std::nullopt};
}

} // namespace

std::optional<std::string> missingFrom(const Evaluation& evaluation)
{
    const std::string separator = decimalSeparator();
    const MissingParts& missing = evaluation.missing();
    // Every reason is gathered, so one message tells all that stops the files.
    std::string why;
    const auto add = [&why](const std::string& reason) {
        // The separator goes only between reasons: first "a", then "a; b".
        why += (why.empty() ? "" : "; ") + reason;
    };
    // A design of which the crossover gives no group at all cannot be made into any file.
    if (std::none_of(allGroups.begin(), allGroups.end(), [&](Group group) {
            return evaluation.crossover().given(group, evaluation.design().values);
        }))
        add("няма изчислена група");
    if (!missing.unsuggested.empty())
        add("няма стандартни стойности от " + valueText(smallestSuggested, separator) + " до " +
            valueText(largestSuggested, separator) + " за " +
            namesOfComponents(missing.unsuggested));
    if (!missing.tooLarge.empty())
        add("твърде голяма стойност за " + namesOfComponents(missing.tooLarge));
    if (why.empty())
        return std::nullopt;
    return why;
}

std::string commandLineOf(const ResponseSource& source, bool sound)
{
    // Copied, so the stored source keeps its own flags; optimised is set whenever the source holds
    // a choice.
    Repeated repeated = source.repeated;
    repeated.sound = sound;
    repeated.optimised = source.choice.has_value();
    return commandLineFor(source.design, repeated);
}

PartsChoice partsOf(const ResponseSource& source)
{
    // Without a choice, only the design's own series is given, which the files take as its nearest
    // values.
    return source.choice ? source.choice->parts : PartsChoice{source.design.series, {}};
}

ResponseWindow::ResponseWindow(QWidget* calculator)
    : QWidget(calculator, Qt::Window), m_ui(std::make_unique<Ui::ResponseWindow>())
{
    m_ui->setupUi(this);
    // Closed, it goes once control is back in the event loop; its calculator
    // window opens a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);
    // Kept in m_save so the calculator window can reach it through saveAction.
    m_save = new QAction(QStringLiteral("Запиши…"), this);
    m_save->setShortcut(QKeySequence::Save);
    connect(m_save, &QAction::triggered, this, &ResponseWindow::askWhereToSave);
    // Added to the window, so the shortcut works wherever the focus is inside it.
    addAction(m_save);
    // Esc, as a window that only shows something is closed from the keyboard;
    // while the parts are chosen, it stops the search.
    auto* close = new QAction(QStringLiteral("Затвори"), this);
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QAction::triggered, this, &ResponseWindow::stopOrClose);
    addAction(close);
    // Ctrl+C copies what its calculator window copies.
    auto* copy = new QAction(QStringLiteral("Копирай резултатите"), this);
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, &ResponseWindow::copyAsked);
    addAction(copy);
    // The build sheet of what the window shows, as its calculator window has it.
    auto* sheet = new QAction(QStringLiteral("Лист за сглобяване…"), this);
    sheet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(sheet, &QAction::triggered, this, &ResponseWindow::sheetAsked);
    addAction(sheet);
    auto* print = new QAction(QStringLiteral("Печат…"), this);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    connect(print, &QAction::triggered, this, &ResponseWindow::printAsked);
    addAction(print);
    // Takes the button's text; showChoice enables it together with the button.
    m_choose = new QAction(m_ui->Choose->text(), this);
    m_choose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_choose, &QAction::triggered, this, &ResponseWindow::choose);
    addAction(m_choose);
    m_chooser = new PartsChooser(this);
    connect(m_ui->Choose, &QPushButton::clicked, this, &ResponseWindow::choose);
    // Stop goes straight to the chooser, as the button has nothing to close.
    connect(m_ui->Stop, &QPushButton::clicked, m_chooser, &PartsChooser::stop);
    connect(m_ui->Nearest, &QPushButton::clicked, this, &ResponseWindow::nearestAsked);
    connect(m_chooser, &PartsChooser::progressed, this, &ResponseWindow::showProgress);
    connect(m_chooser, &PartsChooser::chosen, this,
            [this](const CrossoverDesign& design, const Optimised& figures) {
                // The row is refreshed before the design and figures are passed on; the stored
                // source is not changed here.
                showChoice();
                emit partsChosen(design, figures);
            });
    connect(m_chooser, &PartsChooser::failed, this, [this](const QString& why) {
        // The reason replaces the status text showChoice has just set.
        showChoice();
        m_ui->ChoiceStatus->setText(QStringLiteral("Не са избрани части: %1.").arg(why));
    });
    // Each view by its place among the tabs, wherever the keyboard is; the
    // tabs themselves take Ctrl+Tab while the focus is in them.
    for (const auto& [key, shown] :
         {std::pair(Qt::Key_1, ResponseKind::Voltage), std::pair(Qt::Key_2, ResponseKind::Sound)}) {
        // A tab's index is its kind's value, so the action takes that tab's title.
        auto* show = new QAction(m_ui->Views->tabText(int(shown)), this);
        show->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(show, &QAction::triggered, this, [this, kind = shown] { setKind(kind); });
        addAction(show);
    }
    connect(m_ui->Views, &QTabWidget::currentChanged, this, [this] {
        // The newly shown view is drawn if stale, the window grows for the sound plot, and only
        // then are listeners told.
        drawShown();
        makeRoom();
        emit kindChanged(kind());
    });
}

// Defined here, where Ui::ResponseWindow is complete, as the unique_ptr's deleter needs.
ResponseWindow::~ResponseWindow() = default;

void ResponseWindow::setSource(ResponseSource source)
{
    m_source = std::move(source);
    // A search for another design, its aims and series among it, is of no
    // use now.
    if (m_chooser->running() && *m_chooser->design() != m_source->design)
        m_chooser->drop();
    showChoice();
    // Both views are marked stale; only the shown one is drawn now, the other when its tab is
    // first shown.
    m_drawn = {};
    drawShown();
    // Sized before it first shows; later, a redraw leaves the size as the
    // builder has it.
    if (!isVisible())
        makeRoom();
}

void ResponseWindow::paintAhead()
{
    view()->paintAhead();
}

ResponseKind ResponseWindow::kind() const
{
    // The tab index is cast to the kind, so the tabs' order must follow the enum's.
    return ResponseKind(m_ui->Views->currentIndex());
}

void ResponseWindow::setKind(ResponseKind kind)
{
    m_ui->Views->setCurrentIndex(int(kind));
}

ResponseView* ResponseWindow::view() const
{
    return view(kind());
}

ResponseView* ResponseWindow::view(ResponseKind kind) const
{
    // Any kind but Sound gives the voltage plot.
    return kind == ResponseKind::Sound ? m_ui->SoundPlot : m_ui->Plot;
}

void ResponseWindow::drawShown()
{
    const ResponseKind shown = kind();
    // A reference into m_drawn, so setting it below records the draw; the kind's value must be 0
    // or 1.
    bool& drawn = m_drawn[std::size_t(shown)];
    if (!m_source || drawn)
        return;
    const CrossoverDesign& design = m_source->design;
    // The load is plotted only where the design has loudspeakers.
    const bool withLoad = design.loudspeakers.any();
    // Null where no parts were chosen, so the plot shows the nearest values.
    const Optimised* chosen = m_source->choice ? &*m_source->choice : nullptr;
    const PartsChoice parts = partsOf(*m_source);
    view(shown)->setPlot(shown == ResponseKind::Sound
                             ? soundPlot(design, parts, withLoad, chosen)
                             : responsePlot(design, parts, withLoad, chosen));
    drawn = true;
}

void ResponseWindow::choose()
{
    if (!m_source)
        return;
    // The timer restarts for the time-left estimate; an infinite `least` shows the searching text
    // until a first deviation arrives.
    m_chooser->start(m_source->design);
    m_searching.start();
    showProgress(0, std::numeric_limits<double>::infinity());
    showChoice();
}

void ResponseWindow::stopOrClose()
{
    if (m_chooser->running())
        m_chooser->stop();
    else
        close();
}

void ResponseWindow::showProgress(double done, double least)
{
    // `done` is a fraction: 0.375 rounds to 38.
    const int percent = int(std::lround(done * 100));
    QString text =
        std::isfinite(least)
            ? QStringLiteral("%1 %, отклонение досега %2 dB")
                  .arg(percent)
                  .arg(QString::fromStdString(decimalsText(least, 2, decimalSeparator())))
            : QStringLiteral("%1 %, търси…").arg(percent);
    // What is left, at the pace so far.
    if (done > 0 && done < 1) {
        // The time so far scaled by what is left: 20 s at done 0.25 gives 20 × 0.75 / 0.25 = 60 s,
        // shown as at least 1 s; at 0 or 1 there is no pace or nothing left, so no estimate.
        const double seconds = m_searching.elapsed() / 1000.0 * (1 - done) / done;
        text += QStringLiteral(", остават около %1 s").arg(std::max(1L, std::lround(seconds)));
    }
    showSearchState(percent, text);
}

void ResponseWindow::showSearchState(int percent, const QString& text)
{
    m_ui->Progress->setValue(percent);
    // Beside the bar, clear of its fill's edge; and with the bar's value,
    // the figures a screen reader gives.
    m_ui->ProgressText->setText(text);
    m_ui->Progress->setAccessibleDescription(text);
}

void ResponseWindow::showChoice()
{
    const bool running = m_chooser->running();
    const bool chosen = m_source && m_source->choice;
    // Choosing needs a source and no running search; Nearest needs a choice already in place.
    m_ui->Choose->setEnabled(!running && m_source);
    m_choose->setEnabled(!running && m_source);
    m_ui->Stop->setEnabled(running);
    m_ui->Nearest->setEnabled(!running && chosen);
    if (running) {
        m_ui->ChoiceStatus->setText(QStringLiteral("Търсят се частите…"));
        return;
    }
    if (!chosen) {
        showSearchState(0, QStringLiteral("не е търсено"));
        // Without a source, the windows' default series is named.
        const std::string_view series = name(m_source ? *m_source->design.series : windowSeries);
        m_ui->ChoiceStatus->setText(
            QStringLiteral("Частите са най-близките стойности от %1.")
                .arg(QString::fromUtf8(series.data(), qsizetype(series.size()))));
        return;
    }
    // A choice from a stopped search still fills the bar, marked as stopped.
    showSearchState(100, m_source->choice->stopped ? QStringLiteral("спряно")
                                                   : QStringLiteral("готово"));
    m_ui->ChoiceStatus->setText(QStringLiteral("Избрани части: %1.")
                                    .arg(QString::fromStdString(choiceText(*m_source->choice))));
}

void ResponseWindow::makeRoom()
{
    const std::optional<ResponsePlot>& plot = m_ui->SoundPlot->plot();
    // Only the sound view with a plot asks for more room.
    if (kind() != ResponseKind::Sound || !plot)
        return;
    const QRect area = screen()->availableGeometry();
    // Before it shows, its border is taken to be its calculator window's,
    // but at least a title bar: on Wayland the calculator window draws its
    // own within it, while this one gets Qt's on top.
    const QWidget* framed = isVisible() ? this : parentWidget()->window();
    const int frame = std::max(framed->frameGeometry().height() - framed->height(),
                               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8);
    // The views' tabs above the plot and the optimiser's row beneath it.
    const int around = m_ui->Views->tabBar()->sizeHint().height() +
                       m_ui->ChoiceRow->sizeHint().height() +
                       m_ui->ChoiceStatus->sizeHint().height();
    // Capped at the screen's free height less the border: a 900 px plot with 80 px around, on a
    // 1000 px area with a 40 px frame, gives min(980, 960) = 960.
    const int wanted = std::min(int(plotHeightOf(*plot)) + around, area.height() - frame);
    // The window never shrinks here.
    if (wanted <= height())
        return;
    resize(width(), wanted);
    // A visible window that now reaches below the screen moves up, but never above the area's top.
    if (isVisible() && frameGeometry().bottom() > area.bottom())
        move(x(), std::max(area.top(), area.bottom() + 1 - frameGeometry().height()));
}

void ResponseWindow::askWhereToSave()
{
    // One dialog at a time: another Ctrl+S brings the open one forward. The QPointer becomes null
    // once the dialog object is destroyed, and a new one is made.
    if (m_saveDialog) {
        m_saveDialog->raise();
        return;
    }
    m_saveDialog = createFileDialog(this, QStringLiteral("Запис на честотната характеристика"));
    m_saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (std::size_t i = 0; i < std::size(formats); ++i)
        filters << filterOf(i);
    m_saveDialog->setNameFilters(filters);
    // Each new dialog starts at SVG, matching its first filter and the suggested name.
    m_chosenFormat = svgFormat;
    m_saveDialog->setDefaultSuffix(QStringLiteral("svg"));
    m_saveDialog->selectFile(QStringLiteral("честотна-характеристика.svg"));
    // Follows the filter picked, so that a name without a known ending still gets a format and the
    // default suffix matches it.
    connect(m_saveDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        for (std::size_t i = 0; i < std::size(formats); ++i) {
            if (filter == filterOf(i))
                m_chosenFormat = i;
        }
        m_saveDialog->setDefaultSuffix(QLatin1String(formats[m_chosenFormat].suffix));
    });
    // Once the dialog has closed, so that a message about the file stands alone.
    connect(m_saveDialog, &QFileDialog::fileSelected, this, &ResponseWindow::saveTo,
            Qt::QueuedConnection);
    // open() returns at once; the result arrives through fileSelected.
    m_saveDialog->open();
}

void ResponseWindow::saveTo(const QString& path)
{
    // The name's ending wins over the filter: "a.png" saved under the SVG filter still gives a
    // PNG.
    const std::size_t format = formatOf(path, m_chosenFormat);
    // Encoded for the file system, as the writing functions take a std::string name.
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string what = formats[format].what;
    Made made;
    // PNG and SVG come from the shown view and need no source; the sum and the netlist need one.
    if (format == pngFormat) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Rendered into memory first, so the file is written through replaceFile like the other
        // formats.
        view()->image().save(&buffer, "PNG");
        made.content = bytes.toStdString();
    } else if (format == svgFormat) {
        made.content = svgDocument(view()->drawing());
    } else if (!m_source) {
        made.problem = "няма изчислена група";
    } else {
        // The netlist's command line follows the tab shown.
        made = format == sumFormat ? sumFile(*m_source)
                                   : netlistFile(*m_source, kind() == ResponseKind::Sound);
    }
    if (made.problem) {
        showErrorMessage(this,
                         what + " не е записана в " + quotedName(name) + ": " + *made.problem);
        return;
    }
    if (format == netlistFormat) {
        // saveNetlist writes the file itself and returns a whole message, so only its first letter
        // is raised.
        if (const std::optional<std::string> problem = saveNetlist(name, made.content)) {
            // Its message begins a sentence here.
            QString text = QString::fromStdString(*problem);
            text[0] = text[0].toUpper();
            showErrorMessage(this, text.toStdString());
        }
    } else if (const std::optional<std::string> problem = replaceFile(name, made.content)) {
        showErrorMessage(this,
                         what + " не може да се запише в " + quotedName(name) + ": " + *problem);
    }
}
