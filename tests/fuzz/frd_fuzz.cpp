// Any bytes as the content of a measured response file: a response by rising
// frequency, or a problem on a line of the content; and a response read is
// written as the program's own file that reads back as as many points.
#include "frd.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseFrd(content);

    if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
        FUZZ_CHECK(!problem->what.empty());
        FUZZ_CHECK(!holdsControl(problem->what));
        FUZZ_CHECK(problem->line <=
                   std::size_t(std::count(content.begin(), content.end(), '\n')) + 1);
        return 0;
    }
    const MeasuredResponse& response = std::get<MeasuredResponse>(parsed);
    const std::vector<ResponsePoint>& points = response.points;
    FUZZ_CHECK(points.size() >= 2);
    // Frequencies the printed four decimals keep apart and above 0.
    bool apart = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ResponsePoint& point = points[i];
        FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
        FUZZ_CHECK(std::isfinite(point.level) && std::isfinite(point.phase));
        FUZZ_CHECK(response.phaseMeasured || point.phase == 0);
        FUZZ_CHECK(i == 0 || points[i - 1].frequency < point.frequency);
        apart = apart && point.frequency >= 0.001 &&
                (i == 0 || point.frequency - points[i - 1].frequency >= 0.001);
    }

    // The content itself as a comment, whatever bytes it holds, stays one.
    const std::string text = frdText({std::string(content.substr(0, 200))}, points);
    const auto again = parseFrd(text);
    if (apart) {
        FUZZ_CHECK(std::holds_alternative<MeasuredResponse>(again));
        FUZZ_CHECK(std::get<MeasuredResponse>(again).points.size() == points.size());
    }
    return 0;
}
