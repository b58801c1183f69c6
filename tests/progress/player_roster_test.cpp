// Several children on one device: each keeps their own scores, robot and answers; the default player keeps what
// the store held before there were players; without a record there is one player and nothing is lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/store.h"
#include "progress/player_roster.h"
#include "progress/progress_record.h"
#include "progress/record_test_support.h"
#include "store/settings_keys.h"
#include "support/temp_folder.h"

namespace {

using StoreKey::CHOSEN_HEAD;
using StoreKey::HIGH_SCORE_CLASSIC;
using StoreKey::LAST_SCORE_TRUE_FALSE;

class PlayerRosterTest : public testing::Test {
 protected:
  // One launch of the game: the store as the game guards it, the record and the roster over them.
  struct Launch {
    explicit Launch(const std::string& dir)
        : store(std::make_unique<Store>(dir + "/zibbit-store.txt")),
          record(std::make_unique<ProgressRecord>(dir)),
          roster(std::make_unique<PlayerRoster>(*store, record.get())) {
      ProtectHighScores(*store);
    }
    // A run of one answer, scored like the game scores it.
    void PlayRun(int highScore) {
      AskedQuestion q;
      q.operation = CalculationType::SUMMATION, q.left = 3, q.right = 4, q.result = 7, q.answer = 7;
      record->RunStarted(GameMode::CLASSIC);
      record->AnswerJudged(q, 7, true, false, 1, highScore);
      record->RunEnded(highScore);
      record->EndFrame();
      store->SetInt(HIGH_SCORE_CLASSIC, highScore);
      store->Flush();
    }
    // The game scene loaded again, as after every run: a new roster over the launch's store and record.
    void ReloadScene() {
      roster.reset();
      roster = std::make_unique<PlayerRoster>(*store, record.get());
    }
    std::unique_ptr<Store> store;
    std::unique_ptr<ProgressRecord> record;
    std::unique_ptr<PlayerRoster> roster;
  };

  std::string RecordFile() const { return dir + "/" + ProgressRecord::FILE_NAME; }
  // A launch in which the first child scored 900, then Ada was added and scored 120 (she stays in play); her id.
  int64_t TwoChildrenPlayed() const {
    Launch before(dir);
    before.PlayRun(900);
    const int64_t ada = before.roster->Add("Ada", 3);
    before.PlayRun(120);
    return ada;
  }
  const TempFolder temp{"roster"};
  const std::string dir = temp.Path();
};

TEST_F(PlayerRosterTest, TwoPlayersKeepSeparateHighScoresRobotsAndAnswersAcrossLaunches) {
  {
    Launch launch(dir);
    launch.store->SetInt(HIGH_SCORE_CLASSIC, 500);  // the one child's score from before there were players
    launch.store->SetInt(LAST_SCORE_TRUE_FALSE, 42);
    launch.store->Flush();
    EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);

    const int64_t ada = launch.roster->Add("Ada", 3);
    ASSERT_NE(ada, 0);
    EXPECT_EQ(launch.roster->InPlay(), ada);
    EXPECT_EQ(launch.record->PlayerId(), ada);
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 0) << "a new player starts with no high score";
    EXPECT_EQ(launch.store->GetInt(LAST_SCORE_TRUE_FALSE), 0);
    EXPECT_EQ(launch.store->GetInt(CHOSEN_HEAD), 3) << "and a robot in their own colour";
    launch.PlayRun(120);

