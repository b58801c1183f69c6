// Every component type a scene file may name, engine and game alike.
#include "shell/component_registration.h"

#include "menus/store_notice.h"
#include "menus/xml_parser.h"
#include "options/larger_layout.h"
#include "options/options_view.h"
#include "platform/platform_setup.h"
#include "platform/registry.h"
#include "presentation/blur_effect.h"
#include "presentation/floating_text.h"
#include "presentation/leaderboard.h"
#include "presentation/question_reader.h"
#include "presentation/sound_manager.h"
#include "progress/parents_lock.h"
#include "progress/player_chooser.h"
#include "progress/progress_view.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "robot/robot.h"
#include "run/game_manager.h"
#include "shell/ad_manager.h"
#include "shell/analytics_manager.h"
#include "shell/android_rate_prompt_remover.h"
#include "shell/auto_player.h"

// Fills the shared Registry with component types, each under the string a scene file uses for it.
// The engine's own components go in first through RegisterPlatformComponents, then the game's are
// added one by one. The strings are written out by hand, so renaming a C++ class leaves its scene
// name as it was, while changing a string here breaks the scenes that use it. It has to run before
// a scene naming these types is loaded; the test entry point calls it ahead of the tests.
void RegisterAllComponents() {
  RegisterPlatformComponents();
  Registry& r = Registry::Get();
  r.Add<AdManager>("AdManager");
  r.Add<AnalyticsManager>("AnalyticsManager");
  r.Add<AndroidRatePromptRemover>("AndroidRatePromptRemover");
  r.Add<Leaderboard>("Leaderboard");
  r.Add<XMLParser>("XMLParser");
  r.Add<GameManager>("GameManager");
  r.Add<StoreNotice>("StoreNotice");
  r.Add<OptionsView>("OptionsView");
  r.Add<LargerLayout>("LargerLayout");
  r.Add<PlayerChooser>("PlayerChooser");
  r.Add<ParentsLock>("ParentsLock");
  r.Add<ProgressView>("ProgressView");
  r.Add<AutoPlayer>("AutoPlayer");
  r.Add<Robot>("Robot");
  r.Add<Laser>("Laser");
  r.Add<QuestionPlatform>("QuestionPlatform");
  r.Add<SoundManager>("SoundManager");
  r.Add<QuestionReader>("QuestionReader");
  r.Add<FloatingText>("FloatingText");
  r.Add<BlurEffect>("BlurEffect");
}
