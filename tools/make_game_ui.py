#!/usr/bin/env python3
"""Writes resources/scenes/game_ui.json: the canvas with its five panels, every widget and label, and "Mask".

Positions are canvas pixels of the 1080 x 1920 portrait reference. Names and bindings are what the game looks up;
the look may change freely. Widgets that sit beside the robot are anchored to where the world camera shows it, so
they stay next to it on taller screens. Pictures are drawn at the aspect ratio of their SVG (the renderer
stretches SVGs without keeping it), so every card and button has a picture of its own shape.
The Progress view's two grids, hundreds of cells and heads, go into files of their own (GRID_FILES) that the
view builds into its "Table" and "Families" when it first opens, so a launch does not build them.
Run: python3 tools/make_game_ui.py (writes the files), python3 tools/make_game_ui.py --check (exits 1 when a
committed file differs from what this script makes).
"""
import argparse
import difflib
import json
import math
import os
import sys

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "scenes")
OUT = os.path.join(SCENES, "game_ui.json")
WIDTH = 1080
HEIGHT = 1920
SLIDE = 0.35  # seconds of a panel slide
INK = "#2b2d42"
WHITE = "#ffffff"
CLEAR = "#ffffff00"
MIDDLE_CENTER = 4  # Text.Alignment

# The world camera of game.json ("Main Camera") and the size the game gives it: world y -> screen fraction.
CAMERA_Y = 5
CAMERA_HALF_HEIGHT = 5
# Where the robot stands in the menus (world y): the top of its antenna, its feet, the board under its seat.
ROBOT_TOP_Y = 6.61
ROBOT_FEET_Y = 4.35
SEAT_BOARD_Y = 4.39  # centre of "Robot/Seat/BoxBackground" in game_world.json

TOP = (0.5, 1)
BOTTOM = (0.5, 0)
CENTRE = (0.5, 0.5)
TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)

GREEN = "#06d6a0"
ORANGE = "#ff9f1c"
PINK = "#ff70a6"
BLUE = "#4cc9f0"
YELLOW = "#ffd23f"
DIM = "#14152099"


def at_world(y):
    """The anchor of the screen point that shows world height y (horizontally centred)."""
    return (0.5, 0.5 + (y - CAMERA_Y) / (2 * CAMERA_HALF_HEIGHT))


def rect(anchor=CENTRE, size=(100, 100), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}


def stretch(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (1, 1))


def node(name, pos=(0, 0), components=(), children=(), **extra):
    out = {"name": name, "position": list(pos), "layer": "UI", "components": list(components)}
    if children:
        out["children"] = list(children)
    out.update(extra)
    return out


# The larger-buttons layout gives every target at least 64 dp. A dp is 2.625 canvas units here: the reference
# is a phone 411 dp wide, the same mapping that makes READABLE_FONT about 15 sp.
DP = 2.625
LARGE_TARGET = math.ceil(64 * DP)  # 168


def larger(widget, pos, size):
    """Where `widget` goes, and its size, when the larger-buttons option is on (the game swaps them)."""
    widget["components"].append({"type": "LargerLayout", "largerPosition": list(pos), "largerSize": list(size)})
    return widget


def larger_target(widget, pos=None, width=None):
    """The widget at least LARGE_TARGET square, at `pos` (default: where it is)."""
    size = widget["components"][0]["sizeDelta"]
    return larger(widget, pos or widget["position"], (max(width or size[0], LARGE_TARGET), max(size[1], LARGE_TARGET)))


def group(alpha=1, on=True):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": on, "blocksRaycasts": on}


# No text a child reads is drawn smaller than this (canvas units of the reference, about 15 sp on a phone):
# a label that would need less reflows into more lines of its box instead.
READABLE_FONT = 40


def label(name, pos, size, font, anchor=CENTRE, text="", color=INK, bold=False, outline=None,
          min_font=READABLE_FONT):
    text_component = {"type": "Text", "text": text, "fontSize": font, "minFontSize": min_font, "bestFit": True,
                      "color": color, "alignment": MIDDLE_CENTER, "bold": bold}
    if outline:
        text_component.update({"outlineColor": outline[0], "outlineWidth": outline[1]})
    return node(name, pos, [rect(anchor, size), text_component])


def picture(name, pos, size, sprite, anchor=CENTRE, color=WHITE, catches=False, anchor_max=None):
    image = {"type": "Image", "sprite": sprite, "color": color, "preserveAspect": True, "raycastTarget": catches}
    return node(name, pos, [rect(anchor, size, anchor_max), image])


def card(name, pos, size, sprite, anchor=CENTRE, color=WHITE):
    """A picture stretched to its rect (its SVG has the rect's shape); never takes taps."""
    image = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": False}
    return node(name, pos, [rect(anchor, size), image])


def icon(sprite, size, pos=(0, 0)):
    return picture("Icon", pos, (size, size), sprite)


def button(name, pos, size, method, sprite, anchor=CENTRE, argument=None, text_argument=None, color=WHITE,
           extra=(), children=(), target="GameManager"):
    binding = {"type": "Button", "target": target, "method": method}
    if argument is not None:
        binding["argument"] = argument
    if text_argument is not None:
        binding["textArgument"] = text_argument
    image = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": True}
    return node(name, pos, [rect(anchor, size), image, binding, *extra], list(children))


def icon_button(name, pos, method, icon_sprite, anchor=CENTRE, size=150, argument=None, target="GameManager"):
    """A round orange button with a white symbol."""
    return button(name, pos, (size, size), method, "button_round", anchor, argument=argument, target=target,
                  children=[icon(icon_sprite, size * 0.6, (0, size * 0.03))])


def panel(name, children, shown=False):
    # The game shows and hides panels itself from the first frame; the file starts with the menu alone.
    return node(name, (0, 0), [stretch(), group(1 if shown else 0, shown)], children)


# ---------------------------------------------------------------- main menu

# The robot stands in the middle: the modes frame it on the left, the operations on the right, its speech
# bubble above it and the button that dresses it below.
# The columns' outer edges stay 522 units from the middle: a 21:9 phone's canvas is that narrow.
COLUMN_X = 340  # centre of the side columns from the screen's middle
COLUMN_WIDTH = 364
COLUMN_TOP = 252  # canvas units above the screen's middle where the columns' cards start


def mode_button(name, index, mode, icon_sprite):
    # The game tints this button's own picture white when its mode is chosen and grey otherwise: that
    # picture is the gold frame; the card inside it keeps its colours.
    height, gap = 196, 8
    y = COLUMN_TOP - height / 2 - index * (height + gap)
    # The icon beside the words leaves the card's height to three lines of readable text, with room above,
    # below and beside them.
    return button(name, (-COLUMN_X, y), (COLUMN_WIDTH, height), "ClickChangeGameMode", "mode_frame", argument=mode,
                  children=[card("Card", (0, 0), (COLUMN_WIDTH - 20, 176), "card_mode"),
                            picture("Icon", (-150, 0), (40, 40), icon_sprite),
                            label("Explanation", (20, 4), (280, 148), 40)])


