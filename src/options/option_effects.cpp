// What each option changes in the game scene; applied at the first frame and whenever a switch is pressed.
#include <array>
#include <typeindex>
#include <typeinfo>

#include "options/colour_safe_palette.h"
#include "options/larger_layout.h"
#include "options/options_view.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/particle_emitter.h"
#include "platform/registry.h"
#include "platform/renderer.h"
#include "platform/require.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "platform/text_renderer.h"
#include "platform/ui_widgets.h"
#include "presentation/sound_manager.h"
#include "questions/question_platform.h"
#include "robot/laser.h"
#include "run/game_manager.h"

namespace {

// The true/false zones as the scene gives them.
constexpr Color TRUE_ZONE{0.024f, 0.839f, 0.627f, 0.70f};
constexpr Color FALSE_ZONE{1.0f, 0.361f, 0.541f, 0.70f};

constexpr std::array<const char*, 2> MIRRORED_PARTS{"Canvas/GamePanel/ClassicMode",
                                                    "Canvas/GamePanel/MultipleChoiceMode"};

// The laser's glow as it stands between flickers, held steady for a calm screen.
constexpr float STEADY_GLOW_ALPHA = 0.8f;

// Left and right swap: every widget of the part moves to the other side of the screen's middle line.
void MirrorChildren(const GameObject& part) {
  for (GameObject* child : part.Children()) child->localPosition.x = -child->localPosition.x;
}

// Every component of one registered type at and below `object`.
void SwitchComponents(const GameObject* object, std::type_index type, bool enabled) {
  for (const auto& component : object->Components()) {
    const Component& held = *component;
    if (std::type_index(typeid(held)) == type) component->enabled = enabled;
  }
  for (const GameObject* child : object->Children()) SwitchComponents(child, type, enabled);
}

}  // namespace

void OptionsView::FindGameParts() {
  gentleBadge = RequireFound(*this, "Canvas/GamePanel/GentleStart");
  gentleBadgeText = RequireIn<Text>(*this, *gentleBadge, "Text");
  trueZone = RequireIn<Image>(*this, *RequireFound(*this, "Canvas/GamePanel/TrueFalseMode/TrueZone"), "");
  falseZone = RequireIn<Image>(*this, *RequireFound(*this, "Canvas/GamePanel/TrueFalseMode/FalseZone"), "");
  redMask = RequireIn<RawImage>(*this, *RequireFound(*this, "Canvas/GamePanel/RedMask2"), "");
  for (size_t k = 0; k < MIRRORED_PARTS.size(); ++k)
    mirroredParts[k] = RequireFound(*this, MIRRORED_PARTS[k]);
  game = RequireObjectOfType<GameManager>(*this, "GameManager");
  laser = RequireObjectOfType<Laser>(*this, "Laser");
}

void OptionsView::ApplyAll() {
  for (int k = 0; k < PlayerOptions::NUMBER_OF_OPTIONS; ++k) Apply(*PlayerOptions::FromIndex(k));
}

void OptionsView::Apply(Option option) {
  switch (option) {
    case Option::READ_ALOUD: ApplyReadAloud(); break;
    case Option::COLOUR_SAFE: ApplyColourSafe(); break;
    case Option::LEFT_HANDED: MirrorPad(options.IsOn(Option::LEFT_HANDED)); break;
    case Option::SOFTER_SOUNDS: ApplySofterSounds(); break;
    case Option::GENTLE_START: ApplyGentleBadge(); break;
    case Option::DYSLEXIC_FONT:
    case Option::LARGER_TEXT: ApplyTextLook(); break;
    case Option::LARGER_BUTTONS: ApplyLargerButtons(); break;
    case Option::REDUCED_MOTION: ApplyReducedMotion(); break;
    // Read where it is used: the question's signs when it is asked.
    case Option::SCHOOL_SIGNS: break;
  }
}

