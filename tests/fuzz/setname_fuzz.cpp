// Any bytes as a set's file name with one `*` and then, after a NUL, a
// file's name: an angle from −180 to 180 only for a name that is the
// pattern's with a whole number in place of `*`, and every such name of an
// angle in that range matches as that angle.
#include "fuzzcheck.h"
#include "responseset.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t apart = input.find('\0');
    const std::string_view pattern = input.substr(0, apart);
    if (apart == std::string_view::npos || std::count(pattern.begin(), pattern.end(), '*') != 1)
        return 0;
    const std::string_view name = input.substr(apart + 1);
    const std::size_t star = pattern.find('*');
    const std::string before(pattern.substr(0, star)), after(pattern.substr(star + 1));

    if (const std::optional<int> angle = angleOfName(pattern, name)) {
        FUZZ_CHECK(*angle >= -180 && *angle <= 180);
        FUZZ_CHECK(name.starts_with(before) && name.ends_with(after));
        FUZZ_CHECK(name.size() > before.size() + after.size());
    }
    // The name's first byte as an angle, written plainly, matches as itself.
    const int angle = name.empty() ? 0 : int(static_cast<unsigned char>(name[0])) * 361 / 256 - 180;
    FUZZ_CHECK(angleOfName(pattern, before + std::to_string(angle) + after) == angle);
    FUZZ_CHECK(!angleOfName(pattern, before + after));
    return 0;
}
