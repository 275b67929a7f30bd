#pragma once

#include "driver.h"

#include <complex>
#include <vector>

// A driver's moving system with its box, as the voice coil sees it: with
// ωs = 2π fs, Res = Re·Qms/Qes, Lces = Re/(ωs Qes) and Cmes = Qes/(ωs Re)
// in parallel, and the box's air across them as Zbox, α = Vas/Vb:
// - in free air, no Zbox;
// - in a closed box, Zbox = s·Lceb with Lceb = Lces/α, which raises fs,
//   Qes and Qms √(1 + α) times;
// - in a vented box tuned to fb, with its losses as Ql,
//   Zbox = s·Lceb + 1/(s·Cmep) + Rel, Cmep = 1/((2π fb)² Lceb) and
//   Rel = 2π fb Lceb / Ql.
enum class BoxKind
{
    FreeAir,
    Closed,
    Vented,
};

// Ql where a vented box's is not given: a box with some leaks and stuffing.
inline constexpr double usualVentLosses = 7;

// The kind of box of numbers the rules keep.
BoxKind boxKind(const DriverParameters& driver);

// The rules of the box's numbers a driver breaks, in brokenRules' order: a
// box that is not whole is not also said to lack its resonance, nor its
// port to lack the box.
std::vector<DriverRule> boxRules(const DriverParameters& driver);
// The driver without the box's numbers that break them.
DriverParameters keptBox(DriverParameters driver);

// The moving system in its box per ohm of Re: the resistances over Re, the
// inductances over Re and the capacitances times Re, so that the response
// needs no Re. Of a driver with its resonance.
struct Motion
{
    BoxKind box;
    double res, lces, cmes;
    double lceb = 0, cmep = 0, rel = 0;

    // Zbox / Re at s = j2πf.
    std::complex<double> boxImpedance(std::complex<double> s) const;
    // Re / Zm, Zm = 1 / (1/Res + 1/(s·Lces) + s·Cmes + 1/Zbox).
    std::complex<double> admittance(std::complex<double> s) const;
    // What the cone and the port radiate together of what the cone alone
    // would: s·Lceb / Zbox; 1 without a port.
    std::complex<double> radiated(std::complex<double> s) const;
};
Motion motionOf(const DriverParameters& driver);

// The driver's own pressure response H at s, without its sensitivity, for a
// voice coil of `coil` = Ze / Re: with its resonance
// H = s·Re·Cmes · Zm / (Ze + Zm) · s·Lceb / Zbox; without it, Re / Ze.
std::complex<double> boxedResponse(const DriverParameters& driver, std::complex<double> coil,
                                   std::complex<double> s);

// The numbers of a driver in a closed box as if in free air: fs, Qes and
// Qms √(1 + α) times larger; in free air and in a vented box as given.
DriverParameters inClosedBox(const DriverParameters& driver);
