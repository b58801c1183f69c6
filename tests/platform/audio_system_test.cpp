// Checks what the audio system does with players' requests, with a (null) sound device and without one alike.
#include "platform/audio_system.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/platform_setup.h"
#include "platform/resources.h"
#include "support/owned_subsystem.h"
#include "support/resource_folder.h"

namespace {

// The length the tests give to one engine frame. RunSeconds and TimeUntilEnd both convert with it,
// so it has to match the time by which RunFrame moves playback on.
constexpr double FRAME = 1.0 / 60.0;

// The search resumes one character after each hit, so overlapping hits count as well: "aa" is
// found twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class AudioSystemTest : public testing::TestWithParam<AudioSystem::Output> {
 protected:
  // The log is cleared after the system has been added, so messages from its start do not count in
  // tests that search the log.
  AudioSystemTest() {
    audio = AddOwnedSubsystem<AudioSystem>(engine, GetParam());
    Log::ClearCaptured();
  }

  // Sets up a player on an object of its own and starts nothing. Tests call Play or PlayOneShot
  // themselves and then run a frame for the request to take effect.
  AudioSource& MakePlayer(const std::string& name, const std::string& clip, bool loop = false) {
    auto* source = engine.CreateObject(name)->AddComponent<AudioSource>();
    source->clip = {clip};
    source->loop = loop;
    return *source;
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame();
  }
  // Rounds to the nearest frame: 0.02 s is 1.2 frames and runs one, 0.5 s runs 30. Plain
  // truncation could lose a frame when the quotient falls just below a whole number.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / FRAME))); }

  // Seconds of real time from the frame of Play() until `playing` reads false; -1 if it never does.
  double TimeUntilEnd(AudioSource& source, int maxFrames) {
    source.Play();
    // This frame takes up the request and counts as time zero. The first frame in the loop is
    // therefore one FRAME later, and a 0.06 s clip ends at frame 4, about 0.067 s.
    engine.RunFrame();
    for (int frame = 1; frame <= maxFrames; ++frame) {
      engine.RunFrame();
      if (!source.IsPlaying()) return frame * FRAME;
    }
    return -1;
  }

  Engine engine;
  AudioSystem* audio = nullptr;
};

// Gives the two outputs used below different test name endings, as names within a suite must not
// repeat.
std::string OutputName(const testing::TestParamInfo<AudioSystem::Output>& info) {
  return info.param == AudioSystem::Output::Silent ? "Silent" : "Device";
}

// Every test of the fixture runs once per output, so what players report has to be the same with a
// device and without.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSystemTest,
                         testing::Values(AudioSystem::Output::DefaultDevice, AudioSystem::Output::Silent),
                         OutputName);

TEST_P(AudioSystemTest, OpensTheNullDeviceOrStaysSilentAsAsked) {
  EXPECT_EQ(audio->Silent(), GetParam() == AudioSystem::Output::Silent);
}

TEST_P(AudioSystemTest, AClipPlaysForItsLengthInRealTimeScaledOnlyByPitch) {
  struct Row {
    const char* clip;
    float pitch;
    float timeScale;
  };
  // "burn_loop.wav" lasts 1 s, so pitch 2 must end it after 0.5 s and pitch 0.5 after 2 s. The
  // latter runs at time scale 0, which would never end if playback followed game time.
  const Row rows[] = {
      {"click.wav", 1, 1}, {"burn_loop.wav", 2, 1}, {"burn_loop.wav", 0.5f, 0}, {"burn_loop.wav", 1, 0.165f}};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.clip) + " pitch " + std::to_string(row.pitch) + " time scale " +
                 std::to_string(row.timeScale));
    Time::SetTimeScale(row.timeScale);
    AudioSource& source = MakePlayer("Player" + std::to_string(n++), row.clip);
    source.pitch = row.pitch;
    double expected = audio->ClipSeconds(source.clip) / row.pitch;
    double took = TimeUntilEnd(source, 600);
    // A clip may not end early. It may seem to end up to one frame late, because `playing` is read
    // only once per frame, and 1e-6 absorbs rounding.
    EXPECT_GE(took, expected - 1e-6);
    EXPECT_LE(took, expected + FRAME + 1e-6);
  }
}

