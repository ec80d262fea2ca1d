/*
 * Runs RandomLevelMaker on one worker thread and hands over its result when the inputs still
 * match. Prepare starts the worker with a Job; Take or Drop joins it and gives the Job up. The
 * worker writes to the Job through a raw pointer, so the Job is read or freed only after the join.
 */
#include "generation/PreparedLevel.h"

#include <utility>

namespace Kelvo {

namespace {
// Compares field by field: a new setting that affects generation must be added here, or a level
// made under its old value would be accepted.
bool SameSettings(const AutoLevelDesign& a, const AutoLevelDesign& b) {
    return a.isRenewLevel == b.isRenewLevel && a.isSinglePath == b.isSinglePath &&
           a.oppositeNumber == b.oppositeNumber && a.minPathRatio == b.minPathRatio &&
           a.shuffleRatio == b.shuffleRatio && a.maxMoveRatio == b.maxMoveRatio;
}

bool SameConfig(const AutoLevelConfig& a, const AutoLevelConfig& b) {
    return a.listConvert == b.listConvert && a.m_ListDirection == b.m_ListDirection;
}
} // namespace

bool PreparedLevel::Inputs::Matches(const Inputs& other) const {
    // Designs are shared and never edited in place: the same design is the same object.
    return design && design == other.design && level == other.level &&
           SameSettings(settings, other.settings) && SameConfig(config, other.config);
}

void PreparedLevel::Prepare(Inputs inputs) {
    if (m_Job && m_Job->inputs.Matches(inputs))
        return;
    // Joins the previous worker first: assigning to m_Worker while it is joinable would terminate
    // the program.
    Drop();
    if (!inputs.design || inputs.settings.isRenewLevel)
        return;
    // The design's lazily counted pipes are counted here, so the worker only reads it.
    (void)inputs.design->TotalGrid();
    m_Job = std::make_unique<Job>();
    m_Job->inputs = std::move(inputs);
    Job* job = m_Job.get();
    m_Worker = std::thread([job] {
        Platform::Debug::CaptureThread(&job->messages);
        try {
            RandomLevelMaker maker;
            job->made = maker.MakeRandomLevel(*job->inputs.design, job->inputs.level, job->inputs.settings,
                                              job->inputs.config);
        } catch (...) {
            job->error = std::current_exception();
        }
        Platform::Debug::CaptureThread(nullptr);
    });
}

std::optional<std::optional<RandomLevel>> PreparedLevel::Take(const Inputs& wanted) {
    if (!m_Job || !m_Job->inputs.Matches(wanted)) {
        Drop();
        return std::nullopt;
    }
    if (m_Worker.joinable())
        m_Worker.join();
    // Moved out, so a prepared level can be taken only once.
    const std::unique_ptr<Job> job = std::move(m_Job);
    // The captured messages are left unwritten here, as the run at start produces its own.
    if (job->error)
        return std::nullopt;
    for (const auto& [type, message] : job->messages)
        Platform::Debug::Write(type, message);
    return std::optional<std::optional<RandomLevel>>(std::move(job->made));
}

void PreparedLevel::Drop() {
    if (m_Worker.joinable())
        m_Worker.join();
    m_Job.reset();
}

} // namespace Kelvo
