// The player chooser, weak facts and the parents' lock in the real game scene, pressed as a child or a parent
// would press them, over a real data folder with its record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game_scene.h"
#include "options/options_view.h"
#include "progress/parents_lock.h"
#include "progress/player_chooser.h"
#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "support/temp_folder.h"

namespace {

// Plays the player chooser, each player's options and answer record, and the lock that asks for a
// product, by presses and typed text in the real scene. The fixture puts a file store and a
// ProgressRecord in one temporary folder, so scores, names and answers pass through real storage.
// A test loads the scene, changes something in the chooser and closes it, which may reload the
// scene, before it reads the menu or starts a run. The helpers look their objects up on each call,
// since a reload replaces them.
class PlayersTest : public game_scene::GameSceneTest {
 protected:
  PlayersTest() {
    engine.SetStore(std::make_unique<::Store>(dir + "/zibbit-store.txt"));
    engine.AddSubsystem(std::make_unique<ProgressRecord>(dir));
  }

  PlayerChooser& Chooser() { return *Scene::FindObjectOfType<PlayerChooser>(); }
  std::string MenuRobotHead() {
    return Scene::Find("Canvas/MenuPanel/PlayersButton/Icon")->GetComponent<Image>()->sprite.name;
  }
  // A child of the chooser's panel, shown or not.
  GameObject& InChooser(const char* path) { return *Chooser().gameObject->FindChild(path); }
  ParentsLock& Lock() { return *Scene::FindObjectOfType<ParentsLock>(); }
  void OpenChooser() { Press("MenuPanel/PlayersButton"); }
  // Leaves the chooser; a changed player reloads the scene.
  void CloseChooser() {
    Press("PlayersPanel/BackButton");
    Frames(2);
  }
  // Presses one key per digit and then OK: 56 is LockKey5, LockKey6, LockOk. The number must not
  // be negative, as there is no key for its sign.
  void TypeOnLock(int number) {
    for (char digit : std::to_string(number)) Press(std::string("LockPanel/LockKey") + digit);
    Press("LockPanel/LockOk");
  }

  ProgressRecord& Record() { return *engine.GetSubsystem<ProgressRecord>(); }
  // One finished run of the player in play: 7 x 8 answered wrong, then right.
  void RecordARun() {
    AskedQuestion q;
    q.operation = CalculationType::MULTIPLICATION, q.left = 7, q.right = 8, q.result = q.answer = 56;
    Record().RunStarted(GameMode::CLASSIC);
    Record().AnswerJudged(q, 55, false, false, 2, 0);
    Record().AnswerJudged(q, 56, true, false, 4, 10);
    Record().RunEnded(10);
    // No frame runs in this helper, so the record's end of frame is called by hand. Each call
    // leaves two more answers, the numbers the tests count with.
    Record().EndFrame();
  }
  // The answers the player in play has in the record.
  size_t RecordedAnswers() {
    size_t answers = 0;
    // Answers are grouped by fact, so the sizes are added up: a wrong and a right answer to 7 x 8
    // are one history of two.
    for (const ProgressRecord::FactHistory& history : Record().FactHistories()) answers += history.newestFirst.size();
    return answers;
  }
  std::string ClearWord() { return Label("PlayersPanel/ClearButton/Text"); }

  // A multiple-choice run after switching on the chooser's row ("WeakFactsRow") for the player in play.
  void StartRunWithSwitchOn(const std::string& row) {
    // Multiple choice has a single box with its options on buttons, which AskedFact and Choose
    // rely on. The switch is set before Play, so the run has it from its first question.
    LoadMode(GameMode::MULTIPLE_CHOICE);
    OpenChooser();
    Press("PlayersPanel/" + row);
    CloseChooser();
    Press("MenuPanel/PlayButton");
    RunFor(SLIDE_TIME);
  }
  // The multiple-choice box's question as a fact.
  Fact AskedFact() {
    const AskedQuestion& q = Game().GetOnlyPlatform()->Asked();
    return FactOf(q.operation, q.left, q.right, q.result);
  }
  // Presses the first option that is (or is not) the answer.
  void Choose(bool right) {
    QuestionPlatform& box = *Game().GetOnlyPlatform();
    // Comparing with `right` serves both wishes. With the answer 56 and the options 54, 56, 48,
    // 63, Choose(true) presses Choice-2 and Choose(false) Choice-1; the buttons count from 1, the
    // values from 0.
    for (int k = 0; k < 4; ++k)
      if ((box.choiceButtonValues[static_cast<size_t>(k)] == box.answer) == right)
        return Press("Choice-" + std::to_string(k + 1));
    FAIL() << "no option to press";
  }

