#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Reads the whole file at `path` into `content`, but no more than `largest`
// bytes and one more, which tells a file too large from one just at the
// limit without loading a huge file whole. The path is opened first, without
// waiting, and only then is the opened file asked what it is: a pipe or a
// device, which could block or never end, is refused even where another
// program puts it in a regular file's place meanwhile. Returns why the file
// cannot be read, in Bulgarian: "не е обикновен файл", "няма право на
// четене", "това е папка"; nothing on success.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t largest,
                                         std::string& content);
