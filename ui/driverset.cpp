#include "driverset.h"

#include <QFile>
#include <QFileInfo>

void DriverSet::setParameters(Group group, const DriverParameters& parameters)
{
    DriverEntry& entry = m_entries[indexOf(group)];
    if (entry.parameters == parameters)
        return;
    entry.parameters = parameters;
    emit changed();
}

void DriverSet::setMeasured(Group group, std::vector<ImpedancePoint> points, const QString& path)
{
    DriverEntry& entry = m_entries[indexOf(group)];
    entry.measured = std::move(points);
    entry.measuredName = QFileInfo(path).fileName().toStdString();
    m_paths[indexOf(group)] = QFile::encodeName(path).toStdString();
    emit changed();
}

void DriverSet::removeMeasured(Group group)
{
    DriverEntry& entry = m_entries[indexOf(group)];
    if (entry.measured.empty())
        return;
    entry.measured.clear();
    entry.measuredName.clear();
    m_paths[indexOf(group)].clear();
    emit changed();
}

void DriverSet::setNetworks(NetworkChoices networks)
{
    if (m_networks == networks)
        return;
    m_networks = networks;
    emit changed();
}

void DriverSet::setAll(const DriverEntries& entries, NetworkChoices networks)
{
    m_entries = entries;
    m_networks = networks;
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        m_paths[i] = m_entries[i].measuredName;
    emit changed();
    emit replaced();
}