def operation_button(name, index, icon_sprite):
    # The game sets the alpha of this button's group (1 on, 0.6 off): the dark striped slot behind it shows
    # through a switch that is off.
    height, gap = 144, 12
    y = COLUMN_TOP - height / 2 - index * (height + gap)
    # Larger: the column reaches down to just above the slider.
    large_y = COLUMN_TOP - LARGE_TARGET / 2 - index * (LARGE_TARGET + 8)
    large_size = (COLUMN_WIDTH, LARGE_TARGET)
    # The icon above the word gives long words ("Moltiplicazione") the card's whole width.
    switch = button(name, (COLUMN_X, y), (COLUMN_WIDTH, height), "ClickCalculationButton", "card_operation",
                    argument=index, extra=[group()],
                    children=[picture("Icon", (0, 36), (60, 60), icon_sprite),
                              label("Explanation" + name, (0, -30), (COLUMN_WIDTH - 32, 60), 40, bold=True)])
    slot = card(name + "Slot", (COLUMN_X, y), (COLUMN_WIDTH, height), "socket_operation")
    return [larger(slot, (COLUMN_X, large_y), large_size), larger(switch, (COLUMN_X, large_y), large_size)]


def column_title(name, x):
    return label(name, (x, COLUMN_TOP + 34), (COLUMN_WIDTH, 60), 42, bold=True)


def robot_panel():
    # The panel itself draws nothing: its hint sits in a bubble over the robot's head and its title on the
    # button that dresses the robot.
    head, feet = at_world(ROBOT_TOP_Y), at_world(ROBOT_FEET_Y)
    return node("RobotPanel", (0, 0), [stretch(), {"type": "Image", "color": CLEAR, "raycastTarget": False}], [
        card("Bubble", (0, 102), (940, 176), "bubble", head),
        label("Dialogue", (0, 122), (870, 106), 40, head),  # on the bubble's body, above its tail
        label("Title", (CUSTOMIZE_TEXT_X, CUSTOMIZE_Y + 2), (CUSTOMIZE_TEXT_WIDTH, 104), 40, feet, color=WHITE,
              bold=True, outline=(INK, 3)),
    ])


# Below the robot's feet, clear of the board under its seat, and narrower than the gap between the columns;
# its word takes two lines where one is too long.
CUSTOMIZE_Y = -152
CUSTOMIZE_SIZE = (300, 160)
# The word's box starts right of the icon and grows towards the pill's round end: "Robotum" fills it at the
# smallest size where that size rounds up to a whole pixel (2000 x 900).
CUSTOMIZE_TEXT_X = 29
CUSTOMIZE_TEXT_WIDTH = 184
CUSTOMIZE_LARGE_WIDTH = 310  # larger: as tall as a larger target and still clear of the side columns


def menu_panel():
    slider_x, lock_x = -70, 512
    slider = node("DifficultySlider", (slider_x, 420), [
        rect(BOTTOM, (740, 144)),
        {"type": "Slider", "minValue": 1, "maxValue": 30, "wholeNumbers": True, "value": 8,
         "target": "GameManager", "method": "ChangeDifficulty",
         "fill": "slider_fill", "fillColor": WHITE, "fillHeight": 50,
         "handle": "slider_handle", "handleColor": WHITE, "handleSize": [112, 112]}], [
        card("Background2", (0, 0), (740, 50), "slider_track", color="#ffffffbf"),
        # Larger: left of the taller operations column that reaches down beside it.
        larger(label("Text", (-slider_x, 114), (960, 60), 40, bold=True), (-110, 114), (670, 60)),
        # Its own picture is the face the game swaps (spriteLocked / spriteUnlocked).
        larger_target(button("LockButton", (lock_x, 0), (144, 144), "ClickLockDifficultyButton", "icon_unlock")),
    ])
    larger_target(slider)  # its whole box takes a tap or a drag
    feet = at_world(ROBOT_FEET_Y)
    return panel("MenuPanel", shown=True, children=[
        # Their own pictures are the faces the game swaps; each face is a whole round button. Four of them and the
        # language pill share the top row, a little apart.
        # Larger: five targets of at least 168 side by side, the language pill a little narrower; the row fits the
        # 1051 canvas units that a 20:9 phone's screen is wide.
        larger_target(button("SoundButton", (100, -108), (150, 150), "ClickSoundButton", "icon_sound_on", TOP_LEFT),
                      (92, -100)),
        larger_target(button("MusicButton", (262, -108), (150, 150), "ClickMusicButton", "icon_music_on", TOP_LEFT),
                      (264, -100)),
        larger_target(options_button(), (436, -100)),
        larger_target(players_button(), (608, -100)),
        larger_target(progress_button(), (96, -280)),
        larger_target(button("LanguageButton", (-216, -108), (380, 144), "ChangeLanguage", "button_pill_small",
                             TOP_RIGHT, children=[larger(icon("icon_language", 84, (-124, 5)), (-115, 5), (64, 64)),
                                                  larger(label("Text", (50, 5), (238, 100), 40, bold=True),
                                                         (38, 5), (230, 100))]),
                      (-176, -100), width=336),
        # Hidden by the game at its first frame on every platform here.
        button("LeaderboardButton", (-196, -270), (340, 144), "ClickLeaderboardButton", "button_pill_small",
               TOP_RIGHT, children=[icon("icon_trophy", 84, (-108, 5)), label("Text", (44, 5), (210, 100), 40)]),
        icon_button("AchievementButton", (-100, -430), "ClickAchievementButton", "icon_star", TOP_RIGHT),
        # Two lines of score with room above and below them in the card.
        picture("Logo", (0, -262), (462, 150), "logo", TOP),
        card("ScoreCard", (0, -399), (960, 120), "card_wide", TOP),
        picture("HighScoreIcon", (-420, -395), (70, 70), "icon_trophy", TOP),
        label("HighScore", (-196, -399), (360, 100), 40, TOP, bold=True),
        picture("LastScoreIcon", (64, -395), (70, 70), "icon_clock", TOP),
        label("LastScore", (286, -399), (360, 100), 40, TOP),
        larger_target(button("CustomizationButton", (0, CUSTOMIZE_Y), CUSTOMIZE_SIZE, "ClickCustomizationPanel",
                             "button_pill_small", feet, color=ORANGE,
                             children=[icon("icon_customize", 60, (-100, 5))]),
                      width=CUSTOMIZE_LARGE_WIDTH),
        robot_panel(),
        node("GameModes", (0, 0), [stretch()], [
            column_title("Title", -COLUMN_X),
            mode_button("ClassicModeButton", 0, 0, "icon_mode_classic"),
            mode_button("MultipleChoiceButton", 1, 1, "icon_mode_choice"),
            mode_button("TrueFalseButton", 2, 2, "icon_mode_truefalse"),
        ]),
        node("Operations", (0, 0), [stretch()], [
            column_title("Title", COLUMN_X),
            *operation_button("Summation", 0, "icon_plus"),
            *operation_button("Subtraction", 1, "icon_minus"),
            *operation_button("Multiplication", 2, "icon_times"),
            *operation_button("Division", 3, "icon_divide"),
        ]),
        slider,
        button("PlayButton", (0, 160), (570, 190), "ClickStart", "button_wide", BOTTOM,
               children=[icon("icon_play", 124, (0, 7))]),
        store_notice(),
    ])


