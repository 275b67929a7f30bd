#pragma once

#include <optional>
#include <string>

// The program's command line, handled before any application object exists:
// the usage text, the version, or a calculation without any window. Returns
// the status to exit with, or nothing when the windows are to start: there
// are no arguments, Qt's own options or a design file to open.
std::optional<int> runCommandLine(int argc, char* argv[]);

// The design file the windows open: the command line's only argument, when
// it names a file ending in ".brelkot", in any case, and is no option.
std::optional<std::string> designToOpen(int argc, char* argv[]);
