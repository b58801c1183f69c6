// The layout probe: an in-process headless game, the built-in player, and the dump read every few frames.
#include "scenario/layout_probe.h"

#include <cstdio>
#include <utility>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/platform_setup.h"
#include "platform/state_dump.h"
#include "platform/store.h"
#include "platform/text.h"
#include "questions/question_platform.h"
#include "run/game_manager.h"
#include "shell/auto_player.h"
#include "store/settings_keys.h"

namespace layout_probe {
namespace {

using nlohmann::json;

// Runs a headless engine frame by frame with an automatic player and measures how much of the
// labels in play is hidden by what is drawn after them. Probe owns the loop: on the sampled frames
// that are in play it calls Look, which parses a fresh state dump into a Sample, picks the labels
// that matter and counts them in the run's Figures. Sample::Cover gathers the later rects that
// overlap a label, and CoveredShare turns them into a share from 0 to 1. Figures of several runs
// can be joined with Add and printed with Describe.
constexpr float NEVER_COVERED = 0.001f;  // float noise at the edges of touching rects
// A wash fainter than this (the red tint while the robot burns) is read through, so it hides nothing.
constexpr float SEE_THROUGH_ALPHA = 0.5f;

// One drawn component of a sample.
struct Drawn {
  std::string path;
  int drawOrder;
  ScreenRect rect;
};

// Every drawn component of the dump, by path and type.
struct Sample {
  std::vector<Drawn> drawn;
  std::vector<std::pair<std::string, size_t>> texts;  // label path -> index in drawn

  explicit Sample(const json& dump) {
    for (const json& object : dump["objects"])
      for (const auto& [type, fields] : object["components"].items()) {
        if (fields.value("drawn", false) != true || !fields.contains("screenRect")) continue;
        // The fourth entry of the colour is its alpha: 0.3 is left out, 0.5 still counts. Text is
        // kept however faint it is, so a fading label can still be found by Label().
        if (type != "Text" && fields.contains("color") && fields["color"][3].get<float>() < SEE_THROUGH_ALPHA)
          continue;
        const json& r = fields["screenRect"];
        // The size before the push is the index the new entry will get. An index stays right while
        // the vector grows, where a pointer would not.
        if (type == "Text") texts.emplace_back(object["path"], drawn.size());
        drawn.push_back({object["path"].get<std::string>() + ":" + type,
                         fields["drawOrder"].get<int>(),
                         {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}});
      }
  }

  // Null when the label is not drawn in this sample. The pointer leads into `drawn`, so it must
  // not outlive the Sample.
  const Drawn* Label(const std::string& path) const {
    for (const auto& [labelPath, index] : texts)
      if (labelPath == path) return &drawn[index];
    return nullptr;
  }

