#pragma once
// Login, leaderboard and best-score services. The game has no online play yet: the bound ones are
// local placeholders that nothing calls.
#include "persistence/IDataService.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Kelvo {

class ILoginService {
public:
    virtual ~ILoginService() = default;
    virtual void Login(std::function<void(bool)> callback) = 0;
    virtual bool IsLoggedIn() const = 0;
};

class ILeaderBoardService {
public:
    virtual ~ILeaderBoardService() = default;
    virtual void SubmitScore(const std::string& leaderboard, long long score) = 0;
    virtual long long GetScore(const std::string& leaderboard) const = 0;
};

class IScoreService {
public:
    virtual ~IScoreService() = default;
    // Keeps the best score of the board and submits it; answers whether it is a new best.
    virtual bool SetScore(const std::string& leaderboard, long long score) = 0;
    virtual long long GetBestScore(const std::string& leaderboard) = 0;
};

// Always logged in, locally.
class LoginMock final : public ILoginService {
public:
    void Login(std::function<void(bool)> callback) override {
        m_IsLoggedIn = true;
        if (callback)
            callback(true);
    }
    bool IsLoggedIn() const override { return m_IsLoggedIn; }

private:
    bool m_IsLoggedIn = false;
};

// Scores in memory, per leaderboard name.
class LeaderBoardMock final : public ILeaderBoardService {
public:
    void SubmitScore(const std::string& leaderboard, long long score) override {
        m_Scores[leaderboard] = score;
    }
    long long GetScore(const std::string& leaderboard) const override {
        const auto it = m_Scores.find(leaderboard);
        return it == m_Scores.end() ? 0 : it->second;
    }

private:
    std::map<std::string, long long> m_Scores;
};

// Best scores in the encrypting store, under "BestScore." + leaderboard name.
class ScoreModule final : public IScoreService {
public:
    ScoreModule(IDataService& data, ILeaderBoardService& leaderBoard)
        : m_Data(data), m_LeaderBoard(leaderBoard) {}

    bool SetScore(const std::string& leaderboard, long long score) override;
    long long GetBestScore(const std::string& leaderboard) override;

private:
    IDataService& m_Data;
    ILeaderBoardService& m_LeaderBoard;
};

} // namespace Kelvo
