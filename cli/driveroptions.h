#pragma once

#include "driver.h"
#include "networks.h"
#include "request.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A driver as its option gives it, before its measured files are read.
struct DriverOption
{
    DriverParameters parameters;
    std::optional<std::string> zma;
    std::optional<std::string> frd;
    bool infiniteBaffle = false; // step=1
    // The patterns of its responses measured off its axis, beside frd.
    std::optional<std::string> horizontal, vertical;

    // Whether it gives the group a level: a sensitivity or a measured response.
    bool hasLevel() const { return parameters.spl || frd; }
};

// A number checked as a driver's: its form, then its range.
double checkedNumber(const std::string& where, const DriverField& field, std::string_view value,
                     bool signedNumber);

// Each group's driver from its option, checked before its measurement is
// read. A group is given by its option or by a design; a driver the design
// gives, where no option replaces it, is taken as the windows take it.
std::array<std::optional<DriverOption>, 3>
driverOptionsOf(const Request& request, const std::array<bool, 3>& groupGiven,
                const std::array<bool, 3>& designedDriver);

// The drivers with their measured impedances, responses and sets read; the
// first file, in the order of the groups and each group's impedance first,
// then its response, its horizontal set and its vertical, that cannot be
// read is named in `problem`. Where there are several, the files are read on
// two threads, each taking the next file or set not yet taken: reading their
// thousands of lines is most of what --spl from measured files does.
Drivers readDrivers(const std::array<std::optional<DriverOption>, 3>& given, std::string& problem);
