#pragma once

#include "design.h"

#include <QObject>
#include <QString>

#include <array>
#include <string>

// Each group's real loudspeaker and the networks chosen: they belong to the
// program's run, not to one calculator window, and outlive every switch.
class DriverSet : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const DriverEntries& entries() const { return m_entries; }
    NetworkChoices networks() const { return m_networks; }
    // The drivers the response takes, with the networks chosen.
    Loudspeakers loudspeakers() const { return {driversOf(m_entries), m_networks}; }
    // Where each group's measured impedance was read from, for the command
    // line that repeats the design: its path when loaded in this run, its
    // name when it came with a design file.
    const std::array<std::string, 3>& measuredPaths() const { return m_paths; }

    void setParameters(Group group, const DriverParameters& parameters);
    void setMeasured(Group group, std::vector<ImpedancePoint> points, const QString& path);
    void removeMeasured(Group group);
    void setNetworks(NetworkChoices networks);
    // Everything at once, as a design file gives it.
    void setAll(const DriverEntries& entries, NetworkChoices networks);

signals:
    // Anything changed; those that show a design redraw.
    void changed();
    // Everything changed at once, after changed(): the drivers window
    // refills its fields.
    void replaced();

private:
    DriverEntries m_entries;
    NetworkChoices m_networks;
    std::array<std::string, 3> m_paths;
};
