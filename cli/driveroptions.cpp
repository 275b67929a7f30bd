/*
 * Turns each driver option's text into a DriverOption, and then into Drivers with their measured
 * files loaded. parseDriverOption splits the text with driverPairs and handles zma, frd, hor, ver
 * and step by name. Every other key is looked up in the driver and place field tables and its
 * number checked by checkedNumber. The rules that tie fields together run only once every pair is
 * read. driverOptionsOf does this for each group and checks that levels are given alike;
 * readDrivers then reads the named files into slots, by group and kind, possibly on a second
 * thread.
 */
#include "driveroptions.h"

#include "display.h"
#include "frd.h"
#include "responseset.h"
#include "zma.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <span>
#include <thread>
#include <variant>
#include <vector>

namespace {

// A number as a driver's and the listener's are written: digits with at
// most one decimal point, after a minus sign where `signedNumber`.
std::optional<double> writtenNumber(std::string_view text, bool signedNumber)
{
    // A single leading minus is taken off, the rest is parsed as an unsigned number and then
    // negated; if the rest fails to parse, the whole number fails.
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
    // Starting with one empty pair means empty text still yields one pair, which the caller
    // refuses for lacking '='. A trailing unescaped comma likewise leaves an empty last pair.
    // Example: "frd=x\,y.frd,re=6" gives "frd=x,y.frd" and "re=6". A backslash before any other
    // character, or at the very end, is kept as it stands.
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

// The keys of a driver's place and box, and those of it off its axis.
constexpr std::span<const PlaceField> placeKeys[] = {placeFields, offAxisFields};

// The keys a driver's option knows, for the message on one it does not.
std::string knownDriverKeys()
{
    std::string keys;
    for (const DriverField& field : driverFields)
        keys += std::string(field.key) + ", ";
    for (std::span<const PlaceField> fields : placeKeys) {
        for (const PlaceField& place : fields)
            keys += std::string(place.field.key) + ", ";
    }
    // The list ends with the keys parseDriverOption handles by name rather than through the field
    // tables.
    return " (познати са " + keys + "zma, frd, hor, ver и step)";
}

DriverOption parseDriverOption(std::string_view option, std::string_view text)
{
    const std::string name(option);
    DriverOption given;
    // The keys already met, so a key given twice is refused even when both values are the same.
    std::vector<std::string> seen;
    for (const std::string& written : driverPairs(text)) {
        const std::string_view pair = written;
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            throw UsageProblem{name + ": " + quotedText(pair) + " не е ключ=стойност"};
        // Only the first '=' splits the pair, so a value such as a file name may itself contain
        // '='.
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
        if (key == "hor" || key == "ver") {
            // A pattern is checked before it is stored, and no file is opened here; the files are
            // read later by readDrivers.
            if (const std::optional<std::string> problem = setPatternProblem(value)) {
                throw UsageProblem{name + ": " + std::string(key) + "=" + quotedText(value) + ": " +
                                   *problem};
            }
            (key == "hor" ? given.horizontal : given.vertical) = std::string(value);
            continue;
        }
        if (key == "step") {
            if (value != "0" && value != "1")
                throw UsageProblem{name + ": step трябва да е 0 или 1, а не " + quotedText(value)};
            given.infiniteBaffle = value == "1";
            continue;
        }
        // Driver fields are taken as unsigned, while place and off-axis fields carry their own
        // signedness. If a key were in more than one table, the last match, from the place tables,
        // would win.
        std::optional<PlaceField> described;
        for (const DriverField& field : driverFields) {
            if (field.key == key)
                described = PlaceField{field, false};
        }
        for (std::span<const PlaceField> fields : placeKeys) {
            for (const PlaceField& field : fields) {
                if (field.field.key == key)
                    described = field;
            }
        }
        if (!described)
            throw UsageProblem{name + ": непознат ключ " + quotedText(key) + knownDriverKeys()};
        // The matched field's member pointer picks which parameter of given.parameters receives
        // the checked number.
        given.parameters.*described->field.value =
            checkedNumber(name + ": ", described->field, value, described->signedNumber);
    }
    const DriverParameters& p = given.parameters;
    // These checks run after the loop, so they see every key whatever its order. re may be left
    // out only where a zma file stands in for it, and step, hor and ver each need an frd.
    if (!p.re && !given.zma)
        throw UsageProblem{name + ": липсва re (или zma, измерен импеданс)"};
    for (const char* beside : {"step", "hor", "ver"}) {
        if (std::find(seen.begin(), seen.end(), beside) != seen.end() && !given.frd)
            throw UsageProblem{name + ": " + beside + " иска frd, измерена характеристика"};
    }
    // As each case throws, only the first broken rule in the order brokenRules gives is reported.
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
    // The form is checked first, so the range message is only ever given for a value that parsed.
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
        // A driver option without its group's option is refused, even when a design would supply
        // the group.
        if (request.driverValues[i]) {
            if (!groupGiven[i]) {
                throw UsageProblem{std::string(driverOptions[i]) + " иска и " +
                                   std::string(groupOptions[i].option)};
            }
            given[i] = parseDriverOption(driverOptions[i], *request.driverValues[i]);
        }
        // A group takes part in the level comparison only where it is given and its driver comes
        // from this option or the design has none. A group given with neither counts as having no
        // level, while a design's own driver is left out of the comparison.
        if (groupGiven[i] && (given[i] || !designedDriver[i]))
            levels.push_back(given[i] && given[i]->hasLevel());
    }
    if (!levelsAgree(levels))
        throw UsageProblem{"ниво (spl или frd) се дава за всяка дадена група или за никоя"};
    return given;
}

Drivers readDrivers(const std::array<std::optional<DriverOption>, 3>& given, std::string& problem)
{
    using Read = std::variant<std::vector<ImpedancePoint>, MeasuredResponse,
                              std::vector<AngleResponse>, std::string>;
    // Each group's impedance, response, horizontal set and vertical set, by place.
    constexpr std::size_t kinds = 4;
    // The reads sit in twelve slots, at group times four plus kind: group 1's frd is slot 1*4+1 =
    // 5. A slot stays empty where its group has no option or names no such file.
    std::array<std::optional<Read>, kinds * 3> reads;
    const auto read = [&](std::size_t at) -> std::optional<Read> {
        const std::optional<DriverOption>& option = given[at / kinds];
        if (!option)
            return std::nullopt;
        const std::optional<std::string>* files[kinds] = {&option->zma, &option->frd,
                                                          &option->horizontal, &option->vertical};
        const std::optional<std::string>& file = *files[at % kinds];
        if (!file)
            return std::nullopt;
        // Kinds 2 and 3, the horizontal and vertical sets, share one reader. Each reader's result,
        // data or problem text, is rewrapped as the matching alternative of Read.
        switch (at % kinds) {
        case 0:
            return std::visit([](auto&& got) { return Read(std::move(got)); }, readZma(*file));
        case 1:
            return std::visit([](auto&& got) { return Read(std::move(got)); }, readFrd(*file));
        default:
            return std::visit([](auto&& got) { return Read(std::move(got)); },
                              readResponseSet(*file));
        }
    };
    // Each thread takes the next slot by an atomic increment, so every slot is read exactly once
    // and no two threads write the same slot.
    std::atomic<std::size_t> taken = 0;
    const auto readFiles = [&] {
        for (std::size_t at; (at = taken++) < reads.size();)
            reads[at] = read(at);
    };
    // Counts the files named across all groups. With one file, or one hardware thread, the calling
    // thread reads everything alone.
    const auto files =
        std::accumulate(given.begin(), given.end(), 0, [](int sum, const auto& option) {
            return sum + (option && option->zma) + (option && option->frd) +
                   (option && option->horizontal) + (option && option->vertical);
        });
    {
        // The jthread joins when this block ends, so every slot is filled before it is inspected;
        // the calling thread reads alongside it meanwhile.
        std::jthread reader;
        if (files > 1 && std::thread::hardware_concurrency() > 1)
            reader = std::jthread(readFiles);
        readFiles();
    }
    // Scanning in slot order reports the first failure by group, then impedance, response and
    // sets, whichever thread finished first. On failure an empty Drivers is returned.
    if (const auto failed = std::find_if(
            reads.begin(), reads.end(),
            [](const auto& got) { return got && std::holds_alternative<std::string>(*got); });
        failed != reads.end()) {
        problem = std::get<std::string>(**failed);
        return {};
    }
    Drivers drivers;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!given[i])
            continue;
        // Each driver starts from its option's parameters. take moves a slot's content into the
        // member whose type selects the variant alternative; a slot's kind fixes which reader
        // filled it.
        Driver& driver = drivers[i].emplace(Driver{given[i]->parameters});
        const auto take = [&](std::size_t kind, auto& into) {
            if (std::optional<Read>& got = reads[i * kinds + kind])
                into = std::get<std::remove_reference_t<decltype(into)>>(std::move(*got));
        };
        take(0, driver.measured);
        take(1, driver.response);
        take(2, driver.horizontal);
        take(3, driver.vertical);
        // Set after the response is moved in, because take(1, ...) replaces the whole response and
        // would lose the flag.
        driver.response.infiniteBaffle = given[i]->infiniteBaffle;
    }
    return drivers;
}
