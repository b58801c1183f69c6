// No game service on this platform: every report is a debug log line and nothing leaves the machine.
#include "presentation/leaderboard.h"

#include "platform/log.h"

void Leaderboard::ReportScore(int gameMode, long score) {
  LOG_DEBUG(LogCategory::Leaderboard, "score %ld for mode %d (local only)", score, gameMode);
}

void Leaderboard::ShowLeaderboard() { LOG_DEBUG(LogCategory::Leaderboard, "show leaderboard (not on this platform)"); }

void Leaderboard::ReportAchievementProgress(const std::string& achievementName, int current, int total) {
  reported.push_back(achievementName);
  LOG_DEBUG(LogCategory::Leaderboard, "achievement %s %d/%d (local only)", achievementName.c_str(), current, total);
}

void Leaderboard::showAchievements() { LOG_DEBUG(LogCategory::Leaderboard, "show achievements (not on this platform)"); }
