#include "driveroptions.h"

#include "display.h"
#include "frd.h"
#include "zma.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>
#include <variant>
#include <vector>

namespace {

// A number as a driver's and the listener's are written: digits with at
// most one decimal point, after a minus sign where `signedNumber`.
std::optional<double> writtenNumber(std::string_view text, bool signedNumber)
{
    if (signedNumber && text.starts_with('-')) {
        const std::optional<double> magnitude = driverNumber(text.substr(1));
        return magnitude ? std::optional(-*magnitude) : std::nullopt;
    }
    return driverNumber(text);
}

// A driver's key=value pairs, split at each comma that is not written
// "\,": there a comma belongs to the value, as "\\" stands for a backslash,
// so that a file's name may hold both.
std::vector<std::string> driverPairs(std::string_view text)
{
    std::vector<std::string> pairs(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\' && at + 1 < text.size() &&
            (text[at + 1] == ',' || text[at + 1] == '\\'))
            pairs.back() += text[++at];
        else if (text[at] == ',')
            pairs.emplace_back();
        else
            pairs.back() += text[at];
    }
    return pairs;
}

// The keys a driver's option knows, for the message on one it does not.
std::string knownDriverKeys()
{
    std::string keys;
    for (const DriverField& field : driverFields)
        keys += std::string(field.key) + ", ";
    for (const PlaceField& place : placeFields)
        keys += std::string(place.field.key) + ", ";
    return " (познати са " + keys + "zma, frd и step)";
}

DriverOption parseDriverOption(std::string_view option, std::string_view text)
{
    const std::string name(option);
    DriverOption given;
    std::vector<std::string> seen;
    for (const std::string& written : driverPairs(text)) {
        const std::string_view pair = written;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw UsageProblem{name + ": " + quotedText(pair) + " не е ключ=стойност"};
        const std::string_view key = pair.substr(0, equals), value = pair.substr(equals + 1);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            throw UsageProblem{name + ": ключът " + quotedText(key) + " е даден повече от веднъж"};
        seen.emplace_back(key);
        if (key == "zma" || key == "frd") {
            if (value.empty())
                throw UsageProblem{name + ": " + std::string(key) + " иска име на файл"};
            (key == "zma" ? given.zma : given.frd) = std::string(value);
            continue;
        }
        if (key == "step") {
            if (value != "0" && value != "1")
                throw UsageProblem{name + ": step трябва да е 0 или 1, а не " + quotedText(value)};
            given.infiniteBaffle = value == "1";
            continue;
        }
        std::optional<PlaceField> described;
        for (const DriverField& field : driverFields) {
            if (field.key == key)
                described = PlaceField{field, false};
        }
        for (const PlaceField& field : placeFields) {
            if (field.field.key == key)
                described = field;
        }
        if (!described)
            throw UsageProblem{name + ": непознат ключ " + quotedText(key) + knownDriverKeys()};
        given.parameters.*described->field.value =
            checkedNumber(name + ": ", described->field, value, described->signedNumber);
    }
    const DriverParameters& p = given.parameters;
    if (!p.re && !given.zma)
        throw UsageProblem{name + ": липсва re (или zma, измерен импеданс)"};
    if (std::find(seen.begin(), seen.end(), "step") != seen.end() && !given.frd)
        throw UsageProblem{name + ": step иска frd, измерена характеристика"};
    for (DriverRule rule : brokenRules(p)) {
        switch (rule) {
        case DriverRule::ResonanceWhole:
            throw UsageProblem{name + ": fs, qes и qms се дават заедно"};
        case DriverRule::LossyCoilWhole:
            throw UsageProblem{name + ": r2 и l2 се дават заедно"};
        case DriverRule::LossyCoilWithInductance:
            throw UsageProblem{name + ": загубите в бобината (r2 и l2) искат le над 0"};
        case DriverRule::BoxWhole:
            throw UsageProblem{name + ": vas и vb се дават заедно"};
        case DriverRule::BoxWithResonance:
            throw UsageProblem{name + ": кутията (vas и vb) иска резонанса: fs, qes и qms"};
        case DriverRule::VentWithBox:
            throw UsageProblem{name + ": отворът (fb) иска кутията: vas и vb"};
        case DriverRule::LossesWithVent:
            throw UsageProblem{name + ": ql иска отвор (fb)"};
        }
    }
    return given;
}

} // namespace

