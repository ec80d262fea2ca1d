/*
 * Builds the parameters and derived figures of the analytics events. Each GetParams override
 * starts from its base class's set and adds its own keys, so a win carries the level next to its
 * move statistics. The shared records are looked up when the parameters are built, so they report
 * the state at that moment, while LevelWin works on the lists it was constructed with.
 */
#include "services/analytics/TrackingEvents.h"

#include "framework/Pool.h"

#include <algorithm>
#include <cmath>

namespace Kelvo::TrackingEvent {

::Kelvo::Game& Game::DataGame() const {
    return m_DataGame ? *m_DataGame : *Pool::Get<::Kelvo::Game>();
}

PlayerSecret& Game::DataPlayer() const {
    return m_DataPlayer ? *m_DataPlayer : *Pool::Get<PlayerSecret>();
}

GameConfig& Game::DataConfig() const {
    return m_DataConfig ? *m_DataConfig : *Pool::Get<GameConfig>();
}

AnalyticParams Level::GetParams() const {
    AnalyticParams params = Game::GetParams();
    params.Set("level", DataPlayer().levelTracking);
    return params;
}

AnalyticParams RatingClick::GetParams() const {
    AnalyticParams params = Level::GetParams();
    params.Set("show_times", DataPlayer().GetShowPopupRatingCount());
    return params;
}

AnalyticParams GameOver::GetParams() const {
    AnalyticParams params = Level::GetParams();
    params.Set("time", DataGame().TimeFinishLevel());
    params.Set("isWin", DataGame().IsWin());
    return params;
}

AnalyticParams LevelWin::GetParams() const {
    AnalyticParams params = Level::GetParams();
    params.Set("move", m_MoveCount);
    params.Set("tactical", Tactical());
    params.Set("fail_ratio", FailRatio());
    return params;
}

std::string LevelWin::Tactical() const {
    // A tile off the solution yields m_Solution.size(), which the loop below filters out.
    const auto indexInSolution = [&](const Vector2Int& p) {
        return std::find(m_Solution.begin(), m_Solution.end(), p) - m_Solution.begin();
    };
    std::vector<Vector2Int> seen;
    std::vector<std::ptrdiff_t> firsts;
    for (const Vector2Int& p : m_Moves) {
        if (firsts.size() == 3)
            break;
        if (std::find(seen.begin(), seen.end(), p) != seen.end())
            continue;
        seen.push_back(p);
        if (const auto i = indexInSolution(p); i < static_cast<std::ptrdiff_t>(m_Solution.size()))
            firsts.push_back(i);
    }
    // Solution indices 0, 2, 5 give "from_begin", 5, 2, 0 give "from_end" and 2, 0, 5 give
    // "from_mix". Fewer than two indices count as sorted, so they give "from_begin".
    if (std::is_sorted(firsts.begin(), firsts.end()))
        return "from_begin";
    if (std::is_sorted(firsts.rbegin(), firsts.rend()))
        return "from_end";
    return "from_mix";
}

double LevelWin::FailRatio() const {
    int inside = 0;
    for (const Vector2Int& p : m_Moves)
        inside += std::find(m_Solution.begin(), m_Solution.end(), p) != m_Solution.end() ? 1 : 0;
    const int outside = static_cast<int>(m_Moves.size()) - inside;
    if (outside + inside == 0)
        return 0.0; // a win without a turn has no failed turns
    // Repeated turns count each time. One turn in 16 off the solution gives 0.0625, scaled to
    // 62.5, rounded to 62 and returned as 0.062.
    const float ratio = static_cast<float>(outside) / static_cast<float>(outside + inside);
    // Halves go to the even neighbour, the default rounding mode.
    return std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0;
}

} // namespace Kelvo::TrackingEvent
