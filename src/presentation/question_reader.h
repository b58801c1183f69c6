// Reads each new question aloud in the interface language: in Classic the newest box, in Choices the question
// (and the four options on the S key or the speaker button), in True or false the equation.
#pragma once

#include "platform/audio_source.h"
#include "platform/component.h"

class QuestionPlatform;
class XMLParser;

class QuestionReader : public Component {
 public:
  static void Reflect(TypeBuilder<QuestionReader>& t) {
    t.Field("speakerButton", &QuestionReader::speakerButton).Method("ReadChoices", &QuestionReader::ReadChoices);
  }

  static constexpr const char* READ_CHOICES_KEY = "S";

  void Awake() override;
  void Update() override;
  // Says the four options of the multiple-choice question on screen.
  void ReadChoices();

  ObjectRef speakerButton;  // shown in Choices only while reading aloud is on

 private:
  // The box whose question was asked last, or null.
  static QuestionPlatform* NewestQuestion();
  // The speech player follows the sounds switch and volume of the game's effects.
  void FollowSoundsSwitch() const;
  void Say(const std::string& sentence);

  unsigned long spokenQuestion = 0;
  Ref<AudioSource> player;  // the speech's own, beside this component
  Ref<XMLParser> texts;     // the interface language and its spoken signs
};