double checkedNumber(const std::string& where, const DriverField& field, std::string_view value,
                     bool signedNumber)
{
    const std::optional<double> number = writtenNumber(value, signedNumber);
    if (!number) {
        throw UsageProblem{where + std::string(field.key) + "=" + quotedText(value) +
                           (signedNumber ? " не е число от цифри с най-много една десетична "
                                           "точка и знак минус отпред"
                                         : " не е число само от цифри и най-много една "
                                           "десетична точка")};
    }
    if (!field.inRange(*number)) {
        throw UsageProblem{where + std::string(field.key) + " трябва да е " + field.rangeText() +
                           ", а не " + quotedText(value)};
    }
    return *number;
}

std::array<std::optional<DriverOption>, 3>
driverOptionsOf(const Request& request, const std::array<bool, 3>& groupGiven,
                const std::array<bool, 3>& designedDriver)
{
    std::array<std::optional<DriverOption>, 3> given;
    std::vector<bool> levels;
    for (std::size_t i = 0; i < driverOptions.size(); ++i) {
        if (request.driverValues[i]) {
            if (!groupGiven[i]) {
                throw UsageProblem{std::string(driverOptions[i]) + " иска и " +
                                   std::string(groupOptions[i].option)};
            }
            given[i] = parseDriverOption(driverOptions[i], *request.driverValues[i]);
        }
        if (groupGiven[i] && (given[i] || !designedDriver[i]))
            levels.push_back(given[i] && given[i]->hasLevel());
    }
    if (!levelsAgree(levels))
        throw UsageProblem{"ниво (spl или frd) се дава за всяка дадена група или за никоя"};
    return given;
}

Drivers readDrivers(const std::array<std::optional<DriverOption>, 3>& given, std::string& problem)
{
    std::array<std::optional<std::variant<std::vector<ImpedancePoint>, std::string>>, 3> impedances;
    std::array<std::optional<std::variant<MeasuredResponse, std::string>>, 3> responses;
    // Each group's impedance and then its response, by place.
    std::atomic<std::size_t> taken = 0;
    const auto readFiles = [&] {
        for (std::size_t file; (file = taken++) < 2 * given.size();) {
            const std::optional<DriverOption>& option = given[file / 2];
            if (option && file % 2 == 0 && option->zma)
                impedances[file / 2] = readZma(*option->zma);
            else if (option && file % 2 == 1 && option->frd)
                responses[file / 2] = readFrd(*option->frd);
        }
    };
    const auto files =
        std::accumulate(given.begin(), given.end(), 0, [](int sum, const auto& option) {
            return sum + (option && option->zma) + (option && option->frd);
        });
    {
        std::jthread reader;
        if (files > 1 && std::thread::hardware_concurrency() > 1)
            reader = std::jthread(readFiles);
        readFiles();
    }
    Drivers drivers;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!given[i])
            continue;
        Driver driver{given[i]->parameters, {}, {}};
        if (impedances[i]) {
            if (const std::string* message = std::get_if<std::string>(&*impedances[i])) {
                problem = *message;
                return {};
            }
            driver.measured = std::move(std::get<std::vector<ImpedancePoint>>(*impedances[i]));
        }
        if (responses[i]) {
            if (const std::string* message = std::get_if<std::string>(&*responses[i])) {
                problem = *message;
                return {};
            }
            driver.response = std::move(std::get<MeasuredResponse>(*responses[i]));
            driver.response.infiniteBaffle = given[i]->infiniteBaffle;
        }
        drivers[i] = std::move(driver);
    }
    return drivers;
}