// The launch shows its first frame before decoding a sound; what players report never waits for the samples.
TEST_P(AudioSystemTest, ClipsOfTheFirstFrameSoundFromTheNextWhileLaterClipsSoundAtOnce) {
  AudioSource& music = MakePlayer("Music", "burn_loop.wav", true);
  AudioSource& effects = MakePlayer("Effects", "");
  music.Play();
  effects.PlayOneShot({"click.wav"});
  engine.RunFrame();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(audio->Sounding(music)) << "decoded in the first frame";
  // The length is already known in the first frame, although the clip is not sounding yet.
  EXPECT_EQ(audio->ClipSeconds(music.clip), 1.0);
  engine.RunFrame();
  // Sounding is true only with an open device, so the silent output expects false here while
  // IsPlaying holds for both.
  EXPECT_EQ(audio->Sounding(music), !audio->Silent());
  // A clip not used before, started after the first frame: it has to sound within the very frame
  // that takes up its request.
  AudioSource& later = MakePlayer("Later", "correct.wav");
  later.Play();
  engine.RunFrame();
  EXPECT_EQ(audio->Sounding(later), !audio->Silent());
  ASSERT_EQ(audio->History().size(), 3u);
  EXPECT_EQ(audio->History()[1].clip, "click.wav");
  EXPECT_TRUE(audio->History()[1].oneShot);
}

TEST_P(AudioSystemTest, ALoopedClipKeepsPlayingUntilStopped) {
  AudioSource& source = MakePlayer("Loop", "burn_loop.wav", true);
  // 200 frames are about 3.3 s, more than three passes of the 1 s clip, and -1 says that it never
  // ended.
  EXPECT_EQ(TimeUntilEnd(source, 200), -1);
  source.Stop();
  engine.RunFrame();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSystemTest, WhenPlayAndStopMeetInOneFrameTheLastCallWins) {
  AudioSource& first = MakePlayer("PlayThenStop", "burn_loop.wav");
  AudioSource& second = MakePlayer("StopThenPlay", "burn_loop.wav");
  first.Play();
  first.Stop();
  second.Stop();
  second.Play();
  engine.RunFrame();
  EXPECT_FALSE(first.IsPlaying());
  EXPECT_TRUE(second.IsPlaying());
  // One entry for two calls of Play: a start taken back within the same frame leaves no trace in
  // the history.
  ASSERT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(audio->History()[0].player, "StopThenPlay");
}

TEST_P(AudioSystemTest, PlayAgainReplacesTheClipAndStartsFromTheBeginning) {
  AudioSource& source = MakePlayer("Player", "click.wav");
  source.Play();
  RunSeconds(0.02);
  source.clip = {"burn_loop.wav"};
  source.Play();
  RunSeconds(0.5);
  source.Play();  // a second start of the 1 s clip at 0.5 s runs until 1.5 s
  // 0.8 s after the restart the clip is still within its 1 s. Had the last Play been ignored, it
  // would have ended 0.5 s after that call. The next 0.3 s bring it to 1.1 s, past the end.
  RunSeconds(0.8);
  EXPECT_TRUE(source.IsPlaying());
  RunSeconds(0.3);
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_EQ(audio->History().size(), 3u);
  EXPECT_EQ(audio->History()[0].clip, "click.wav");
  EXPECT_EQ(audio->History()[1].clip, "burn_loop.wav");
  EXPECT_FALSE(audio->History()[2].oneShot);
}

TEST_P(AudioSystemTest, OneShotsOverlapAndKeepThePitchAndMuteOfTheirStart) {
  // A long looping clip, so the player's own sound cannot run out by itself while the one-shots
  // play.
  AudioSource& source = MakePlayer("Effects", "music_loop.wav", true);
  source.Play();
  engine.RunFrame();
  source.PlayOneShot({"click.wav"});
  source.PlayOneShot({"click.wav"});
  // Set after the two calls but before the frame that serves them, so both clicks start at 1.25: a
  // one-shot takes its pitch from that frame and not from the moment of the call.
  source.pitch = 1.25f;
  engine.RunFrame();
  source.mute = true;
  source.PlayOneShot({"wrong.wav"});
  engine.RunFrame();
  // Pitch and mute go back to normal while the history must keep 1.25 and muted, the values from
  // each start.
  source.pitch = 1;
  source.mute = false;
  RunFrames(3);

  EXPECT_TRUE(source.IsPlaying()) << "one-shots must not replace the player's own clip";
  const auto& history = audio->History();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_FALSE(history[0].oneShot);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(history[i].oneShot);
    EXPECT_EQ(history[i].player, "Effects");
  }
  EXPECT_EQ(history[1].clip, "click.wav");
  EXPECT_EQ(history[2].clip, "click.wav");
  EXPECT_FLOAT_EQ(history[2].pitch, 1.25f);
  EXPECT_FALSE(history[2].muted);
  EXPECT_EQ(history[3].clip, "wrong.wav");
  EXPECT_TRUE(history[3].muted);
}

