#pragma once

#include <string_view>

// A driver's numbers from its measured impedance, and their error in per
// cent.
int fit(std::string_view path);