def store_notice():
    """A line between the slider and the play button that shows only while the scores cannot be saved."""
    notice = label("StoreNotice", (0, 302), (900, 60), 40, BOTTOM, color="#9d2b3c", bold=True)
    notice["components"].append({"type": "StoreNotice"})
    return notice


# ---------------------------------------------------------------- customization

# Three rows of two choosers under the robot, laid out like its body: head and torso, the arms, the legs.
PART_ICONS = ["part_torso", "part_head", "part_arm_left", "part_arm_right", "part_leg_left", "part_leg_right"]
PART_CELLS = {1: (0, 0), 0: (1, 0), 2: (0, 1), 3: (1, 1), 4: (0, 2), 5: (1, 2)}  # organ -> (column, row)
PART_SIZE = (500, 150)
PART_GAP = 16


def organ_chooser(organ):
    column, row = PART_CELLS[organ]
    x = (column - 0.5) * (PART_SIZE[0] + PART_GAP)
    y = -100 - row * (PART_SIZE[1] + PART_GAP)
    large_y = -100 - row * (LARGE_TARGET + 2 * PART_GAP)  # rows apart far enough for the larger arrows
    feet = at_world(ROBOT_FEET_Y)
    return [
        larger(card(f"PartCard-{organ}", (x, y), PART_SIZE, "card_part", feet), (x, large_y),
               (PART_SIZE[0], LARGE_TARGET + PART_GAP)),
        larger_target(icon_button(f"LeftArrow-{organ}", (x - 170, y + 4), "ClickLeftOrganArrow", "icon_arrow_left",
                                  feet, 144, argument=organ), (x - 170, large_y + 4)),
        larger(picture(f"Organ-{organ}", (x, y + 4), (136, 136), PART_ICONS[organ], feet), (x, large_y + 4),
               (136, 136)),
        larger_target(icon_button(f"RightArrow-{organ}", (x + 170, y + 4), "ClickRightOrganArrow",
                                  "icon_arrow_right", feet, 144, argument=organ), (x + 170, large_y + 4)),
    ]


def customization_panel():
    choosers = [widget for organ in range(6) for widget in organ_chooser(organ)]
    modes = [("HighScoreClassic", "icon_mode_classic"), ("HighScoreMultipleChoice", "icon_mode_choice"),
             ("HighScoreTrueFalse", "icon_mode_truefalse")]
    scores = []
    for k, (name, mode_icon) in enumerate(modes):
        x = (k - 1) * 316
        scores += [picture(name + "Icon", (x, -372), (62, 62), mode_icon, TOP),
                   label(name, (x, -500), (306, 190), 40, TOP)]
    return panel("CustomizationPanel", [
        larger_target(icon_button("BackButton", (108, -108), "ClickBackButton", "icon_back", TOP_LEFT), (100, -100)),
        label("Title", (0, -108), (600, 96), 56, TOP, bold=True),
        card("ScoreCard", (0, -410), (960, 420), "card_score", TOP),
        picture("HighScoreTotalIcon", (-290, -272), (84, 84), "icon_trophy", TOP),
        label("HighScoreTotal", (40, -272), (560, 110), 44, TOP, bold=True),
        *scores,
        *choosers,
        button("PlayButton", (0, 160), (570, 190), "ClickStart", "button_wide", BOTTOM,
               children=[icon("icon_play", 124, (0, 7))]),
    ])


# ---------------------------------------------------------------- options

# One row an option, in the order of the game's option list: its picture, its word and a switch. The whole row
# takes the tap, so even a small or unsteady hand finds it.
OPTION_PICTURES = ["option_read_aloud", "option_colour_safe", "option_dyslexic_font", "option_larger_text",
                   "option_left_handed", "option_larger_buttons", "option_school_signs", "option_reduced_motion",
                   "option_softer_sounds", "option_gentle_start"]
OPTION_ROW = (960, 140)
OPTION_GAP = 12
OPTIONS_TOP = -250  # canvas units below the top where the first row starts
# Larger: ten rows of LARGE_TARGET fill the height below the back button.
OPTIONS_LARGE_TOP = -196
OPTIONS_LARGE_GAP = 4


def options_button():
    binding = {"type": "Button", "target": "Canvas/OptionsPanel", "method": "ClickOptionsButton"}
    image = {"type": "Image", "sprite": "button_round", "color": WHITE, "raycastTarget": True}
    return node("OptionsButton", (424, -108), [rect(TOP_LEFT, (150, 150)), image, binding],
                [icon("icon_options", 90, (0, 4))])


def option_row(index, sprite):
    y = OPTIONS_TOP - OPTION_ROW[1] / 2 - index * (OPTION_ROW[1] + OPTION_GAP)
    large_y = OPTIONS_LARGE_TOP - LARGE_TARGET / 2 - index * (LARGE_TARGET + OPTIONS_LARGE_GAP)
    binding = {"type": "Button", "target": "Canvas/OptionsPanel", "method": "ClickOption", "argument": index}
    image = {"type": "Image", "sprite": "card_wide", "color": WHITE, "raycastTarget": True}
    large = {"type": "LargerLayout", "largerPosition": [0, large_y], "largerSize": [OPTION_ROW[0], LARGE_TARGET]}
    return node(f"Row-{index}", (0, y), [rect(TOP, OPTION_ROW), image, binding, large], [
        picture("Icon", (-404, 0), (104, 104), sprite),
        label("Text", (-30, 0), (600, 120), 44, bold=True),
        picture("Switch", (372, 0), (160, 90), "switch_off"),
    ])


def options_panel():
    """Starts one canvas width to the right; the canvas animation slides it in over the menu and back."""
    back = {"type": "Button", "target": "Canvas/OptionsPanel", "method": "ClickOptionsBackButton"}
    back_button = larger_target(node("BackButton", (108, -108), [rect(TOP_LEFT, (150, 150)),
                                                                 {"type": "Image", "sprite": "button_round",
                                                                  "color": WHITE, "raycastTarget": True}, back],
                                     [icon("icon_back", 90, (0, 4))]), (100, -100))
    return node("OptionsPanel", (0, 0), [rect((1, 0), (0, 0), (2, 1)), group(0, False), {"type": "OptionsView"}], [
        node("Back", (0, 0), [stretch(), {"type": "Image", "sprite": "background", "color": WHITE,
                                          "raycastTarget": True}]),
        back_button,
        label("Title", (0, -108), (600, 96), 56, TOP, bold=True),
        *[option_row(k, sprite) for k, sprite in enumerate(OPTION_PICTURES)],
    ])


# ---------------------------------------------------------------- players

# Who is playing: two columns of player cards (a robot head in the player's colour and a name), the buttons that
# change the player in play, then the player's switches and the parents' lock, one row each like the options.
PLAYER_CARD = (500, 150)
PLAYER_GAP = 16
PLAYERS_TOP = -250
PLAYER_BUTTON = (470, 144)
CHOOSER_ROW = (960, 144)  # a row takes a whole finger, like every button
CLEAR_BUTTON = (700, 144)  # wide enough for its second word, "Sure? Tap again"
CHOOSER = "Canvas/PlayersPanel"
LARGE_PLAYER_CARD = (340, LARGE_TARGET)
CHOOSER_LARGE_TOP = -196  # below the larger back button
CHOOSER_LARGE_GAP = 12


