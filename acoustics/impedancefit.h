#pragma once

#include "driver.h"

#include <stop_token>
#include <string>
#include <variant>
#include <vector>

// A driver's numbers worked out from its measured impedance, as measuring
// programs fit them: Re, Le, R2, L2, fs, Qes and Qms of the free-air model
// (modelledImpedance), each within its key's range and rounded to four
// significant digits, that make the error
//   E = √( mean over the points from 10 Hz to 20 kHz, ends included, of
//          |Zmodel − Zfile|² / |Zfile|² )
// the smallest; `error` is E of the rounded numbers, as a fraction. Le stays
// at 0.000001 mH at least, so that R2 and L2 keep to the rules; where the
// measurement shows no losses in the coil, R2 goes down to 0.01 ohms.
struct ImpedanceFit
{
    DriverParameters driver; // re, le, r2, l2, fs, qes and qms only
    double error;
};

// The fit of a measurement by rising frequency, or why it has none, in
// Bulgarian: no point from 10 Hz to 20 kHz, or no resonance to fit (no
// point from 10 Hz to 1 kHz with |Z| at least 1.5 times the smallest |Z|
// of the measurement). Its searches run on every core, and come to the same
// numbers whatever the cores. Once `stop` is requested it ends soon,
// without a fit.
std::variant<ImpedanceFit, std::string> fitImpedance(const std::vector<ImpedancePoint>& points,
                                                     std::stop_token stop = {});

// The fitted numbers as a driver option takes them, "re=5.6,le=0.0421,…",
// in the order re, le, r2, l2, fs, qes, qms, those given only, each rounded
// to four significant digits, a half away from 0 (12345 to 12350), with a
// point, without an exponent and without trailing zeros.
std::string fittedKeys(const DriverParameters& driver);