  // The order of these two matters: members are built as declared, and `dir` is read from `temp`.
  // Both are ready when the constructor's body uses `dir`.
  const TempFolder temp{"players"};
  const std::string dir = temp.Path();
};

TEST_F(PlayersTest, TwoPlayersKeepTheirOwnHighScoresAndTheChosenOneIsInPlayAfterAReload) {
  Load({{"HighScoreClassic", 900}});
  OpenChooser();
  EXPECT_TRUE(Shown("PlayersPanel"));
  EXPECT_EQ(Label("PlayersPanel/Player-0/Name"), "Player 1");
  Press("PlayersPanel/AddButton");
  // The bar at the end shows only while the name is being typed; it is gone once Enter has ended
  // the name.
  EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Player 2|") << "a default name, open for typing";
  engine.GetInput().QueueText("Zoë");
  Frames(1);
  Key("Return");
  EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Zoë") << "the first key typed starts the child's own name";
  CloseChooser();
  EXPECT_EQ(MenuRobotHead(), "robot_head#1") << "the menu shows whose turn it is by their robot's colour";
  EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, 0)) << "the new player has no high score yet";

  // Going back to the first player shows that 900 was kept aside and not overwritten by the new
  // player's 0.
  OpenChooser();
  Press("PlayersPanel/Player-0");
  CloseChooser();
  EXPECT_EQ(MenuRobotHead(), "robot_head#0");
  EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, 900));
  EXPECT_EQ(Store().GetInt("HighScoreClassic"), 900);
}

TEST_F(PlayersTest, ANameIsTypedInAnyScriptAndBackspaceTakesAWholeLetter) {
  Load();
  OpenChooser();
  Press("PlayersPanel/AddButton");
  Key("Return");  // a child who cannot type keeps the default name
  EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Player 2");
  Press("PlayersPanel/RenameButton");
  engine.GetInput().QueueText("ゆき");
  Frames(1);
  // Each of the two letters takes three bytes in UTF-8, so one Backspace has to remove three bytes
  // to leave a whole "ゆ".
  Key("Backspace");
  Key("Return");
  EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "ゆ");
  EXPECT_EQ(engine.GetSubsystem<ProgressRecord>()->Players()[1].name, "ゆ") << "the record keeps the name";
}

TEST_F(PlayersTest, EachPlayerHasTheirOwnOptionsAndTheFirstKeepsTheOptionsFile) {
  Load();
  OpenChooser();
  Press("PlayersPanel/AddButton");
  CloseChooser();
  Press("MenuPanel/OptionsButton");
  RunFor(SLIDE_TIME);
  Press("OptionsPanel/Row-0");
  EXPECT_TRUE(OptionsView::IsOn(PlayerOptions::Option::READ_ALOUD));
  Press("OptionsPanel/BackButton");
  RunFor(SLIDE_TIME);

  OpenChooser();
  Press("PlayersPanel/Player-0");
  CloseChooser();
  EXPECT_FALSE(OptionsView::IsOn(PlayerOptions::Option::READ_ALOUD)) << "the second player's option is theirs alone";
  // Reads the first player's options straight from the folder, past the view. It would be true if
  // the second player's choice had been written to the same place.
  EXPECT_EQ(PlayerOptions(dir + "/").IsOn(PlayerOptions::Option::READ_ALOUD), false);
  // The way back to the second player shows that their option was stored, as the scene has been
  // reloaded since it was set.
  OpenChooser();
  Press("PlayersPanel/Player-1");
  CloseChooser();
  EXPECT_TRUE(OptionsView::IsOn(PlayerOptions::Option::READ_ALOUD));
}

