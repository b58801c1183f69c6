// The hook through which scores and achievements would reach a game service; here they are logged locally.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

class Leaderboard : public Component {
 public:
  static constexpr const char* LEADERBOARD_CLASSIC_IOS = "HIGH_SCORE";
  static constexpr const char* LEADERBOARD_MULTIPLE_CHOICES_IOS = "HIGH_SCORE_MULTIPLE_CHOICES";
  static constexpr const char* LEADERBOARD_TRUE_FALSE_IOS = "HIGH_SCORE_TRUE_FALSE";

  static void Reflect(TypeBuilder<Leaderboard>& t) { t.Field("authenticated", &Leaderboard::authenticated); }

  void ReportScore(int gameMode, long score);
  void ShowLeaderboard();
  void ReportAchievementProgress(const std::string& achievementName, int current, int total);
  void showAchievements();

  // Achievements reported in this scene, in order (tests and the log read them).
  const std::vector<std::string>& ReportedAchievements() const { return reported; }

  bool authenticated = false;

 private:
  std::vector<std::string> reported;
};
