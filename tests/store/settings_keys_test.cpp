// Checks the first-run defaults and the repair of hand-edited values against the game's key table.
#include "store/settings_keys.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/store.h"
#include "support/temp_folder.h"

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Checks the three set-up steps for a settings store: filling in first-run defaults, resetting
// out-of-range values, and protecting high scores. The expected table below is the yardstick, and
// most tests compare the store's whole entry list with it, so key order counts as well as values.
// The single-store tests work in memory and also read the captured log, while TwoCopiesTest uses a
// real file to see what survives flushes. This language is passed to the defaults and to the
// repair alike, so a reset gives the same value as a first run.
constexpr int LANGUAGE_DEFAULT = 3;

// One key as the game should know it, with both range ends included. Rows stand in the order in
// which a fresh store must list them.
struct Expected {
  const char* name;
  int firstRunDefault;
  int minValue;
  int maxValue;
};

// Written out again here, so a typo in the game's table ("MusicEnabled", a swapped pair) shows up.
const std::vector<Expected> EXPECTED_KEYS = {
    {"Summation", 1, 0, 1},
    {"Subtraction", 1, 0, 1},
    {"Multiplication", 1, 0, 1},
    {"Division", 1, 0, 1},
    {"Difficulty", 8, 1, 30},
    {"DifficultyLock", 0, 0, 1},
    {"ChosenHead", 0, 0, 9},
    {"ChosenTorso", 0, 0, 9},
    {"ChosenArm1", 0, 0, 9},
    {"ChosenArm2", 0, 0, 9},
    {"ChosenArm3", 0, 0, 9},
    {"ChosenArm4", 0, 0, 9},
    {"LastScoreClassic", 0, INT_MIN, INT_MAX},
    {"LastScoreMultipleChoice", 0, INT_MIN, INT_MAX},
    {"LastScoreTrueFalse", 0, INT_MIN, INT_MAX},
    {"HighScoreClassic", 0, INT_MIN, INT_MAX},
    {"HighScoreMultipleChoice", 0, INT_MIN, INT_MAX},
    {"HighScoreTrueFalse", 0, INT_MIN, INT_MAX},
    {"Language", LANGUAGE_DEFAULT, 0, 10},
    {"SoundsEnabled", 1, 0, 1},
    {"MusicsEnabled", 1, 0, 1},
    {"GameMode", 0, 0, 2},
};

Entries ExpectedDefaultsWithout(const std::string& skipped) {
  Entries entries;
  for (const Expected& key : EXPECTED_KEYS) {
    // `skipped` is a std::string, so this compares the characters, not the pointers.
    if (key.name != skipped) entries.emplace_back(key.name, key.firstRunDefault);
  }
  return entries;
}

class SettingKeysTest : public testing::Test {
 protected:
  // The captured log is shared by the whole process, so lines from an earlier test would otherwise
  // count in this one.
  void SetUp() override { Log::ClearCaptured(); }

  // Clears the log again after writing the defaults, so a test sees only what its own later calls
  // log.
  Store StoreWithDefaults() const {
    Store store;
    WriteFirstRunDefaults(store, LANGUAGE_DEFAULT);
    Log::ClearCaptured();
    return store;
  }
};

TEST_F(SettingKeysTest, FreshStoreGetsExactlyTheKeysAndDefaultsInOrder) {
  Store store;
  WriteFirstRunDefaults(store, LANGUAGE_DEFAULT);

  EXPECT_EQ(store.Entries(), ExpectedDefaultsWithout(""));
}

TEST_F(SettingKeysTest, ExistingValueIsKeptAndTheMissingKeysAreAppended) {
  Store store;
  store.SetInt(StoreKey::DIFFICULTY, 3);
  WriteFirstRunDefaults(store, LANGUAGE_DEFAULT);

  Entries expected = ExpectedDefaultsWithout("Difficulty");
  // A key already in the store keeps its place, so Difficulty stays first and the other 21 follow
  // in table order.
  expected.insert(expected.begin(), std::pair<std::string, int>{"Difficulty", 3});
  EXPECT_EQ(store.Entries(), expected);
}

