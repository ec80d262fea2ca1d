#include "services/MainThreadQueue.h"

#include "platform/engine/Engine.h"

namespace Kelvo {

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action)
        return;
    {
        const std::lock_guard lock(m_Mutex);
        m_Actions.push_back(std::move(action));
    }
    // A loop resting while nothing moves steps a frame for it.
    Platform::Engine::Wake();
}

void MainThreadQueue::Pump() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(m_Mutex);
        // Leaves m_Actions empty, so posts made by running actions never touch the loop below.
        batch.swap(m_Actions);
    }
    for (auto& action : batch)
        action();
}

bool MainThreadQueue::Empty() const {
    const std::lock_guard lock(m_Mutex);
    // Also true while Pump is still running its batch.
    return m_Actions.empty();
}

} // namespace Kelvo
