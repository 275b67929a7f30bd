// The whole-process time of a command-line calculation, and of the parts
// list, the response and the plot for it, and of the response into three
// data-sheet drivers with every network and into a measured impedance of
// 20 000 lines, and of what a microphone will measure from three data-sheet
// drivers in boxes on a baffle and from three measured responses of 2 000
// points without phase beside their measured impedances, from the start of
// the process to its end, against a program that links the same Qt
// libraries and exits at once; and of the optimiser, against --spl of the
// same design; and of the room's curves and the parts chosen for the
// listening window, for the README's measured example given a horizontal
// and a vertical set of seven files each, against --spl without the sets
// and --optimise with them. Runs of all of them interleave; each ratio is
// the median of the ratios within each round.
//   usage: bench_cli PROGRAM FLOOR

#include "measured.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// One run in milliseconds, its output thrown away; exits on a failed run.
double runOnce(char* const argv[])
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_cli: %s did not run cleanly\n", argv[0]);
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_cli PROGRAM FLOOR\n");
        return 2;
    }
    char folder[] = "/tmp/bench_cli.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("bench_cli");
        return 1;
    }
    const std::string plot = std::string(folder) + "/plot.svg";
    // A measured woofer: 20 000 lines from 10 Hz to 40 kHz.
    const std::string zma = std::string(folder) + "/woofer.zma";
    {
        std::ofstream file(zma);
        file << "* Frequency\tImpedance\tPhase\n";
        for (int i = 0; i < 20000; ++i) {
            const double f = 10 * std::pow(4000.0, i / 19999.0);
            const double x = 3.1 * (f / 38 - 38 / f);
            file << f << '\t' << 5.6 + 44.5 / std::sqrt(1 + x * x) << '\t' << -std::atan(x) * 57.3
                 << '\n';
        }
    }
    // Three measured loudspeakers of 2 000 lines each from 10 Hz to 40 kHz:
    // a response without phase, whose minimum phase is worked out, and an
    // impedance, both from a data sheet's numbers.
    std::vector<std::string> measuredFiles, measuredSound;
    for (const MeasuredLoudspeaker& m : measuredLoudspeakers) {
        const std::string frd = std::string(folder) + "/" + m.name + ".frd";
        const std::string zmaFile = std::string(folder) + "/" + m.name + ".zma";
        std::ofstream response(frd), impedance(zmaFile);
        response << "* Freq(Hz)\tSPL(dB)\n";
        impedance << "* Freq(Hz)\tZ(Ohm)\tPhase(Deg)\n";
        for (int i = 0; i < MeasuredLoudspeaker::points; ++i) {
            const double f = MeasuredLoudspeaker::frequency(i), x = f / m.fs;
            response << f << '\t' << m.level(f) << '\n';
            const double detuning = m.qms * (x - 1 / x);
            impedance << f << '\t'
                      << m.re + m.re * m.qms / m.qes / std::sqrt(1 + detuning * detuning) << '\t'
                      << -std::atan(detuning) * 57.3 << '\n';
        }
        measuredFiles.push_back(frd);
        measuredFiles.push_back(zmaFile);
        measuredSound.push_back("--" + std::string(m.name) + "-driver");
        measuredSound.push_back("frd=" + frd + ",zma=" + zmaFile);
    }
    measuredSound.push_back("--spl");
    const std::vector<std::string> drivers = {"--woofer-driver",
                                              "re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1,spl=87.5",
                                              "--midrange-driver",
                                              "re=5.8,le=0.3,fs=60,qes=0.5,qms=4,spl=88",
                                              "--tweeter-driver",
                                              "re=5.2,le=0.05,fs=800,qes=0.9,qms=2.5,spl=91",
                                              "--zobel",
                                              "--notch",
                                              "--lpad",
                                              "--response"};
    // The third-order window with every group given: the most results.
    const std::vector<std::string> example = {"--slope",    "18",         "--woofer",  "500,8",
                                              "--midrange", "500,3000,8", "--tweeter", "3000,8"};
    struct Variant
    {
        const char* name;
        std::vector<std::string> more;
        std::vector<char*> argv = {};
        std::vector<double> times = {}, ratios = {};
    };
    std::vector<Variant> variants = {
        {"calculation", {}},
        {"parts", {"--parts"}},
        {"response", {"--response"}},
        {"plot", {"--plot", plot}},
        {"drivers_response", drivers},
        {"zma_response", {"--woofer-driver", "re=5.6,zma=" + zma, "--response"}},
        {"spl_drivers",
         {"--woofer-driver", "re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1,spl=87.5,vas=40,vb=20,y=200",
          "--midrange-driver", "re=5.8,le=0.3,fs=60,qes=0.5,qms=4,spl=88,vas=5,vb=3,y=500,z=5",
          "--tweeter-driver", "re=5.2,le=0.05,fs=800,qes=0.9,qms=2.5,spl=91,y=700,z=-25", "--zobel",
          "--lpad", "--baffle", "200", "--listen", "2", "--spl"}},
        {"spl_measured", measuredSound},
    };
    for (Variant& variant : variants) {
        variant.more.insert(variant.more.begin(), example.begin(), example.end());
        variant.argv.push_back(argv[1]);
        for (std::string& argument : variant.more)
            variant.argv.push_back(argument.data());
        variant.argv.push_back(nullptr);
    }
    char* const floor[] = {argv[2], nullptr};

    const int warmUp = 5;
    const int rounds = 101;
    std::vector<double> minimal;
    for (int i = 0; i < warmUp + rounds; ++i) {
        for (Variant& variant : variants)
            variant.times.push_back(runOnce(variant.argv.data()));
        const double m = runOnce(floor);
        if (i < warmUp) {
            for (Variant& variant : variants)
                variant.times.pop_back();
            continue;
        }
        minimal.push_back(m);
        for (Variant& variant : variants)
            variant.ratios.push_back(variant.times.back() / m);
    }
    // The optimiser, as a ratio to --spl of the same design in the same
    // round: the README's example from the measured files under tests/data
    // and from data-sheet drivers in boxes on a 200 mm baffle. A run takes
    // some hundred times the others, so there are fewer rounds.
    const std::vector<std::string> readme = {"--slope",    "12",         "--woofer",  "500,8",
                                             "--midrange", "500,3000,8", "--tweeter", "3000,8",
                                             "--zobel",    "--lpad"};
    const std::string data = BRELKOT_TEST_DATA;
    const auto files = [&](const char* group, const char* re) {
        return "re=" + std::string(re) + ",frd=" + data + "/" + group + ".frd,zma=" + data + "/" +
               group + ".zma";
    };
    std::vector<Variant> optimised = {
        {"measured",
         {"--woofer-driver", files("woofer", "5.6"), "--midrange-driver", files("midrange", "5.8"),
          "--tweeter-driver", files("tweeter", "5.2")}},
        {"drivers",
         {"--woofer-driver", "re=5.6,le=0.42,fs=38,qes=0.39,qms=3.1,spl=87.5,vas=40,vb=20,z=25",
          "--midrange-driver", "re=5.8,le=0.3,fs=60,qes=0.5,qms=4,spl=88,vas=5,vb=5",
          "--tweeter-driver", "re=5.2,le=0.05,fs=800,qes=0.9,qms=2.5,spl=91", "--baffle", "200"}},
    };
    std::vector<Variant> heard = optimised;
    for (auto [list, last] : {std::pair(&optimised, "--optimise"), std::pair(&heard, "--spl")}) {
        for (Variant& variant : *list) {
            variant.more.insert(variant.more.begin(), readme.begin(), readme.end());
            variant.more.push_back(last);
            variant.argv.push_back(argv[1]);
            for (std::string& argument : variant.more)
                variant.argv.push_back(argument.data());
            variant.argv.push_back(nullptr);
        }
    }
    const int optimiserRounds = 11;
    for (int i = 0; i < 1 + optimiserRounds; ++i) {
        for (std::size_t v = 0; v < optimised.size(); ++v) {
            const double spent = runOnce(optimised[v].argv.data());
            const double spl = runOnce(heard[v].argv.data());
            if (i == 0)
                continue;
            optimised[v].times.push_back(spent);
            optimised[v].ratios.push_back(spent / spl);
        }
    }

    // Each measured file's level at 0 to 90° every 15° on both orbits, as a
    // piston of the driver's size would beam it: what a measuring program
    // exports of a set.
    const auto piston = [](double diameter, double frequency, double angle) {
        const double v = 2 * 3.14159265358979 * frequency / 343 * diameter / 2000 *
                         std::sin(angle * 3.14159265358979 / 180);
        return v == 0 ? 1.0 : 2 * std::cyl_bessel_j(1.0, v) / v;
    };
    std::vector<std::string> withSets;
    for (auto [group, re, diameter] :
         {std::tuple("woofer", "5.6", 170.0), std::tuple("midrange", "5.8", 100.0),
          std::tuple("tweeter", "5.2", 25.0)}) {
        std::ifstream measured(data + "/" + group + ".frd");
        // A file without phase is written without, as it was measured.
        std::vector<std::array<double, 3>> points;
        int columns = 0;
        for (std::string line; std::getline(measured, line);) {
            std::array<double, 3> point{};
            const int read =
                std::sscanf(line.c_str(), "%lf %lf %lf", &point[0], &point[1], &point[2]);
            if (read >= 2) {
                points.push_back(point);
                columns = read;
            }
        }
        for (int angle = 0; angle <= 90; angle += 15) {
            for (const char* orbit : {"h", "v"}) {
                const std::string name = std::string(folder) + "/" + group + "_" + orbit +
                                         std::to_string(angle) + ".frd";
                std::ofstream file(name);
                for (const auto& [f, level, phase] : points) {
                    const double d = piston(diameter, f, angle);
                    file << f << '\t' << level + 20 * std::log10(std::max(std::abs(d), 1e-10));
                    if (columns == 3)
                        file << '\t' << phase + (d < 0 ? 180 : 0);
                    file << '\n';
                }
                measuredFiles.push_back(name);
            }
        }
        const std::string sets = std::string(",hor=") + folder + "/" + group +
                                 "_h*.frd,ver=" + folder + "/" + group + "_v*.frd";
        withSets.push_back(std::string("--") + group + "-driver");
        withSets.push_back(files(group, re) + sets);
    }
    std::vector<Variant> room = {
        {"spin", withSets},
        {"spl", heard.front().more}, // the README's measured example, as it is
        {"aim_lw", withSets},
        {"aim_on", withSets},
    };
    room[0].more.push_back("--spin");
    for (const char* option : {"--optimise", "--aim", "lw"})
        room[2].more.push_back(option);
    room[3].more.push_back("--optimise");
    for (std::size_t v = 0; v < room.size(); ++v) {
        if (v != 1)
            room[v].more.insert(room[v].more.begin(), readme.begin(), readme.end());
        room[v].argv.push_back(argv[1]);
        for (std::string& argument : room[v].more)
            room[v].argv.push_back(argument.data());
        room[v].argv.push_back(nullptr);
    }
    for (int i = 0; i < 1 + optimiserRounds; ++i) {
        std::vector<double> spent;
        for (Variant& variant : room)
            spent.push_back(runOnce(variant.argv.data()));
        if (i == 0)
            continue;
        room[0].ratios.push_back(spent[0] / spent[1]);
        room[2].ratios.push_back(spent[2] / spent[3]);
    }

    std::remove(plot.c_str());
    std::remove(zma.c_str());
    for (const std::string& file : measuredFiles)
        std::remove(file.c_str());
    rmdir(folder);
    std::fprintf(stderr, "command line: %d runs of each, interleaved\n", rounds);
    for (const Variant& variant : variants)
        std::printf("cli.%s_ms\t%.2f\tms\n", variant.name, median(variant.times));
    std::printf("cli.minimal_ms\t%.2f\tms\n", median(minimal));
    // The calculation's own ratio keeps the name it has always had.
    std::printf("cli.ratio\t%.2f\tx\n", median(variants.front().ratios));
    for (std::size_t i = 1; i < variants.size(); ++i)
        std::printf("cli.%s_ratio\t%.2f\tx\n", variants[i].name, median(variants[i].ratios));
    std::fprintf(stderr, "the optimiser: %d runs of each, each beside --spl\n", optimiserRounds);
    for (const Variant& variant : optimised) {
        std::printf("cli.optimise_%s_ms\t%.1f\tms\n", variant.name, median(variant.times));
        std::printf("cli.optimise_%s_ratio\t%.1f\tx\n", variant.name, median(variant.ratios));
    }
    std::fprintf(stderr, "the room's curves: %d runs of each, beside --spl and --optimise\n",
                 optimiserRounds);
    std::printf("cli.spin_ratio\t%.2f\tx\n", median(room[0].ratios));
    std::printf("cli.aim_lw_ratio\t%.2f\tx\n", median(room[2].ratios));
    return 0;
}
