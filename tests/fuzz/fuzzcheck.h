#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// A property that must hold for every input: on failure the fuzzer stops and
// keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Whether a message holds a control character (U+0000–U+001F, U+007F–U+009F,
// a newline only at its end), which could reach a terminal.
inline bool holdsControl(std::string_view message)
{
    if (message.ends_with('\n'))
        message.remove_suffix(1);
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    if (std::any_of(message.begin(), message.end(), control))
        return true;
    // C1 controls in UTF-8: 0xC2 then 0x80–0x9F.
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
        if (static_cast<unsigned char>(message[i]) == 0xC2 &&
            static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(message[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}
