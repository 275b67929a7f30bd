#pragma once

#include "commandline.h"
#include "evaluation.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QFileDialog;
class ResponseView;
enum class ResponseKind;

namespace Ui {
class ResponseWindow;
}

// What the response window shows and saves: its calculator window's last
// Calculate with the run's loudspeakers, and what the command line that
// repeats it takes beyond the design.
struct ResponseSource
{
    CrossoverDesign design;
    Repeated repeated;
};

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
    // The view shown, and the plot of each.
    ResponseKind kind() const;
    void setKind(ResponseKind kind);
    ResponseView* view() const;
    ResponseView* view(ResponseKind kind) const;
    // Asks where to save; Ctrl+S.
    QAction* saveAction() const { return m_save; }
    // Writes to `path` what its name's ending asks for: a PNG of the view
    // shown, the sum as a response file (.frd), the crossover as a netlist
    // (.cir) or the view as SVG (.svg); any other name, what was chosen in
    // the dialog, SVG unless told. A message says where it cannot.
    void saveTo(const QString& path);

signals:
    // Another view is shown.
    void kindChanged(ResponseKind kind);

private:
    void drawShown();
    // The view of the sound has a panel of phases beneath its levels, and
    // the load's beneath that: shown, the window grows to the plot's height
    // where the screen has room. It never shrinks of itself.
    void makeRoom();
    void askWhereToSave();

    std::unique_ptr<Ui::ResponseWindow> m_ui;
    QAction* m_save = nullptr;
    QPointer<QFileDialog> m_saveDialog;
    // The kind of file chosen in the save dialog, by place in its filters.
    std::size_t m_chosenFormat = 0;
    std::optional<ResponseSource> m_source;
    // Whether each view shows the source, by kind.
    std::array<bool, 2> m_drawn{};
};
