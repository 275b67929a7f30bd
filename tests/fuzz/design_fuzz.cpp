// Any bytes as the content of a design file: a design the windows would
// take, or a problem on a line of the content; and a design read is written
// back as a file that reads as the same design.
#include "designfile.h"
#include "fuzzcheck.h"
#include "zma.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseDesign(content);

    if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
        FUZZ_CHECK(!problem->what.empty());
        FUZZ_CHECK(!holdsControl(problem->what));
        FUZZ_CHECK(problem->line <=
                   std::size_t(std::count(content.begin(), content.end(), '\n')) + 1);
        return 0;
    }
    const Design& design = std::get<Design>(parsed);
    for (const DriverEntry& driver : design.drivers) {
        // Every number one the drivers window can show in its field.
        for (const DriverField& field : driverFields) {
            if (const std::optional<double>& value = driver.parameters.*field.value)
                FUZZ_CHECK(field.inRange(*value) && fitsDriverField(*value));
        }
        FUZZ_CHECK(driver.measured.empty() || driver.measured.size() >= 2);
        for (std::size_t i = 0; i < driver.measured.size(); ++i) {
            const ImpedancePoint& point = driver.measured[i];
            FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
            FUZZ_CHECK(point.magnitude >= lowestMeasuredMagnitude &&
                       point.magnitude <= highestMeasuredMagnitude);
            FUZZ_CHECK(point.phase >= -180 && point.phase <= 180);
            FUZZ_CHECK(i == 0 || driver.measured[i - 1].frequency < point.frequency);
        }
        if (driver.given()) {
            const std::complex<double> z =
                Driver{driver.parameters, driver.measured, {}}.impedance(1000);
            FUZZ_CHECK(std::isfinite(z.real()) && std::isfinite(z.imag()));
        }
    }

    const std::string text = designText(design);
    FUZZ_CHECK(text.ends_with('\n'));
    const auto again = parseDesign(text);
    FUZZ_CHECK(std::holds_alternative<Design>(again));
    FUZZ_CHECK(std::get<Design>(again) == design);
    return 0;
}
