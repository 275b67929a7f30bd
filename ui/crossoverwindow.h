#pragma once

#include "crossover.h"
#include "standardvalues.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DriverSet;
struct CrossoverDesign;
class QAction;
enum class ResponseKind;
class QLineEdit;
class QPushButton;
class ResponseWindow;
struct ResponseSource;

// What the three slope windows share: the entry boxes bound to the model's
// inputs, the result boxes, calculate, clear, the two slope buttons and the
// exit button, copying the results and showing their response.
class CrossoverWindow : public QWidget
{
    Q_OBJECT

public:
    // The window's controls that take part in the calculation.
    struct Controls
    {
        std::array<QLineEdit*, 7> inputs; // the entry boxes, by place in the inputs
        std::vector<QLineEdit*> results;  // the result boxes, by place in the results
        QPushButton* command1;            // "Изчисли"
        QPushButton* command2;            // "Изчисти"
        QPushButton* command3;            // to the lower of the two other slopes
        QPushButton* command4;            // to the higher
        QPushButton* command5;            // "Изход"
    };

    ~CrossoverWindow() override;

    Slope slope() const { return m_model->crossover().slope; }
    const WindowModel& model() const { return *m_model; }
    const Controls& controls() const { return m_controls; }
    // Puts the last Calculate on the clipboard: the command line that
    // repeats it and what that prints with the run's series, what a
    // microphone will measure (--spl) where that is the response's view.
    // Enabled from a Calculate to the next Clear; Ctrl+C and the window's
    // context menu.
    QAction* copyResultsAction() const { return m_copyResults; }
    // Opens the window "Честотна характеристика" with the response of the
    // last Calculate, on the view shown last, or brings the one open to the
    // front; each Calculate and each change of the drivers redraws it, Clear
    // closes it, and it goes with this window at a switch or the end.
    // Enabled as Copy is; Ctrl+R and the window's context menu.
    QAction* showResponseAction() const { return m_showResponse; }
    // Opens the response, as showResponseAction(), and chooses the parts
    // there; the context menu and Ctrl+E.
    QAction* choosePartsAction() const { return m_chooseParts; }
    ResponseWindow* responseWindow() const;
    // Asks for the window "Високоговорители"; its context menu and Ctrl+L.
    QAction* showDriversAction() const { return m_showDrivers; }
    // Ask where to save the design or which to open; Ctrl+S and Ctrl+O.
    QAction* saveDesignAction() const { return m_saveDesign; }
    QAction* openDesignAction() const { return m_openDesign; }
    // The build sheet of what the response shows, saved as PDF or SVG
    // (Ctrl+P) or printed (Ctrl+Shift+P); enabled as Copy is.
    QAction* saveSheetAction() const { return m_saveSheet; }
    QAction* printSheetAction() const { return m_printSheet; }

    // The run's loudspeakers, which the response and the copy take, and
    // which keep the response's view: they outlive this window.
    void useDrivers(DriverSet* drivers);
    // The entry boxes' texts, in the order of the crossover's inputs.
    std::array<std::string, 7> entryTexts() const;
    // Types `texts` into the entry boxes, as a user would, and presses
    // Calculate.
    void enter(const std::array<std::string, 7>& texts);

signals:
    void switchRequested(Slope target);
    void exitRequested();
    void driversRequested();
    void saveDesignRequested();
    void openDesignRequested();
    // An entry's value changed, or all of them at Clear.
    void valuesChanged();

protected:
    explicit CrossoverWindow(QWidget* parent);

    // Called by each window once its layout is built, with its entry boxes in
    // the order of the crossover's inputs and its result boxes in the order
    // of its results; loads the model.
    template <Slope slope, class Form, std::size_t inputCount, std::size_t resultCount>
    void bind(const Form& form, QLineEdit* const (&inputs)[inputCount],
              QLineEdit* const (&results)[resultCount])
    {
        static_assert(inputCount == crossover(slope).inputs.size(), "a box for every input");
        static_assert(resultCount == crossover(slope).results.size(), "a box for every result");
        wire(slope, {std::to_array(inputs),
                     {std::begin(results), std::end(results)},
                     form.Command1,
                     form.Command2,
                     form.Command3,
                     form.Command4,
                     form.Command5});
    }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void wire(Slope slope, Controls controls);
    void entryChanged(std::size_t input);
    void calculate();
    void clear();
    void copyResults();
    void showResponse();
    void drawResponse();
    void chooseParts();
    // What the response shows of the last Calculate.
    ResponseSource shown() const;
    double power() const;
    // The dialogs over `over`, this window or its response's.
    void saveSheet(QWidget* over);
    void printSheet(QWidget* over);
    // The last Calculate's values with the run's loudspeakers.
    CrossoverDesign lastDesign() const;
    // The series the parts are suggested and chosen from: the run's.
    Series series() const;
    // Each result box's parts of the series, in its tooltip and for a
    // screen reader.
    void showSuggestions();
    // The view of the response shown, or to be shown when it opens.
    ResponseKind responseKind() const;
    void responseKindChanged(ResponseKind kind);
    // Redraws once control is back in the event loop, however many changes
    // came in one batch of events.
    void redrawResponseSoon();

    std::unique_ptr<WindowModel> m_model;
    Controls m_controls;
    QAction* m_copyResults = nullptr;
    QAction* m_showResponse = nullptr;
    QAction* m_chooseParts = nullptr;
    QAction* m_showDrivers = nullptr;
    QAction* m_saveDesign = nullptr;
    QAction* m_openDesign = nullptr;
    QAction* m_saveSheet = nullptr;
    QAction* m_printSheet = nullptr;
    // The window's actions as its context menu, one menu from its first
    // showing for the window's life: a screen reader keeps what it learnt of
    // each item, which a menu built anew at each click would leave pointing
    // at the one gone.
    QMenu* m_menu = nullptr;
    QPointer<ResponseWindow> m_response;
    DriverSet* m_drivers = nullptr;
    bool m_redrawPending = false;
    // What the last Calculate took, for Copy to write out when asked.
    struct LastCalculation
    {
        Values values;
        std::string decimalSeparator;
        std::vector<ResultValue> results;
    };
    std::optional<LastCalculation> m_last;
};