    ASSERT_TRUE(launch.roster->Choose(ProgressRecord::DEFAULT_PLAYER));
    // Lower than the file's 120 and yet the store takes it: switching is no race between two copies.
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 500);
    EXPECT_EQ(launch.store->GetInt(LAST_SCORE_TRUE_FALSE), 42);
    EXPECT_EQ(launch.store->GetInt(CHOSEN_HEAD), 0);
    launch.PlayRun(640);

    ASSERT_TRUE(launch.roster->Choose(ada));
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 120);
  }
  // The next launch starts with the player chosen last, and the store as it left it.
  Launch next(dir);
  EXPECT_EQ(next.roster->InPlay(), 2);
  EXPECT_EQ(next.record->PlayerId(), 2);
  EXPECT_EQ(next.store->GetInt(HIGH_SCORE_CLASSIC), 120);
  ASSERT_TRUE(next.roster->Choose(ProgressRecord::DEFAULT_PLAYER));
  EXPECT_EQ(next.store->GetInt(HIGH_SCORE_CLASSIC), 640);

  std::vector<record_test::AnswerRow> answers = record_test::Answers(RecordFile());
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].player, 2) << "Ada's answer is Ada's";
  EXPECT_EQ(answers[1].player, ProgressRecord::DEFAULT_PLAYER);
}

TEST_F(PlayerRosterTest, WhatThePlayerInPlayGainsReachesTheirOwnFileWhenTheStoreSaves) {
  Launch launch(dir);
  const int64_t ada = launch.roster->Add("Ada", 3);
  launch.store->SetInt(HIGH_SCORE_CLASSIC, 640);
  launch.store->SetInt(StoreKey::CHOSEN_TORSO, 5);
  launch.store->FlushIfChanged();  // as the game does at the end of a frame
  const Store adasFile(dir + "/" + PlayerRoster::PlayerFileName(ada));
  EXPECT_EQ(adasFile.GetInt(HIGH_SCORE_CLASSIC), 640);
  EXPECT_EQ(adasFile.GetInt(StoreKey::CHOSEN_TORSO), 5);
}

TEST_F(PlayerRosterTest, AtMostEightPlayersAndTheDefaultOneCannotBeRemoved) {
  Launch launch(dir);
  for (int k = 2; k <= ProgressRecord::MAX_PLAYERS; ++k) EXPECT_NE(launch.roster->Add("P" + std::to_string(k), 1), 0);
  EXPECT_FALSE(launch.roster->CanAdd());
  EXPECT_EQ(launch.roster->Add("Ninth", 1), 0);
  EXPECT_EQ(launch.roster->Players().size(), static_cast<size_t>(ProgressRecord::MAX_PLAYERS));
  EXPECT_FALSE(launch.roster->Remove(ProgressRecord::DEFAULT_PLAYER));
  EXPECT_FALSE(launch.roster->Choose(99)) << "an unknown player is not chosen";
  EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::MAX_PLAYERS);
}

TEST_F(PlayerRosterTest, RemovingThePlayerInPlayGoesBackToTheDefaultPlayerAndTakesOnlyTheirAnswers) {
  Launch launch(dir);
  launch.PlayRun(300);
  const int64_t ben = launch.roster->Add("Ben", 2);
  launch.PlayRun(90);
  ASSERT_TRUE(launch.roster->Rename(ben, "Benjamin"));
  EXPECT_EQ(launch.roster->Players()[1].name, "Benjamin");

  ASSERT_TRUE(launch.roster->Remove(ben));
  EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 300);
  EXPECT_EQ(launch.roster->Players().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir + "/" + PlayerRoster::PlayerFileName(ben)));
  std::vector<record_test::AnswerRow> answers = record_test::Answers(RecordFile());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].player, ProgressRecord::DEFAULT_PLAYER);
}

