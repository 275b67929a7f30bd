#include "navigator.h"

#include "designfile.h"
#include "driverset.h"
#include "driverswindow.h"
#include "errormessage.h"
#include "filedialog.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "titlebar.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

namespace {

// The fixed border: minimise and close, no maximise.
constexpr Qt::WindowFlags fixedBorder =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

void centreOnScreen(QWidget* window)
{
    // Halves of the spare room, as the window system centres a new window:
    // QRect::center() lies half a pixel up and left of that and would move
    // the window by a pixel at every switch.
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.topLeft() + QPoint((area.width() - window->width()) / 2,
                                             (area.height() - window->height()) / 2));
    }
}

} // namespace

CrossoverWindow* createWindow(Slope slope, QWidget* parent)
{
    switch (slope) {
    case Slope::First:
        return new Form1(parent);
    case Slope::Second:
        return new Form2(parent);
    case Slope::Third:
        return new Form3(parent);
    }
    return nullptr;
}

Navigator::Navigator(QObject* parent)
    : QObject(parent), m_topLevel(new QWidget(nullptr, fixedBorder)), m_drivers(new DriverSet(this))
{
    // Closing it unloads the slope window inside, and the program ends with it.
    m_topLevel->setAttribute(Qt::WA_DeleteOnClose);
    // On Wayland Qt draws the title bar itself, and its own always offers
    // maximise; the program's offers only what a window of fixed size may.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        m_topLevel->setWindowFlag(Qt::FramelessWindowHint);
        m_titleBar = new TitleBar(m_topLevel);
    }
}

Navigator::~Navigator()
{
    delete m_topLevel;
}

void Navigator::show(Slope slope)
{
    // A message box is waiting in a handler of the current window, which must
    // outlive it; the box is modal, so nothing switches until it is answered.
    if (QApplication::activeModalWidget())
        return;
    // The switch happens at the click, so that input already queued behind it
    // reaches the new window. The old window is still on the stack of its
    // button's click handler: hidden now, it goes once that has returned.
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    CrossoverWindow* next = createWindow(slope, m_topLevel);
    connect(next, &CrossoverWindow::switchRequested, this, &Navigator::show);
    connect(next, &CrossoverWindow::exitRequested, qApp, &QCoreApplication::quit);
    connect(next, &CrossoverWindow::driversRequested, this, &Navigator::showDrivers);
    connect(next, &CrossoverWindow::saveDesignRequested, this, &Navigator::askWhereToSave);
    connect(next, &CrossoverWindow::openDesignRequested, this, &Navigator::askWhatToOpen);
    connect(next, &CrossoverWindow::valuesChanged, this, &Navigator::sizeNetworks);
    next->useDrivers(m_drivers);
    // All three carry the same caption and client area, but each says so in its layout.
    m_topLevel->setWindowTitle(next->windowTitle());
    const int top = m_titleBar ? m_titleBar->height() : 0;
    next->move(0, top);
    m_topLevel->setFixedSize(next->width(), top + next->height());
    next->show();
    m_current = next;
    sizeNetworks();

    centreOnScreen(m_topLevel);
    m_topLevel->show();
}

DriversWindow* Navigator::driversWindow() const
{
    return m_driversWindow;
}

void Navigator::showDrivers()
{
    if (!m_driversWindow) {
        // The top-level window lasts the whole run, and the drivers with it.
        m_driversWindow = new DriversWindow(m_drivers, m_topLevel);
        connect(m_driversWindow, &DriversWindow::copyAsked, this, [this] {
            if (m_current)
                m_current->copyResultsAction()->trigger();
        });
        sizeNetworks();
    }
    m_driversWindow->show();
    m_driversWindow->raise();
    m_driversWindow->activateWindow();
}

void Navigator::sizeNetworks()
{
    if (m_driversWindow && m_current)
        m_driversWindow->showFor(m_current->model().crossover(), m_current->model().values());
}

void Navigator::askForDesign(const QString& title, QFileDialog::AcceptMode mode)
{
    if (m_dialog) {
        m_dialog->raise();
        return;
    }
    m_dialog = createFileDialog(m_topLevel, title);
    m_dialog->setNameFilters(
        {QStringLiteral("Проект на Брелкот (*.brelkot)"), QStringLiteral("Всички файлове (*)")});
    m_dialog->setDefaultSuffix(QStringLiteral("brelkot"));
    m_dialog->setAcceptMode(mode);
    if (mode == QFileDialog::AcceptSave)
        m_dialog->selectFile(QStringLiteral("проект.brelkot"));
    else
        m_dialog->setFileMode(QFileDialog::ExistingFile);
    // Once the dialog has closed, so that a message about the file stands alone.
    connect(
        m_dialog, &QFileDialog::fileSelected, this,
        [this, mode](const QString& path) {
            if (mode == QFileDialog::AcceptSave)
                saveDesign(path);
            else
                openDesign(path);
        },
        Qt::QueuedConnection);
    m_dialog->open();
}

void Navigator::askWhereToSave()
{
    askForDesign(QStringLiteral("Запазване на проекта"), QFileDialog::AcceptSave);
}

void Navigator::askWhatToOpen()
{
    askForDesign(QStringLiteral("Отваряне на проект"), QFileDialog::AcceptOpen);
}

void Navigator::saveDesign(const QString& path)
{
    if (!m_current)
        return;
    Design design = m_drivers->design();
    design.slope = m_current->slope();
    design.entries = m_current->entryTexts();
    // The choice of parts only while it is that of the values the window
    // has now: one typed since is not kept.
    if (const KeptChoice* choice =
            m_drivers->choiceFor(m_drivers->designOf(design.slope, m_current->model().values())))
        design.choice = *choice;
    if (const std::optional<std::string> problem =
            writeDesign(QFile::encodeName(path).toStdString(), design))
        showErrorMessage(m_current, *problem);
}

bool Navigator::openDesign(const QString& path)
{
    return openDesign(QFile::encodeName(path).toStdString());
}

bool Navigator::openDesign(const std::string& path)
{
    // The window a message box waits in must outlive it.
    if (QApplication::activeModalWidget())
        return false;
    auto read = readDesign(path);
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        showErrorMessage(m_current, *problem);
        return false;
    }
    const Design& design = std::get<Design>(read);
    open(design);
    // By its whole path, so that the command line that names it runs anywhere.
    const QString whole =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath();
    m_drivers->setOpened({QFile::encodeName(whole).toStdString(), crossoverDesign(design)});
    return true;
}

void Navigator::open(const Design& design)
{
    m_drivers->setAll(design);
    show(design.slope);
    m_current->enter(design.entries);
    if (design.choice)
        m_drivers->keepChoice(m_drivers->designOf(design.slope, m_current->model().values()),
                              *design.choice);
}
