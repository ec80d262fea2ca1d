#pragma once
// The next generated level, made on a worker thread ahead of its start (while the win screen shows),
// so starting it costs no long frame. The generator is a pure function of its inputs: what the worker
// made is handed over only for exactly the inputs it was made from; anything else is made at start.
#include "generation/AutoLevelConfig.h"
#include "generation/AutoLevelDesign.h"
#include "generation/RandomLevelMaker.h"
#include "platform/engine/Log.h"
#include "puzzle/LevelScriptableObject.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace Kelvo {

class PreparedLevel {
public:
    // What a generated level is made from.
    struct Inputs {
        std::shared_ptr<const LevelScriptableObject> design;
        std::int32_t level = 0;
        AutoLevelDesign settings;
        AutoLevelConfig config;
        bool Matches(const Inputs& other) const;
    };

    PreparedLevel() = default;
    PreparedLevel(const PreparedLevel&) = delete;
    PreparedLevel& operator=(const PreparedLevel&) = delete;
    ~PreparedLevel() { Drop(); }

    // Starts making the level on a worker, dropping one made for other inputs. A renewed level
    // (fresh random seed) cannot be made ahead and is left to its start.
    void Prepare(Inputs inputs);
    // The level made for exactly these inputs (waiting for the worker if it is still at it), with
    // the messages the generator wrote written now; nullopt when nothing was prepared for them, or
    // the generator failed there (then it runs again at start and fails where it always did).
    std::optional<std::optional<RandomLevel>> Take(const Inputs& wanted);
    bool IsPrepared() const { return static_cast<bool>(m_Job); }
    // Waits for the worker to finish; what it made stays prepared.
    void Wait() {
        if (m_Worker.joinable())
            m_Worker.join();
    }
    void Drop();

private:
    struct Job {
        Inputs inputs;
        std::optional<RandomLevel> made;
        Platform::Debug::Captured messages;
        std::exception_ptr error;
    };
    std::unique_ptr<Job> m_Job;
    std::thread m_Worker;
};

} // namespace Kelvo
