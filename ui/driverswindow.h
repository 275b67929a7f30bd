#pragma once

#include "crossover.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class DriverSet;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class DriversWindow;
}

// The window "Високоговорители": each group's loudspeaker from its data
// sheet or a measured impedance file, the networks chosen for all of them,
// and under each group its networks' components with their parts. Typing
// changes the run's drivers at once; a text that cannot be taken is marked
// and says why, and the drivers keep the last value that could.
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

    // One group's controls, the fields in the order of the data sheet's.
    struct GroupControls
    {
        std::array<QLineEdit*, 6> fields;
        QPushButton* load;
        QPushButton* remove;
        QLineEdit* measured;
        QPlainTextEdit* networks;
    };
    const GroupControls& controls(Group group) const;
    std::array<QCheckBox*, 3> networkChoices() const;
    // Reads a measured impedance into `group`'s driver; a file that cannot
    // be taken is named in a message and the impedance before it stays.
    void loadMeasured(Group group, const QString& path);

private:
    void fieldChanged(Group group, std::size_t field);
    void fillFields();
    void showMeasured();
    void showNetworks();
    void showProblemOf(QWidget* focused);
    void askForMeasured(Group group);

    std::unique_ptr<Ui::DriversWindow> m_ui;
    DriverSet* m_drivers;
    std::array<GroupControls, 3> m_groups;
    const Crossover* m_crossover = nullptr;
    Values m_values;
    QPointer<QFileDialog> m_dialog;
};
