/*
 * Builds what the windows evaluate from a stored Design. driversOf keeps only the entries the
 * response can take, and crossoverDesign copies the design's settings, then parses each entry text
 * as its input does.
 */
#include "design.h"

#include "entry.h"

Drivers driversOf(const DriverEntries& entries)
{
    Drivers drivers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // A group that is not given keeps Drivers' default, so each group stays at its own index.
        if (entries[i].given())
            drivers[i] = Driver{entries[i].parameters, entries[i].measured, entries[i].response};
    }
    return drivers;
}

CrossoverDesign crossoverDesign(const Design& design)
{
    CrossoverDesign evaluated{design.slope,
                              {},
                              {driversOf(design.drivers), design.networks},
                              design.listening,
                              design.coilResistance,
                              design.series,
                              design.aims};
    const Crossover& described = crossover(design.slope);
    for (std::size_t i = 0; i < described.inputs.size(); ++i) {
        const Input& input = described.inputs[i];
        // Text that the handler does not store leaves that input at its value from the values{}
        // above.
        const EntryResult entry = handleTextChanged(design.entries[i], input.errorTolerant);
        if (entry.action == EntryAction::Store)
            evaluated.values.*input.value = entry.value;
    }
    return evaluated;
}
