#pragma once

// What --help prints: how the program is called, each option, and what
// each output holds.
extern const char usage[];
