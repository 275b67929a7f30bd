/*
 * Fits a driver's parameters to a measured impedance file and prints them with the fit's error. A
 * read or fit failure is written to stderr and gives Failure. The error fraction is printed as a
 * per cent with two decimals, so 0.0123 becomes 1.23. A failed flush of stdout also returns
 * Failure.
 */
#include "fit.h"

#include "display.h"
#include "impedancefit.h"
#include "request.h"
#include "zma.h"

#include <charconv>
#include <string>
#include <variant>

int fit(std::string_view path)
{
    auto read = readZma(std::string(path));
    if (const std::string* problem = std::get_if<std::string>(&read)) {
        write(stderr, "brelkot: " + *problem + '\n');
        return Failure;
    }
    const auto fitted = fitImpedance(std::get<std::vector<ImpedancePoint>>(read));
    if (const std::string* reason = std::get_if<std::string>(&fitted)) {
        write(stderr, "brelkot: файлът " + quotedName(path) + ": " + *reason + '\n');
        return Failure;
    }
    const ImpedanceFit& found = std::get<ImpedanceFit>(fitted);
    char percent[32];
    const auto end = std::to_chars(percent, percent + sizeof percent, found.error * 100,
                                   std::chars_format::fixed, 2)
                         .ptr;
    write(stdout, fittedKeys(found.driver) + "\nГрешка\t" + std::string(percent, end) + "\t%\n");
    return flushed("данните не може да се запишат") ? Success : Failure;
}
