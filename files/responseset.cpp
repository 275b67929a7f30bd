/*
 * Reads a set of measured responses, one file per angle, named by a pattern whose single * stands
 * for the angle. listedFiles scans the pattern's folder and keeps the names angleOfName can read
 * an angle from. filesProblem then refuses a set with no file, an angle twice, no 0° file or too
 * many bytes in all. Only after that does readResponseSet read each file with readFrd, in rising
 * angle, stopping at the first it cannot take.
 */
#include "responseset.h"

#include "curvefile.h"
#include "display.h"
#include "frd.h"
#include "savefile.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// A set's files by rising angle and then name, as the folder holds them.
std::variant<std::vector<std::pair<int, std::string>>, std::string>
listedFiles(const std::string& pattern)
{
    // The folder keeps its slash so that it can be put before each name: "m/hor*.frd" gives "m/"
    // and "hor*.frd".
    const std::size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    const std::string_view namePattern = std::string_view(pattern).substr(folder.size());
    std::vector<std::pair<int, std::string>> files;
    std::error_code error;
    // The error_code forms turn an unreadable folder into a message rather than an exception; no
    // folder in the pattern means the current one.
    std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<int> angle = angleOfName(namePattern, name);
        std::error_code kind;
        // A folder whose name fits is skipped. −180 is kept as 180, so a set with files for both
        // is refused as one angle twice.
        if (angle && !entry->is_directory(kind))
            files.emplace_back(*angle == -180 ? 180 : *angle, folder + name);
    }
    if (error) {
        return "папката " + quotedName(folder.empty() ? "." : folder) + " на " +
               quotedName(pattern) + " не може да се прочете: " + systemErrorText(error);
    }
    // Sorting by angle and then path puts files of one angle side by side, which adjacent_find
    // below relies on.
    std::sort(files.begin(), files.end());
    return files;
}

// Why a set's files are no set, or nothing.
std::optional<std::string> filesProblem(const std::string& pattern,
                                        const std::vector<std::pair<int, std::string>>& files)
{
    if (files.empty())
        return "няма файл " + quotedName(pattern) + " с ъгъл от −180 до 180 на мястото на *";
    const auto twice = std::adjacent_find(files.begin(), files.end(),
                                          [](auto& a, auto& b) { return a.first == b.first; });
    if (twice != files.end()) {
        // The message writes a negative angle with its own minus sign and names the first two
        // files of that angle.
        return "ъгълът " + std::string(twice->first < 0 ? "−" : "") +
               std::to_string(std::abs(twice->first)) +
               "° е в два файла: " + quotedName(twice->second) + " и " +
               quotedName((twice + 1)->second);
    }
    if (std::none_of(files.begin(), files.end(), [](auto& file) { return file.first == 0; }))
        return "наборът " + quotedName(pattern) + " няма файл за 0°";
    // A size that cannot be had adds nothing, and the failure is left for readFrd to report with
    // the file's name.
    std::uintmax_t size = 0;
    for (const auto& [angle, path] : files) {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(path, error);
        // One that cannot be read is named as it is read.
        if (!error)
            size += bytes;
    }
    // As much as four files at their largest: the points of dozens of
    // angles measured finely, and memory for them all.
    if (size > largestSetFiles)
        return "файловете на " + quotedName(pattern) + " са общо над 64 MiB";
    return std::nullopt;
}

} // namespace

std::optional<std::string> setPatternProblem(std::string_view pattern)
{
    const std::size_t stars = std::size_t(std::count(pattern.begin(), pattern.end(), '*'));
    if (stars == 0)
        return "няма * на мястото на ъгъла в името на файла";
    if (stars > 1)
        return "има повече от една *";
    // A star before the last slash lies in the folder part of the pattern.
    if (const std::size_t slash = pattern.rfind('/');
        slash != std::string_view::npos && pattern.find('*') < slash)
        return "* е в папката, а трябва да е в името на файла";
    return std::nullopt;
}

std::optional<int> angleOfName(std::string_view namePattern, std::string_view name)
{
    const std::size_t star = namePattern.find('*');
    const std::string_view before = namePattern.substr(0, star),
                           after = namePattern.substr(star + 1);
    // The name must be longer than the text around the star, so at least one character is left for
    // the angle, and the two ends cannot overlap.
    if (name.size() <= before.size() + after.size() || !name.starts_with(before) ||
        !name.ends_with(after))
        return std::nullopt;
    std::string_view number =
        name.substr(before.size(), name.size() - before.size() - after.size());
    // One leading sign is allowed, so "+30", "-30" and "30" all read, and "-0" gives 0.
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+'))
        number.remove_prefix(1);
    if (number.empty())
        return std::nullopt;
    int degrees = 0;
    for (char digit : number) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        degrees = degrees * 10 + (digit - '0');
        // Stopping as soon as the value passes 180 also keeps a long run of digits from
        // overflowing the int; leading zeros, as in "045", are taken.
        if (degrees > 180)
            return std::nullopt;
    }
    return negative ? -degrees : degrees;
}

std::variant<std::vector<AngleResponse>, std::string> readResponseSet(const std::string& pattern)
{
    auto listed = listedFiles(pattern);
    if (std::string* message = std::get_if<std::string>(&listed))
        return std::move(*message);
    const auto& files = std::get<std::vector<std::pair<int, std::string>>>(listed);
    if (std::optional<std::string> problem = filesProblem(pattern, files))
        return std::move(*problem);
    std::vector<AngleResponse> set;
    for (const auto& [angle, path] : files) {
        // The first file that cannot be read ends the whole set, with readFrd's message, which
        // names the file.
        auto read = readFrd(path);
        if (std::string* message = std::get_if<std::string>(&read))
            return std::move(*message);
        set.push_back({angle, std::get<MeasuredResponse>(std::move(read))});
    }
    return set;
}