def chooser_button(name, pos, method, colour, large_y, size=PLAYER_BUTTON):
    widget = button(name, pos, size, method, "button_pill_small", TOP, color=colour, target=CHOOSER,
                    children=[label("Text", (0, 4), (size[0] - 60, size[1] - 30), 44, bold=True, color=WHITE,
                                    outline=(INK, 3))])
    return larger(widget, (pos[0], large_y), (size[0], LARGE_TARGET))


def players_button():
    """Beside the options: the player in play's robot head in their colour; it opens the chooser."""
    return button("PlayersButton", (582, -108), (144, 144), "ClickPlayersButton", "button_circle", TOP_LEFT,
                  target=CHOOSER, children=[picture("Icon", (0, 2), (104, 104), "robot_head#0")])


def player_card(index):
    column, row = index % 2, index // 2
    x = (column - 0.5) * (PLAYER_CARD[0] + PLAYER_GAP)
    y = PLAYERS_TOP - PLAYER_CARD[1] / 2 - row * (PLAYER_CARD[1] + PLAYER_GAP)
    # Larger, three to a row: eight players, four rows of buttons and switches and the clear button still fit.
    large_column, large_row = index % 3, index // 3
    large_x = (large_column - 1) * (LARGE_PLAYER_CARD[0] + CHOOSER_LARGE_GAP)
    large_y = CHOOSER_LARGE_TOP - LARGE_TARGET / 2 - large_row * (LARGE_TARGET + CHOOSER_LARGE_GAP)
    card_button = button(f"Player-{index}", (x, y), PLAYER_CARD, "ClickPlayer", "card_part", TOP, argument=index,
                         target=CHOOSER, children=[
                             larger(picture("RobotHead", (-180, 0), (116, 116), "robot_head#0"), (-130, 0), (68, 68)),
                             # Larger: the name keeps clear of the card's right edge.
                             larger(label("Name", (60, 0), (340, 120), 48, bold=True), (30, 0), (244, 120))])
    return larger(card_button, (large_x, large_y), LARGE_PLAYER_CARD)


# The larger chooser's rows from the top: three of players, two of buttons, three of switches, then clear.
def chooser_large_y(step):
    players_bottom = CHOOSER_LARGE_TOP - 3 * LARGE_TARGET - 2 * CHOOSER_LARGE_GAP
    return players_bottom - 20 - LARGE_TARGET / 2 - step * (LARGE_TARGET + 20)


def chooser_row(name, y, method, large_y):
    binding = {"type": "Button", "target": CHOOSER, "method": method}
    image = {"type": "Image", "sprite": "card_wide", "color": WHITE, "raycastTarget": True}
    large = {"type": "LargerLayout", "largerPosition": [0, large_y], "largerSize": [CHOOSER_ROW[0], LARGE_TARGET]}
    return node(name, (0, y), [rect(TOP, CHOOSER_ROW), image, binding, large], [
        label("Text", (-90, 0), (720, 120), 44, bold=True),
        picture("Switch", (372, 0), (160, 90), "switch_off"),
    ])


def players_panel():
    back = larger_target(button("BackButton", (108, -108), (150, 150), "ClickPlayersBackButton", "button_round",
                                TOP_LEFT, target=CHOOSER, children=[icon("icon_back", 90, (0, 4))]), (100, -100))
    buttons_y = PLAYERS_TOP - 4 * (PLAYER_CARD[1] + PLAYER_GAP) - 90
    half = PLAYER_BUTTON[0] / 2 + 12
    rows_y = buttons_y - 2 * (PLAYER_BUTTON[1] + 20) - 40
    return node("PlayersPanel", (0, 0), [stretch(), group(0, False), {"type": "PlayerChooser"}], [
        node("Back", (0, 0), [stretch(), {"type": "Image", "sprite": "background", "color": WHITE,
                                          "raycastTarget": True}]),
        back,
        label("Title", (0, -108), (700, 96), 56, TOP, bold=True),
        *[player_card(k) for k in range(8)],
        chooser_button("AddButton", (-half, buttons_y), "ClickAddPlayer", GREEN, chooser_large_y(0)),
        chooser_button("ColourButton", (half, buttons_y), "ClickRobotColour", BLUE, chooser_large_y(0)),
        chooser_button("RenameButton", (-half, buttons_y - PLAYER_BUTTON[1] - 20), "ClickRenamePlayer", ORANGE,
                       chooser_large_y(1)),
        chooser_button("RemoveButton", (half, buttons_y - PLAYER_BUTTON[1] - 20), "ClickRemovePlayer", PINK,
                       chooser_large_y(1)),
        chooser_row("WeakFactsRow", rows_y, "ClickWeakFactsBack", chooser_large_y(2)),
        chooser_row("PractiseRow", rows_y - CHOOSER_ROW[1] - OPTION_GAP, "ClickPractiseWeakFacts", chooser_large_y(3)),
        chooser_row("LockRow", rows_y - 2 * (CHOOSER_ROW[1] + OPTION_GAP), "ClickParentsLock", chooser_large_y(4)),
        # Under the switches, away from the buttons a child taps most.
        chooser_button("ClearButton", (0, rows_y - 3 * (CHOOSER_ROW[1] + OPTION_GAP)), "ClickClearRecord", PINK,
                       chooser_large_y(5), size=CLEAR_BUTTON),
    ])


LOCK = "Canvas/LockPanel"
LOCK_KEY = (200, 144)
LOCK_LARGE_TOP = 82  # the first row of larger keys, just below the answer field


def lock_panel():
    """Drawn over every view: a product for a grown-up to work out and a pad to type it."""
    keys = []
    for slot, (name, method, argument, text) in enumerate(
            [(f"LockKey{d}", "ClickLockKey", d, str(d)) for d in range(1, 10)] +
            [("LockDelete", "ClickLockDelete", None, None), ("LockKey0", "ClickLockKey", 0, "0"),
             ("LockOk", "ClickLockOk", None, "OK")]):
        column, row = slot % 3, slot // 3
        face = icon("icon_delete", 90, (0, 4)) if text is None else \
            label("Text", (0, 4), (180, 110), 64, text=text, bold=True)
        x = (column - 1) * (LOCK_KEY[0] + 16)
        key = button(name, (x, 90 - row * (LOCK_KEY[1] + 16)), LOCK_KEY, method, "key", argument=argument,
                     target=LOCK, children=[face])
        keys.append(larger(key, (x, LOCK_LARGE_TOP - row * (LARGE_TARGET + 8)), (LOCK_KEY[0], LARGE_TARGET)))
    cancel_y = LOCK_LARGE_TOP - 3 * (LARGE_TARGET + 8) - LARGE_TARGET - 8
    panel_node = dimmed_panel("LockPanel", [
        larger(card("Card", (0, 10), (800, 1300), "card_end"), (0, -30), (800, 1380)),
        picture("Lock", (0, 560), (110, 110), "icon_lock", color=BLUE),
        label("ForGrownUps", (0, 450), (700, 70), 40),
        label("Question", (0, 360), (700, 100), 64, bold=True),
        card("AnswerField", (0, 230), (520, 120), "answer_field"),
        label("Answer", (0, 230), (480, 100), 72, bold=True),
        *keys,
        larger(button("CancelButton", (0, -545), (400, 144), "ClickLockCancel", "button_pill_small", color=PINK,
                      target=LOCK, children=[icon("icon_cross", 80, (0, 4))]), (0, cancel_y), (400, LARGE_TARGET)),
    ])
    panel_node["components"].append({"type": "ParentsLock"})
    return panel_node


