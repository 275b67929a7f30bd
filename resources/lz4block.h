#pragma once

#include <span>

// Unpacks one LZ4 block, the form brelkot_rasterize packs the pictures in,
// into `out`. False, with `out` partly written, unless the block is whole and
// fills `out` exactly. liblz4 is opened when first needed rather than linked:
// its one object brings its compressors along, 50 KiB the program never runs,
// and as a library of the executable's own it came early in every symbol
// look-up's path at start-up.
bool unpackLz4Block(std::span<const unsigned char> in, std::span<unsigned char> out);
