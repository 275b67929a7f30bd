/*
 * Reads argv into a Request and checks the options against one another. readArguments looks each
 * name up first in flagTarget, for options without a value, then in optionTarget. Values are
 * stored as string_views into argv itself. requireCompatible is called afterwards and throws a
 * UsageProblem before any file is read or anything calculated.
 */
#include "options.h"

#include "display.h"
#include "usage.h"

namespace {

// Returns the Request slot for an option that takes a value, or null for an unknown name. The
// group and driver options come from their tables, and index i names the same group in both.
std::optional<std::string_view>* optionTarget(Request& request, std::string_view name)
{
    if (name == "--design")
        return &request.design;
    if (name == "--slope")
        return &request.slope;
    if (name == "--series")
        return &request.series;
    if (name == "--plot")
        return &request.plot;
    if (name == "--baffle")
        return &request.baffle;
    if (name == "--listen")
        return &request.listen;
    if (name == "--frd")
        return &request.frd;
    if (name == "--spice")
        return &request.spice;
    if (name == "--sheet")
        return &request.sheet;
    if (name == "--coil-dcr")
        return &request.coilResistance;
    if (name == "--target-level")
        return &request.targetLevel;
    if (name == "--band")
        return &request.band;
    if (name == "--tolerance")
        return &request.tolerance;
    if (name == "--min-load")
        return &request.leastLoad;
    if (name == "--aim")
        return &request.aim;
    if (name == "--fit")
        return &request.fit;
    if (name == "--power")
        return &request.power;
    if (name == "--polar")
        return &request.polar;
    for (std::size_t i = 0; i < groupOptions.size(); ++i) {
        if (name == groupOptions[i].option)
            return &request.groupValues[i];
        if (name == driverOptions[i])
            return &request.driverValues[i];
    }
    return nullptr;
}

// The options that take no value.
bool* flagTarget(Request& request, std::string_view name)
{
    if (name == "--parts")
        return &request.parts;
    if (name == "--response")
        return &request.response;
    if (name == "--impedance")
        return &request.impedance;
    if (name == "--spl")
        return &request.spl;
    if (name == "--spin")
        return &request.spin;
    if (name == "--optimise")
        return &request.optimise;
    if (name == "--ratings")
        return &request.ratings;
    if (name == "--zobel")
        return &request.networks.zobel;
    if (name == "--notch")
        return &request.networks.notch;
    if (name == "--lpad")
        return &request.networks.lpad;
    return nullptr;
}

// --spin and --polar each print a table of their own, as --spl does.
void requireOneRoomOutput(const Request& request)
{
    // A word other than h or v is a mistake before any other.
    polarOrbit(request);
    if (request.spin && request.polar)
        throw UsageProblem{"--spin и --polar не може заедно: всяка извежда друго"};
    if ((request.spin || request.polar) && (request.tells() || request.ratings)) {
        throw UsageProblem{std::string(request.spin ? "--spin" : "--polar") +
                           " не може с --parts, --response, --impedance, --spl и --ratings: "
                           "всяка извежда друго"};
    }
}

} // namespace

std::optional<int> readArguments(int argc, char* argv[], Request& request)
{
    // Counts each option once together with its value: "--fit a.zma" consumes argv[2] through ++i
    // and counts 1. So --fit on its own passes, while "--fit a.zma --spl" counts 2 and is refused.
    int options = 0;
    for (int i = 1; i < argc; ++i, ++options) {
        const std::string_view argument = argv[i];
        // Help and version end the reading at once, so later arguments are not checked; a mistake
        // before them has already thrown.
        if (argument == "-h" || argument == "--help") {
            write(stdout, usage);
            return flushed("текстът не може да се запише") ? Success : Failure;
        }
        if (argument == "--version") {
            write(stdout, "brelkot " BRELKOT_VERSION "\n");
            return flushed("версията не може да се запише") ? Success : Failure;
        }
        // Only arguments starting with "--" are split at '='. A single-dash argument such as
        // "-x=1" is looked up whole and refused as unknown.
        const std::size_t equals = argument.starts_with("--") ? argument.find('=') : argument.npos;
        const std::string_view name = argument.substr(0, equals);
        if (bool* flag = flagTarget(request, name)) {
            if (equals != argument.npos)
                throw UsageProblem{"опцията " + std::string(name) + " не приема стойност"};
            if (*flag)
                throw UsageProblem{"опцията " + std::string(name) + " е дадена повече от веднъж"};
            *flag = true;
            continue;
        }
        std::optional<std::string_view>* target = optionTarget(request, name);
        if (!target) {
            throw UsageProblem{
                (argument.starts_with('-') ? "непозната опция " : "неочакван аргумент ") +
                quotedText(name)};
        }
        // A valued option given twice is refused even when the values agree.
        if (*target)
            throw UsageProblem{"опцията " + std::string(name) + " е дадена повече от веднъж"};
        // The next argument is taken as the value unless it starts with "--". So a negative number
        // such as "-3" can follow an option, while a value left out before another option is
        // reported as missing.
        if (equals != argument.npos)
            *target = argument.substr(equals + 1);
        else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
            *target = argv[++i];
        else
            throw UsageProblem{"опцията " + std::string(name) + " иска стойност"};
    }
    if (request.fit && options > 1)
        throw UsageProblem{"--fit не се дава с други опции"};
    // The command line is built only after every argument has passed, each one quoted by
    // shellWord.
    request.commandLine = "brelkot";
    for (int i = 1; i < argc; ++i)
        request.commandLine += ' ' + shellWord(argv[i]);
    return std::nullopt;
}

void requireCompatible(const Request& request)
{
    // The checks run in this order, so where several apply, the first one here is the one
    // reported.
    if (!request.slope && !request.design)
        throw UsageProblem{"липсва --slope или --design"};
    // The four bools are summed so that at most one of these outputs can be asked for.
    if (int(request.parts) + int(request.response) + int(request.impedance) + int(request.spl) > 1)
        throw UsageProblem{"--parts, --response, --impedance и --spl не може заедно: всяка извежда "
                           "друго"};
    requireOneRoomOutput(request);
    if (request.frd && !request.spl)
        throw UsageProblem{"--frd записва сумата на --spl: иска и --spl"};
    if (request.ratings && request.tells())
        throw UsageProblem{"--ratings не може с --parts, --response, --impedance и --spl: всяка "
                           "извежда друго"};
    if (request.power && !request.ratings && !request.parts && !request.sheet)
        throw UsageProblem{"--power е за --ratings, --parts и --sheet: иска някоя от тях"};
    // Called only for its throw on a name ending in neither .svg nor .pdf; the result is not
    // needed here.
    if (request.sheet)
        sheetInPdf(*request.sheet);
}

bool sheetInPdf(std::string_view path)
{
    // The case of the ending does not matter: "plan.PDF" gives true, "plan.svg" false, and
    // "plan.png" throws.
    if (endsInAnyCase(path, ".pdf"))
        return true;
    if (endsInAnyCase(path, ".svg"))
        return false;
    throw UsageProblem{"--sheet записва FILE.svg или FILE.pdf, а не " + quotedText(path)};
}

std::optional<Orbit> polarOrbit(const Request& request)
{
    if (!request.polar)
        return std::nullopt;
    // Only the exact words h and v are taken; "H" or "horizontal" throws.
    if (*request.polar == "h")
        return Orbit::Horizontal;
    if (*request.polar == "v")
        return Orbit::Vertical;
    throw UsageProblem{"--polar трябва да е h или v, а не " + quotedText(*request.polar)};
}
