#include "lz4block.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A sequence's shortest match; a shorter one would not pay for its offset.
constexpr std::size_t minimumMatch = 4;

// A length from its token's four bits and, when they are all set, the bytes
// after them, added while each is 255; none if the block ends first or the
// length passes `limit`, all a length may need.
std::optional<std::size_t> readLength(std::span<const unsigned char> in, std::size_t& at,
                                      unsigned nibble, std::size_t limit)
{
    std::size_t length = nibble;
    if (nibble != 15)
        return length;
    unsigned char byte = 255;
    while (byte == 255) {
        if (at == in.size() || length > limit)
            return std::nullopt;
        byte = in[at++];
        length += byte;
    }
    return length;
}

// Most literals and matches are a few pixels long: where there is room,
// a whole `wide` bytes are copied in one fixed move, and the bytes past `n`,
// written too, are written again by what follows.
constexpr std::size_t wide = 16;

void copy(unsigned char* to, const unsigned char* from, std::size_t n, std::size_t room)
{
    if (n <= wide && room >= wide)
        std::memcpy(to, from, wide);
    else
        std::memcpy(to, from, n);
}

} // namespace

bool unpackLz4Block(std::span<const unsigned char> in, std::span<unsigned char> out)
{
    std::size_t from = 0;
    std::size_t to = 0;
    while (from < in.size()) {
        const unsigned token = in[from++];
        const std::optional<std::size_t> literals = readLength(in, from, token >> 4, out.size());
        if (!literals || *literals > in.size() - from || *literals > out.size() - to)
            return false;
        copy(out.data() + to, in.data() + from, *literals,
             std::min(in.size() - from, out.size() - to));
        from += *literals;
        to += *literals;
        // The last sequence is its literals alone.
        if (from == in.size())
            break;
        if (in.size() - from < 2)
            return false;
        const std::size_t offset = in[from] | std::size_t(in[from + 1]) << 8;
        from += 2;
        const std::optional<std::size_t> extra = readLength(in, from, token & 15, out.size());
        if (offset == 0 || offset > to || !extra || out.size() - to < minimumMatch ||
            *extra > out.size() - to - minimumMatch)
            return false;
        // A match may overlap what it copies, as a run of one colour does: the
        // bytes from its start repeat with the offset as their period, so each
        // copy may take twice as many as the one before.
        const std::size_t start = to - offset;
        std::size_t left = *extra + minimumMatch;
        if (offset >= wide && left <= wide) {
            copy(out.data() + to, out.data() + start, left, std::min(offset, out.size() - to));
            to += left;
            left = 0;
        }
        while (left > 0) {
            const std::size_t n = std::min(left, to - start);
            std::memcpy(out.data() + to, out.data() + start, n);
            to += n;
            left -= n;
        }
    }
    return to == out.size();
}
