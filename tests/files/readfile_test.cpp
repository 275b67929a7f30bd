#include "readfile.h"
#include "savefile.h"
#include "tempfolder.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ReadWholeFileTest : public TempFolderTest
{
};

// Another program swaps a fifo and a regular file under the name the reader
// opens, as fast as it can: every read ends, with the file's content or
// refusing the fifo, and none waits for a writer that never comes.
TEST_F(ReadWholeFileTest, NeverWaitsOnAFifoSwappedIntoAFilesPlace)
{
    const std::string target = write("design.brelkot", "{}\n");
    const std::string other = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(other.c_str(), 0600), 0);

    std::atomic<bool> done = false;
    std::atomic<int> swaps = 0;
    std::thread swapper([&] {
        while (!done) {
            if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
        }
    });

    // Reads go on until the swapper has swapped often enough to have been
    // met, however late a busy machine lets it start; within half a minute.
    const int reads = 2000, enoughSwaps = 200;
    auto reading = std::async(std::launch::async, [&] {
        int refused = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0;
             (i < reads || swaps < enoughSwaps) && std::chrono::steady_clock::now() < until; ++i) {
            std::string content;
            if (const std::optional<std::string> failure = readWholeFile(target, 100, content)) {
                EXPECT_EQ(*failure, "не е обикновен файл");
                ++refused;
            } else {
                EXPECT_EQ(content, "{}\n");
            }
        }
        return refused;
    });
    const bool finished = reading.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    done = true;
    swapper.join();
    if (!finished) {
        // Lets a reader that waits in open or read go, so the test can end.
        while (reading.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            for (const std::string& path : {target, other}) {
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0)
                    ::close(writer);
            }
        }
    }
    ASSERT_TRUE(finished) << "a read waited on the fifo";
    EXPECT_GE(swaps.load(), enoughSwaps);
    const int refused = reading.get();
    std::printf("%d reads found the fifo, in %d swaps\n", refused, swaps.load());
}

using ReplaceFileTest = TempFolderTest;

// A fifo nobody reads from is refused at once; one with a reader gets the
// bytes, as a file would.
TEST_F(ReplaceFileTest, WritesIntoAFifoOnlyWhileSomeoneReads)
{
    const std::string pipe = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto unread = std::async(std::launch::async, [&] { return replaceFile(pipe, "x"); });
    if (unread.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        ::close(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK)); // lets the test end
    ASSERT_EQ(unread.get(), "това е канал, от който никой не чете");

    auto read = std::async(std::launch::async, [&] {
        std::ifstream reader(pipe, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(reader), {});
    });
    std::optional<std::string> problem;
    // The reader opens in its own time; until it has, there is none.
    for (int tries = 0; tries < 3000; ++tries) {
        problem = replaceFile(pipe, "plot");
        if (!problem)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(problem, std::nullopt);
    EXPECT_EQ(read.get(), "plot");
}

} // namespace