// The roster copies the store's keys only when the store changed: a write after quiet frames, and a value
// that another copy of the game saved and this copy's save took in, both reach the player's own file.
TEST_F(PlayerRosterTest, ThePlayersFileFollowsEachSaveOfTheStoreAlsoOneThatTookInAnotherCopy) {
  Launch launch(dir);
  const int64_t ada = launch.roster->Add("Ada", 3);
  ASSERT_NE(ada, 0);
  const std::string adasFile = dir + "/" + PlayerRoster::PlayerFileName(ada);
  launch.store->SetInt(LAST_SCORE_TRUE_FALSE, 9);
  ASSERT_TRUE(launch.store->Flush());
  EXPECT_EQ(Store(adasFile).GetInt(LAST_SCORE_TRUE_FALSE), 9);

  Store otherCopy(dir + "/zibbit-store.txt");
  ProtectHighScores(otherCopy);
  otherCopy.SetInt(HIGH_SCORE_CLASSIC, 300);
  ASSERT_TRUE(otherCopy.Flush());
  launch.store->SetInt(LAST_SCORE_TRUE_FALSE, 10);
  ASSERT_TRUE(launch.store->Flush());
  ASSERT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 300) << "the save took in the other copy's score";
  EXPECT_EQ(Store(adasFile).GetInt(HIGH_SCORE_CLASSIC), 300);
  EXPECT_EQ(Store(adasFile).GetInt(LAST_SCORE_TRUE_FALSE), 10);
}

// Two copies of the game on one device, each with another child in play, share the store's file: whichever
// saves takes that file for its own child, and neither child's scores or robot reach the other's file or screen.
TEST_F(PlayerRosterTest, TwoCopiesWithDifferentChildrenInPlayKeepEachChildsOwnKeys) {
  int64_t ada = 0;
  int64_t ben = 0;
  {
    Launch adas(dir);
    ada = adas.roster->Add("Ada", 3);
    ASSERT_NE(ada, 0);
    adas.store->SetInt(LAST_SCORE_TRUE_FALSE, 30);
    ASSERT_TRUE(adas.store->Flush());

    Launch bens(dir);
    ASSERT_EQ(bens.roster->InPlay(), ada);
    ben = bens.roster->Add("Ben", 5);
    ASSERT_NE(ben, 0);
    bens.store->SetInt(LAST_SCORE_TRUE_FALSE, 70);
    ASSERT_TRUE(bens.store->Flush());

    adas.store->SetInt(HIGH_SCORE_CLASSIC, 100);
    ASSERT_TRUE(adas.store->Flush());
    bens.store->SetInt(LAST_SCORE_TRUE_FALSE, 71);
    ASSERT_TRUE(bens.store->Flush());
    adas.store->SetInt(LAST_SCORE_TRUE_FALSE, 31);
    ASSERT_TRUE(adas.store->Flush());

    struct Expected {
      const Store& store;
      int64_t player;
      int lastTrueFalse, highClassic, head;
    };
    for (const Expected& child : {Expected{*adas.store, ada, 31, 100, 3}, Expected{*bens.store, ben, 71, 0, 5}}) {
      const Store own(dir + "/" + PlayerRoster::PlayerFileName(child.player));
      for (const Store* keys : {&child.store, &own}) {
        SCOPED_TRACE(keys == &own ? own.Path() : "the store of player " + std::to_string(child.player));
        EXPECT_EQ(keys->GetInt(LAST_SCORE_TRUE_FALSE), child.lastTrueFalse);
        EXPECT_EQ(keys->GetInt(HIGH_SCORE_CLASSIC), child.highClassic);
        EXPECT_EQ(keys->GetInt(CHOSEN_HEAD), child.head);
      }
    }
  }
  // The copy that saved last left its child in play for the next launch, with that child's keys in the store.
  Launch next(dir);
  EXPECT_EQ(next.roster->InPlay(), ada);
  EXPECT_EQ(next.store->GetInt(LAST_SCORE_TRUE_FALSE), 31);
  ASSERT_TRUE(next.roster->Choose(ben));
  EXPECT_EQ(next.store->GetInt(LAST_SCORE_TRUE_FALSE), 71);
  EXPECT_EQ(next.store->GetInt(HIGH_SCORE_CLASSIC), 0);
}

