#include "partschooser.h"

#include "display.h"
#include "partslist.h"
#include "responseplot.h"
#include "standardvalues.h"

#include <QMetaObject>

#include <variant>

// What the search shares with the window's thread: its own copy of the
// design, its watch and, once it ends, what it found.
struct PartsChooser::Run
{
    CrossoverDesign design{};
    Watch watch;
    bool dropped = false;
    std::variant<Optimised, MissingParts, LoadBelowLeast> found{};
};

PartsChooser::~PartsChooser()
{
    drop();
}

const CrossoverDesign* PartsChooser::design() const
{
    return running() ? &m_run->design : nullptr;
}

void PartsChooser::start(const CrossoverDesign& design)
{
    drop();
    m_run = std::make_shared<Run>();
    m_run->design = design;
    m_ended = false;
    const std::shared_ptr<Run> run = m_run;
    // Told on the window's thread; once this object is gone, not at all.
    // The run holds its report, which only looks it up: no cycle keeps it.
    run->watch.report = [this, weak = std::weak_ptr<Run>(run)](double done, double least) {
        QMetaObject::invokeMethod(
            this,
            [this, weak, done, least] {
                const std::shared_ptr<Run> reported = weak.lock();
                if (reported && !reported->dropped)
                    emit progressed(done, least);
            },
            Qt::QueuedConnection);
    };
    m_search = std::jthread([this, run] {
        run->found = optimise(run->design, &run->watch);
        QMetaObject::invokeMethod(
            this, [this, run] { finish(run); }, Qt::QueuedConnection);
    });
}

void PartsChooser::stop()
{
    if (m_run)
        m_run->watch.stop = true;
}

void PartsChooser::drop()
{
    if (!m_search.joinable())
        return;
    m_run->dropped = true;
    m_run->watch.stop = true;
    m_search.join();
    m_ended = true;
}

void PartsChooser::finish(const std::shared_ptr<Run>& run)
{
    if (run->dropped || run != m_run)
        return;
    m_search.join();
    m_ended = true;
    if (const auto* missing = std::get_if<MissingParts>(&run->found)) {
        std::vector<Unsuggested> named = missing->unsuggested;
        named.insert(named.end(), missing->tooLarge.begin(), missing->tooLarge.end());
        emit failed(QString::fromStdString("няма какво да се купи за " +
                                           namesOfComponents(std::move(named))));
        return;
    }
    if (const auto* below = std::get_if<LoadBelowLeast>(&run->found)) {
        emit failed(QString::fromStdString(
            loadBelowText(*below, *run->design.aims.leastLoad, *run->design.series, ".")));
        return;
    }
    emit chosen(run->design, std::get<Optimised>(run->found));
}
