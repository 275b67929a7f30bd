#include "design.h"

Drivers driversOf(const DriverEntries& entries)
{
    Drivers drivers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].given())
            drivers[i] = Driver{entries[i].parameters, entries[i].measured, entries[i].response};
    }
    return drivers;
}
