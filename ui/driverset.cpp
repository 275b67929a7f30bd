/*
 * Keeps the run's loudspeaker design and tells the windows when it changes. Each setter writes one
 * part of the design, and most of them emit changed() only when the new value differs, so retyping
 * the same number redraws nothing. The view and the power are stored without a signal. A kept
 * choice of parts is held apart from the design together with the design it was made for, and its
 * figures are worked out when first asked for. setAll swaps in a whole design, drops the kept
 * choice, and emits changed() and then replaced().
 */
#include "driverset.h"

#include <QFile>
#include <QFileInfo>

void DriverSet::setParameters(Group group, const DriverParameters& parameters)
{
    DriverEntry& entry = m_design.drivers[indexOf(group)];
    // Equal parameters return early, so a field that is set to the text it already holds causes no
    // redraw.
    if (entry.parameters == parameters)
        return;
    entry.parameters = parameters;
    emit changed();
}

// There is no equality check: loading the same file again still replaces the points and emits
// changed().
void DriverSet::setMeasured(Group group, std::vector<ImpedancePoint> points, const QString& path)
{
    DriverEntry& entry = m_design.drivers[indexOf(group)];
    entry.measured = std::move(points);
    entry.measuredName = QFileInfo(path).fileName().toStdString();
    // The path is stored in the file system's encoding as the command line needs it, while the
    // entry keeps only the file's name for display.
    m_paths[indexOf(group)] = QFile::encodeName(path).toStdString();
    emit changed();
}

void DriverSet::removeMeasured(Group group)
{
    DriverEntry& entry = m_design.drivers[indexOf(group)];
    // Without measured points there is nothing to remove and no signal.
    if (entry.measured.empty())
        return;
    entry.measured.clear();
    entry.measuredName.clear();
    m_paths[indexOf(group)].clear();
    emit changed();
}

void DriverSet::setResponse(Group group, MeasuredResponse response, const QString& path)
{
    DriverEntry& entry = m_design.drivers[indexOf(group)];
    entry.response = std::move(response);
    entry.responseName = QFileInfo(path).fileName().toStdString();
    m_responsePaths[indexOf(group)] = QFile::encodeName(path).toStdString();
    emit changed();
}

void DriverSet::removeResponse(Group group)
{
    DriverEntry& entry = m_design.drivers[indexOf(group)];
    if (entry.response.points.empty())
        return;
    entry.response = {};
    entry.responseName.clear();
    m_responsePaths[indexOf(group)].clear();
    emit changed();
}

void DriverSet::setInfiniteBaffle(Group group, bool infiniteBaffle)
{
    MeasuredResponse& response = m_design.drivers[indexOf(group)].response;
    // The flag belongs to a measured response, so it is ignored when there is none, and it is left
    // alone when unchanged.
    if (response.points.empty() || response.infiniteBaffle == infiniteBaffle)
        return;
    response.infiniteBaffle = infiniteBaffle;
    emit changed();
}

void DriverSet::setListening(const Listening& listening)
{
    if (m_design.listening == listening)
        return;
    m_design.listening = listening;
    emit changed();
}

void DriverSet::setView(ResponseKind view)
{
    // Unlike the other setters this emits nothing, so choosing a view redraws no window through
    // changed().
    m_design.view = view;
}

void DriverSet::setNetworks(NetworkChoices networks)
{
    if (m_design.networks == networks)
        return;
    m_design.networks = networks;
    emit changed();
}

void DriverSet::setCoilResistance(double ohms)
{
    if (m_design.coilResistance == ohms)
        return;
    m_design.coilResistance = ohms;
    emit changed();
}

void DriverSet::setAims(const Aims& aims)
{
    if (m_design.aims == aims)
        return;
    m_design.aims = aims;
    emit changed();
}

void DriverSet::setSeries(Series series)
{
    if (m_design.series == series)
        return;
    m_design.series = series;
    emit changed();
}

const KeptChoice* DriverSet::choiceFor(const CrossoverDesign& design) const
{
    // The choice is given only for a design equal to the one it was kept for. A later change of an
    // aim, the series or a driver makes the designs unequal, so this returns null.
    return m_kept && m_kept->design == design ? &m_kept->choice : nullptr;
}

const Optimised* DriverSet::figuresFor(const CrossoverDesign& design) const
{
    if (!choiceFor(design))
        return nullptr;
    // The first request judges the kept choice and caches the figures in the mutable field. Later
    // requests reuse them until keepChoice or dropChoice replaces the kept entry.
    if (!m_kept->figures)
        m_kept->figures = judged(m_kept->design, m_kept->choice);
    return &*m_kept->figures;
}

void DriverSet::keepChoice(const CrossoverDesign& design, const KeptChoice& choice,
                           std::optional<Optimised> figures)
{
    // Replaces any earlier kept choice and emits even when the new one is the same.
    m_kept = Kept{design, choice, std::move(figures)};
    emit choiceChanged();
}

void DriverSet::dropChoice()
{
    if (!m_kept)
        return;
    m_kept.reset();
    emit choiceChanged();
}

void DriverSet::setAll(const Design& design)
{
    m_design = design;
    // A choice's parts are of its own series, which the windows then show;
    // the choice is kept apart, with the values it was made for.
    m_design.series = design.choice ? design.choice->parts.series : design.series;
    m_design.choice.reset();
    // The file's choice is not kept here, because the window that owns the values calls keepChoice
    // later.
    m_kept.reset();
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        // A design file carries names only, so these stand in the place of the paths until a file
        // is loaded again.
        m_paths[i] = design.drivers[i].measuredName;
        m_responsePaths[i] = design.drivers[i].responseName;
    }
    // changed() comes first so that views redraw, then replaced() so that the drivers window
    // refills its fields from the new design.
    emit changed();
    emit replaced();
}
