#!/usr/bin/env python3
"""Writes resources/scenes/game_ui.json: the canvas with its five panels, every widget and label, and "Mask".

Positions are canvas pixels of the 1080 x 1920 portrait reference. Names and bindings are what the game looks up;
the look may change freely. Run: python3 tools/make_game_ui.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "scenes", "game_ui.json")
WIDTH = 1080
SLIDE = 0.35  # seconds of a panel slide
INK = "#2b2d42"
WHITE = "#ffffff"
CARD = "#ffffffd9"
MIDDLE_CENTER = 4  # Text.Alignment

TOP = (0.5, 1)
BOTTOM = (0.5, 0)
CENTRE = (0.5, 0.5)
TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)


def rect(anchor=CENTRE, size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (1, 1))


def node(name, pos=(0, 0), components=(), children=(), **extra):
    out = {"name": name, "position": list(pos), "layer": "UI", "components": list(components)}
    if children:
        out["children"] = list(children)
    out.update(extra)
    return out


def group(alpha=1, on=True):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": on, "blocksRaycasts": on}


def label(name, pos, size, font, anchor=CENTRE, text="", color=INK, bold=False):
    return node(name, pos, [rect(anchor, size),
                            {"type": "Text", "text": text, "fontSize": font, "minFontSize": 18, "bestFit": True,
                             "color": color, "alignment": MIDDLE_CENTER, "bold": bold}])


def picture(name, pos, size, sprite, anchor=CENTRE, color=WHITE, catches=False):
    image = {"type": "Image", "sprite": sprite, "color": color, "preserveAspect": True, "raycastTarget": catches}
    return node(name, pos, [rect(anchor, size), image])


def card_image():
    """A light card behind a group of labels; it never takes taps."""
    return {"type": "Image", "sprite": "panel", "color": CARD, "raycastTarget": False}


def card(name, pos, size, anchor=TOP):
    return node(name, pos, [rect(anchor, size), card_image()])


def button(name, pos, size, method, sprite, anchor=CENTRE, argument=None, text_argument=None, icon=None,
           caption=None, caption_font=56, color=WHITE, extra=(), children=()):
    binding = {"type": "Button", "target": "GameManager", "method": method}
    if argument is not None:
        binding["argument"] = argument
    if text_argument is not None:
        binding["textArgument"] = text_argument
    kids = []
    if icon:
        side = min(size) * 0.62
        kids.append(picture("Icon", (0, 0) if caption is None else (-size[0] / 2 + side * 0.7, 0), (side, side), icon))
    if caption is not None:
        kids.append(label("Text", (side * 0.35 if icon else 0, 0), (size[0] - 40, size[1] - 24), caption_font,
                          text=caption, bold=True))
    kids.extend(children)
    image = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": True}
    return node(name, pos, [rect(anchor, size), image, binding, *extra], kids)


def panel(name, children, shown=False):
    # The game shows and hides panels itself from the first frame; the file starts with the menu alone.
    return node(name, (0, 0), [stretch(), group(1 if shown else 0, shown)], children)


# ---------------------------------------------------------------- main menu

# The robot stands in the middle of the screen: the modes frame it on the left, the operations on the right.
def mode_button(name, y, mode, icon):
    return button(name, (-390, y), (270, 180), "ClickChangeGameMode", "button_square", argument=mode,
                  children=[picture("Icon", (0, 46), (70, 70), icon),
                            label("Explanation", (0, -34), (250, 96), 26, text="")])


def operation_button(name, y, index, icon):
    return button(name, (390, y), (230, 150), "ClickCalculationButton", "button_square", argument=index,
                  extra=[group()],
                  children=[picture("Icon", (0, 22), (84, 84), icon),
                            label("Explanation" + name, (0, -50), (210, 44), 28, text="")])


def menu_panel():
    slider = node("DifficultySlider", (0, 330), [
        rect(BOTTOM, (760, 70)),
        {"type": "Slider", "minValue": 1, "maxValue": 30, "wholeNumbers": True, "value": 8,
         "target": "GameManager", "method": "ChangeDifficulty"}], [
        picture("Background2", (0, 0), (760, 50), "slider_track", color="#ffffffbf"),
        label("Text", (0, 80), (900, 80), 44, bold=True),
        # Its own Image is the face the game swaps (spriteLocked / spriteUnlocked).
        button("LockButton", (470, 0), (130, 130), "ClickLockDifficultyButton", "icon_unlock"),
    ])
    return panel("MenuPanel", shown=True, children=[
        button("SoundButton", (110, -110), (140, 140), "ClickSoundButton", "icon_sound_on", TOP_LEFT),
        button("MusicButton", (270, -110), (140, 140), "ClickMusicButton", "icon_music_on", TOP_LEFT),
        button("LanguageButton", (-220, -110), (380, 130), "ChangeLanguage", "button_wide", TOP_RIGHT,
               icon="icon_language", caption="", caption_font=44),
        button("LeaderboardButton", (-220, -260), (380, 120), "ClickLeaderboardButton", "button_wide", TOP_RIGHT,
               icon="icon_trophy", caption="", caption_font=40),
        button("AchievementButton", (-90, -400), (130, 130), "ClickAchievementButton", "button_round", TOP_RIGHT,
               icon="icon_star"),
        picture("Logo", (0, -245), (500, 162), "logo", TOP),
        card("ScoreCard", (0, -400), (960, 110)),
        label("HighScore", (-240, -400), (440, 104), 40, TOP, bold=True),
        label("LastScore", (240, -400), (440, 104), 40, TOP),
        node("RobotPanel", (0, -545), [rect(TOP, (960, 140)), card_image()], [
            label("Title", (0, 40), (900, 50), 36, bold=True),
            label("Dialogue", (0, -22), (900, 80), 34),
        ]),
        button("CustomizationButton", (0, -385), (130, 130), "ClickCustomizationPanel", "button_round",
               icon="icon_customize"),
        node("GameModes", (0, 0), [stretch()], [
            label("Title", (-390, 300), (300, 60), 38, bold=True),
            mode_button("ClassicModeButton", 170, 0, "icon_mode_classic"),
            mode_button("MultipleChoiceButton", -20, 1, "icon_mode_choice"),
            mode_button("TrueFalseButton", -210, 2, "icon_mode_truefalse"),
        ]),
        node("Operations", (0, 0), [stretch()], [
            label("Title", (390, 300), (300, 60), 38, bold=True),
            operation_button("Summation", 185, 0, "icon_plus"),
            operation_button("Subtraction", 25, 1, "icon_minus"),
            operation_button("Multiplication", -135, 2, "icon_times"),
            operation_button("Division", -295, 3, "icon_divide"),
        ]),
        slider,
        button("PlayButton", (0, 150), (520, 170), "ClickStart", "button_wide", BOTTOM, icon="icon_play"),
    ])


# ---------------------------------------------------------------- customization

ORGAN_ICONS = ["robot_torso#0", "robot_head#0", "robot_arm#0", "robot_arm#0", "robot_arm#0", "robot_arm#0"]


def organ_row(organ):
    y = 1380 - organ * 150
    return [
        button(f"LeftArrow-{organ}", (90, y), (130, 130), "ClickLeftOrganArrow", "button_round", (0, 0),
               argument=organ, icon="icon_arrow_left"),
        picture(f"Organ-{organ}", (210, y), (80, 100), ORGAN_ICONS[organ], (0, 0)),
        button(f"RightArrow-{organ}", (-90, y), (130, 130), "ClickRightOrganArrow", "button_round", (1, 0),
               argument=organ, icon="icon_arrow_right"),
    ]


def customization_panel():
    rows = [widget for organ in range(6) for widget in organ_row(organ)]
    return panel("CustomizationPanel", [
        button("BackButton", (110, -110), (150, 150), "ClickBackButton", "button_round", TOP_LEFT, icon="icon_back"),
        label("Title", (0, -110), (640, 90), 56, TOP, bold=True),
        card("ScoreCard", (0, -330), (1000, 260)),
        label("HighScoreTotal", (0, -260), (900, 100), 44, TOP, bold=True),
        label("HighScoreClassic", (-320, -385), (300, 120), 32, TOP),
        label("HighScoreMultipleChoice", (0, -385), (300, 120), 32, TOP),
        label("HighScoreTrueFalse", (320, -385), (300, 120), 32, TOP),
        *rows,
        button("PlayButton", (0, 150), (520, 170), "ClickStart", "button_wide", BOTTOM, icon="icon_play"),
    ])


# ---------------------------------------------------------------- game

KEY_SIZE = (230, 112)
KEY_GAP = 16
KEY_COLOUR = "#ffffffbf"  # the laser shows through the pad


def key_position(column, row):
    # row 0 is the bottom row of the pad
    return ((column - 1) * (KEY_SIZE[0] + KEY_GAP), 40 + KEY_SIZE[1] / 2 + row * (KEY_SIZE[1] + KEY_GAP))


def number_pad():
    keys = []
    for digit in range(1, 10):
        column, row = (digit - 1) % 3, 1 + (digit - 1) // 3
        keys.append(button(f"Key{digit}", key_position(column, row), KEY_SIZE, "PressNumber", "button_square", BOTTOM,
                           text_argument=str(digit), caption=str(digit), caption_font=72, color=KEY_COLOUR))
    keys.append(button("Key0", key_position(2, 0), KEY_SIZE, "PressNumber", "button_square", BOTTOM,
                       text_argument="0", caption="0", caption_font=72, color=KEY_COLOUR))
    wide = (KEY_SIZE[0] * 2 + KEY_GAP, KEY_SIZE[1])
    delete_x = (key_position(0, 0)[0] + key_position(1, 0)[0]) / 2
    keys.append(button("DeleteButton", (delete_x, key_position(0, 0)[1]), wide, "ClickDeleteButton", "button_square",
                       BOTTOM, icon="icon_delete", caption="", caption_font=48, color=KEY_COLOUR))
    return node("ClassicMode", (0, 0), [stretch(), group()], keys)


def choice_buttons():
    spots = [(-255, 300), (255, 300), (-255, 130), (255, 130)]
    return node("MultipleChoiceMode", (0, 0), [stretch(), group()], [
        button(f"Choice-{k + 1}", spots[k], (480, 150), "ClickMultipleChoiceButton", "button_wide", BOTTOM,
               argument=k, caption="", caption_font=72) for k in range(4)])


def true_false_hints():
    # Pictures only, never raycast targets: a tap on the screen's sides is the answer.
    return node("TrueFalseMode", (0, 0), [stretch(), group()], [
        picture("TrueHint", (0, 0), (160, 160), "icon_check", (0.15, 0.2), "#ffffffb3"),
        picture("FalseHint", (0, 0), (160, 160), "icon_cross", (0.85, 0.2), "#ffffffb3"),
    ])


def game_panel():
    red = node("RedMask2", (0, 0), [stretch(), {"type": "RawImage", "color": [1, 0, 0, 0], "raycastTarget": False}])
    return panel("GamePanel", [
        red,
        label("Score", (230, -95), (420, 150), 50, TOP_LEFT, bold=True),
        label("Difficulty", (-330, -95), (360, 150), 42, TOP_RIGHT),
        button("PauseButton", (-90, -95), (140, 140), "ClickPause", "button_round", TOP_RIGHT, icon="icon_pause"),
        label("AnswerText", (0, 640), (960, 150), 96, BOTTOM, bold=True),
        number_pad(),
        choice_buttons(),
        true_false_hints(),
    ])


def dimmed_panel(name, children):
    dim = node("Dim", (0, 0), [stretch(), {"type": "Image", "color": "#14152080", "raycastTarget": True}])
    return panel(name, [dim, *children])


def pause_panel():
    return dimmed_panel("PausePanel", [
        button("ResumeButton", (0, 120), (520, 190), "ClickPause", "button_wide", icon="icon_resume"),
        button("RestartButton", (0, -160), (180, 180), "ClickRestart", "button_round", icon="icon_restart"),
    ])


def continue_panel():
    return dimmed_panel("ContinuePanel", [
        picture("Card", (0, 40), (760, 640), "panel", color=CARD),
        picture("Heart", (0, 220), (220, 220), "icon_heart"),
        button("ContinueButton", (0, -20), (520, 190), "ClickContinueWithExtraLife", "button_wide", icon="icon_play"),
        button("DeclineButton", (0, -220), (150, 150), "ClickDeclineToContinueWithExtraLife", "button_round",
               icon="icon_cross"),
    ])


# ---------------------------------------------------------------- canvas and its animation

def slide(path, start, end):
    return {"path": path, "property": "position", "keys": [[0, *start], [SLIDE, *end]]}


def canvas_controller():
    home, left, right, below = (0, 0), (-WIDTH, 0), (WIDTH, 0), (0, -600)
    return {
        "default": "Menu",
        "states": {
            "Menu": {"duration": 0, "tracks": [slide("MenuPanel", home, home), slide("CustomizationPanel", right, right)]},
            "ToCustomization": {"duration": SLIDE, "tracks": [slide("MenuPanel", home, left),
                                                              slide("CustomizationPanel", right, home)]},
            "ToMenu": {"duration": SLIDE, "tracks": [slide("MenuPanel", left, home),
                                                     slide("CustomizationPanel", home, right)]},
            "ToGame": {"duration": SLIDE, "tracks": [slide("GamePanel", below, home)]},
        },
        "transitions": [
            {"from": "Menu", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "ToMenu", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "ToCustomization", "to": "ToMenu", "trigger": "SwitchMenu"},
            {"from": "Any", "to": "ToGame", "trigger": "SwitchToGame"},
        ],
    }


def scene():
    canvas = {
        "name": "Canvas", "layer": "UI",
        "components": [{"type": "Canvas", "sortingOrder": 0},
                       {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
                       {"type": "Animator", "controller": canvas_controller()}],
        # Drawn in this order: the game view first, so the menus and dialogs lie on top of it.
        "children": [game_panel(), menu_panel(), customization_panel(), pause_panel(), continue_panel()],
    }
    # Only its vertical scale is set by the game (570 playing, 5700 paused); it masks nothing yet.
    mask = {"name": "Mask", "scale": [1, 570, 1], "layer": "UI"}
    return {"objects": [canvas, mask]}


def main():
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
