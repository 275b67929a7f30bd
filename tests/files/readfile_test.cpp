#include "readfile.h"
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

    const int reads = 2000;
    auto reading = std::async(std::launch::async, [&] {
        int refused = 0;
        for (int i = 0; i < reads; ++i) {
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
    EXPECT_GT(swaps.load(), 0);
    const int refused = reading.get();
    std::printf("%d of %d reads found the fifo, in %d swaps\n", refused, reads, swaps.load());
}

} // namespace
