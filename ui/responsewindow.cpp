#include "responsewindow.h"

#include "design.h"
#include "display.h"
#include "errormessage.h"
#include "filedialog.h"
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
#include <QScreen>
#include <QStyle>
#include <QTabBar>

#include <algorithm>
#include <iterator>
#include <variant>

namespace {

// What the save dialog offers, each with the ending of its files' names.
struct Format
{
    const char* filter;
    const char* suffix;
    const char* what; // as a message names it
};
constexpr std::size_t svgFormat = 0, pngFormat = 1, sumFormat = 2, netlistFormat = 3;
constexpr Format formats[] = {
    {"SVG (*.svg)", "svg", "Графиката"},
    {"PNG (*.png)", "png", "Графиката"},
    {"Характеристика на сумата (*.frd)", "frd", "Характеристиката"},
    {"Схема за SPICE (*.cir)", "cir", "Схемата"},
};

QString filterOf(std::size_t format)
{
    return QString::fromUtf8(formats[format].filter);
}

// The format a name's ending asks for; any other name takes `chosen`.
std::size_t formatOf(const QString& path, std::size_t chosen)
{
    const QString suffix = QFileInfo(path).suffix();
    for (std::size_t i = 0; i < std::size(formats); ++i) {
        if (suffix.compare(QLatin1String(formats[i].suffix), Qt::CaseInsensitive) == 0)
            return i;
    }
    return chosen;
}

// Why no file of a design's response can be made with the windows' series,
// or nothing where it can.
std::optional<std::string> missingFrom(const Evaluation& evaluation)
{
    const std::string separator = decimalSeparator();
    const MissingParts& missing = evaluation.missing();
    std::string why;
    const auto add = [&why](const std::string& reason) {
        why += (why.empty() ? "" : "; ") + reason;
    };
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
    Repeated repeated = source.repeated;
    repeated.sound = sound;
    return commandLineFor(source.design, windowSeries, repeated);
}

// A file's content, or why it cannot be made.
struct Made
{
    std::string content;
    std::optional<std::string> problem;
};

// The sum a microphone measures, as --frd writes it.
Made sumFile(const ResponseSource& source)
{
    const Evaluation evaluation(source.design, PartsChoice{windowSeries, {}}, decimalSeparator());
    if (const std::optional<std::string> missing = missingFrom(evaluation))
        return {{}, missing};
    const std::optional<std::vector<ResponsePoint>> sum =
        soundSum(evaluation.sound(), evaluation.inverted());
    if (!sum)
        return {{}, "сумата е твърде голяма"};
    return {sumFileText(*sum, commandLineOf(source, true)), std::nullopt};
}

// The crossover as --spice writes it, with the windows' series.
Made netlistFile(const ResponseSource& source, bool sound)
{
    const Evaluation evaluation(source.design, PartsChoice{windowSeries, {}}, decimalSeparator());
    if (const std::optional<std::string> missing = missingFrom(evaluation))
        return {{}, missing};
    auto netlist = spiceNetlist(evaluation, commandLineOf(source, sound));
    if (const NetlistProblem* problem = std::get_if<NetlistProblem>(&netlist)) {
        std::vector<Unsuggested> named = problem->unsuggested;
        named.insert(named.end(), problem->outOfRange.begin(), problem->outOfRange.end());
        return {{}, "твърде голяма или нулева стойност за " + namesOfComponents(named)};
    }
    return {std::get<std::string>(std::move(netlist)), std::nullopt};
}

} // namespace

