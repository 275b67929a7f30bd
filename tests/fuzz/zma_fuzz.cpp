// Any bytes as the content of a measured impedance file.
#include "fuzzcheck.h"
#include "zma.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <string_view>

// A problem is checked as for a design file; a successful read must give a curve whose impedance
// can be read at any frequency.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseZma(content);

    if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
        FUZZ_CHECK(!problem->what.empty());
        FUZZ_CHECK(!holdsControl(problem->what));
        FUZZ_CHECK(problem->line <=
                   std::size_t(std::count(content.begin(), content.end(), '\n')) + 1);
        return 0;
    }
    // On success the parser gives at least two points, each with finite positive frequency,
    // magnitude within the measured bounds, phase within −180 to 180 degrees, and strictly rising
    // frequency.
    const auto& points = std::get<std::vector<ImpedancePoint>>(parsed);
    FUZZ_CHECK(points.size() >= 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ImpedancePoint& point = points[i];
        FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
        FUZZ_CHECK(point.magnitude >= lowestMeasuredMagnitude &&
                   point.magnitude <= highestMeasuredMagnitude);
        FUZZ_CHECK(point.phase >= -180 && point.phase <= 180);
        FUZZ_CHECK(i == 0 || points[i - 1].frequency < point.frequency);
    }
    // Read between and beyond its points, the impedance stays finite.
    for (const double frequency : {1e-300, 1.0, 20.0, 1000.0, 20000.0, 1e300}) {
        // The frequencies reach far below the first point and far above the last as well as into
        // audio range, so every read path of measuredImpedance is exercised.
        const std::complex<double> z = measuredImpedance(points, frequency);
        FUZZ_CHECK(std::isfinite(z.real()) && std::isfinite(z.imag()));
    }
    return 0;
}
