#include "commandline.h"

#include "command.h"
#include "fit.h"
#include "options.h"
#include "request.h"
#include "telling.h"

#include <algorithm>
#include <string_view>

namespace {

// The design from the file and the options, handed over to be told.
int calculate(const Request& request)
{
    const std::optional<Design> file = designFile(request);
    if (!file)
        return Failure;
    std::string problem;
    const std::optional<Command> command = commandOf(request, *file, problem);
    if (!command) {
        write(stderr, "brelkot: " + problem + '\n');
        return Failure;
    }
    return tell(request, *command);
}

// The options read and checked, then the job they ask for.
int run(int argc, char* argv[])
{
    Request request;
    if (const std::optional<int> told = readArguments(argc, argv, request))
        return *told;
    if (request.fit)
        return fit(*request.fit);
    requireCompatible(request);
    return calculate(request);
}

// Qt's own options for the windows, which a desktop may give: a session
// manager that restarts the program passes -session.
bool isQtOption(std::string_view argument)
{
    static constexpr std::string_view options[] = {
        "-platform", "-platformtheme", "-plugin",  "-display",         "-session",
        "-style",    "-stylesheet",    "-reverse", "-qwindowgeometry", "-qwindowtitle"};
    if (argument.starts_with("--"))
        argument.remove_prefix(1);
    return std::find(std::begin(options), std::end(options), argument) != std::end(options);
}

} // namespace

std::optional<std::string> designToOpen(int argc, char* argv[])
{
    if (argc != 2)
        return std::nullopt;
    const std::string_view argument = argv[1];
    if (argument.starts_with('-') || !endsInAnyCase(argument, ".brelkot"))
        return std::nullopt;
    return std::string(argument);
}

std::optional<int> runCommandLine(int argc, char* argv[])
{
    if (argc <= 1 || isQtOption(argv[1]) || designToOpen(argc, argv))
        return std::nullopt;
    try {
        return run(argc, argv);
    } catch (const UsageProblem& problem) {
        write(stderr, "brelkot: " + problem.what + " (вижте brelkot --help)\n");
        return UsageError;
    }
}