// Both act on every text drawn, menus and world labels alike, so they live in the text layer.
void OptionsView::ApplyTextLook() {
  auto* renderer = Engine::Current().GetSubsystem<Renderer>();
  if (!renderer) return;
  TextRenderer& texts = renderer->Texts();
  texts.PreferReadingFace(options.IsOn(Option::DYSLEXIC_FONT));
  texts.SetSizeScale(options.IsOn(Option::LARGER_TEXT) ? LARGER_TEXT_SCALE : 1.0f);
  renderer->Invalidate();
}

// The larger places are the unmirrored ones: a mirrored pad is put back first and mirrored again after.
void OptionsView::ApplyLargerButtons() {
  const bool mirrored = padMirrored;
  MirrorPad(false);
  for (LargerLayout* widget : Scene::FindObjectsOfType<LargerLayout>()) widget->Use(options.IsOn(Option::LARGER_BUTTONS));
  MirrorPad(mirrored);
}

// No flicker and fewer sparks; the views still slide, in less time. The box's flash and the wall laser's
// jolt ask for the option where they would play.
void OptionsView::ApplyReducedMotion() {
  const bool calm = options.IsOn(Option::REDUCED_MOTION);
  if (GameObject* canvas = Scene::Find("Canvas"))
    if (auto* slides = canvas->GetComponent<Animator>()) slides->speed = calm ? CALM_SLIDE_SPEED : 1.0f;
  if (GameObject* glow = Scene::Find("Laser/Glow")) {
    if (auto* flicker = glow->GetComponent<Animator>()) flicker->enabled = !calm;
    if (auto* picture = glow->GetComponent<SpriteRenderer>(); picture && calm) picture->color.a = STEADY_GLOW_ALPHA;
    if (calm) glow->localScale = {1, 1, 1};
  }
  if (calm == motionReduced) return;
  for (ParticleEmitter* emitter : Scene::FindObjectsOfType<ParticleEmitter>())
    emitter->rate = calm ? emitter->rate * CALM_PARTICLE_SHARE : emitter->rate / CALM_PARTICLE_SHARE;
  motionReduced = calm;
}

// The one place that switches the question reader: it is a component of its own, found by its registered
// type name so this view needs none of its headers.
void OptionsView::ApplyReadAloud() {
  const TypeInfo* reader = Registry::Get().Find("QuestionReader");
  if (!reader) return;
  for (const GameObject* root : Engine::Current().Roots())
    SwitchComponents(root, reader->type, options.IsOn(Option::READ_ALOUD));
}

void OptionsView::ApplyColourSafe() {
  const bool safe = options.IsOn(Option::COLOUR_SAFE);
  trueZone->color = safe ? ColourSafePalette::RIGHT : TRUE_ZONE;
  falseZone->color = safe ? ColourSafePalette::WRONG : FALSE_ZONE;
  redMask->texture = {safe ? ColourSafePalette::BURN_PATTERN : ""};
}

void OptionsView::MirrorPad(bool wanted) {
  if (wanted == padMirrored) return;
  for (const ObjectRef& part : mirroredParts) MirrorChildren(*part);
  padMirrored = wanted;
}

void OptionsView::ApplySofterSounds() {
  RequireObjectOfType<SoundManager>(*this, "SoundManager")
      ->SetVolumeScale(options.IsOn(Option::SOFTER_SOUNDS) ? SOFTER_VOLUME : 1.0f);
}

void OptionsView::ApplyGentleBadge() { gentleBadge->SetActive(options.IsOn(Option::GENTLE_START)); }

// The boxes fall and the laser creeps more slowly for the run's first minute, then the run goes on as ever.
void OptionsView::UpdateGentleStart() {
  if (!game->IsGameStarted() || !options.IsOn(Option::GENTLE_START)) return;
  const bool gentle = runTime < GENTLE_START_SECONDS;
  runTime += Time::DeltaTime();
  for (QuestionPlatform* box : Scene::FindObjectsOfType<QuestionPlatform>())
    box->fallSpeedFactor = gentle ? GENTLE_FALL_FACTOR : 1.0f;
  laser->creepFactor = gentle ? GENTLE_CREEP_FACTOR : 1.0f;
}
