#pragma once
// Names of the game's events. Handlers compare them with plain, case-sensitive equality; names that
// nobody raises yet are kept as part of the vocabulary.
#include <string_view>

namespace Kelvo::EventList {

inline constexpr std::string_view NONE = "NONE";
inline constexpr std::string_view SAVE_DATA = "SAVE_DATA";

namespace GamePlay {
inline constexpr std::string_view RESET_CONFIG = "GamePlay.RESET_CONFIG";
inline constexpr std::string_view SPAWN_ALLY = "GamePlay.SPAWN_ALLY";
inline constexpr std::string_view SPAWN_ENEMY = "GamePlay.SPAWN_ENEMY";
inline constexpr std::string_view NEW_GAME = "GamePlay.NEW_GAME";
inline constexpr std::string_view LEVEL_WIN = "GamePlay.LEVEL_WIN";
inline constexpr std::string_view LEVEL_LOSE = "GamePlay.LEVEL_LOSE";
inline constexpr std::string_view END_LEVEL_ADS = "GamePlay.END_LEVEL_ADS";
inline constexpr std::string_view ON_GRID_ROTATE_DONE = "GamePlay.ON_GRID_ROTATE_DONE";
// sender and p0: the tile that starts turning.
inline constexpr std::string_view ON_GRID_ROTATE = "GamePlay.ON_GRID_ROTATE";
inline constexpr std::string_view ON_SHOW_POPUP = "GamePlay.ON_SHOW_POPUP";
inline constexpr std::string_view ON_HIDE_POPUP = "GamePlay.ON_HIDE_POPUP";
} // namespace GamePlay

namespace Service {
inline constexpr std::string_view LOAD_SCENE = "Service.LOAD_SCENE";
inline constexpr std::string_view INIT_DONE = "Service.INIT_DONE";
inline constexpr std::string_view LOGIN_DONE = "Service.LOGIN_DONE";
// For the rest of this group the sender is the service hub.
inline constexpr std::string_view NIMBRA_LOADED = "Service.NIMBRA_LOADED";
inline constexpr std::string_view TOVELA_LOADED = "Service.TOVELA_LOADED";
inline constexpr std::string_view INIT_AD_DONE = "Service.INIT_AD_DONE";
inline constexpr std::string_view COUNT_ONE_SEC = "Service.COUNT_ONE_SEC";
inline constexpr std::string_view REMOTE_CONFIG_LOADED = "Service.REMOTE_CONFIG_LOADED";
inline constexpr std::string_view UPDATE_TIME_SERVER = "Service.UPDATE_TIME_SERVER";
inline constexpr std::string_view SHOW_INTER_DONE = "Service.SHOW_INTER_DONE";
inline constexpr std::string_view SHOW_REWARD = "Service.SHOW_REWARD";
} // namespace Service

namespace Leaderboard {
inline constexpr std::string_view SHOW_LEADERBOARD = "Leaderboard.SHOW_LEADERBOARD";
inline constexpr std::string_view LOAD_DATA_FROM_SERVER = "Leaderboard.LOAD_DATA_FROM_SERVER";
inline constexpr std::string_view PUSH_PLAYER_DATA = "Leaderboard.PUSH_PLAYER_DATA";
} // namespace Leaderboard

} // namespace Kelvo::EventList
