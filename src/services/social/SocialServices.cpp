/*
 * Keeps the best score per leaderboard as decimal text and submits only improvements.
 */
#include "services/social/SocialServices.h"

#include <charconv>

namespace Kelvo {
namespace {
std::string Key(const std::string& leaderboard) {
    return "BestScore." + leaderboard;
}
} // namespace

long long ScoreModule::GetBestScore(const std::string& leaderboard) {
    const std::string text = m_Data.GetString(Key(leaderboard), "0");
    long long best = 0;
    // Text that is not a number leaves best at 0.
    std::from_chars(text.data(), text.data() + text.size(), best);
    return best;
}

bool ScoreModule::SetScore(const std::string& leaderboard, long long score) {
    // An equal score is no new best, and with nothing stored a score must exceed 0.
    if (score <= GetBestScore(leaderboard))
        return false;
    m_Data.SetString(Key(leaderboard), std::to_string(score));
    m_LeaderBoard.SubmitScore(leaderboard, score);
    return true;
}

} // namespace Kelvo
