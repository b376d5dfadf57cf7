#pragma once
// Splits run in blocks of rows, each block with its own random stream (the
// stream numbered by the block), so that the shares depend on the key alone,
// never on how many threads share the blocks or in which order they finish.

#include "base/Progress.h"

#include <cstdint>
#include <functional>

namespace lumisplit {

// Rows (of the shares' blocks) per random stream.
inline constexpr std::uint64_t kBlockRows = 64;

// The threads a split runs on when the caller leaves it open: every core.
unsigned AvailableThreads();

// Calls work(block, firstRow, endRow) for every block of kBlockRows rows out
// of `rows`, on `threads` threads (0: AvailableThreads()), the calling thread
// among them. progress hears rows done of rows, from the calling thread only.
// Once progress asks to stop or work answers false, no further block starts,
// and the answer is false. An exception from work is thrown again here.
bool ForEachRowBlock(std::uint64_t rows, unsigned threads, const Progress& progress,
                     const std::function<bool(std::uint64_t block, std::uint64_t firstRow,
                                              std::uint64_t endRow)>& work);

} // namespace lumisplit
