#pragma once
// Actions posted from anywhere (SDK callbacks may come from other threads) and run on the main thread
// when the hub pumps the queue, once per frame. The queue itself is guarded by a mutex; the actions
// run outside it, so an action may post again (it then runs in the next pump).
#include <functional>
#include <mutex>
#include <vector>

namespace Kelvo {

class MainThreadQueue {
public:
    void Post(std::function<void()> action);
    // Runs what was posted before this call, in posting order.
    void Pump();
    bool Empty() const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::function<void()>> m_Actions;
};

} // namespace Kelvo