# ---------------------------------------------------------------- progress

# The mastery map: the times tables (and their divisions) as a 12 x 12 grid under a row and a column of
# numbers, sums and differences as a 3 x 3 grid by the sizes of their terms. A cell's colour and symbol are
# the game's to set; every cell takes a tap and shows its history.
MAP_CELL = 66
MAP_STEP = 70
MAP_TOP = -420  # the numbers' row
FAMILY_CELL = (250, 170)
FAMILY_STEP = (260, 180)
WEEK_BAR_BOTTOM = -1755
PROGRESS_TARGET = "Canvas/ProgressPanel"
OPERATION_ICONS = ["icon_plus", "icon_minus", "icon_times", "icon_divide"]


def progress_button():
    binding = {"type": "Button", "target": PROGRESS_TARGET, "method": "ClickProgressButton"}
    image = {"type": "Image", "sprite": "button_round", "color": WHITE, "raycastTarget": True}
    return node("ProgressButton", (100, -270), [rect(TOP_LEFT, (150, 150)), image, binding],
                [icon("icon_progress", 90, (0, 4))])


def map_cell(name, pos, size, index, font):
    binding = {"type": "Button", "target": PROGRESS_TARGET, "method": "ClickProgressCell", "argument": index}
    image = {"type": "Image", "sprite": "map_cell", "color": WHITE, "raycastTarget": True}
    return node(name, pos, [rect(TOP, size), image, binding], [label("Text", (0, 0), size, font, bold=True)])


def table_cells():
    head = MAP_CELL
    x = lambda column: (column - 5) * MAP_STEP  # column -1 holds the row numbers
    y = lambda row: MAP_TOP - (row + 1) * MAP_STEP
    children = [label("Corner", (x(-1), MAP_TOP), (head, head), 44, TOP, bold=True)]
    children += [label(f"ColumnHead-{k}", (x(k), MAP_TOP), (head, head), 40, TOP, bold=True) for k in range(12)]
    children += [label(f"RowHead-{k}", (x(-1), y(k)), (head, head), 40, TOP, bold=True) for k in range(12)]
    children += [map_cell(f"Cell-{r}-{c}", (x(c), y(r)), (MAP_CELL, MAP_CELL), r * 12 + c, 40)
                 for r in range(12) for c in range(12)]
    return children


def family_cells():
    head_width = 220
    x = lambda column: -390 if column < 0 else -125 + column * FAMILY_STEP[0]
    y = lambda row: MAP_TOP - 60 - row * FAMILY_STEP[1] - FAMILY_CELL[1] / 2
    children = [label(f"ColumnHead-{k}", (x(k), MAP_TOP), (FAMILY_CELL[0], 90), 40, TOP, bold=True)
                for k in range(3)]
    children += [label(f"RowHead-{k}", (x(-1), y(k)), (head_width, FAMILY_CELL[1]), 40, TOP, bold=True)
                 for k in range(3)]
    children += [map_cell(f"Cell-{r}-{c}", (x(c), y(r)), FAMILY_CELL, r * 3 + c, 90)
                 for r in range(3) for c in range(3)]
    return children


# The grids' files (ProgressView::GRID_FILES), each the children of the panel's object of that name.
GRID_FILES = {"Table": ("progress_table.json", table_cells), "Families": ("progress_families.json", family_cells)}


def grid(name):
    """The grid's object in the panel, empty until the view builds its cells into it."""
    return node(name, (0, 0), [stretch()])


def operation_tab(index):
    x = (index - 1.5) * 170
    # 120 tall, so the focus frame round a tab keeps clear of the cheer line above and the map below.
    return button(f"Tab-{index}", (x, -300), (150, 120), "ClickProgressOperation", "button_square", TOP,
                  argument=index, target=PROGRESS_TARGET,
                  children=[picture("Icon", (0, 4), (90, 90), OPERATION_ICONS[index])])


