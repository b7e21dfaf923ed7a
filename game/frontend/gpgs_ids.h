/*
 * Names the achievements and leaderboards as string constants and gathers them in two arrays, so
 * code can refer to one by name or loop over a whole kind.
 */
#pragma once
// Identifiers of the achievements and leaderboards of the game services.
namespace game::GPGSIds {

// Being inline, each constant is one object shared by all the sources that include this header.
// They are plain character pointers: == compares addresses, so compare an id with other text by
// its characters.
inline constexpr const char* achievement_10_lvl = "achievement_10_lvl";
inline constexpr const char* achievement_15_lvl = "achievement_15_lvl";
inline constexpr const char* achievement_20_lvl = "achievement_20_lvl";
inline constexpr const char* achievement_fan = "achievement_fan";
inline constexpr const char* achievement_ouch = "achievement_ouch";
inline constexpr const char* leaderboard_top_drelin_nsw_score = "leaderboard_top_drelin_nsw_score";
inline constexpr const char* leaderboard_top_of_drelintime = "leaderboard_top_of_drelintime";
inline constexpr const char* achievement_215 = "achievement_215";
inline constexpr const char* achievement_rat = "achievement_rat";
inline constexpr const char* achievement_beast_not_human = "achievement_beast_not_human";
inline constexpr const char* achievement_buyvol = "achievement_buyvol";
inline constexpr const char* achievement_xl_too_many = "achievement_xl_too_many";
inline constexpr const char* achievement_look_how_i_can = "achievement_look_how_i_can";
inline constexpr const char* achievement_bratok = "achievement_bratok";
inline constexpr const char* achievement_fufel = "achievement_fufel";
inline constexpr const char* achievement_brain = "achievement_brain";
inline constexpr const char* achievement_retirement = "achievement_retirement";
inline constexpr const char* achievement_parade_canceled = "achievement_parade_canceled";
inline constexpr const char* achievement_so_it_was_in_the_movie = "achievement_so_it_was_in_the_movie";
inline constexpr const char* achievement_secret_end = "achievement_secret_end";
inline constexpr const char* achievement_feel_until_the_end = "achievement_feel_until_the_end";

// The list is kept by hand: a new achievement constant has to be added here too, or loops over the
// array will miss it. The length follows from the initializer, so std::size stays right when an
// entry is added.
inline constexpr const char* kAchievements[] = {
    achievement_10_lvl, achievement_15_lvl, achievement_20_lvl, achievement_fan, achievement_ouch,
    achievement_215, achievement_rat, achievement_beast_not_human, achievement_buyvol,
    achievement_xl_too_many, achievement_look_how_i_can, achievement_bratok, achievement_fufel,
    achievement_brain, achievement_retirement, achievement_parade_canceled,
    achievement_so_it_was_in_the_movie, achievement_secret_end, achievement_feel_until_the_end};
// Leaderboards are kept apart from achievements, although their constants stand among them above;
// a new one belongs in this array.
inline constexpr const char* kLeaderboards[] = {leaderboard_top_drelin_nsw_score,
                                                leaderboard_top_of_drelintime};

}  // namespace game::GPGSIds
