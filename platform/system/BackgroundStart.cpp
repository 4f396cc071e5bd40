/*
 * Starts one thread per piece when constructed and joins them all in the destructor, so destroying
 * the object waits for every piece to finish.
 */
#include "platform/system/BackgroundStart.h"

namespace zm {

BackgroundStart::BackgroundStart(const std::vector<std::function<void()>>& pieces)
{
    threads_.reserve(pieces.size());
    for (const auto& piece : pieces) threads_.emplace_back(piece);
}

BackgroundStart::~BackgroundStart()
{
    for (std::thread& t : threads_) t.join();
}

}  // namespace zm