def legend_item(index):
    x, y = (index % 2 - 0.5) * 480, -1495 - (index // 2) * 63
    swatch = node("Swatch", (-190, 0), [rect(CENTRE, (56, 56)),
                                        {"type": "Image", "sprite": "map_cell", "color": WHITE,
                                         "raycastTarget": False}],
                  [label("Text", (0, 0), (56, 56), 40, bold=True)])
    return node(f"Legend-{index}", (x, y), [rect(TOP, (470, 60))],
                [swatch, label("Text", (40, 0), (370, 60), 40)])


# The days' minutes keep a gap between them, so "0 min" of one day never runs into the next day's.
WEEK_DAY_STEP = 130


def week_day(index):
    x = (index - 3) * WEEK_DAY_STEP
    bar = node("Bar", (0, 0), [rect(CENTRE, (70, 8), pivot=(0.5, 0)),
                               {"type": "Image", "sprite": "week_bar", "color": WHITE, "raycastTarget": False}])
    return node(f"Day-{index}", (x, WEEK_BAR_BOTTOM), [rect(TOP, (120, 10))],
                [bar, label("Minutes", (0, -30), (WEEK_DAY_STEP - 8, 50), 40)])


def progress_panel():
    """Starts one canvas width to the right and slides in over the menu like the Options panel."""
    back = {"type": "Button", "target": PROGRESS_TARGET, "method": "ClickProgressBackButton"}
    back_button = node("BackButton", (108, -108), [rect(TOP_LEFT, (150, 150)),
                                                   {"type": "Image", "sprite": "button_round", "color": WHITE,
                                                    "raycastTarget": True}, back],
                       [icon("icon_back", 90, (0, 4))])
    report = button("ReportButton", (-330, 58), (360, 100), "ClickProgressReport", "button_pill_small", BOTTOM,
                    target=PROGRESS_TARGET, color=ORANGE,
                    children=[label("Text", (0, 5), (320, 80), 40, bold=True)])
    return node("ProgressPanel", (0, 0), [rect((1, 0), (0, 0), (2, 1)), group(0, False), {"type": "ProgressView"}], [
        node("Back", (0, 0), [stretch(), {"type": "Image", "sprite": "background", "color": WHITE,
                                          "raycastTarget": True}]),
        back_button,
        label("Title", (0, -108), (600, 96), 56, TOP, bold=True),
        label("Cheer", (0, -192), (960, 70), 44, TOP, bold=True),
        *[operation_tab(k) for k in range(4)],
        grid("Table"),
        grid("Families"),
        # Two lines of a fact asked a hundred times and more, between the grid and the counts.
        label("History", (0, -1342), (980, 98), 40, TOP),
        label("Seen", (-245, -1425), (470, 70), 44, TOP, bold=True),
        label("Mastered", (245, -1425), (470, 70), 44, TOP, bold=True),
        *[legend_item(k) for k in range(4)],
        label("WeekTitle", (0, -1622), (960, 60), 40, TOP, bold=True),
        *[week_day(k) for k in range(7)],
        report,
        label("ReportNotice", (190, 58), (640, 110), 40, BOTTOM),
    ])


# ---------------------------------------------------------------- game

# The answer controls lie on a solid console at the bottom, low enough that the laser (world y 2.2 and
# up) stays in sight above it.
CONSOLE_HEIGHT = 350
KEY_SIZE = (156, 144)
DELETE_WIDTH = 196  # wider than a digit: its word ("Cancella", "Стереть") keeps clear of its edges
KEY_GAP = 10
KEY_ROWS_Y = (96, 250)  # bottom and top row centres above the screen's bottom
# Larger: square keys of LARGE_TARGET, the console and the answer field raised to make room.
LARGE_KEY_SIZE = (LARGE_TARGET, LARGE_TARGET)
LARGE_KEY_ROWS_Y = (96, 274)
# Five digits of LARGE_TARGET, the delete key and their gaps fit the 1051 canvas units of a 20:9 screen; the
# delete key is wider than a digit, so its word ("Cancella", "Стереть") keeps clear of its edges.
LARGE_DELETE_WIDTH = 180
LARGE_KEY_GAP = 5
LARGE_CONSOLE_HEIGHT = 370
LARGE_RISE = 24  # how much higher the answer field stands


def console():
    return larger(node("Console", (0, 0), [rect((0, 0), (0, CONSOLE_HEIGHT), (1, 0), (0.5, 0)),
                                           {"type": "Image", "sprite": "console", "color": WHITE,
                                            "raycastTarget": False}]), (0, 0), (0, LARGE_CONSOLE_HEIGHT))


def key_x(column, key_width=KEY_SIZE[0], delete_width=DELETE_WIDTH, gap=KEY_GAP):
    # six columns, centred as a row: five of digits and the delete key
    left = -(5 * key_width + delete_width + 5 * gap) / 2
    if column == 5:
        return left + 5 * (key_width + gap) + delete_width / 2
    return left + column * (key_width + gap) + key_width / 2


def number_pad():
    keys = []
    for digit in range(10):
        slot = (digit - 1) % 10  # 1..5 on top, 6..9 and 0 below
        column, row = slot % 5, 1 - slot // 5
        key = button(f"Key{digit}", (key_x(column), KEY_ROWS_Y[row]), KEY_SIZE, "PressNumber", "key", BOTTOM,
                     text_argument=str(digit), children=[label("Text", (0, 5), (140, 112), 84, text=str(digit),
                                                               bold=True)])
        large_x = key_x(column, LARGE_TARGET, LARGE_DELETE_WIDTH, LARGE_KEY_GAP)
        keys.append(larger(key, (large_x, LARGE_KEY_ROWS_Y[row]), LARGE_KEY_SIZE))
    delete_y = sum(KEY_ROWS_Y) / 2
    tall = (DELETE_WIDTH, KEY_ROWS_Y[1] - KEY_ROWS_Y[0] + KEY_SIZE[1])
    large_tall = (LARGE_DELETE_WIDTH, LARGE_KEY_ROWS_Y[1] - LARGE_KEY_ROWS_Y[0] + LARGE_TARGET)
    delete = button("DeleteButton", (key_x(5), delete_y), tall, "ClickDeleteButton", "key_tall", BOTTOM,
                    color="#ffd6e0", children=[icon("icon_delete", 104, (0, 44)),
                                               larger(label("Text", (0, -58), (DELETE_WIDTH - 24, 70), 40),
                                                      (0, -58), (LARGE_DELETE_WIDTH - 16, 70))])
    keys.append(larger(delete, (key_x(5, LARGE_TARGET, LARGE_DELETE_WIDTH, LARGE_KEY_GAP), sum(LARGE_KEY_ROWS_Y) / 2),
                       large_tall))
    return node("ClassicMode", (0, 0), [stretch(), group()], [console(), *answer_field(), *keys])


# The typed number's own place, just above the pad: the game moves "AnswerText" onto "AnswerSlot" in
# a classic run, so nothing falls over the digits and they never hide a box. Its top stays below the laser's
# middle (world y 2.2).
ANSWER_FIELD_Y = 410
ANSWER_FIELD_SIZE = (560, 150)  # its light well holds two lines of the first hint


def answer_field():
    frame = node("AnswerField", (0, ANSWER_FIELD_Y), [rect(BOTTOM, ANSWER_FIELD_SIZE),
                                                      {"type": "Image", "sprite": "answer_field", "color": WHITE,
                                                       "raycastTarget": False}])
    slot = node("AnswerSlot", (0, ANSWER_FIELD_Y + 4), [rect(BOTTOM, (470, 100))])
    return [raised(frame), raised(slot), raised(first_box_hint())]


def raised(widget):
    """The widget LARGE_RISE higher in the larger layout, at its own size."""
    x, y = widget["position"]
    return larger(widget, (x, y + LARGE_RISE), widget["components"][0]["sizeDelta"])


# What to do, until the first right answer: written in the empty answer field, where no box's question ever
# falls (the laser burns the boxes above it). The game fills it and shows it while nothing is typed.
def first_box_hint():
    hint = label("FirstBoxHint", (0, ANSWER_FIELD_Y + 5), (ANSWER_FIELD_SIZE[0] - 50, 110), 48, BOTTOM,
                 color="#4a4e69", bold=True)
    hint["components"][1]["enabled"] = False
    return hint


CHOICE_COLOURS = [BLUE, PINK, YELLOW, GREEN]
# Screen fractions of the true/false equation's lane: its plate (2.7 world units under the laser) fits
# between them on a 9:16 screen.
TRUE_FALSE_LANE = (0.25, 0.75)
ZONE_TOP_DROP = 92


def choice_buttons():
    spots = [(-258, 254), (258, 254), (-258, 92), (258, 92)]
    large_spots = [(-258, 274), (258, 274), (-258, 96), (258, 96)]
    return node("MultipleChoiceMode", (0, 0), [stretch(), group()], [console()] + [
        larger_target(button(f"Choice-{k + 1}", spots[k], (500, 150), "ClickMultipleChoiceButton", "button_pill",
                             BOTTOM, argument=k, color=CHOICE_COLOURS[k],
                             children=[label("Text", (0, 6), (440, 112), 84, bold=True)]), large_spots[k])
        for k in range(4)] + [speaker_button()])


def speaker_button():
    # Right of the question on the seat's board, clear of the choices; the question reader shows it while it
    # reads aloud.
    speaker = icon_button("SpeakerButton", (272, 2), "ReadChoices", "icon_read_aloud", at_world(SEAT_BOARD_Y),
                          size=120, target="QuestionReader")
    speaker["active"] = False
    return larger_target(speaker)


def true_false_hints():
    # Pictures only, never raycast targets: a tap on the screen's sides is the answer. The game takes taps left
    # of 40 % and right of 60 % of the width, between 25 % and 85 % of the height; the pictures mark the outer
    # part of those bands only, so the equation on its plate under the laser rises through a lane of its own.
    # Their tops stand below the HUD's spree meter (ZONE_TOP_DROP lower than the band), both alike.
    def zone(name, left, right, colour):
        return node(name, (0, -ZONE_TOP_DROP / 2),
                    [rect((left, 0.25), (-24, -24 - ZONE_TOP_DROP), (right, 0.85)),
                     {"type": "Image", "sprite": "zone", "color": colour, "raycastTarget": False}])
    return node("TrueFalseMode", (0, 0), [stretch(), group()], [
        zone("TrueZone", 0, TRUE_FALSE_LANE[0], "#06d6a0b3"),
        zone("FalseZone", TRUE_FALSE_LANE[1], 1, "#ff5c8ab3"),
        # Low in each zone, beside the girders: the robot hangs higher up, the equation passes between them.
        picture("TrueHint", (0, 0), (150, 150), "badge_check", (TRUE_FALSE_LANE[0] / 2, 0.33)),
        picture("FalseHint", (0, 0), (150, 150), "badge_cross", ((1 + TRUE_FALSE_LANE[1]) / 2, 0.33)),
    ])


# Classic boxes slide in across the top 200 canvas units and then fall within 220 units of the middle.
# The HUD's top edge: at the top of the screen, where choices and true/false have nothing; a classic run lowers
# it by CLASSIC_HUD_DROP (GameManager::CLASSIC_HUD_DROP) into the side columns below the strip where its boxes
# slide in.
HUD_TOP = 20
CLASSIC_HUD_DROP = 186
HUD_WIDTH = 232  # two lines of "Difficulty:" in any language, clear of the pill's rounded corners
# The HUD's words keep off the pill's rounded ends and its shadow: larger text shrinks a little to fit.
HUD_TEXT_SIZE = (HUD_WIDTH - 52, 98)
HUD_X = 126
PAUSE_Y = 214
PAUSE_LARGE_Y = 204  # the larger button still ends above the band where true/false takes its taps


def game_panel():
    red = node("RedMask2", (0, 0), [stretch(), {"type": "RawImage", "color": [1, 0, 0, 0], "raycastTarget": False}])
    return panel("GamePanel", [
        red,
        # The HUD stands in the side columns; in classic below the top strip where the boxes slide in, so a box's
        # label is never under it, neither while it slides nor while it falls down the middle.
        card("ScoreBack", (HUD_X, -HUD_TOP - 62), (HUD_WIDTH, 124), "hud_pill", TOP_LEFT),
        label("Score", (HUD_X, -HUD_TOP - 62), HUD_TEXT_SIZE, 40, TOP_LEFT, bold=True),
        card("DifficultyBack", (HUD_X, -HUD_TOP - 194), (HUD_WIDTH, 124), "hud_pill", TOP_LEFT),
        label("Difficulty", (HUD_X, -HUD_TOP - 194), HUD_TEXT_SIZE, 40, TOP_LEFT),
        # Between the strip the boxes slide in and the band where true/false takes its taps (below 15 % of the
        # height from the top), so a tap on the false side never pauses.
        larger_target(icon_button("PauseButton", (-HUD_X, -PAUSE_Y), "ClickPause", "icon_pause", TOP_RIGHT, size=144),
                      (-HUD_X, -PAUSE_LARGE_Y)),
        spree_meter(),
        gentle_start_badge(),
        number_pad(),
        choice_buttons(),
        true_false_hints(),
        end_card(),
        # The typed answer, and in multiple choice the question, on the board under the robot's seat.
        label("AnswerText", (0, 2), (364, 100), 70, at_world(SEAT_BOARD_Y), bold=True, outline=(WHITE, 6)),
    ])


def gentle_start_badge():
    """Beside the score while the run started gently, so its score is read for what it is."""
    y = -HUD_TOP - 420
    return node("GentleStart", (0, 0), [rect(TOP_LEFT, (0, 0))], [
        # Wider than the score's pill: the word beside the turtle runs to four kana ("ゆっくり") on one line.
        card("Back", (HUD_X + 40, y), (HUD_WIDTH + 80, 104), "hud_pill"),
        picture("Icon", (HUD_X - 64, y), (76, 76), "option_gentle_start"),
        label("Text", (HUD_X + 81, y), (190, 92), 40, bold=True),
    ])


def spree_meter():
    """Right answers in a row: a flame that grows and a groove that fills up to the spree's cap. The game sets
    the fill's right anchor, the flame's scale, the count and the group's alpha."""
    fill = node("Fill", (0, 0), [rect((0, 0), (0, 0), (0, 1)),
                                 {"type": "Image", "sprite": "meter_fill", "color": WHITE, "raycastTarget": False}])
    return node("SpreeMeter", (HUD_X, -HUD_TOP - 314), [rect(TOP_LEFT, (HUD_WIDTH, 90)), group(0.45, False)], [
        node("Track", (36, 0), [rect(CENTRE, (120, 40)),
                                {"type": "Image", "sprite": "meter_track", "color": WHITE, "raycastTarget": False}],
             [fill]),
        picture("Flame", (-62, 6), (84, 84), "icon_flame"),
        label("Count", (-62, -8), (76, 60), 40, color=WHITE, bold=True, outline=(INK, 4)),
    ])


def end_card():
    """The last seconds of a run, after the head flew off: the score, and the record with its trophy when the
    score beat the mode's best. Shown by the game; it never takes taps."""
    return node("EndCard", (0, 0), [stretch(), group(0, False)], [
        card("Card", (0, 260), (800, 560), "card_end"),
        picture("Trophy", (0, 450), (150, 150), "icon_trophy"),
        picture("Star", (0, 450), (130, 130), "icon_star"),  # in the band instead of the trophy, without a record
        label("Score", (0, 230), (700, 220), 84, bold=True),
        label("Record", (0, 70), (700, 110), 64, color=ORANGE, bold=True, outline=(INK, 4)),
    ])


def dimmed_panel(name, children):
    dim = node("Dim", (0, 0), [stretch(), {"type": "Image", "color": DIM, "raycastTarget": True}])
    return panel(name, [dim, *children])


def pill_button(name, pos, method, colour, icon_sprite, size=(560, 168), word=False):
    """With `word`, the icon moves left to make room for the button's word (its "Text", set by the game)."""
    if not word:
        return button(name, pos, size, method, "button_pill", color=colour, children=[icon(icon_sprite, 118, (0, 7))])
    return button(name, pos, size, method, "button_pill", color=colour, children=[
        icon(icon_sprite, 100, (-size[0] / 2 + 90, 7)),
        label("Text", (50, 7), (size[0] - 200, 120), 64, bold=True, color=WHITE, outline=(INK, 4)),
    ])


def key_cap(name, pos, width, text=""):
    """A keyboard key with its name, for the keys that do what the button beside it does."""
    return node(name, pos, [rect(CENTRE, (width, 80)),
                            {"type": "Image", "sprite": "key", "color": "#e9ecef", "raycastTarget": False}],
                [label("Text", (0, 2), (width - 28, 52), 40, text=text, bold=True)])


def pause_panel():
    return dimmed_panel("PausePanel", [
        card("Card", (0, 40), (700, 700), "panel"),
        picture("PauseSymbol", (0, 300), (130, 130), "icon_pause", color=BLUE),
        label("Title", (0, 190), (600, 90), 64, bold=True),
        pill_button("ResumeButton", (0, 50), "ClickPause", GREEN, "icon_resume"),
        pill_button("RestartButton", (0, -150), "ClickRestart", ORANGE, "icon_restart"),
    ])


def continue_panel():
    # Yes and No carry their words; beside Yes, with room between, the keys that take the continue too (hidden
    # where no keyboard is).
    return dimmed_panel("ContinuePanel", [
        card("Card", (0, 40), (760, 760), "panel"),
        picture("Heart", (0, 310), (150, 150), "icon_heart"),
        label("Title", (0, 185), (640, 96), 64, bold=True),
        pill_button("ContinueButton", (-80, 30), "ClickContinueWithExtraLife", GREEN, "icon_play", (460, 168), True),
        node("Keys", (0, 0), [rect(CENTRE, (0, 0))], [
            key_cap("CKey", (265, 76), 90, "C"),
            key_cap("EnterKey", (265, -16), 170),
        ]),
        larger_target(pill_button("DeclineButton", (-80, -170), "ClickDeclineToContinueWithExtraLife", "#ced4da",
                                  "icon_cross", (460, 150), True)),
    ])


# ---------------------------------------------------------------- canvas and its animation

def slide(path, start, end):
    return {"path": path, "property": "position", "keys": [[0, *start], [SLIDE, *end]]}


# The menu and the robot view slide sideways by whole canvas widths (anchors), so on a screen wider than the
# reference the view that left is still all off screen; the game view rises from below by canvas units.
def slide_across(path, start, end):
    return {"path": path, "property": "anchors", "keys": [[0, start, 0, start + 1, 1], [SLIDE, end, 0, end + 1, 1]]}


def canvas_controller():
    home, left, right, below = 0, -1, 1, (0, -600)
    return {
        "default": "Menu",
        "states": {
            "Menu": {"duration": 0, "tracks": [slide_across("MenuPanel", home, home),
                                               slide_across("CustomizationPanel", right, right)]},
            "ToCustomization": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", home, left),
                                                              slide_across("CustomizationPanel", right, home)]},
            "ToMenu": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", left, home),
                                                     slide_across("CustomizationPanel", home, right)]},
            "ToGame": {"duration": SLIDE, "tracks": [slide("GamePanel", below, (0, 0))]},
            "ToOptions": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", home, left),
                                                        slide_across("OptionsPanel", right, home)]},
            "FromOptions": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", left, home),
                                                          slide_across("OptionsPanel", home, right)]},
            "ToProgress": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", home, left),
                                                         slide_across("ProgressPanel", right, home)]},
            "FromProgress": {"duration": SLIDE, "tracks": [slide_across("MenuPanel", left, home),
                                                           slide_across("ProgressPanel", home, right)]},
        },
        "transitions": [
            {"from": "Menu", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "ToMenu", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "ToCustomization", "to": "ToMenu", "trigger": "SwitchMenu"},
            {"from": "Any", "to": "ToGame", "trigger": "SwitchToGame"},
            {"from": "Menu", "to": "ToOptions", "trigger": "SwitchOptions"},
            {"from": "ToMenu", "to": "ToOptions", "trigger": "SwitchOptions"},
            {"from": "FromOptions", "to": "ToOptions", "trigger": "SwitchOptions"},
            {"from": "ToOptions", "to": "FromOptions", "trigger": "SwitchOptions"},
            {"from": "FromOptions", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "Menu", "to": "ToProgress", "trigger": "SwitchProgress"},
            {"from": "ToMenu", "to": "ToProgress", "trigger": "SwitchProgress"},
            {"from": "FromOptions", "to": "ToProgress", "trigger": "SwitchProgress"},
            {"from": "FromProgress", "to": "ToProgress", "trigger": "SwitchProgress"},
            {"from": "ToProgress", "to": "FromProgress", "trigger": "SwitchProgress"},
            {"from": "FromProgress", "to": "ToCustomization", "trigger": "SwitchMenu"},
            {"from": "FromProgress", "to": "ToOptions", "trigger": "SwitchOptions"},
        ],
    }


