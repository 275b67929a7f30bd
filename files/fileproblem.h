#pragma once

#include <cstddef>
#include <string>

// Why a file's content cannot be taken, whatever its format: the line it is
// on, counted from 1, or 0 for the file as a whole, and what is wrong, in
// Bulgarian.
struct FileProblem
{
    std::size_t line;
    std::string what;

    bool operator==(const FileProblem&) const = default;
};