TEST_F(PlayersTest, TheAddButtonGoesAtEightPlayers) {
  Load();
  OpenChooser();
  // One player exists from the start, so k is the number of players after each press. The names
  // count from 0, so the eighth player is Player-7.
  for (int k = 2; k <= ProgressRecord::MAX_PLAYERS; ++k) {
    ASSERT_TRUE(InChooser("AddButton").ActiveSelf()) << k;
    Press("PlayersPanel/AddButton");
  }
  EXPECT_FALSE(InChooser("AddButton").ActiveSelf());
  EXPECT_TRUE(InChooser("Player-7").ActiveSelf());
}

TEST_F(PlayersTest, AMissedFactComesBackWithinThreeToSixQuestionsWithTheSwitchOn) {
  StartRunWithSwitchOn("WeakFactsRow");

  const Fact missed = AskedFact();
  Choose(false);
  int questions = 0;
  // `questions` is the place of the question on show, counted from the one after the miss: if the
  // missed fact is the third, the loop stops at 3. The limit of 8 lies past the allowed 6, so a
  // fact that stays away ends with 9 and fails.
  for (questions = 1; questions <= 8 && !(AskedFact() == missed); ++questions) Choose(true);
  EXPECT_GE(questions, 3);
  EXPECT_LE(questions, 6);
}

TEST_F(PlayersTest, AFactMissedInOneRunComesBackEarlyInTheNext) {
  StartRunWithSwitchOn("WeakFactsRow");
  const Fact missed = AskedFact();
  Choose(false);
  // Restarting ends the run and reloads the scene, so the miss can reach the next run only through
  // what was kept of it.
  Press("GamePanel/PauseButton");
  Press("PausePanel/RestartButton");
  FinishReload();
  Press("MenuPanel/PlayButton");
  RunFor(SLIDE_TIME);

  int questions = 0;
  // The count starts with the first question of the new run, so the missed fact has to be its
  // third to sixth.
  for (questions = 1; questions <= 8 && !(AskedFact() == missed); ++questions) Choose(true);
  EXPECT_GE(questions, 3);
  EXPECT_LE(questions, 6);
}

TEST_F(PlayersTest, APractiseRunAsksTheWeakestFactsInTurn) {
  // What this player answered before: three facts never known, one known well.
  ProgressRecord& record = *engine.GetSubsystem<ProgressRecord>();
  const std::vector<Fact> weak = {{CalculationType::MULTIPLICATION, 7, 8},
                                  {CalculationType::DIVISION, 6, 9},
                                  {CalculationType::SUMMATION, 13, 29}};
  const Fact known{CalculationType::MULTIPLICATION, 2, 3};
  record.RunStarted(GameMode::CLASSIC);
  // Four rounds give each weak fact four wrong answers, while the known one is answered right
  // after each of them, twelve times in all.
  for (int k = 0; k < 4; ++k)
    for (const Fact& fact : weak) {
      const FactEquation e = EquationOf(fact);
      AskedQuestion q;
      q.operation = fact.operation, q.left = e.left, q.right = e.right, q.result = e.result, q.answer = e.result;
      // One more than the result can never be right, whatever the fact.
      record.AnswerJudged(q, e.result + 1, false, false, 3, 0);
      q.operation = known.operation, q.left = 2, q.right = 3, q.result = q.answer = 6;
      record.AnswerJudged(q, 6, true, false, 1, 0);
    }
  record.RunEnded(0);
  record.EndFrame();

  StartRunWithSwitchOn("PractiseRow");
  std::vector<Fact> asked;
  for (int k = 0; k < 4; ++k) {
    asked.push_back(AskedFact());
    Choose(true);
  }
  // The order among the three is left open. That each is a weak fact and no two are alike proves
  // that every one came up once before the fourth question repeats the first.
  for (int k = 0; k < 3; ++k)
    EXPECT_NE(std::find(weak.begin(), weak.end(), asked[k]), weak.end()) << "question " << k + 1 << " is a weak fact";
  EXPECT_NE(asked[0], asked[1]);
  EXPECT_NE(asked[1], asked[2]);
  EXPECT_NE(asked[0], asked[2]);
  EXPECT_EQ(asked[3], asked[0]) << "then they come round again";
}

