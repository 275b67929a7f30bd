/*
 * Turns a driver's data-sheet numbers into the box model that box.h describes. keptBox first drops
 * any box numbers that break the rules, and boxKind reads the kind from what remains. motionOf
 * then scales the moving system and the box's air per ohm of Re. boxedResponse combines that
 * Motion with a voice coil's Ze/Re to give the pressure response, while inClosedBox folds a closed
 * box into free-air fs, Qes and Qms instead.
 */
#include "box.h"

#include <cmath>
#include <numbers>

using Complex = std::complex<double>;

BoxKind boxKind(const DriverParameters& given)
{
    // Judged on the kept numbers, so a box that keptBox drops reads as free air, not as a broken
    // box.
    const DriverParameters driver = keptBox(given);
    if (!driver.hasBox())
        return BoxKind::FreeAir;
    return driver.fb ? BoxKind::Vented : BoxKind::Closed;
}

std::vector<DriverRule> boxRules(const DriverParameters& driver)
{
    std::vector<DriverRule> broken;
    // Either volume alone counts as an attempt at a box, so a half-given box is reported rather
    // than silently ignored.
    const bool someBox = driver.vas || driver.vb;
    if (someBox && !driver.hasBox())
        broken.push_back(DriverRule::BoxWhole);
    else if (driver.hasBox() && !driver.hasResonance())
        broken.push_back(DriverRule::BoxWithResonance);
    if (driver.fb && !someBox)
        broken.push_back(DriverRule::VentWithBox);
    if (driver.ql && !driver.fb)
        broken.push_back(DriverRule::LossesWithVent);
    return broken;
}

DriverParameters keptBox(DriverParameters driver)
{
    // A box also needs the resonance, since motionOf divides by fs and Qes; fb goes with the box
    // so no port outlives it.
    if (!driver.hasBox() || !driver.hasResonance())
        driver.vas.reset(), driver.vb.reset(), driver.fb.reset();
    // Ql only means something with a port, so it also goes when fb was dropped just above.
    if (!driver.fb)
        driver.ql.reset();
    return driver;
}

Motion motionOf(const DriverParameters& driver)
{
    // Needs fs, Qes and Qms. Example: fs 50 Hz, Qes 0.5, Qms 5 give ω ≈ 314.2, res = 10, lces ≈
    // 0.00637, cmes ≈ 0.00159.
    const double omega = 2 * std::numbers::pi * *driver.fs;
    Motion motion{boxKind(driver), *driver.qms / *driver.qes, 1 / (omega * *driver.qes),
                  *driver.qes / omega};
    if (motion.box == BoxKind::FreeAir)
        return motion;
    // Lces·Vb/Vas, that is Lces/α; Vb twice Vas doubles Lceb.
    motion.lceb = motion.lces * *driver.vb / *driver.vas;
    if (motion.box == BoxKind::Vented) {
        const double port = 2 * std::numbers::pi * *driver.fb;
        // Sets the series branch s·Lceb + 1/(s·Cmep) to resonate exactly at fb.
        motion.cmep = 1 / (port * port * motion.lceb);
        motion.rel = port * motion.lceb / driver.ql.value_or(usualVentLosses);
    }
    return motion;
}

Complex Motion::boxImpedance(Complex s) const
{
    Complex z = s * lceb;
    if (box == BoxKind::Vented)
        z += 1.0 / (s * cmep) + rel;
    return z;
}

Complex Motion::admittance(Complex s) const
{
    Complex y = 1 / res + 1.0 / (s * lces) + s * cmes;
    if (box != BoxKind::FreeAir)
        y += 1.0 / boxImpedance(s);
    return y;
}

Complex Motion::radiated(Complex s) const
{
    return box == BoxKind::Vented ? s * lceb / boxImpedance(s) : 1.0;
}

Complex boxedResponse(const DriverParameters& driver, Complex coil, Complex s)
{
    if (!driver.hasResonance())
        return 1.0 / coil;
    // s·Re·Cmes · Zm/(Ze + Zm) = s·Cmes·Re / (Ze/Re · Re/Zm + 1).
    const Motion motion = motionOf(driver);
    return s * motion.cmes / (coil * motion.admittance(s) + 1.0) * motion.radiated(s);
}

DriverParameters inClosedBox(const DriverParameters& given)
{
    DriverParameters driver = given;
    if (boxKind(driver) == BoxKind::Closed) {
        const double scale = std::sqrt(1 + *driver.vas / *driver.vb);
        *driver.fs *= scale;
        *driver.qes *= scale;
        *driver.qms *= scale;
    }
    return driver;
}