// How many times a file of the folder was written whole (each save renames a finished copy onto it).
class FileWrites {
 public:
  FileWrites(const std::string& folder, std::string name) : fd(inotify_init1(IN_NONBLOCK)), name(std::move(name)) {
    inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~FileWrites() { close(fd); }
  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len && name == event->name) ++count;
        at += sizeof(inotify_event) + event->len;
      }
    return count;
  }

 private:
  int fd;
  std::string name;
  int count = 0;
};

TEST_F(PlayerRosterTest, ChoosingAPlayerWritesThePlayersFileOnce) {
  Launch launch(dir);
  const int64_t ada = launch.roster->Add("Ada", 3);
  ASSERT_NE(ada, 0);
  FileWrites writes(dir, PlayerRoster::ROSTER_FILE);
  ASSERT_TRUE(launch.roster->Choose(ProgressRecord::DEFAULT_PLAYER));
  EXPECT_EQ(writes.Count(), 1);
  ASSERT_TRUE(launch.roster->Choose(ada));
  EXPECT_EQ(writes.Count(), 2);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::ROSTER_FILE).GetInt(PlayerRoster::KEY_CHOSEN), ada);
}

// The copy that saved last names its child in the players' file; the other copy's next scene (after a run) keeps
// its own child in play, and neither child's file gets the other's scores.
TEST_F(PlayerRosterTest, ASceneLoadKeepsTheChildInPlayWhenAnotherCopyChoseAnother) {
  Launch first(dir);
  Launch second(dir);
  const int64_t ada = first.roster->Add("Ada", 3);
  ASSERT_NE(ada, 0);
  first.PlayRun(120);
  second.PlayRun(700);
  first.PlayRun(130);
  for (Launch* copy : {&second, &first}) copy->ReloadScene();
  EXPECT_EQ(second.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(second.record->PlayerId(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(first.roster->InPlay(), ada);
  second.PlayRun(710);
  first.PlayRun(140);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ada)).GetInt(HIGH_SCORE_CLASSIC), 140);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER)).GetInt(HIGH_SCORE_CLASSIC),
            710);
  EXPECT_EQ(first.store->GetInt(HIGH_SCORE_CLASSIC), 140);
  EXPECT_EQ(second.store->GetInt(HIGH_SCORE_CLASSIC), 710);
}

TEST_F(PlayerRosterTest, WithoutARecordThereIsOnePlayerAndTheStoreIsLeftAsItIs) {
  Store store(dir + "/zibbit-store.txt");
  store.SetInt(HIGH_SCORE_CLASSIC, 77);
  PlayerRoster roster(store, nullptr);
  EXPECT_FALSE(roster.AllowsSeveral());
  EXPECT_EQ(roster.Add("Ada", 1), 0);
  EXPECT_EQ(roster.Players().size(), 1u);
  EXPECT_EQ(store.GetInt(HIGH_SCORE_CLASSIC), 77);
}

TEST_F(PlayerRosterTest, AFolderThatTakesNoFilesLeavesOnePlayerPlaying) {
  // A plain file where the data folder should be: nothing can be written below it, even by root.
  const std::string blocked = dir + "/blocked";
  std::fclose(std::fopen(blocked.c_str(), "w"));
  Store store(blocked + "/zibbit-store.txt");
  ProgressRecord record(blocked);
  PlayerRoster roster(store, &record);
  store.SetInt(HIGH_SCORE_CLASSIC, 5);
  store.Flush();
  EXPECT_FALSE(roster.AllowsSeveral());
  EXPECT_EQ(roster.Add("Ada", 1), 0);
  EXPECT_EQ(roster.InPlay(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(store.GetInt(HIGH_SCORE_CLASSIC), 5) << "the game plays on with the scores it has";
}

// A hand-edited players' file naming a child the record does not know: the file names it and is kept as it
// was, the first player plays with their own scores, also when they have no file of their own yet.
TEST_F(PlayerRosterTest, APlayersFileNamingNoKnownChildIsLoggedKeptAndTheFirstPlayerPlays) {
  for (const bool ownFile : {true, false}) {
    SCOPED_TRACE(ownFile ? "the first player has their own file" : "no player has a file yet");
    const TempFolder folder{"roster-unknown"};
    {
      Launch before(folder.Path());
      before.PlayRun(900);
    }
    if (!ownFile) std::filesystem::remove(folder.Path() + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER));
    const std::string rosterFile = folder.Path() + "/" + PlayerRoster::ROSTER_FILE;
    std::ofstream(rosterFile) << "Chosen=99\n";
    Log::ClearCaptured();
    Launch launch(folder.Path());
    EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 900);
    EXPECT_NE(Log::Captured().find(rosterFile + " names player 99"), std::string::npos) << Log::Captured();
    std::ifstream kept(rosterFile + ".bak");
    std::string line;
    EXPECT_TRUE(std::getline(kept, line) && line == "Chosen=99") << line;
    EXPECT_EQ(Store(rosterFile).GetInt(PlayerRoster::KEY_CHOSEN), ProgressRecord::DEFAULT_PLAYER);
    launch.PlayRun(950);
    EXPECT_EQ(Store(folder.Path() + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER))
                  .GetInt(HIGH_SCORE_CLASSIC),
              950);
  }
}