TEST_F(PlayersTest, ALockedOperationStaysAfterAWrongAnswerAndChangesAfterTheRightOne) {
  Load();
  OpenChooser();
  Press("PlayersPanel/LockRow");
  CloseChooser();
  // Division has to be on at the start: then a refused press shows as 1 and an allowed one as 0.
  ASSERT_EQ(Store().GetInt("Division"), 1);

  Press("Operations/Division");
  ASSERT_TRUE(Lock().IsAsking());
  EXPECT_TRUE(Shown("LockPanel"));
  const int first = Lock().Product();
  TypeOnLock(first + 1);
  EXPECT_FALSE(Lock().IsAsking());
  EXPECT_EQ(Store().GetInt("Division"), 1) << "a wrong answer changes nothing";

  Press("Operations/Division");
  EXPECT_NE(Lock().QuestionText(), "") << "a new question";
  // Read again for the new question, as the product of the first one need not fit it.
  const int product = Lock().Product();
  // Both factors are at least LOWEST_FACTOR, so their product cannot be below its square.
  EXPECT_GE(product, ParentsLock::LOWEST_FACTOR * ParentsLock::LOWEST_FACTOR);
  TypeOnLock(product);
  EXPECT_EQ(Store().GetInt("Division"), 0);

  // Open until the menu is left for a run: the options open at once now.
  Press("MenuPanel/OptionsButton");
  EXPECT_TRUE(Scene::FindObjectOfType<OptionsView>()->IsOpen());
  EXPECT_FALSE(Lock().IsAsking());
}

TEST_F(PlayersTest, TheLockedOptionsViewStaysShutAfterAWrongAnswer) {
  Load();
  OpenChooser();
  Press("PlayersPanel/LockRow");
  CloseChooser();
  Press("MenuPanel/OptionsButton");
  TypeOnLock(Lock().Product() - 1);
  EXPECT_FALSE(Scene::FindObjectOfType<OptionsView>()->IsOpen());
  Press("MenuPanel/OptionsButton");
  // The wrong answer ended the first question, so this press asked a new one and its product has
  // to be read afresh.
  TypeOnLock(Lock().Product());
  EXPECT_TRUE(Scene::FindObjectOfType<OptionsView>()->IsOpen());
}

TEST_F(PlayersTest, ALockedRecordIsClearedOnlyAfterTheRightAnswerAndASecondTapAndTheScoresStay) {
  Load({{"HighScoreClassic", 900}});
  RecordARun();
  OpenChooser();
  Press("PlayersPanel/LockRow");
  EXPECT_EQ(ClearWord(), "Clear record");

  Press("PlayersPanel/ClearButton");
  ASSERT_TRUE(Lock().IsAsking());
  TypeOnLock(Lock().Product() + 1);
  EXPECT_EQ(ClearWord(), "Clear record") << "a wrong answer does not arm it";
  // Had the wrong answer armed the button, this press would clear the record; instead it brings up
  // the next question of the lock.
  Press("PlayersPanel/ClearButton");
  EXPECT_EQ(RecordedAnswers(), 2u) << "a wrong answer leaves the record as it was";

  ASSERT_TRUE(Lock().IsAsking());
  // The right answer takes the place of the first tap: the button now asks to be sure, and the
  // press after it clears without another product.
  TypeOnLock(Lock().Product());
  EXPECT_EQ(ClearWord(), "Sure? Tap again");
  EXPECT_EQ(RecordedAnswers(), 2u) << "the first tap only asks to be sure";
  Press("PlayersPanel/ClearButton");
  EXPECT_EQ(RecordedAnswers(), 0u);
  EXPECT_TRUE(Record().FactsMissedInLastRun().empty()) << "its runs went too";
  EXPECT_EQ(ClearWord(), "Clear record");
  EXPECT_EQ(Label("PlayersPanel/Player-0/Name"), "Player 1") << "the default player stays";

  CloseChooser();
  // The high score was loaded from the store and is not part of the record, so clearing must not
  // touch it on the menu or in the store.
  EXPECT_EQ(Label("MenuPanel/HighScore"), Caption(0, 900));
  EXPECT_EQ(Store().GetInt("HighScoreClassic"), 900);
  RecordARun();
  EXPECT_EQ(RecordedAnswers(), 2u) << "a cleared record records again";
}

