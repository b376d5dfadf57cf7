/*
 * Shares row blocks among threads through one atomic counter, the calling thread working alongside
 * the helpers and alone reporting progress. A stop flag, set by a false answer from work, a
 * refusal from progress or an exception, keeps further blocks from starting. The first exception
 * is kept and thrown again after every thread has joined.
 */
#include "shares/RowBlocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lumisplit {

unsigned AvailableThreads() {
    // hardware_concurrency may answer 0; this keeps at least one.
    return std::max(1u, std::thread::hardware_concurrency());
}

bool ForEachRowBlock(std::uint64_t rows, unsigned threads, const Progress& progress,
                     const std::function<bool(std::uint64_t, std::uint64_t, std::uint64_t)>& work) {
    // Rounded up: 130 rows give 3 blocks, 0 rows give 0.
    const std::uint64_t blocks = (rows + kBlockRows - 1) / kBlockRows;
    if (threads == 0)
        threads = AvailableThreads();
    // No more threads than blocks: 8 threads over 3 blocks gives 2 helpers plus the caller; 0
    // blocks gives none.
    const auto helpers = static_cast<unsigned>(
                             std::min<std::uint64_t>(threads, std::max<std::uint64_t>(blocks, 1))) -
                         1;
    std::atomic<std::uint64_t> nextBlock{0};
    std::atomic<std::uint64_t> rowsDone{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    // Takes blocks until none is left or the work is to stop.
    const auto drain = [&](bool reporting) {
        try {
            for (;;) {
                if (stop.load() || progress.StopAsked())
                    return;
                // fetch_add hands each block number to exactly one thread.
                const std::uint64_t block = nextBlock.fetch_add(1);
                if (block >= blocks)
                    return;
                const std::uint64_t first = block * kBlockRows;
                const std::uint64_t end = std::min(rows, first + kBlockRows);
                if (!work(block, first, end)) {
                    stop.store(true);
                    return;
                }
                // The total includes rows finished by every thread, so the reported count only
                // grows.
                const std::uint64_t done = rowsDone.fetch_add(end - first) + (end - first);
                if (reporting && progress && !progress(done, rows))
                    stop.store(true);
            }
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            // Only the first exception is kept; later ones are dropped.
            if (!failure)
                failure = std::current_exception();
            stop.store(true);
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        pool.emplace_back(drain, false);
    drain(true);
    for (std::thread& thread : pool)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    if (stop.load())
        return false;
    // The helpers may have done the last blocks: the caller hears the end,
    // and may still ask to stop there.
    return !progress || progress(rows, rows);
}

} // namespace lumisplit