TEST_P(AudioSystemTest, MuteVolumeAndPitchReachThePlayersVoiceWithinSafeLimits) {
  constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    bool mute;
    float volume;
    float pitch;
    float gain;
    float appliedPitch;
  };
  // Volume is held within 0 to 1, so 3 becomes 1 and -1 becomes 0. Pitch is held between MIN_PITCH
  // and MAX_PITCH. A volume that is not a number turns into 0 and such a pitch into 1. Mute brings
  // the gain to 0 whatever the volume.
  const Row rows[] = {{false, 0.5f, 1.2f, 0.5f, 1.2f},
                      {true, 0.8f, 0.95f, 0, 0.95f},
                      {false, 3, 0, 1, AudioSystem::MIN_PITCH},
                      {false, -1, 100, 0, AudioSystem::MAX_PITCH},
                      {false, NOT_A_NUMBER, NOT_A_NUMBER, 0, 1}};
  AudioSource& source = MakePlayer("Player", "burn_loop.wav", true);
  source.Play();
  for (const Row& row : rows) {
    SCOPED_TRACE("mute " + std::to_string(row.mute) + " volume " + std::to_string(row.volume) + " pitch " +
                 std::to_string(row.pitch));
    source.mute = row.mute;
    source.volume = row.volume;
    source.pitch = row.pitch;
    engine.RunFrame();
    EXPECT_NEAR(audio->AppliedGain(source), row.gain, 1e-6);
    EXPECT_NEAR(audio->AppliedPitch(source), row.appliedPitch, 1e-6);
    EXPECT_TRUE(source.IsPlaying());
  }
}

TEST_P(AudioSystemTest, AnInactivePlayerHoldsItsClipAndGoesOnWhenActiveAgain) {
  AudioSource& source = MakePlayer("Player", "burn_loop.wav");
  source.Play();
  RunSeconds(0.5);
  source.gameObject->SetActive(false);
  // The pause is longer than the whole clip, so a player that ran on while inactive would be
  // finished. Only active time counts: 0.5 + 0.4 = 0.9 s is still playing, and 0.2 s more passes
  // the end at 1 s.
  RunSeconds(2);
  source.gameObject->SetActive(true);
  RunSeconds(0.4);
  EXPECT_TRUE(source.IsPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSystemTest, DestroyedPlayersStopAndMorePlaysThanVoicesAreAllServed) {
  for (int round = 0; round < 3; ++round) {
    AudioSource& source = MakePlayer("Busy", "music_loop.wav", true);
    source.Play();
    // Six more one-shots than there are voices for them, all in one frame. Repeating this over
    // three rounds also shows that destroyed players do not use up the voices for good.
    for (size_t i = 0; i < AudioSystem::MAX_ONE_SHOT_VOICES + 6; ++i) source.PlayOneShot({"head_fly.wav"});
    engine.RunFrame();
    Scene::Destroy(source.gameObject);
    engine.RunFrame();
  }
  // The rounds make 3 * (MAX_ONE_SHOT_VOICES + 7) plays. That must be at least HISTORY_LENGTH for
  // this check to hold, so keep it in mind when changing either constant.
  EXPECT_EQ(audio->History().size(), AudioSystem::HISTORY_LENGTH)
      << "the history keeps only the latest plays";

  AudioSource& after = MakePlayer("After", "click.wav");
  after.PlayOneShot({"digit3.wav"});
  engine.RunFrame();
  EXPECT_EQ(audio->History().back().player, "After");
  EXPECT_EQ(audio->History().back().clip, "digit3.wav");
}

// The base fixture is constructed first, so the engine and the audio system exist before the
// resource folder is set up. Clips are therefore looked up in the folder only after that.
class AudioSystemFiles : public AudioSystemTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder + "/sounds");
    std::ofstream(folder + "/sounds/broken.wav", std::ios::binary) << "RIFF\x20\x00\x00\x00WAVEfmt garbage";
  }

  const ResourceFolder resources{"sounds"};
  const std::string folder = resources.Path();
};

