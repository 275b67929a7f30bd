#pragma once

#include "evaluation.h"
#include "repeat.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>

class PartsChooser;
class QFileDialog;
class ResponseView;
enum class ResponseKind;

namespace Ui {
class ResponseWindow;
}

// What the response window shows and saves: its calculator window's last
// Calculate with the run's loudspeakers, its series given, what the command
// line that repeats it takes beyond the design, and the parts the optimiser
// chose for the design, with their figures, where it has.
struct ResponseSource
{
    CrossoverDesign design;
    Repeated repeated;
    std::optional<Optimised> choice{};
};

// Why no file of a design's response can be made with the run's series,
// or nothing where it can.
std::optional<std::string> missingFrom(const Evaluation& evaluation);
// The command line that repeats what the source shows, with --spl where
// `sound`; with --optimise where parts are chosen.
std::string commandLineOf(const ResponseSource& source, bool sound);
// The parts the files are made of: the optimiser's choice where it has
// chosen, else the nearest of the run's series.
PartsChoice partsOf(const ResponseSource& source);

// The window "Честотна характеристика": of its calculator window's last
// Calculate, the voltage each loudspeaker gets or what a microphone at the
// listener will measure, in two views under tabs (Ctrl+1, Ctrl+2). Ctrl+S
// saves the view as it is shown, as SVG or as a PNG of the window's size,
// or the sum as a response file or the crossover as a SPICE netlist; Esc
// closes it.
class ResponseWindow : public QWidget
{
    Q_OBJECT

public:
    // A window of its own that `calculator` owns: it goes with it.
    explicit ResponseWindow(QWidget* calculator);
    ~ResponseWindow() override;

    // Draws the view shown of `source` now, and the other once it is shown.
    void setSource(ResponseSource source);
    // Just shown: paints the view shown on a thread of its own while the
    // server maps the window, for its first paint to copy.
    void paintAhead();
    // The view shown, and the plot of each.
    ResponseKind kind() const;
    void setKind(ResponseKind kind);
    ResponseView* view() const;
    ResponseView* view(ResponseKind kind) const;
    // Asks where to save; Ctrl+S.
    QAction* saveAction() const { return m_save; }
    // Chooses the parts of the design shown, off the window's thread, with
    // its progress beneath the views; Ctrl+E. Esc stops it, keeping the
    // best found so far; a source of another design, its series and aims
    // among it, drops it.
    QAction* chooseAction() const { return m_choose; }
    PartsChooser* chooser() const { return m_chooser; }
    // Writes to `path` what its name's ending asks for: a PNG of the view
    // shown, the sum as a response file (.frd), the crossover as a netlist
    // (.cir) or the view as SVG (.svg); any other name, what was chosen in
    // the dialog, SVG unless told. A message says where it cannot.
    void saveTo(const QString& path);

signals:
    // Another view is shown.
    void kindChanged(ResponseKind kind);
    // The optimiser chose parts for `design`, or the nearest ones are asked
    // for again.
    void partsChosen(const CrossoverDesign& design, const Optimised& figures);
    void nearestAsked();
    // Ctrl+C: what the calculator window copies is asked for.
    void copyAsked();
    // Ctrl+P and Ctrl+Shift+P: the build sheet, saved or printed.
    void sheetAsked();
    void printAsked();

private:
    void drawShown();
    // The view of the sound has a panel of phases beneath its levels, and
    // the load's beneath that: shown, the window grows to the plot's height
    // where the screen has room. It never shrinks of itself.
    void makeRoom();
    void askWhereToSave();
    void choose();
    // Esc: stops a search, or else closes the window.
    void stopOrClose();
    void showProgress(double done, double least);
    // The bar at `percent` and what the search has come to, in words.
    void showSearchState(int percent, const QString& text);
    // The row beneath the views as the source and the search have it.
    void showChoice();

    std::unique_ptr<Ui::ResponseWindow> m_ui;
    QAction* m_save = nullptr;
    QAction* m_choose = nullptr;
    PartsChooser* m_chooser = nullptr;
    // When the search started, for the time it has left.
    QElapsedTimer m_searching;
    QPointer<QFileDialog> m_saveDialog;
    // The kind of file chosen in the save dialog, by place in its filters.
    std::size_t m_chosenFormat = 0;
    std::optional<ResponseSource> m_source;
    // Whether each view shows the source, by kind.
    std::array<bool, 2> m_drawn{};
};