ResponseWindow::ResponseWindow(QWidget* calculator)
    : QWidget(calculator, Qt::Window), m_ui(std::make_unique<Ui::ResponseWindow>())
{
    m_ui->setupUi(this);
    // Closed, it goes once control is back in the event loop; its calculator
    // window opens a new one when asked again.
    setAttribute(Qt::WA_DeleteOnClose);
    m_save = new QAction(QStringLiteral("Запиши…"), this);
    m_save->setShortcut(QKeySequence::Save);
    connect(m_save, &QAction::triggered, this, &ResponseWindow::askWhereToSave);
    addAction(m_save);
    // Esc, as a window that only shows something is closed from the keyboard.
    auto* close = new QAction(QStringLiteral("Затвори"), this);
    close->setShortcut(QKeySequence::Cancel);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    // Each view by its place among the tabs, wherever the keyboard is; the
    // tabs themselves take Ctrl+Tab while the focus is in them.
    for (const auto& [key, shown] :
         {std::pair(Qt::Key_1, ResponseKind::Voltage), std::pair(Qt::Key_2, ResponseKind::Sound)}) {
        auto* show = new QAction(m_ui->Views->tabText(int(shown)), this);
        show->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(show, &QAction::triggered, this, [this, kind = shown] { setKind(kind); });
        addAction(show);
    }
    connect(m_ui->Views, &QTabWidget::currentChanged, this, [this] {
        drawShown();
        makeRoom();
        emit kindChanged(kind());
    });
}

ResponseWindow::~ResponseWindow() = default;

void ResponseWindow::setSource(ResponseSource source)
{
    m_source = std::move(source);
    m_drawn = {};
    drawShown();
    // Sized before it first shows; later, a redraw leaves the size as the
    // builder has it.
    if (!isVisible())
        makeRoom();
}

ResponseKind ResponseWindow::kind() const
{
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
    return kind == ResponseKind::Sound ? m_ui->SoundPlot : m_ui->Plot;
}

void ResponseWindow::drawShown()
{
    const ResponseKind shown = kind();
    bool& drawn = m_drawn[std::size_t(shown)];
    if (!m_source || drawn)
        return;
    const CrossoverDesign& design = m_source->design;
    const bool withLoad = design.loudspeakers.any();
    const PartsChoice parts{windowSeries, {}};
    view(shown)->setPlot(shown == ResponseKind::Sound ? soundPlot(design, parts, withLoad)
                                                      : responsePlot(design, parts, withLoad));
    drawn = true;
}

void ResponseWindow::makeRoom()
{
    const std::optional<ResponsePlot>& plot = m_ui->SoundPlot->plot();
    if (kind() != ResponseKind::Sound || !plot)
        return;
    const QRect area = screen()->availableGeometry();
    // Before it shows, its border is taken to be its calculator window's,
    // but at least a title bar: on Wayland the calculator window draws its
    // own within it, while this one gets Qt's on top.
    const QWidget* framed = isVisible() ? this : parentWidget()->window();
    const int frame = std::max(framed->frameGeometry().height() - framed->height(),
                               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 8);
    const int wanted =
        std::min(int(plotHeightOf(*plot)) + m_ui->Views->tabBar()->sizeHint().height(),
                 area.height() - frame);
    if (wanted <= height())
        return;
    resize(width(), wanted);
    if (isVisible() && frameGeometry().bottom() > area.bottom())
        move(x(), std::max(area.top(), area.bottom() + 1 - frameGeometry().height()));
}

void ResponseWindow::askWhereToSave()
{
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
    m_chosenFormat = svgFormat;
    m_saveDialog->setDefaultSuffix(QStringLiteral("svg"));
    m_saveDialog->selectFile(QStringLiteral("честотна-характеристика.svg"));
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
    m_saveDialog->open();
}

void ResponseWindow::saveTo(const QString& path)
{
    const std::size_t format = formatOf(path, m_chosenFormat);
    const std::string name = QFile::encodeName(path).toStdString();
    const std::string what = formats[format].what;
    Made made;
    if (format == pngFormat) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        view()->image().save(&buffer, "PNG");
        made.content = bytes.toStdString();
    } else if (format == svgFormat) {
        made.content = svgDocument(view()->drawing());
    } else if (!m_source) {
        made.problem = "няма изчислена група";
    } else {
        made = format == sumFormat ? sumFile(*m_source)
                                   : netlistFile(*m_source, kind() == ResponseKind::Sound);
    }
    if (made.problem) {
        showErrorMessage(this,
                         what + " не е записана в " + quotedName(name) + ": " + *made.problem);
        return;
    }
    if (format == netlistFormat) {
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
