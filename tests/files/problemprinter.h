#pragma once

#include "fileproblem.h"

#include <ostream>

// Failures show the line and the text rather than bytes.
inline void PrintTo(const FileProblem& problem, std::ostream* out)
{
    *out << problem.line << ": " << problem.what;
}