TEST_F(SettingKeysTest, EveryDefaultLiesWithinItsOwnRange) {
  Store store = StoreWithDefaults();
  ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);

  EXPECT_EQ(store.Entries(), ExpectedDefaultsWithout(""));
  // The entries alone cannot show a default outside its range, since the reset would put the same
  // value back; only the warning gives it away.
  EXPECT_THAT(Log::Captured(), testing::Not(testing::HasSubstr("[warning]")));
}

TEST_F(SettingKeysTest, RangeEndsAreKeptAndOneBeyondIsReset) {
  for (const Expected& key : EXPECTED_KEYS) {
    // Skipping these also keeps the sums below from overflowing, as INT_MIN - 1 has no int value.
    if (key.minValue == INT_MIN) continue;  // scores: nothing lies beyond
    // For Difficulty, with range 1 to 30 and default 8, the values 1 and 30 stay while 0 and 31
    // both become 8.
    for (auto [value, kept] : {std::pair{key.minValue, true}, std::pair{key.maxValue, true},
                               std::pair{key.minValue - 1, false}, std::pair{key.maxValue + 1, false}}) {
      SCOPED_TRACE(std::string(key.name) + "=" + std::to_string(value));
      Store store = StoreWithDefaults();
      store.SetInt(key.name, value);
      ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);
      EXPECT_EQ(store.GetInt(key.name), kept ? value : key.firstRunDefault);
    }
  }
}

struct OutOfRangeCase {
  const char* key;
  int badValue;
  int resetTo;
};

// GoogleTest finds this by overload and prints "GameMode=7" for a failing case instead of raw
// bytes.
void PrintTo(const OutOfRangeCase& edit, std::ostream* out) { *out << edit.key << "=" << edit.badValue; }

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and must not do so twice.
class OutOfRangeTest : public SettingKeysTest, public testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeTest, HandEditedValueIsResetWithOneWarningNamingIt) {
  const OutOfRangeCase& edit = GetParam();
  Store store = StoreWithDefaults();
  store.SetInt(edit.key, edit.badValue);
  ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);

  EXPECT_EQ(store.GetInt(edit.key), edit.resetTo);
  const std::string& log = Log::Captured();
  // The first and last match coincide when there is one warning, but also when there is none; the
  // next check rules out none.
  EXPECT_EQ(log.find("[warning]"), log.rfind("[warning]")) << "exactly one warning expected:\n" << log;
  EXPECT_THAT(log, testing::HasSubstr("[warning] store: " + std::string(edit.key) + "=" +
                                      std::to_string(edit.badValue)));
  EXPECT_THAT(log, testing::HasSubstr("reset to " + std::to_string(edit.resetTo)));
  EXPECT_EQ(store.Entries(), ExpectedDefaultsWithout("")) << "only the edited key changes, in place";
}

// The key names the test, so each key may appear only once here and must be made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(HandEdits, OutOfRangeTest,
                         testing::Values(OutOfRangeCase{"GameMode", 7, 0},
                                         OutOfRangeCase{"ChosenHead", -1, 0},
                                         OutOfRangeCase{"Language", 11, LANGUAGE_DEFAULT},
                                         OutOfRangeCase{"Difficulty", 0, 8},
                                         OutOfRangeCase{"SoundsEnabled", 2, 1}),
                         [](const testing::TestParamInfo<OutOfRangeCase>& info) { return info.param.key; });

TEST_F(SettingKeysTest, ScoresAndUnknownKeysAreNeverTouched) {
  Store store = StoreWithDefaults();
  // A negative score, a huge one and INT_MIN all lie within the scores' full int range, and
  // FutureSetting has no row in the table to be judged by.
  store.SetInt(StoreKey::HIGH_SCORE_CLASSIC, -5);
  store.SetInt(StoreKey::HIGH_SCORE_TRUE_FALSE, 2000000000);
  store.SetInt(StoreKey::LAST_SCORE_MULTIPLE_CHOICE, INT_MIN);
  store.SetInt("FutureSetting", 99);
  Entries before = store.Entries();
  ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);

  EXPECT_EQ(store.Entries(), before);
  EXPECT_THAT(Log::Captured(), testing::Not(testing::HasSubstr("[warning]")));
}

