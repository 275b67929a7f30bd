// Any bytes as the content of a measured impedance file.
#include "fuzzcheck.h"
#include "zma.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseZma(content);

    if (const auto* problem = std::get_if<ZmaProblem>(&parsed)) {
        FUZZ_CHECK(!problem->what.empty());
        return 0;
    }
    const auto& points = std::get<std::vector<ImpedancePoint>>(parsed);
    FUZZ_CHECK(points.size() >= 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ImpedancePoint& point = points[i];
        FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
        FUZZ_CHECK(std::isfinite(point.magnitude) && point.magnitude > 0);
        FUZZ_CHECK(std::isfinite(point.phase));
        FUZZ_CHECK(i == 0 || points[i - 1].frequency < point.frequency);
    }
    return 0;
}
