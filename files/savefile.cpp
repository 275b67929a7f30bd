/*
 * Writes a file's whole content or leaves the old file as it was, and turns system errors into
 * Bulgarian words. replaceFile first checks what the path is. A directory is refused. A device or
 * fifo is opened by openSpecial and written straight into. Anything else is written into a fresh
 * hidden file from createBeside, given the old file's permissions and renamed over the target.
 * writeAll is where the bytes are written, flushed, synced and closed, and each error reaches the
 * caller through systemErrorText.
 */
#include "savefile.h"

#include "display.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif
#if __has_include(<fcntl.h>)
#include <fcntl.h>
#endif

namespace fs = std::filesystem;

namespace {

// Reads errno right after the failing call; the generic category lets the result compare equal to
// std::errc values.
std::error_code lastError()
{
    return {errno, std::generic_category()};
}

// Everything written and on the disk; the error where not.
std::error_code writeAll(std::FILE* file, std::string_view bytes)
{
    std::error_code error;
    // A short fwrite count or a failed fflush both end here, and errno tells which error it was.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
        error = lastError();
#if __has_include(<unistd.h>)
    // A pipe or a terminal has nothing to sync.
    if (!error && fsync(fileno(file)) != 0 && errno != EINVAL && errno != EROFS)
        error = lastError();
#endif
    // The stream is closed even after an earlier failure, so it is never left open; an earlier
    // error wins over one from fclose.
    if (std::fclose(file) != 0 && !error)
        error = lastError();
    return error;
}

// A new file beside `target`, opened for writing, that nothing else has.
std::FILE* createBeside(const fs::path& target, fs::path& created, std::error_code& error)
{
    // Names run from ".name.0.tmp" to ".name.99.tmp": for "out.cir" the first try is
    // ".out.cir.0.tmp". After 100 taken names the result is null, with `error` holding
    // file_exists.
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = target;
        created.replace_filename("." + target.filename().string() + '.' + std::to_string(attempt) +
                                 ".tmp");
        // "x": fails where the name is taken, rather than writing into another's file.
        if (std::FILE* file = std::fopen(created.string().c_str(), "wbx"))
            return file;
        // Any other error, such as a missing folder or no permission, ends the search at once; the
        // caller reads it from `error`.
        error = lastError();
        if (error != std::errc::file_exists)
            return nullptr;
    }
    return nullptr;
}

// A file that is not a regular one, a device or a fifo, opened for writing
// in its place. A fifo is opened without waiting for a reader, which may
// never come; once open, it is written as any file is.
std::FILE* openSpecial(const std::string& path, const fs::file_status& status)
{
#if __has_include(<fcntl.h>)
    if (fs::is_fifo(status)) {
        // Without O_NONBLOCK, opening a fifo for writing waits for a reader. With it, the open
        // fails at once with ENXIO, which replaceFile turns into its own message.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return nullptr;
        // Blocking mode is restored once the fifo is open, so writes wait for the reader instead
        // of failing when the pipe is full.
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) < 0) {
            ::close(descriptor);
            return nullptr;
        }
        // If fdopen fails, no stream owns the descriptor, so it is closed here.
        std::FILE* file = fdopen(descriptor, "wb");
        if (!file)
            ::close(descriptor);
        return file;
    }
#endif
    // Devices end here; so does a fifo on a platform without fcntl.h.
    return std::fopen(path.c_str(), "wb");
}

} // namespace

std::string systemErrorText(std::error_code error)
{
    struct Words
    {
        std::errc condition;
        const char* text;
    };
    static const Words words[] = {
        {std::errc::no_such_file_or_directory, "няма такъв файл или папка"},
        {std::errc::permission_denied, "няма право на запис"},
        {std::errc::operation_not_permitted, "няма право на запис"},
        {std::errc::no_space_on_device, "няма място на диска"},
        {std::errc::is_a_directory, "това е папка"},
        {std::errc::not_a_directory, "част от пътя не е папка"},
        {std::errc::read_only_file_system, "дискът е само за четене"},
        {std::errc::filename_too_long, "името е твърде дълго"},
        {std::errc::file_too_large, "файлът е твърде голям"},
        {std::errc::too_many_symbolic_link_levels, "твърде много символни връзки"},
        {std::errc::io_error, "грешка на устройството"},
        {std::errc::device_or_resource_busy, "файлът е зает"},
        {std::errc::text_file_busy, "файлът е зает"},
        {std::errc::too_many_files_open, "твърде много отворени файлове"},
        {std::errc::too_many_files_open_in_system, "твърде много отворени файлове"},
        {std::errc::broken_pipe, "изходът е затворен"},
        {std::errc::bad_file_descriptor, "изходът е затворен"},
        {std::errc::invalid_argument, "неприемливо име или вид на файла"},
        {std::errc::no_such_device_or_address, "устройството не е достъпно"},
        {std::errc::not_enough_memory, "няма достатъчно памет"},
    };
    // Comparing an error_code with an errc goes through the category's equivalence, so codes from
    // std::filesystem match too.
    for (const Words& entry : words) {
        if (error == entry.condition)
            return entry.text;
    }
#ifdef EDQUOT
    // EDQUOT has no std::errc name, so it is checked by hand in both categories.
    if (error == std::error_code(EDQUOT, std::generic_category()) ||
        error == std::error_code(EDQUOT, std::system_category()))
        return "надхвърлена е квотата на диска";
#endif
    // For example, an error with value 71 and no words becomes "системна грешка 71".
    return "системна грешка " + std::to_string(error.value());
}

std::optional<std::string> replaceFile(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    fs::path target(path);
    // fs::status follows links. A missing file gives a status that does not exist, and the target
    // is then created new.
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return systemErrorText(std::make_error_code(std::errc::is_a_directory));
    // Renaming over a device or fifo would replace it, so it is written in place, with no
    // temporary copy.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::FILE* file = openSpecial(path, status);
        if (!file) {
            // A fifo opened without waiting has no reader.
            if (fs::is_fifo(status) && errno == ENXIO)
                return std::string("това е канал, от който никой не чете");
            return systemErrorText(lastError());
        }
        if (const std::error_code written = writeAll(file, bytes))
            return systemErrorText(written);
        return std::nullopt;
    }
    // A link is followed so that the rename replaces the file it leads to and leaves the link in
    // place.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (error)
            return systemErrorText(error);
        target = resolved;
    }

    fs::path created;
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    std::FILE* file = createBeside(target, created, error);
    if (!file) {
        std::error_code ignored;
        const fs::path folder = target.parent_path();
        // A bare file name has an empty parent folder and gets the general message.
        if (error == std::errc::no_such_file_or_directory && !folder.empty() &&
            !fs::exists(folder, ignored))
            return "папката " + quotedName(folder.string()) + " не съществува";
        return systemErrorText(error);
    }
    error = writeAll(file, bytes);
    // Permissions are copied only when an old file existed; a new file keeps those fopen gave it.
    if (!error && fs::exists(status))
        fs::permissions(created, status.permissions(), error);
    if (!error)
        fs::rename(created, target, error);
    // On any failure after creation the temporary file is removed, and the target is left as it
    // was.
    if (error) {
        std::error_code ignored;
        fs::remove(created, ignored);
        return systemErrorText(error);
    }
    return std::nullopt;
}