def scene():
    canvas = {
        "name": "Canvas", "layer": "UI",
        "components": [{"type": "Canvas", "sortingOrder": 0},
                       {"type": "CanvasScaler", "referenceResolution": [WIDTH, HEIGHT], "matchWidthOrHeight": 0,
                        "keepReferenceHeight": True},
                       {"type": "Animator", "controller": canvas_controller()}],
        # Drawn in this order: the game view first, so the menus and dialogs lie on top of it.
        "children": [game_panel(), menu_panel(), customization_panel(), options_panel(), progress_panel(),
                     players_panel(), pause_panel(), continue_panel(), lock_panel()],
    }
    # Only its vertical scale is set by the game (570 playing, 5700 paused); it masks nothing yet.
    mask = {"name": "Mask", "scale": [1, 570, 1], "layer": "UI"}
    return {"objects": [canvas, mask]}


# ---------------------------------------------------------------- writing

# Each object on a line of its own with its components, its children on the lines below it, one level of
# indentation deeper: a change shows as the lines of the objects it touched, and the file parses as fast as
# JSON without indentation (the indentation inside objects had doubled its size).
INDENT = "  "


def one_line(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def object_lines(entry, depth):
    """The lines of a scene object and, below it, of its children."""
    own = one_line({key: value for key, value in entry.items() if key != "children"})
    if not entry.get("children"):
        return [INDENT * depth + own]
    lines = [INDENT * depth + own[:-1] + ',"children":[']
    for k, child in enumerate(entry["children"]):
        lines += object_lines(child, depth + 1)
        if k < len(entry["children"]) - 1:
            lines[-1] += ","
    return lines + [INDENT * depth + "]}"]


def scene_file_text(objects):
    lines = ['{"objects":[']
    for k, entry in enumerate(objects):
        lines += object_lines(entry, 1)
        if k < len(objects) - 1:
            lines[-1] += ","
    return "\n".join(lines + ["]}"]) + "\n"


def files():
    """Every file this script writes, by path, with its text."""
    out = {OUT: scene_file_text(scene()["objects"])}
    for file_name, cells in GRID_FILES.values():
        out[os.path.join(SCENES, file_name)] = scene_file_text(cells())
    return out


def check_file(path, wanted):
    relative = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8") as f:
            committed = f.read()
    except OSError as e:
        print("%s: cannot read it (%s); run python3 tools/make_game_ui.py" % (relative, e.strerror))
        return False
    if committed == wanted:
        print("%s is what the generator makes" % relative)
        return True
    diff = difflib.unified_diff(committed.splitlines(), wanted.splitlines(), relative, "generated", lineterm="")
    print("\n".join(list(diff)[:40]))
    print("%s differs from what the generator makes; run python3 tools/make_game_ui.py and commit it" % relative)
    return False


def check():
    return all([check_file(path, wanted) for path, wanted in files().items()])


def main(argv):
    parser = argparse.ArgumentParser(
        description="Writes or checks resources/scenes/game_ui.json and the Progress grids' files.")
    parser.add_argument("--check", action="store_true", help="only compare the committed files with the generator")
    if parser.parse_args(argv).check:
        return 0 if check() else 1
    for path, text in files().items():
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", os.path.relpath(path))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
