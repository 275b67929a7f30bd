// Any argument vector, its arguments separated by NUL bytes: the command line
// ends with status 0, 1 or 2, or leaves the arguments or a design file to the
// windows, and never crashes; it prints no Inf or NaN, and no message holds a
// control character. What it prints is caught in memory, never shown. A plot,
// a response file, a netlist or a sheet goes to one scratch file whatever
// file the input names, so that the fuzzer writes nowhere else.
#include "commandline.h"
#include "fuzzcheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The scratch file, and the value of each option that writes a file taken
// as the command line takes it: in the same argument after "=", or as the
// next argument.
const std::string scratch =
    (std::filesystem::temp_directory_path() / "brelkot-fuzz-output").string();

void divertWrites(std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // A sheet's name keeps its kind.
        for (const auto& [option, file] : {std::pair<std::string, std::string>{"--plot", scratch},
                                           {"--frd", scratch},
                                           {"--spice", scratch},
                                           {"--sheet", scratch + ".svg"}}) {
            if (arguments[i].starts_with(option + "="))
                arguments[i] = option + "=" + file;
            else if (arguments[i] == option && i + 1 < arguments.size() &&
                     !arguments[i + 1].starts_with("--"))
                arguments[++i] = file;
        }
    }
}

// A file in memory in place of a standard stream, emptied for each run.
class Caught
{
public:
    Caught(std::FILE* stream, const char* name) : m_stream(stream)
    {
        m_file = memfd_create(name, 0);
        dup2(m_file, fileno(stream));
    }
    void start()
    {
        std::fflush(m_stream);
        std::clearerr(m_stream);
        ftruncate(m_file, 0);
        lseek(m_file, 0, SEEK_SET);
    }
    std::string text()
    {
        std::fflush(m_stream);
        std::string text(std::size_t(lseek(m_file, 0, SEEK_END)), '\0');
        pread(m_file, text.data(), text.size(), 0);
        return text;
    }

private:
    std::FILE* m_stream;
    int m_file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments = {"brelkot", ""};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    if (size == 0)
        arguments.pop_back();
    divertWrites(arguments);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    static Caught out(stdout, "stdout"), err(stderr, "stderr");
    out.start();
    err.start();
    const std::optional<int> status =
        runCommandLine(static_cast<int>(arguments.size()), argv.data());
    const std::string printed = out.text(), said = err.text();
    FUZZ_CHECK(printed.find("Inf") == std::string::npos);
    FUZZ_CHECK(printed.find("NaN") == std::string::npos);
    FUZZ_CHECK(printed.find("∞") == std::string::npos);
    // Every message one line of its own.
    FUZZ_CHECK(said.empty() || said.starts_with("brelkot: "));
    std::size_t at = 0;
    for (std::size_t end = said.find('\n'); end != std::string::npos; end = said.find('\n', at)) {
        FUZZ_CHECK(!holdsControl(std::string_view(said).substr(at, end - at)));
        FUZZ_CHECK(said.compare(at, 9, "brelkot: ") == 0);
        at = end + 1;
    }
    if (status)
        FUZZ_CHECK(*status == 0 || *status == 1 || *status == 2);
    else
        FUZZ_CHECK(arguments.size() == 1 || arguments[1].starts_with('-') ||
                   designToOpen(static_cast<int>(arguments.size()), argv.data()));
    return 0;
}
