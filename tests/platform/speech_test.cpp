// Speech made by espeak-ng and played through the game's audio: every interface language speaks, mute and
// volume apply, a new request cuts the old one, and a language without a voice stays silent with one log line.
#include "platform/speech.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/audio_source.h"
#include "platform/audio_system.h"
#include "platform/espeak_library.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/owned_subsystem.h"

namespace {

constexpr double MAKE_TIMEOUT = 20;  // seconds; espeak needs far less, but a loaded machine is slow

class SpeechTest : public testing::Test {
 protected:
  SpeechTest() {
    audio = AddOwnedSubsystem<AudioSystem>(engine);
    speech = AddOwnedSubsystem<Speech>(engine);
    player = engine.CreateObject("Reader")->AddComponent<AudioSource>();
    engine.RunFrame();  // the player's first frame, from which the audio system serves it
  }

  // Says `text` and runs frames until the sound has been handed to the player.
  void SayAndWait(const std::string& text, const std::string& voice = "en") {
    speech->Say(text, voice, *player);
    ASSERT_TRUE(speech->WaitUntilReady(MAKE_TIMEOUT)) << text;
    engine.RunFrame();
  }

  Engine engine;
  AudioSystem* audio = nullptr;
  Speech* speech = nullptr;
  AudioSource* player = nullptr;
};

TEST_F(SpeechTest, EveryInterfaceLanguageSpeaksAQuestionOfPlausibleLength) {
  struct Case {
    const char* voice;
    const char* sentence;
  };
  const Case cases[] = {
      {"en", "seven times what makes fifty-six"},        {"de", "sieben mal wie viel ist sechsundfünfzig"},
      {"ja", "なな かける なに イコール ごじゅうろく"},  {"tr", "yedi çarpı kaç eşittir elli altı"},
      {"nl", "zeven keer hoeveel is zesenvijftig"},      {"es", "siete por cuánto es igual a cincuenta y seis"},
      {"pt-BR", "sete vezes quanto é igual a cinquenta e seis"},
      {"ru", "семь умножить на сколько равно пятьдесят шесть"},
      {"ko", "칠 곱하기 몇은 오십육"},                  {"fr", "sept fois combien égale cinquante-six"},
      {"it", "sette per quanto fa cinquantasei"},
  };
  for (const Case& c : cases) {
    audio->ClearHistory();
    SayAndWait(c.sentence, c.voice);
    const Speech::Utterance& said = speech->Last();
    EXPECT_FALSE(said.silent) << c.voice;
    EXPECT_GT(said.peak, 3000) << c.voice;  // speech, not a hiss
    // Five to eight words a child can follow: more than a second, less than ten.
    EXPECT_GT(said.seconds, 1.0) << c.voice;
    EXPECT_LT(said.seconds, 10.0) << c.voice;
    ASSERT_EQ(audio->History().size(), 1u) << c.voice;
    EXPECT_EQ(audio->History()[0].clip, Speech::CLIP_NAME);
    EXPECT_TRUE(player->IsPlaying()) << c.voice;
  }
}

TEST_F(SpeechTest, AMutedPlayerSaysNothingAudibleAndVolumeApplies) {
  player->mute = true;
  SayAndWait("two plus two makes what");
  ASSERT_EQ(audio->History().size(), 1u);
  EXPECT_TRUE(audio->History()[0].muted);
  EXPECT_EQ(audio->AppliedGain(*player), 0.0f);
  player->mute = false;
  player->volume = 0.5f;
  engine.RunFrame();
  EXPECT_FLOAT_EQ(audio->AppliedGain(*player), 0.5f);
}

TEST_F(SpeechTest, ANewRequestCutsTheSpeechBeforeIt) {
  SayAndWait("nine times what makes eighty-one, and this sentence goes on for a good while longer");
  const double longOne = speech->Last().seconds;
  ASSERT_TRUE(player->IsPlaying());
  // Cut at once: in the next frame the old words no longer play, unless the new ones have already taken over.
  speech->Say("what plus two makes five", "en", *player);
  engine.RunFrame();
  EXPECT_TRUE(!player->IsPlaying() || speech->Last().ready);
  ASSERT_TRUE(speech->WaitUntilReady(MAKE_TIMEOUT));
  engine.RunFrame();
  EXPECT_EQ(speech->Last().text, "what plus two makes five");
  EXPECT_LT(speech->Last().seconds, longOne);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(audio->History().size(), 2u);
  EXPECT_EQ(audio->ClipSeconds(AudioClip{Speech::CLIP_NAME}), speech->Last().seconds);
}

TEST_F(SpeechTest, RequestsMadeFasterThanTheVoiceOnlyPlayTheLast) {
  audio->ClearHistory();
  speech->Say("one plus one makes what", "en", *player);
  speech->Say("two plus two makes what", "en", *player);
  speech->Say("three plus three makes what", "en", *player);
  ASSERT_TRUE(speech->WaitUntilReady(MAKE_TIMEOUT));
  engine.RunFrame();
  engine.RunFrame();
  ASSERT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(speech->Last().text, "three plus three makes what");
}

TEST_F(SpeechTest, ALanguageWithoutAVoiceStaysSilentAndSaysSoOnce) {
  Log::ClearCaptured();
  audio->ClearHistory();
  for (int k = 0; k < 2; ++k) {
    speech->Say("bla", "zz-nowhere", *player);
    ASSERT_TRUE(speech->WaitUntilReady(MAKE_TIMEOUT));
    engine.RunFrame();
    EXPECT_TRUE(speech->Last().silent);
  }
  EXPECT_TRUE(audio->History().empty());
  const std::string& log = Log::Captured();
  size_t first = log.find("zz-nowhere");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("zz-nowhere", first + 1), std::string::npos);
}

// The voice library is opened when first needed: one that is missing, or is not espeak-ng, turns speech off
// with a log line that names it, and never stops the game.
TEST(EspeakLibraryTest, AMissingOrUnfitLibraryIsLoggedAndLeavesSpeechOff) {
  struct Case {
    const char* file;
    const char* logged;
  };
  for (const Case& c : {Case{"libzibbit-no-such-voice.so.1", "cannot open libzibbit-no-such-voice.so.1"},
                        Case{"libc.so.6", "libc.so.6 lacks a function"}}) {
    SCOPED_TRACE(c.file);
    Log::ClearCaptured();
    EXPECT_FALSE(EspeakLibrary(c.file).Loaded());
    EXPECT_NE(Log::Captured().find(c.logged), std::string::npos) << Log::Captured();
  }
  EXPECT_TRUE(EspeakLibrary(EspeakLibrary::LIBRARY_FILE).Loaded());
}

}  // namespace