// The players' file edited by hand to name another child than the one whose keys the store holds: the named child
// plays with their own scores, and neither child's own file takes the other's.
TEST_F(PlayerRosterTest, APlayersFileNamingAnotherChildThanTheStoresGivesEachTheirOwnScores) {
  const int64_t ada = TwoChildrenPlayed();
  std::ofstream(dir + "/" + PlayerRoster::ROSTER_FILE) << "Chosen=" << ProgressRecord::DEFAULT_PLAYER << "\n";
  Launch launch(dir);
  EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 900);
  EXPECT_EQ(launch.store->GetInt(CHOSEN_HEAD), 0);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ada)).GetInt(HIGH_SCORE_CLASSIC), 120);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER)).GetInt(HIGH_SCORE_CLASSIC),
            900);
  ASSERT_TRUE(launch.roster->Choose(ada));
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 120);
}

// The store's file emptied, damaged or deleted: the scores come back from the player in play's own file, which
// keeps them in turn, and the log says so.
TEST_F(PlayerRosterTest, ScoresTheStoresFileLostComeBackFromThePlayersOwnFile) {
  for (const char* damage : std::initializer_list<const char*>{"", "\x89PNG garbage\n", nullptr}) {
    SCOPED_TRACE(damage ? damage : "deleted");
    const TempFolder folder{"roster-lost"};
    const std::string storeFile = folder.Path() + "/zibbit-store.txt";
    {
      Launch before(folder.Path());
      before.store->SetInt(LAST_SCORE_TRUE_FALSE, 33);
      before.PlayRun(900);
    }
    std::filesystem::remove(storeFile);
    if (damage) std::ofstream(storeFile) << damage;
    Log::ClearCaptured();
    Store store(storeFile);
    WriteFirstRunDefaults(store, 0);  // as the game's set-up does before the roster is made
    ProtectHighScores(store);
    ProgressRecord record(folder.Path());
    PlayerRoster roster(store, &record);
    EXPECT_EQ(store.GetInt(HIGH_SCORE_CLASSIC), 900);
    EXPECT_EQ(store.GetInt(LAST_SCORE_TRUE_FALSE), 33);
    EXPECT_NE(Log::Captured().find("900 taken back from"), std::string::npos) << Log::Captured();
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Store(folder.Path() + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER))
                  .GetInt(HIGH_SCORE_CLASSIC),
              900);
  }
}

