#include "readfile.h"

#include "savefile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string readFailure(std::error_code error)
{
    // The shared texts speak of writing.
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "няма право на четене";
    return systemErrorText(error);
}

} // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t largest,
                                         std::string& content)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return readFailure(std::make_error_code(std::errc::is_a_directory));
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "не е обикновен файл";

    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return readFailure(std::error_code(errno, std::generic_category()));
    // A buffer of the file's length and one byte more, which tells the end.
    // A file that grows meanwhile is read on into a larger buffer.
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    content.assign(std::size_t(std::min<std::uintmax_t>(error ? 0 : length, largest)) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        got += std::fread(content.data() + got, 1, content.size() - got, file);
        if (got < content.size() || content.size() > largest)
            break;
        content.resize(std::min(content.size() * 2, largest + 1));
    }
    content.resize(got);
    const bool failed = std::ferror(file);
    const int readErrno = errno;
    std::fclose(file);
    if (failed)
        return readFailure(std::error_code(readErrno, std::generic_category()));
    return std::nullopt;
}
