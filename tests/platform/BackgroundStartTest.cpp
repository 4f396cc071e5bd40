/*
 * Checks that BackgroundStart runs every given function exactly once, on threads other than the
 * caller's, and that all of them have finished when the object is destroyed.
 */
#include "platform/system/BackgroundStart.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

using namespace zm;

TEST(BackgroundStart, EveryPieceRunsOnceOffTheCallingThreadBeforeTheObjectGoes)
{
    std::mutex m;
    std::multiset<int> ran;
    std::set<std::thread::id> threads;
    {
        std::vector<std::function<void()>> pieces;
        for (int i = 0; i < 3; ++i) {
            pieces.push_back([&, i] {
                // Piece 2 sleeps 40 ms, so the checks below pass only if destruction waits for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));  // the last finishes last
                std::lock_guard l(m);
                ran.insert(i);
                threads.insert(std::this_thread::get_id());
            });
        }
        // The object is destroyed at the closing brace, before `ran` and `threads` are checked.
        BackgroundStart start(pieces);
    }
    EXPECT_EQ(ran, (std::multiset<int>{0, 1, 2}));
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}
