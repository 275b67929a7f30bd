#pragma once

#include "design.h"
#include "evaluation.h"

#include <QObject>
#include <QString>

#include <array>
#include <string>

// Each group's real loudspeaker, the networks chosen, the baffle and the
// listener, and which view of the response is shown: they belong to the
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
    // The design of a calculator window's values with these loudspeakers,
    // heard where the listener is.
    CrossoverDesign designOf(Slope slope, const Values& values) const
    {
        return {slope, values, loudspeakers(), m_listening};
    }
    // Where each group's measured impedance was read from, for the command
    // line that repeats the design: its path when loaded in this run, its
    // name when it came with a design file.
    const std::array<std::string, 3>& measuredPaths() const { return m_paths; }
    // The same for each group's measured response.
    const std::array<std::string, 3>& responsePaths() const { return m_responsePaths; }
    const Listening& listening() const { return m_listening; }
    ResponseKind view() const { return m_view; }

    void setParameters(Group group, const DriverParameters& parameters);
    void setMeasured(Group group, std::vector<ImpedancePoint> points, const QString& path);
    void removeMeasured(Group group);
    void setResponse(Group group, MeasuredResponse response, const QString& path);
    void removeResponse(Group group);
    void setNetworks(NetworkChoices networks);
    void setListening(const Listening& listening);
    void setView(ResponseKind view);
    // Everything at once, as a design file gives it.
    void setAll(const Design& design);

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
    std::array<std::string, 3> m_responsePaths;
    Listening m_listening;
    ResponseKind m_view = ResponseKind::Voltage;
};
