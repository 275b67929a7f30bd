#include "readfile.h"

#include "savefile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string readFailure(int error)
{
    const std::error_code code(error, std::generic_category());
    // The shared texts speak of writing.
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return "няма право на четене";
    return systemErrorText(code);
}

// Closes the file however the reading ends.
class OpenFile
{
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    ~OpenFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t largest,
                                         std::string& content)
{
    // Non-blocking: opening a fifo without a writer returns at once rather
    // than waiting for one, and it is then refused by what it is.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.descriptor() < 0)
        return readFailure(errno);
    struct stat status = {};
    if (::fstat(file.descriptor(), &status) != 0)
        return readFailure(errno);
    if (S_ISDIR(status.st_mode))
        return readFailure(EISDIR);
    if (!S_ISREG(status.st_mode))
        return "не е обикновен файл";

    // A buffer of the file's length and one byte more, which tells the end.
    // A file that grows meanwhile is read on into a larger buffer.
    const auto length = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    content.assign(std::min(length, largest) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        const ssize_t read = ::read(file.descriptor(), content.data() + got, content.size() - got);
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return readFailure(errno);
        }
        got += std::size_t(read);
        if (read == 0 || got > largest)
            break;
        if (got == content.size())
            content.resize(std::min(content.size() * 2, largest + 1));
    }
    content.resize(got);
    return std::nullopt;
}