TEST_F(SettingKeysTest, RepairAddsNoMissingKeys) {
  Store store;
  store.SetInt(StoreKey::GAME_MODE, 9);
  ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);

  // The bad 9 becomes 0 and stays the only entry: adding missing keys is left to
  // WriteFirstRunDefaults.
  EXPECT_EQ(store.Entries(), (Entries{{"GameMode", 0}}));
}

// Two copies of the game on one data folder, each with the game's set-up, each ending a run of its own.
class TwoCopiesTest : public SettingKeysTest {
 protected:
  // Must come before `folder`, which is initialised from its path.
  const TempFolder temp{"keys"};
  const std::string folder = temp.Path();
};

TEST_F(TwoCopiesTest, NoModesHighScoreGoesDownWhicheverCopySavesLast) {
  const std::string path = folder + "/zibbit-store.txt";
  // Both copies open the path before either has flushed, so neither starts out with the other's
  // values.
  Store first(path);
  Store second(path);
  // The order is the game's set-up: fill in, repair, protect the scores, then write.
  for (Store* copy : {&first, &second}) {
    WriteFirstRunDefaults(*copy, LANGUAGE_DEFAULT);
    ResetOutOfRangeValues(*copy, LANGUAGE_DEFAULT);
    ProtectHighScores(*copy);
    ASSERT_TRUE(copy->Flush());  // each copy's first frame
  }
  for (const char* key : {StoreKey::HIGH_SCORE_CLASSIC, StoreKey::HIGH_SCORE_MULTIPLE_CHOICE,
                          StoreKey::HIGH_SCORE_TRUE_FALSE}) {
    second.SetInt(key, 900);
    first.SetInt(key, 400);  // had not seen the 900 yet
  }
  second.SetInt(StoreKey::LAST_SCORE_CLASSIC, 900);
  first.SetInt(StoreKey::LAST_SCORE_CLASSIC, 400);
  // The copy with the higher score saves first, so the later flush, holding 400, is the one that
  // could lower it. High scores must stay at 900, while the unprotected last score becomes 400.
  ASSERT_TRUE(second.Flush());
  ASSERT_TRUE(first.Flush());

  // A new store on the same path shows what is on disk, not what either copy holds in memory.
  Store saved(path);
  EXPECT_EQ(saved.GetInt(StoreKey::HIGH_SCORE_CLASSIC), 900);
  EXPECT_EQ(saved.GetInt(StoreKey::HIGH_SCORE_MULTIPLE_CHOICE), 900);
  EXPECT_EQ(saved.GetInt(StoreKey::HIGH_SCORE_TRUE_FALSE), 900);
  EXPECT_EQ(saved.GetInt(StoreKey::LAST_SCORE_CLASSIC), 400) << "the last score is the run that ended last";
  // One entry for each row of the expected table: two copies saving must neither double a key nor
  // lose one.
  EXPECT_EQ(saved.Entries().size(), 22u);
}

TEST_F(TwoCopiesTest, AHandEditedValueTheRepairReplacesIsKeptInTheBackup) {
  const std::string path = folder + "/zibbit-store.txt";
  const std::string edited =
      "# Zibbit settings and scores\nGameMode=7\nHighScoreClassic=1234\n";  // the game's own form
  std::ofstream(path) << edited;
  Store store(path);
  // 7 lies outside GameMode's 0 to 2 and becomes 0, while 1234 is a permitted score and stays.
  ResetOutOfRangeValues(store, LANGUAGE_DEFAULT);
  ASSERT_TRUE(store.Flush());

  std::ifstream backup(path + ".bak");
  // The backup must match the edited text character for character, so the player's 7 can still be
  // found after the repair.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(backup), {}), edited);
  EXPECT_EQ(Store(path).GetInt(StoreKey::GAME_MODE), 0);
}

}  // namespace