  // The share of the label hidden by what comes after it, and the paths of those in front of it.
  std::pair<float, std::string> Cover(const Drawn& label) const {
    std::vector<ScreenRect> covers;
    std::string names;
    for (const Drawn& d : drawn) {
      // An equal draw order is passed over too, which keeps the label from counting as its own
      // cover.
      if (d.drawOrder <= label.drawOrder || label.rect.Intersection(d.rect).Empty()) continue;
      covers.push_back(d.rect);
      names += (names.empty() ? "" : ", ") + d.path;
    }
    return {CoveredShare(label.rect, covers), names};
  }
};

// The labels that hold an open question now: the open boxes' texts, the choices question, the equation.
std::vector<std::string> OpenQuestionLabels(GameManager& game) {
  std::vector<const QuestionPlatform*> open;
  if (game.GetGameMode() == GameMode::CLASSIC) {
    for (const Ref<QuestionPlatform>& box : game.OpenPlatforms())
      if (box) open.push_back(box.get());
  } else if (game.GetOnlyPlatform()) {
    open.push_back(game.GetOnlyPlatform());
  }
  std::vector<std::string> paths;
  for (const QuestionPlatform* box : open) {
    // The multiple-choice box shows its question in answerText; in the other modes it is in text.
    const Ref<Text>& label = game.GetGameMode() == GameMode::MULTIPLE_CHOICE ? box->answerText : box->text;
    if (label) paths.push_back(label->gameObject->Path());
  }
  return paths;
}

void Look(Engine& engine, GameManager& game, Figures& figures) {
  const Sample sample(json::parse(DumpState(engine)));
  for (const std::string& path : OpenQuestionLabels(game)) {
    const Drawn* label = sample.Label(path);
    // A label that is not drawn is no sighting at all, so it neither helps nor hurts the readable
    // share.
    if (!label) continue;
    const auto [share, coveredBy] = sample.Cover(*label);
    ++figures.questionSightings;
    if (share <= READABLE_COVER) ++figures.readableSightings;
    if (share > figures.worstQuestionCover) {
      figures.worstQuestionCover = share;
      figures.worstQuestionCoveredBy = coveredBy;
    }
  }
  if (game.GetGameMode() != GameMode::CLASSIC || !game.GetAnswerText() || game.GetAnswerText()->text.empty()) return;
  if (const Drawn* typed = sample.Label(game.GetAnswerText()->gameObject->Path())) {
    ++figures.typedSightings;
    if (sample.Cover(*typed).first > NEVER_COVERED) ++figures.typedCovered;
  }
}

bool InPlay(GameManager* game) {
  return game && game->IsGameStarted() && !game->IsGamePaused() && !game->IsContinueOffered();
}

}  // namespace

double Figures::ReadableShare() const {
  // Without a sighting the share is 0 and not 1, so a run that saw no question cannot look like a
  // readable one.
  return questionSightings > 0 ? static_cast<double>(readableSightings) / questionSightings : 0;
}

void Figures::Add(const Figures& other) {
  // Counts are added rather than shares averaged, so longer runs weigh more: 90 of 100 and 10 of
  // 20 give 100 of 120, about 0.83, not the mean 0.7.
  questionSightings += other.questionSightings;
  readableSightings += other.readableSightings;
  typedSightings += other.typedSightings;
  typedCovered += other.typedCovered;
  if (other.worstQuestionCover > worstQuestionCover) {
    worstQuestionCover = other.worstQuestionCover;
    worstQuestionCoveredBy = other.worstQuestionCoveredBy;
  }
}

Figures Probe(const ProbeRun& run) {
  Engine engine(Engine::Options{true, run.seed, run.width, run.height});
  InstallPlatformSubsystems(engine, {true, run.width, run.height});
  engine.AddScene("Bootstrap", "scenes/bootstrap.json");
  engine.AddScene("Game", "scenes/game.json");
  // The mode is in the store before the game scene loads, so the scene can start with it.
  engine.GetStore().SetInt(StoreKey::GAME_MODE, static_cast<int>(run.mode));
  engine.LoadSceneNow(1);
  Figures figures;
  // Play time is counted at 60 frames a second: 60 seconds are 3600 frames, and a look every 6
  // frames gives at most 600 samples.
  const long frames = static_cast<long>(run.seconds * 60);
  for (long frame = 1; frame <= frames; ++frame) {
    EnsureAutoPlayer(engine, run.accuracy);
    engine.RunFrame();
    // Looked up again after each frame, so no pointer is held across a scene change; InPlay takes
    // a null one as not in play.
    GameManager* game = engine.FindObjectOfType<GameManager>();
    // sampleEvery must not be 0, as it is the divisor here.
    if (frame % run.sampleEvery == 0 && InPlay(game)) Look(engine, *game, figures);
  }
  return figures;
}

// Sweeps the strips between the covers' left and right edges, merging their spans in each strip.
float CoveredShare(const ScreenRect& label, const std::vector<ScreenRect>& covers) {
  // An empty label has no area to divide by at the end.
  if (label.Empty()) return 0;
  std::vector<ScreenRect> parts;
  std::vector<float> edges;
  for (const ScreenRect& cover : covers) {
    const ScreenRect part = label.Intersection(cover);
    if (part.Empty()) continue;
    parts.push_back(part);
    edges.push_back(part.x);
    edges.push_back(part.x + part.w);
  }
  std::sort(edges.begin(), edges.end());
  float area = 0;
  for (size_t i = 1; i < edges.size(); ++i) {
    const float left = edges[i - 1], right = edges[i];
    // Covers that share an edge put it in the list twice, which makes a strip without width.
    if (right <= left) continue;
    std::vector<std::pair<float, float>> spans;
    for (const ScreenRect& part : parts)
      if (part.x <= left && part.x + part.w >= right) spans.emplace_back(part.y, part.y + part.h);
    std::sort(spans.begin(), spans.end());
    // `reach` is the lowest bottom so far, and only what lies beyond it is added. Sorted spans
    // 0-10, 5-15 and 6-8 add 10, 5 and 0, so 15 in all. The start value lies above any real top,
    // so the first span counts in full.
    float covered = 0, reach = -1e30f;
    for (const auto& [top, bottom] : spans) {
      covered += std::max(0.0f, bottom - std::max(top, reach));
      reach = std::max(reach, bottom);
    }
    area += covered * (right - left);
  }
  return area / (label.w * label.h);
}

std::string Describe(const std::string& name, const Figures& f) {
  char line[512];
  snprintf(
      line, sizeof line,
      "%-28s questions %5d seen, %6.2f %% readable (worst %3.0f %% covered)   typed %4d seen, %d covered",
      name.c_str(), f.questionSightings, 100 * f.ReadableShare(), 100 * f.worstQuestionCover,
      f.typedSightings, f.typedCovered);
  // The names of the covers are appended outside the fixed buffer, so a long list of paths is not
  // cut at its 512 characters.
  std::string out = line;
  if (!f.worstQuestionCoveredBy.empty()) out += "\n    worst covered by: " + f.worstQuestionCoveredBy;
  return out;
}

}  // namespace layout_probe
