// The options of every child, each off until switched on, kept in a small file of their own beside the store.
#pragma once

#include <array>
#include <memory>
#include <string>

class Store;

class PlayerOptions {
 public:
  // In the order of the Options view's rows; the values are the rows' button arguments.
  enum class Option {
    READ_ALOUD,
    COLOUR_SAFE,
    DYSLEXIC_FONT,
    LARGER_TEXT,
    LEFT_HANDED,
    LARGER_BUTTONS,
    SCHOOL_SIGNS,
    REDUCED_MOTION,
    SOFTER_SOUNDS,
    GENTLE_START,
  };
  static constexpr int NUMBER_OF_OPTIONS = 10;
  static constexpr const char* FILE_NAME = "zibbit-options.txt";

  // The option's key in the file, and its row's picture and text key (the text key is the file key).
  static const char* Key(Option option);
  static const char* Picture(Option option);
  // Null for a number outside the options.
  static const Option* FromIndex(int index);

  // In memory only: every option off, nothing written (tests, a scene without a data folder).
  PlayerOptions();
  // Reads the file in `folder` (a path ending in '/' or empty for the current folder); a missing file means
  // every option off. A value other than 0 or 1 is read as off and logged.
  explicit PlayerOptions(const std::string& folder);
  // The same from the file `fileName` in `folder`: each player but the first keeps their own.
  PlayerOptions(const std::string& folder, const std::string& fileName);
  ~PlayerOptions();
  PlayerOptions(PlayerOptions&&) noexcept;
  PlayerOptions& operator=(PlayerOptions&&) noexcept;

  bool IsOn(Option option) const { return on[static_cast<size_t>(option)]; }
  // Stored at once, with the store's atomic, merged save.
  void Set(Option option, bool value);

 private:
  std::unique_ptr<Store> store;
  std::array<bool, NUMBER_OF_OPTIONS> on{};
};
