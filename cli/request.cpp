/*
 * Helpers the command line shares for its output and its words: writing text raw to a stream,
 * checking that standard output got through, a suffix test that ignores case, and quoting a word
 * so a POSIX shell reads it back unchanged.
 */
#include "request.h"

#include "savefile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

void write(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool flushed(std::string_view cannot)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    // The reason comes from errno as the failed flush or the stream left it.
    write(stderr, "brelkot: " + std::string(cannot) + ": " +
                      systemErrorText({errno, std::generic_category()}) + '\n');
    return false;
}

bool endsInAnyCase(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                      [](char wanted, char c) {
                          // Only the text's letters are folded to lower case, so `ending` must
                          // already be in lower case to match.
                          return wanted == (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
                      });
}

std::string shellWord(std::string_view word)
{
    // An empty word is not plain, so it comes out as '' and the shell keeps it as an argument.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("=,._/:+-").find(c) != std::string_view::npos;
    });
    if (plain)
        return std::string(word);
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
