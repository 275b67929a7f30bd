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

// The run's design but for a calculator window's values: each group's real
// loudspeaker, the networks chosen, the baffle and the listener, the coils'
// wire, the series, what the optimiser aims at and the parts it chose, the
// amplifier and which view of the response is shown. They belong to the
// program's run, not to one calculator window, and outlive every switch.
class DriverSet : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The design as a file keeps it, but for what the calculator window
    // saving it fills in: its slope, its entries' texts and the choice of
    // parts kept for its values.
    const Design& design() const { return m_design; }
    const DriverEntries& entries() const { return m_design.drivers; }
    NetworkChoices networks() const { return m_design.networks; }
    // The drivers the response takes, with the networks chosen.
    Loudspeakers loudspeakers() const { return {driversOf(m_design.drivers), m_design.networks}; }
    // The design of a calculator window's values with these loudspeakers,
    // heard where the listener is, its parts of the run's series for its
    // aims.
    CrossoverDesign designOf(Slope slope, const Values& values) const
    {
        return {slope,    values,       loudspeakers(), m_design.listening, m_design.coilResistance,
                series(), m_design.aims};
    }
    // Where each group's measured impedance was read from, for the command
    // line that repeats the design: its path when loaded in this run, its
    // name when it came with a design file.
    const std::array<std::string, 3>& measuredPaths() const { return m_paths; }
    // The same for each group's measured response.
    const std::array<std::string, 3>& responsePaths() const { return m_responsePaths; }
    const Listening& listening() const { return m_design.listening; }
    ResponseKind view() const { return m_design.view; }
    double coilResistance() const { return m_design.coilResistance; }
    // The amplifier the build sheet rates the parts for, W into 8 Ω.
    double power() const { return m_design.power; }
    const Aims& aims() const { return m_design.aims; }
    // The series the windows suggest and choose parts from. The design a
    // save writes has none only where it was opened without one, until one
    // is chosen.
    Series series() const { return m_design.series.value_or(windowSeries); }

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
    void setPower(double watts) { m_design.power = watts; }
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
    Design m_design{.series = windowSeries};
    std::array<std::string, 3> m_paths;
    std::array<std::string, 3> m_responsePaths;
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