TEST_F(PlayersTest, ARecordStaysWithoutTheSecondTapInTimeAndTheOtherPlayersRecordStays) {
  Load();
  RecordARun();
  OpenChooser();
  Press("PlayersPanel/AddButton");
  Key("Return");
  // The new player is in play now and gets two runs, four answers, against two for the first
  // player. The different counts tell whose record is read later on.
  RecordARun();
  RecordARun();
  ASSERT_EQ(RecordedAnswers(), 4u);

  Press("PlayersPanel/ClearButton");
  // Waits a little past the limit, so the test does not hang on the exact frame in which the time
  // runs out.
  RunFor(PlayerChooser::CLEAR_CONFIRM_SECONDS + 0.2);
  EXPECT_EQ(ClearWord(), "Clear record") << "the question to be sure goes away";
  Press("PlayersPanel/ClearButton");
  EXPECT_EQ(RecordedAnswers(), 4u) << "a tap after the time asks again";

  // The press just before armed the button for the second player. Changing the player has to
  // disarm it, or the next tap would clear the first player's record at once.
  Press("PlayersPanel/Player-0");
  EXPECT_EQ(ClearWord(), "Clear record") << "being sure was for the other player";
  Press("PlayersPanel/ClearButton");
  EXPECT_EQ(RecordedAnswers(), 2u);
  Press("PlayersPanel/ClearButton");
  EXPECT_EQ(RecordedAnswers(), 0u);
  Press("PlayersPanel/Player-1");
  EXPECT_EQ(RecordedAnswers(), 4u) << "the other player's record stays";
}

TEST_F(PlayersTest, RemovingAPlayerTakesASecondTapInTimeLikeClearingARecord) {
  Load();
  OpenChooser();
  Press("PlayersPanel/AddButton");
  Key("Return");
  Press("PlayersPanel/RemoveButton");
  EXPECT_EQ(Record().Players().size(), 2u) << "a child's single tap removes nobody";
  EXPECT_EQ(Label("PlayersPanel/RemoveButton/Text"), "Sure? Tap again");
  RunFor(PlayerChooser::CLEAR_CONFIRM_SECONDS + 0.2);
  EXPECT_EQ(Label("PlayersPanel/RemoveButton/Text"), "Remove");
  Press("PlayersPanel/RemoveButton");
  EXPECT_EQ(Record().Players().size(), 2u) << "a tap after the time asks again";
  // This tap follows the last one within the time, so it counts as the second and removes the
  // player.
  Press("PlayersPanel/RemoveButton");
  EXPECT_EQ(Record().Players().size(), 1u);
  EXPECT_FALSE(InChooser("Player-1").ActiveSelf());
}

// A child at a keyboard reaches "New player" with Tab and Enter: the keys that type the name and end it belong
// to the name, not to the button the focus still stands on.
TEST_F(PlayersTest, ANameTypedAfterEnterOnTheNewPlayerButtonTakesSpacesAndEnterEndsIt) {
  Load();
  OpenChooser();
  UiSystem& ui = *engine.GetSubsystem<UiSystem>();
  // FocusedWidget() is null while nothing has the focus, so it is tested before its name is read.
  // The cap of 20 ends the search if the button is never reached, and the ASSERT below then fails.
  for (int i = 0; i < 20 && !(ui.FocusedWidget() && ui.FocusedWidget()->name == "AddButton"); ++i) Key("Tab");
  ASSERT_TRUE(ui.FocusedWidget() && ui.FocusedWidget()->name == "AddButton");
  Key("Return");
  engine.GetInput().QueueText("Ann");
  Frames(1);
  // A real space bar sends both a key press and a text. The key could press the focused button and
  // add a third player, while the text has to end up in the name.
  engine.GetInput().QueueKey("Space");
  engine.GetInput().QueueText(" ");
  Frames(1);
  engine.GetInput().QueueText("Lee");
  Frames(1);
  Key("Return");
  EXPECT_EQ(Record().Players().size(), 2u) << "one new player";
  EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Ann Lee");
  EXPECT_FALSE(Game().IsGameStarted());
}