// A derived fixture does not inherit the instantiation of its base, so without this its tests
// would not run with any output.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSystemFiles,
                         testing::Values(AudioSystem::Output::DefaultDevice, AudioSystem::Output::Silent),
                         OutputName);

TEST_P(AudioSystemFiles, AMissingOrBrokenClipIsWarnedAboutOnceAndStaysSilent) {
  for (const char* clip : {"missing.wav", "broken.wav"}) {
    SCOPED_TRACE(clip);
    AudioSource& source = MakePlayer(std::string("Player-") + clip, clip);
    // Three rounds of Play and PlayOneShot make six failing requests, of which only the first may
    // write a warning.
    for (int i = 0; i < 3; ++i) {
      source.Play();
      source.PlayOneShot({clip});
      engine.RunFrame();
      EXPECT_FALSE(source.IsPlaying());
    }
    // The quotation marks matter. The player's name also ends in the clip's name, but a dash
    // stands before it there, so a mention of the player is not counted.
    EXPECT_EQ(CountOf(Log::Captured(), std::string("\"") + clip + "\""), 1) << Log::Captured();
  }
  EXPECT_TRUE(audio->History().empty());
  EXPECT_EQ(audio->ClipSeconds({"missing.wav"}), 0);
}

// A run that nobody hears opens no device (no mixing thread, no OpenAL call a frame) and says nothing of it.
TEST(AudioSystemInstall, ARunWithoutSoundOpensNoDeviceAndLogsNothingWhileTheDefaultOpensOne) {
  for (const bool soundDevice : {false, true}) {
    // Cleared on each pass, so that a message from the silent run cannot be taken for one from the
    // run with a device.
    Log::ClearCaptured();
    Engine engine(Engine::Options{});
    ASSERT_TRUE(InstallPlatformSubsystems(engine, {true, 540, 960, soundDevice}));
    const AudioSystem* audio = engine.GetSubsystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->Silent(), !soundDevice) << "the tests' null device opens when a device is wanted";
    EXPECT_EQ(Log::Captured().find("no sound device"), std::string::npos) << Log::Captured();
  }
}

// A browser lets sound start only at a gesture: until the first press or key nothing opens, then the device does
// and a player already playing sounds from then on, as loud as it was set.
TEST(AudioSystemAtFirstInput, OpensAtTheFirstPressOrKeyAndWhatPlaysSoundsFromThen) {
  // Each gesture gets a fresh engine below, so both the press and the key must open the device on
  // their own.
  const std::pair<const char*, std::function<void(Input&)>> gestures[] = {
      {"tap", [](Input& input) { input.QueuePointerDown(10, 10); }},
      {"key", [](Input& input) { input.QueueKey("Space"); }},
  };
  for (const auto& [name, gesture] : gestures) {
    SCOPED_TRACE(name);
    Engine engine;
    auto* audio = AddOwnedSubsystem<AudioSystem>(engine, AudioSystem::Output::AtFirstInput);
    auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = {"burn_loop.wav"};
    music->loop = true;
    music->volume = 0.5f;
    music->Play();
    // Half a second without input: the player counts as playing, but no device is open and nothing
    // sounds.
    for (int i = 0; i < 30; ++i) engine.RunFrame();
    EXPECT_TRUE(audio->Silent());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(audio->Sounding(*music));

    gesture(engine.GetInput());
    // The gesture is only queued until a frame handles it. The device has to be open after this
    // frame, and the music started earlier gets one more frame before it must sound.
    engine.RunFrame();
    ASSERT_FALSE(audio->Silent());
    engine.RunFrame();
    EXPECT_TRUE(audio->Sounding(*music));
    EXPECT_FLOAT_EQ(audio->AppliedGain(*music), 0.5f);
    // Once the device is open, a new player sounds within the frame that takes up its request,
    // with no further gesture.
    auto* later = engine.CreateObject("Later")->AddComponent<AudioSource>();
    later->clip = {"correct.wav"};
    later->Play();
    engine.RunFrame();
    EXPECT_TRUE(audio->Sounding(*later));
  }
}

}  // namespace
