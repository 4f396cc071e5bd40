#pragma once
// Start-up work that needs no window, run on worker threads while the user-interface thread
// builds the windows. Each piece must be safe on any thread and when its user comes to it first
// (it then waits for it or does it again). The threads are joined when the object goes.

#include <functional>
#include <thread>
#include <vector>

namespace zm {

class BackgroundStart {
public:
    explicit BackgroundStart(const std::vector<std::function<void()>>& pieces);
    ~BackgroundStart();
    BackgroundStart(const BackgroundStart&) = delete;
    BackgroundStart& operator=(const BackgroundStart&) = delete;

private:
    std::vector<std::thread> threads_;
};

}  // namespace zm
