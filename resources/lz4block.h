#pragma once

#include <span>

// Unpacks one LZ4 block, the form brelkot_rasterize packs the pictures in,
// into `out`. False, with `out` partly written, unless the block is whole and
// fills `out` exactly. Only this is needed of LZ4 at run time: liblz4's one
// object brings its compressors along, 50 KiB the program never runs.
bool unpackLz4Block(std::span<const unsigned char> in, std::span<unsigned char> out);