// Escape (or a phone's back key) while a name is typed means "never mind": no new player, the name as it was, and
// the chooser stays open for a second Escape to leave. Its back button is "done": the new player stays.
TEST_F(PlayersTest, EscapeWhileANameIsTypedUndoesTheAddingOrTheRenamingAndTheBackButtonKeepsThem) {
  Load();
  OpenChooser();
  Press("PlayersPanel/AddButton");
  engine.GetInput().QueueText("Ann");
  Frames(1);
  Key("Return");
  // Ann is in play after being added, and an undone adding must bring back this id.
  const int64_t ann = Chooser().Roster().InPlay();
  // Each round has to leave two players and Ann's name behind, as the second key starts from what
  // the first one left.
  for (const char* key : {"Escape", "AC Back"}) {
    Press("PlayersPanel/AddButton");
    engine.GetInput().QueueText("Bo");
    // The queued text is taken in by a frame of its own, so there is a typed name to undo when the
    // key arrives.
    Frames(1);
    Key(key);
    EXPECT_EQ(Record().Players().size(), 2u) << key << ": no new player";
    EXPECT_FALSE(InChooser("Player-2").ActiveSelf()) << key;
    EXPECT_EQ(Chooser().Roster().InPlay(), ann) << key << ": the child who was in play is again";
    EXPECT_TRUE(Chooser().IsOpen()) << key;
    // Renaming works on the player in play, who is Ann again only because the adding was undone.
    Press("PlayersPanel/RenameButton");
    engine.GetInput().QueueText("Bo");
    Frames(1);
    Key(key);
    EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Ann") << key;
    EXPECT_EQ(Record().Players()[1].name, "Ann") << key << ": the record keeps the name as it was";
  }
  // No name is being typed any more, so the same key now closes the chooser.
  Key("Escape");
  EXPECT_FALSE(Chooser().IsOpen()) << "a second Escape leaves";
  Frames(2);
  OpenChooser();
  Press("PlayersPanel/AddButton");
  engine.GetInput().QueueText("Bo");
  Frames(1);
  // The chooser is closed with the name still open: no Enter was sent, yet "Bo" has to be stored
  // and the new player in play.
  CloseChooser();
  ASSERT_EQ(Record().Players().size(), 3u) << "the back button keeps the new player";
  EXPECT_EQ(Record().Players()[2].name, "Bo");
  EXPECT_EQ(Chooser().Roster().InPlay(), Record().Players()[2].id);
}

// Enter finishes what a child or a grown-up types in a view over the menu; it must not start a run behind it.
class EnterOverTheMenuTest : public PlayersTest, public testing::WithParamInterface<const char*> {
 protected:
  // Leaves each view at the point where Enter has something to do or to spoil: a name half typed,
  // a product typed but not confirmed, or a view simply open over the menu.
  void OpenView(const std::string& view) {
    if (view == "naming") {
      OpenChooser();
      Press("PlayersPanel/AddButton");
      engine.GetInput().QueueText("Ann");
      Frames(1);
    } else if (view == "lock") {
      OpenChooser();
      Press("PlayersPanel/LockRow");
      CloseChooser();
      Press("MenuPanel/OptionsButton");
      // The digits come from the keyboard and OK is not pressed, as confirming them is the work of
      // the Enter in the test.
      for (char digit : std::to_string(Lock().Product())) Key(std::string(1, digit));
    } else {
      Press(view == "options" ? "MenuPanel/OptionsButton" : "MenuPanel/ProgressButton");
      RunFor(SLIDE_TIME);
    }
  }
};

TEST_P(EnterOverTheMenuTest, DoesItsWorkThereAndStartsNoRunUntilTheMenuIsBack) {
  Load();
  const std::string view = GetParam();
  OpenView(view);
  Key("Return");
  EXPECT_FALSE(Game().IsGameStarted());
  if (view == "naming") {
    EXPECT_EQ(Label("PlayersPanel/Player-1/Name"), "Ann");
  }
  if (view == "lock") {
    EXPECT_TRUE(Scene::FindObjectOfType<OptionsView>()->IsOpen()) << "the right answer opens the options";
  }
  // The Enter above has already ended the name or answered the lock, so Escape closes the view
  // itself and undoes nothing.
  Key("Escape");
  Frames(30);  // the view slides away, and a changed player reloads the scene
  // Shows that Enter does start a run from the menu, so the check above did not pass merely
  // because the key was dead.
  Key("Return");
  EXPECT_TRUE(Game().IsGameStarted()) << "on the menu Enter still starts";
}

// Each value names a branch of OpenView; a string it does not know would open the Progress view,
// so a new view needs its own branch there.
INSTANTIATE_TEST_SUITE_P(Views, EnterOverTheMenuTest, testing::Values("naming", "lock", "options", "progress"));

}  // namespace
