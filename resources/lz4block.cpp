#include "lz4block.h"

#include <dlfcn.h>
#include <lz4.h>

#include <climits>

namespace {

using Decompress = decltype(&LZ4_decompress_safe);

// LZ4's block decoder, from the shared library a desktop session has mapped
// already (the system's logging library needs it), opened once by whichever
// thread first asks; null where it cannot be had.
Decompress decompressor()
{
    static const Decompress function = [] {
        void* library = dlopen("liblz4.so.1", RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<Decompress>(dlsym(library, "LZ4_decompress_safe"))
                       : nullptr;
    }();
    return function;
}

} // namespace

bool unpackLz4Block(std::span<const unsigned char> in, std::span<unsigned char> out)
{
    const Decompress decompress = decompressor();
    if (!decompress || in.size() > INT_MAX || out.size() > INT_MAX)
        return false;
    const int size = int(out.size());
    return decompress(reinterpret_cast<const char*>(in.data()), reinterpret_cast<char*>(out.data()),
                      int(in.size()), size) == size;
}
