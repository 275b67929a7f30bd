#pragma once

#include "design.h"
#include "evaluation.h"
#include "repeat.h"
#include "suggestion.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>

// Each group's real loudspeaker, the networks chosen, the baffle and the
// listener, the coils' wire, what the optimiser aims at and the parts it
// chose, and which view of the response is shown: they belong to the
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
    // heard where the listener is, its parts of the run's series for its
    // aims.
    CrossoverDesign designOf(Slope slope, const Values& values) const
    {
        return {slope, values, loudspeakers(), m_listening, m_coilResistance, series(), m_aims};
    }
    // Where each group's measured impedance was read from, for the command
    // line that repeats the design: its path when loaded in this run, its
    // name when it came with a design file.
    const std::array<std::string, 3>& measuredPaths() const { return m_paths; }
    // The same for each group's measured response.
    const std::array<std::string, 3>& responsePaths() const { return m_responsePaths; }
    const Listening& listening() const { return m_listening; }
    ResponseKind view() const { return m_view; }
    double coilResistance() const { return m_coilResistance; }
    // The amplifier the build sheet rates the parts for, W into 8 Ω.
    double power() const { return m_power; }
    const Aims& aims() const { return m_aims; }
    // The series the windows suggest and choose parts from, and the one a
    // save writes: none only for a design opened without one, until one is
    // chosen.
    Series series() const { return m_series.value_or(windowSeries); }
    std::optional<Series> savedSeries() const { return m_series; }

    // The choice of parts kept for `design`, with its figures (worked out
    // when first asked for); none where the choice was made for another
    // design, its aims and series among it, or none was made.
    const KeptChoice* choiceFor(const CrossoverDesign& design) const;
    const Optimised* figuresFor(const CrossoverDesign& design) const;
    // The design file opened last, which the command line that repeats the
    // design names; none before one is opened.
    const std::optional<Opened>& opened() const { return m_opened; }

    void setParameters(Group group, const DriverParameters& parameters);
    void setMeasured(Group group, std::vector<ImpedancePoint> points, const QString& path);
    void removeMeasured(Group group);
    void setResponse(Group group, MeasuredResponse response, const QString& path);
    void removeResponse(Group group);
    // Whether `group`'s measured response was measured in an infinite baffle;
    // without a response there is nothing to say it of.
    void setInfiniteBaffle(Group group, bool infiniteBaffle);
    void setNetworks(NetworkChoices networks);
    void setListening(const Listening& listening);
    void setView(ResponseKind view);
    void setCoilResistance(double ohms);
    // Changes no figure a window shows: nothing redraws.
    void setPower(double watts) { m_power = watts; }
    void setAims(const Aims& aims);
    void setSeries(Series series);
    // Keeps the optimiser's choice for `design`, with its figures where
    // they are known; or drops the choice kept.
    void keepChoice(const CrossoverDesign& design, const KeptChoice& choice,
                    std::optional<Optimised> figures = std::nullopt);
    void dropChoice();
    // Everything at once, as a design file gives it; its choice of parts
    // is kept with keepChoice() once its window has its values.
    void setAll(const Design& design);
    void setOpened(Opened opened) { m_opened = std::move(opened); }

signals:
    // Anything changed; those that show a design redraw.
    void changed();
    // Everything changed at once, after changed(): the drivers window
    // refills its fields.
    void replaced();
    // A choice of parts was kept or dropped.
    void choiceChanged();

private:
    DriverEntries m_entries;
    NetworkChoices m_networks;
    std::array<std::string, 3> m_paths;
    std::array<std::string, 3> m_responsePaths;
    Listening m_listening;
    ResponseKind m_view = ResponseKind::Voltage;
    double m_coilResistance = 0;
    double m_power = usualPower;
    Aims m_aims;
    std::optional<Series> m_series = windowSeries;
    // The choice and what it was made for.
    struct Kept
    {
        CrossoverDesign design;
        KeptChoice choice;
        mutable std::optional<Optimised> figures;
    };
    std::optional<Kept> m_kept;
    std::optional<Opened> m_opened;
};
