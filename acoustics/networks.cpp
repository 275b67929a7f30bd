/*
 * Sizes the networks placed between each given group's filter and its driver. referenceSensitivity
 * finds the level of the least sensitive given group. networkParts pads every group sitting enough
 * dB above that level, using the load its filter was designed for, then adds notch and Zobel
 * values from the driver's parameters wherever takesNotch and takesZobel allow.
 */
#include "networks.h"

#include "box.h"
#include "loudspeaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double designLoad(const Crossover& crossover, Group group, const Values& inputs)
{
    for (const Input& input : crossover.inputs) {
        if (input.group == group && input.quantity == Quantity::Impedance)
            return inputs.*input.value;
    }
    // A group with no impedance input gives 0 here, and both L-pad resistors then come out as 0.
    return 0;
}

std::optional<double> referenceSensitivity(const Crossover& crossover, const Values& inputs,
                                           const Drivers& drivers)
{
    std::optional<double> least;
    for (Group group : allGroups) {
        if (!crossover.given(group, inputs))
            continue;
        const std::optional<Driver>& driver = drivers[indexOf(group)];
        const std::optional<double> sensitivity =
            driver ? sensitivityOf(crossover, inputs, group, *driver) : std::nullopt;
        // One given group without a driver or sensitivity voids the reference for all groups, so
        // no group is padded.
        if (!sensitivity)
            return std::nullopt;
        // value_or lets the first sensitivity seed the minimum.
        least = std::min(least.value_or(*sensitivity), *sensitivity);
    }
    return least;
}

bool takesZobel(const DriverParameters& driver)
{
    return driver.re && driver.hasInductance();
}

bool takesNotch(const DriverParameters& driver)
{
    // A vented box's two peaks are what it is tuned for.
    return driver.re && driver.hasResonance() && boxKind(driver) != BoxKind::Vented;
}

std::vector<NetworkPart> networkParts(const Crossover& crossover, const Values& inputs,
                                      const Drivers& drivers, NetworkChoices choices)
{
    using enum Component;
    using enum Branch;
    const std::optional<double> reference = referenceSensitivity(crossover, inputs, drivers);
    std::vector<NetworkPart> parts;
    for (Group group : allGroups) {
        const std::optional<Driver>& driver = drivers[indexOf(group)];
        if (!crossover.given(group, inputs) || !driver)
            continue;
        const DriverParameters& d = driver->parameters;
        const auto add = [&](std::string_view label, Component kind, Branch branch, double value) {
            parts.push_back({group, label, kind, branch, value});
        };
        // A reference means every given group's driver has a sensitivity.
        const double above = choices.lpad && reference
                                 ? *sensitivityOf(crossover, inputs, group, *driver) - *reference
                                 : 0;
        // The reference group itself sits 0 dB above, so it is never padded, and a − 1 is never 0
        // below. For example, 6 dB above gives a ≈ 1.995; with R = 8 Ω, Rs ≈ 3.99 Ω and Rp ≈ 8.04
        // Ω.
        if (above >= smallestPad) {
            const double a = std::pow(10.0, above / 20);
            const double r = designLoad(crossover, group, inputs);
            add("Rs", Resistor, LPadSeries, r * (a - 1) / a);
            add("Rp", Resistor, LPadShunt, r / (a - 1));
        }
        if (choices.notch && takesNotch(d)) {
            // The peak the notch flattens is the driver's in its box.
            const DriverParameters boxed = inClosedBox(d);
            const double twoPiFs = 2 * std::numbers::pi * *boxed.fs;
            add("Rn", Resistor, Notch, *boxed.re * (1 + *boxed.qes / *boxed.qms));
            // Re·Qes/(2π fs) is in henries, so times a thousand gives mH.
            add("Ln", Coil, Notch, *boxed.re * *boxed.qes / twoPiFs * 1e3);
            // The bracketed formula gives farads, so times a million gives µF.
            add("Cn", Capacitor, Notch, 1 / (twoPiFs * *boxed.re * *boxed.qes) * 1e6);
        }
        if (choices.zobel && takesZobel(d)) {
            add("Rz", Resistor, Zobel, *d.re);
            // Le in mH over Re² gives mF: a thousand µF.
            add("Cz", Capacitor, Zobel, *d.le / (*d.re * *d.re) * 1e3);
        }
    }
    return parts;
}
