// Any bytes as the content of a design file: a design the windows would
// take, its parts ones the optimiser could choose, or a problem on a line of
// the content; and a design read is written back as a file that reads as the
// same design and is written the same again.
#include "designfile.h"
#include "fuzzcheck.h"
#include "zma.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Each run reads the bytes as a design file and takes one of two paths: a problem must carry a
// message that is not empty, holds no control character and names a line the content has, while a
// design must hold only values the windows accept, parts reachable from its exact component
// values, and text that reads back as itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseDesign(content);

    if (const auto* problem = std::get_if<FileProblem>(&parsed)) {
        FUZZ_CHECK(!problem->what.empty());
        FUZZ_CHECK(!holdsControl(problem->what));
        // Content with n newlines has n + 1 lines, so "a\nb" allows a problem line of at most 2.
        FUZZ_CHECK(problem->line <=
                   std::size_t(std::count(content.begin(), content.end(), '\n')) + 1);
        return 0;
    }
    const Design& design = std::get<Design>(parsed);
    // Every number one the windows can show in its field.
    const auto shown = [](const DriverField& field, std::optional<double> value) {
        // An empty optional counts as shown, so a design may leave any of these numbers unset.
        return !value || (field.inRange(*value) && fitsDriverField(*value));
    };
    FUZZ_CHECK(shown(baffleWidths, design.listening.baffleWidth));
    FUZZ_CHECK(shown(listeningDistances, design.listening.distance));
    FUZZ_CHECK(shown(listeningHeights, design.listening.height));
    FUZZ_CHECK(shown(coilResistances, design.coilResistance));
    const Aims& aims = design.aims;
    FUZZ_CHECK(shown(targetLevels, aims.targetLevel));
    FUZZ_CHECK(shown(leastLoads, aims.leastLoad));
    // A band needs both ends shown and low strictly below high, so equal ends fail.
    FUZZ_CHECK(!aims.band ||
               (shown(bandLows, aims.band->low) && shown(bandHighs, aims.band->high) &&
                aims.band->low < aims.band->high));
    const Tolerances& tolerances = aims.tolerances;
    // The three tolerance fields are paired with tolerancePercents by position: 0 capacitors, 1
    // coils, 2 resistors.
    FUZZ_CHECK(shown(tolerancePercents[0], tolerances.capacitors) &&
               shown(tolerancePercents[1], tolerances.coils) &&
               shown(tolerancePercents[2], tolerances.resistors));
    // Every part chosen is one the optimiser could have chosen for its
    // component's exact value.
    if (design.choice) {
        const std::optional<Series> series = design.choice->parts.series;
        const CrossoverDesign evaluated = crossoverDesign(design);
        // An empty PartsChoice makes the evaluation use each component's exact value, not a bought
        // one.
        const Evaluation exact(evaluated, PartsChoice{});
        for (const auto& [name, bought] : design.choice->parts.chosen) {
            const auto& components = exact.components();
            const auto component =
                std::find_if(components.begin(), components.end(),
                             [name = name](const auto& c) { return nameOf(c) == name; });
            // FUZZ_CHECK aborts here when either is missing, so component and *series are only
            // dereferenced below once both are known present.
            FUZZ_CHECK(series && component != components.end());
            const std::vector<Bought> values = valuesToBuy(component->value, *series);
            // The bought parts must be one of the candidates valuesToBuy offers for the exact
            // value in the chosen series.
            FUZZ_CHECK(std::find(values.begin(), values.end(), bought) != values.end());
        }
    }
    for (const DriverEntry& driver : design.drivers) {
        for (const DriverField& field : driverFields)
            FUZZ_CHECK(shown(field, driver.parameters.*field.value));
        for (const PlaceField& place : placeFields)
            FUZZ_CHECK(shown(place.field, driver.parameters.*place.field.value));
        // A measured curve is absent or has at least two points; a single point fails, as it does
        // for the response below.
        FUZZ_CHECK(driver.measured.empty() || driver.measured.size() >= 2);
        for (std::size_t i = 0; i < driver.measured.size(); ++i) {
            const ImpedancePoint& point = driver.measured[i];
            FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
            FUZZ_CHECK(point.magnitude >= lowestMeasuredMagnitude &&
                       point.magnitude <= highestMeasuredMagnitude);
            FUZZ_CHECK(point.phase >= -180 && point.phase <= 180);
            FUZZ_CHECK(i == 0 || driver.measured[i - 1].frequency < point.frequency);
        }
        const std::vector<ResponsePoint>& response = driver.response.points;
        FUZZ_CHECK(response.empty() || response.size() >= 2);
        for (std::size_t i = 0; i < response.size(); ++i) {
            const ResponsePoint& point = response[i];
            FUZZ_CHECK(std::isfinite(point.frequency) && point.frequency > 0);
            FUZZ_CHECK(std::isfinite(point.level) && std::isfinite(point.phase));
            // Without a measured phase, every point's phase must be exactly 0.
            FUZZ_CHECK(driver.response.phaseMeasured || point.phase == 0);
            FUZZ_CHECK(i == 0 || response[i - 1].frequency < point.frequency);
        }
        // Only a driver that is given is modelled; its impedance at 1000 Hz, from its parameters
        // and measured curve with the third member left empty, must be finite.
        if (driver.given()) {
            const std::complex<double> z =
                Driver{driver.parameters, driver.measured, {}}.impedance(1000);
            FUZZ_CHECK(std::isfinite(z.real()) && std::isfinite(z.imag()));
        }
    }

    // Writing must end in a newline, read back as an equal design, and write again to the same
    // bytes, so one write reaches a fixed point.
    const std::string text = designText(design);
    FUZZ_CHECK(text.ends_with('\n'));
    const auto again = parseDesign(text);
    FUZZ_CHECK(std::holds_alternative<Design>(again));
    FUZZ_CHECK(std::get<Design>(again) == design);
    FUZZ_CHECK(designText(std::get<Design>(again)) == text);
    return 0;
}
