#pragma once

#include "design.h"

#include <QObject>
#include <QString>

#include <memory>
#include <thread>

// One search for the parts of a design, run off the window's thread so that
// the windows go on answering: it says how far it has come, and may be
// stopped, keeping the best choice found so far, or dropped, keeping none.
class PartsChooser : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Stops the search and waits for it.
    ~PartsChooser() override;

    bool running() const { return m_search.joinable() && !m_ended; }
    // What the search runs for: nothing where none runs.
    const CrossoverDesign* design() const;

    // Starts a search for a copy of `design`, its parts of its series for its
    // aims, dropping one that runs.
    void start(const CrossoverDesign& design);
    // The best choice found so far is told by chosen(), marked as stopped.
    void stop();
    // Nothing more is told of the search.
    void drop();

signals:
    // The share of the search done, from 0 to 1, and the least deviation
    // found so far.
    void progressed(double done, double least);
    // The choice for the design the search ran for, with its figures.
    void chosen(const CrossoverDesign& design, const Optimised& figures);
    // Nothing could be chosen, and why.
    void failed(const QString& why);

private:
    struct Run;
    void finish(const std::shared_ptr<Run>& run);

    std::shared_ptr<Run> m_run;
    std::jthread m_search;
    bool m_ended = true;
};
