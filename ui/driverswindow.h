#pragma once

#include "crossover.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

class DriverSet;
struct Optimised;
struct DriverField;
struct ImpedanceFit;
struct ImpedancePoint;
struct Listening;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace Ui {
class DriversWindow;
}

// The window "Високоговорители": each group's loudspeaker from its data
// sheet, its box and place on the baffle, a measured impedance, from which
// the data sheet's numbers may be fitted, and a measured response file, the
// networks chosen for all of them, the baffle and the listener, and under
// each group its networks' components with their parts. Typing changes the
// run's drivers at once; a text that cannot be taken is marked and says why,
// and the drivers keep the last value that could.
class DriversWindow : public QWidget
{
    Q_OBJECT

public:
    // A window of its own, owned by `owner`, which outlives every
    // calculator window; it shows and changes `drivers`.
    DriversWindow(DriverSet* drivers, QWidget* owner);
    ~DriversWindow() override;

    // The calculator window's design the networks are sized for: the L-pad
    // takes each group's Rвг, and only groups with all their values have
    // networks.
    void showFor(const Crossover& crossover, const Values& values);

    // One group's controls: the fields in the order of driverFields and of
    // placeFields, the measured impedance's with the fit of the data sheet's
    // numbers to it, the measured response's with whether it was measured in
    // an infinite baffle, and the table of its networks' parts (part, value,
    // nearest E12 value, pair) with the lines that explain it.
    struct GroupControls
    {
        std::array<QLineEdit*, 8> fields;
        std::array<QLineEdit*, 6> places;
        QPushButton* load;
        QPushButton* remove;
        QPushButton* fit;
        QLineEdit* measured;
        QPushButton* loadResponse;
        QPushButton* removeResponse;
        QLineEdit* response;
        QCheckBox* infiniteBaffle;
        QTableWidget* networks;
        QLabel* notes;
    };
    const GroupControls& controls(Group group) const;
    std::array<QCheckBox*, 3> networkChoices() const;
    // The baffle's width, the listener's distance and height.
    std::array<QLineEdit*, 3> listeningFields() const;
    // The resistance of a coil of 1 mH; the target level, the band's ends,
    // the tolerances of capacitors, coils and resistors and the least load.
    QLineEdit* coilResistanceField() const;
    // The amplifier's power the build sheet rates the parts for, W.
    QLineEdit* powerField() const;
    std::array<QLineEdit*, 7> aimFields() const;
    // Reads a measured impedance into `group`'s driver; a file that cannot
    // be taken is named in a message and the impedance before it stays.
    void loadMeasured(Group group, const QString& path);
    // The same for a measured response.
    void loadResponse(Group group, const QString& path);

signals:
    // Ctrl+C: what the calculator window copies is asked for.
    void copyAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();

    // Which file a dialog asks for.
    enum class Measurement
    {
        Impedance,
        Response,
    };

    std::optional<std::optional<double>> takenValue(QLineEdit* box, const DriverField& field,
                                                    bool signedNumber);
    void markProblem(QLineEdit* box, const QString& problem);
    void fieldChanged(Group group, QLineEdit* box, const DriverField& field, bool signedNumber);
    // The aims from their fields, `changed` the one typed in.
    void aimsChanged(QLineEdit* changed);
    void listeningChanged(QLineEdit* box, const DriverField& field, bool signedNumber,
                          void (*apply)(Listening&, std::optional<double>));
    void fillFields();
    void showMeasured();
    void showNetworks();
    // The line under the groups: the choice of parts with its figures, or
    // that the parts are the nearest.
    void showChoice(const Optimised* figures);
    void showProblemOf(QWidget* focused);
    void askFor(Measurement measurement, Group group);
    // Fits the data sheet's numbers to `group`'s measured impedance off the
    // window's thread; fitted() types them into the group's fields, or names
    // the file and why it has no fit.
    void fitMeasured(Group group);
    void fitted(Group group, const std::vector<ImpedancePoint>& points,
                const std::variant<ImpedanceFit, std::string>& fit);

    std::unique_ptr<Ui::DriversWindow> m_ui;
    DriverSet* m_drivers;
    std::array<GroupControls, 3> m_groups;
    const Crossover* m_crossover = nullptr;
    Values m_values;
    QPointer<QFileDialog> m_dialog;
    // The group whose impedance is being fitted, one at a time; the fit is
    // waited for before the window goes.
    std::optional<Group> m_fitting;
    std::jthread m_fit;
};