// A players' file that cannot be read (a folder in its place) says nothing of whose keys the store holds: one
// player plays, and no child's own file is written with them.
TEST_F(PlayerRosterTest, AnUnreadablePlayersFileWritesNoChildsOwnFile) {
  const int64_t ada = TwoChildrenPlayed();
  const std::string rosterFile = dir + "/" + PlayerRoster::ROSTER_FILE;
  std::filesystem::remove(rosterFile);
  std::filesystem::create_directories(rosterFile + "/in-the-way");
  {
    Launch launch(dir);
    EXPECT_FALSE(launch.roster->AllowsSeveral());
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 120) << "the store's scores play on";
    launch.PlayRun(130);
  }
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER)).GetInt(HIGH_SCORE_CLASSIC),
            900);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ada)).GetInt(HIGH_SCORE_CLASSIC), 120);
  EXPECT_TRUE(std::filesystem::is_directory(rosterFile + "/in-the-way"));
}

// A player's own file that cannot be read (a folder in its place, a failing disk) keeps the player in play
// rather than lose a score: the leaving player's scores could not be kept, the coming player's not be read.
class UnreadablePlayerFileTest : public PlayerRosterTest, public testing::WithParamInterface<bool> {};

TEST_P(UnreadablePlayerFileTest, KeepsThePlayerInPlayAndEveryHighScoreUntilItCanBeReadAgain) {
  const bool leavingPlayersFile = GetParam();
  int64_t ben = 0;
  {
    Launch first(dir);
    ben = first.roster->Add("Ben", 1);
    first.PlayRun(40);
    ASSERT_TRUE(first.roster->Choose(ProgressRecord::DEFAULT_PLAYER));
    first.PlayRun(900);
  }
  const std::string file = dir + "/" + PlayerRoster::PlayerFileName(leavingPlayersFile ? ProgressRecord::DEFAULT_PLAYER : ben);
  std::filesystem::rename(file, file + ".away");
  std::filesystem::create_directory(file);

  Launch launch(dir);
  EXPECT_FALSE(launch.roster->Choose(ben));
  EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 900);

  std::filesystem::remove(file);
  std::filesystem::rename(file + ".away", file);
  ASSERT_TRUE(launch.roster->Choose(ben));
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 40);
  ASSERT_TRUE(launch.roster->Choose(ProgressRecord::DEFAULT_PLAYER));
  EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 900);
}

INSTANTIATE_TEST_SUITE_P(WhoseFile, UnreadablePlayerFileTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Leaving" : "Coming"; });

// The record that knew the player in play is gone (damaged and moved aside, or deleted): the first player takes
// over, with their own scores, and the store's scores stay the other child's.
class RecordGoneTest : public PlayerRosterTest, public testing::WithParamInterface<bool> {};

TEST_P(RecordGoneTest, TheFirstPlayerComesBackWithTheirOwnScoresAndNobodysAreOverwritten) {
  const bool damaged = GetParam();
  int64_t ben = 0;
  {
    Launch first(dir);
    first.PlayRun(900);
    ben = first.roster->Add("Ben", 1);
    first.PlayRun(50);
  }
  std::filesystem::remove(RecordFile() + "-wal");
  std::filesystem::remove(RecordFile() + "-shm");
  if (damaged)
    std::ofstream(RecordFile(), std::ios::trunc) << std::string(5000, 'x');
  else
    std::filesystem::remove(RecordFile());
  {
    Launch launch(dir);
    EXPECT_EQ(launch.roster->InPlay(), ProgressRecord::DEFAULT_PLAYER);
    EXPECT_EQ(launch.store->GetInt(HIGH_SCORE_CLASSIC), 900);
    launch.store->Flush();
  }
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ProgressRecord::DEFAULT_PLAYER)).GetInt(HIGH_SCORE_CLASSIC), 900);
  EXPECT_EQ(Store(dir + "/" + PlayerRoster::PlayerFileName(ben)).GetInt(HIGH_SCORE_CLASSIC), 50);
  EXPECT_EQ(Launch(dir).roster->InPlay(), ProgressRecord::DEFAULT_PLAYER) << "and stays in play at the next launch";
}

INSTANTIATE_TEST_SUITE_P(How, RecordGoneTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Damaged" : "Deleted"; });

}  // namespace
