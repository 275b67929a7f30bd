#pragma once

#include "crossoverwindow.h"

#include <QFileDialog>

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class DriverSet;
class DriversWindow;
struct Design;

// The window of `slope`, built from its layout and loaded afresh.
CrossoverWindow* createWindow(Slope slope, QWidget* parent = nullptr);

// Start, switching and exit: exactly one slope window exists at a time. The
// slope windows show in one top-level window that lasts the whole run, so a
// switch builds the new window's controls but no new native window.
class Navigator : public QObject
{
    Q_OBJECT

public:
    explicit Navigator(QObject* parent = nullptr);
    ~Navigator() override;

    // Shows the window of `slope` loaded afresh in place of the current one,
    // which is hidden at once and deleted once control is back in the event
    // loop. Refused while a message box is open.
    void show(Slope slope);

    CrossoverWindow* current() const { return m_current; }
    // The top-level window on the screen; closing it ends the program.
    QWidget* topLevel() const { return m_topLevel; }

    // The run's loudspeakers, which every calculator window takes.
    DriverSet* drivers() const { return m_drivers; }
    // The window "Високоговорители", opened or brought to the front; never
    // more than one, and it lasts until the end.
    void showDrivers();
    DriversWindow* driversWindow() const;

    // Writes the current window's design to `path`; a message says where it
    // cannot.
    void saveDesign(const QString& path);
    // Reads the design at `path` and opens it: its window loaded afresh, the
    // boxes typed in, Calculate pressed, the drivers set. A file that cannot
    // be taken leaves everything as it was and says why. Returns whether it
    // opened.
    bool openDesign(const QString& path);
    // The same for a path as the system gives it, whatever bytes it holds,
    // as a file manager hands one in.
    bool openDesign(const std::string& path);
    // Ask where to save, or which to open, in Qt's Bulgarian file dialogs.
    void askWhereToSave();
    void askWhatToOpen();
    QFileDialog* designDialog() const { return m_dialog; }

private:
    void open(const Design& design);
    // The drivers window sizes the networks for the current window's values.
    void sizeNetworks();
    void askForDesign(const QString& title, QFileDialog::AcceptMode mode);

    QPointer<QWidget> m_topLevel;
    QWidget* m_titleBar = nullptr; // only where the program draws its own
    QPointer<CrossoverWindow> m_current;
    DriverSet* m_drivers;
    QPointer<DriversWindow> m_driversWindow;
    QPointer<QFileDialog> m_dialog;
};
