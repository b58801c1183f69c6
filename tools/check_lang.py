#!/usr/bin/env python3
"""Checks the language files in resources/lang for the entries and shapes the menus rely on."""

import argparse
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

LANGUAGES = ("ENG", "GER", "JAP", "TR", "DUT", "SPA", "POR", "RUS", "KOR", "FR", "ITA")
REFERENCE_LANGUAGE = "ENG"
MENU_COUNT = 27
HINT_COUNT = 8
MODE_ELEMENTS = (22, 23, 24)  # name, line break, explanation
CAPTION_ELEMENTS = (0, 1, 6, 12, 26)  # the game adds the colon or line break itself
BRACKETED_ELEMENTS = (7, 8)  # slider notes appended after the difficulty
DELETE_KEY_ELEMENT = 20
DELETE_KEY_MAX = 8  # "Cancella", the word on an Italian keypad; the key's label shrinks to fit
MODE_NAME_MAX = 14
MODE_EXPLANATION_MAX = 20
HINT_MAX = 60
# The forms a counted text ("+{n} points") needs besides its words (the form "other"), by the CLDR plural rules
# the game applies; "many" covers whole millions in the Romance languages.
PLURAL_FORMS = {"ENG": ("one",), "GER": ("one",), "JAP": (), "TR": ("one",), "DUT": ("one",),
                "SPA": ("one", "many"), "POR": ("one", "many"), "RUS": ("one", "few", "many"), "KOR": (),
                "FR": ("one", "many"), "ITA": ("one", "many")}
NUMBER_MARK = "{n}"
# Game texts the game fills with numbers of its own (not counted, so one form): each mark must stay in place.
FILLED_TEXTS = {"PlayerName": ("{p}",), "LockQuestion": ("{a}", "{b}")}
# The mark the game writes between a number's whole part and its tenths ("2.5 s", "2,5 s").
DECIMAL_MARK_KEY = "DecimalMark"
DECIMAL_MARKS = (".", ",")
# French sets a no-break space (or a narrow one) before these marks, so they never start a line.
FRENCH_HIGH_MARKS = ":!?;"
FRENCH_SPACES = ("\u00a0", "\u202f")
COLONS = (":", "\uff1a")  # ASCII and the full-width one Japanese input produces
# Symbol blocks and private use hold glyphs ordinary fonts lack; astral code points are mostly emoji.
FORBIDDEN_RANGES = ((0x2190, 0x2BFF), (0xE000, 0xF8FF), (0xFE00, 0xFE0F), (0x10000, 0x10FFFF))


def forbidden_character(text):
    for char in text:
        code = ord(char)
        if (code < 0x20 and char != "\n") or any(low <= code <= high for low, high in FORBIDDEN_RANGES):
            return char
    return None


def entry_errors(where, element):
    text = element.text or ""
    errors = []
    if len(element) > 0:
        errors.append(f"{where}: holds child elements; the game reads plain text only")
    if not text:
        errors.append(f"{where}: empty")
    elif text != text.strip(" \t\r\n"):  # a no-break space is typography, kept on purpose
        errors.append(f"{where}: leading or trailing whitespace {text!r}")
    bad = forbidden_character(text)
    if bad is not None:
        errors.append(f"{where}: character U+{ord(bad):04X} that ordinary fonts lack")
    return errors


def menu_errors(texts):
    errors = []
    for index, text in enumerate(texts):
        lines = text.split("\n")
        if index in MODE_ELEMENTS:
            if len(lines) != 2 or not all(lines):
                errors.append(f"menu {index}: needs a name and an explanation on two lines, got {text!r}")
            elif len(lines[0]) > MODE_NAME_MAX or len(lines[1]) > MODE_EXPLANATION_MAX:
                errors.append(f"menu {index}: name over {MODE_NAME_MAX} or explanation over "
                              f"{MODE_EXPLANATION_MAX} characters: {text!r}")
        elif len(lines) != 1:
            errors.append(f"menu {index}: line break where the game expects one line: {text!r}")
        if index in CAPTION_ELEMENTS and any(colon in text for colon in COLONS):
            errors.append(f"menu {index}: caption carries a colon, the game adds it: {text!r}")
        if index in BRACKETED_ELEMENTS and not (text.startswith("(") and text.endswith(")")):
            errors.append(f"menu {index}: slider note must be in brackets: {text!r}")
    if len(texts) > DELETE_KEY_ELEMENT and len(texts[DELETE_KEY_ELEMENT]) > DELETE_KEY_MAX:
        errors.append(f"menu {DELETE_KEY_ELEMENT}: delete key label over {DELETE_KEY_MAX} characters")
    return errors


def hint_errors(texts):
    return [f"hint {index}: over {HINT_MAX} characters or on several lines: {text!r}"
            for index, text in enumerate(texts) if len(text) > HINT_MAX or "\n" in text]


def section(root, path, expected, label, errors):
    elements = root.findall(path)
    if len(elements) != expected:
        errors.append(f"{len(elements)} {label} entries, expected {expected}")
    for index, element in enumerate(elements):
        errors.extend(entry_errors(f"{label} {index}", element))
    return [element.text or "" for element in elements]


def plural_errors(where, element, language):
    """A counted text gives exactly the forms its language needs, each with the number's place."""
    wanted = set(PLURAL_FORMS[language])
    given = {name for name in element.attrib if name != "key"}
    errors = [f"{where}: form '{name}' is not used in {language}" for name in sorted(given - wanted)]
    errors += [f"{where}: needs the form '{name}'" for name in sorted(wanted - given)]
    forms = [element.text or ""] + [element.get(name) for name in sorted(given)]
    errors += [f"{where}: a form without {NUMBER_MARK}: {form!r}" for form in forms if NUMBER_MARK not in form]
    return errors


def game_texts(root, language, errors):
    """The game's own texts by key; each must have a key, words, and appear once."""
    texts = {}
    for index, element in enumerate(root.findall("./Zibbit/Text")):
        key = element.get("key", "")
        where = f"game text {key or index}"
        if not key:
            errors.append(f"{where}: no key")
        elif key in texts:
            errors.append(f"{where}: given twice")
        errors.extend(entry_errors(where, element))
        if NUMBER_MARK in (element.text or "") or len(element.attrib) > 1:
            errors.extend(plural_errors(where, element, language))
        errors.extend(f"{where}: lost its {mark}" for mark in FILLED_TEXTS.get(key, ())
                      if mark not in (element.text or ""))
        if key == DECIMAL_MARK_KEY and (element.text or "") not in DECIMAL_MARKS:
            errors.append(f"{where}: {element.text!r} is neither of {' '.join(DECIMAL_MARKS)}")
        texts[key] = element.text or ""
    return texts


def french_spacing_errors(root):
    errors = []
    for element in root.iter():
        for text in [element.text or ""] + [value for name, value in element.attrib.items() if name != "key"]:
            for at, char in enumerate(text):
                if char in FRENCH_HIGH_MARKS and (at == 0 or text[at - 1] not in FRENCH_SPACES):
                    errors.append(f"no-break space missing before '{char}' in {text!r}")
    return errors


def load(path, language):
    """Returns (menu texts, hint texts, game texts, errors); strict UTF-8 so a file in another encoding fails."""
    try:
        root = ElementTree.fromstring(path.read_bytes().decode("utf-8"))
    except (OSError, UnicodeDecodeError, ElementTree.ParseError) as error:
        return [], [], {}, [f"cannot read: {error}"]
    if root.tag != "Game":
        return [], [], {}, [f"root element is <{root.tag}>, expected <Game>"]
    errors = []
    menu = section(root, "./MainMenu/Element", MENU_COUNT, "menu", errors)
    hints = section(root, "./Hints/Element", HINT_COUNT, "hint", errors)
    texts = game_texts(root, language, errors)
    if language == "FR":
        errors += french_spacing_errors(root)
    return menu, hints, texts, errors + menu_errors(menu) + hint_errors(hints)


def game_text_keys_errors(texts, reference):
    missing = [f"game text {key}: missing, English is shown" for key in reference if key not in texts]
    unknown = [f"game text {key}: not in {REFERENCE_LANGUAGE}.xml, the game never asks for it"
               for key in texts if key not in reference]
    return missing + unknown


def untranslated_hints(hints, reference):
    return [f"hint {index}: same as in {REFERENCE_LANGUAGE}.xml, left untranslated?"
            for index, (text, original) in enumerate(zip(hints, reference)) if text == original]


def main():
    default_dir = pathlib.Path(__file__).resolve().parent.parent / "resources" / "lang"
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", nargs="?", type=pathlib.Path, default=default_dir)
    folder = parser.parse_args().folder

    loaded = {language: load(folder / f"{language}.xml", language) for language in LANGUAGES}
    _, reference_hints, reference_texts, _ = loaded[REFERENCE_LANGUAGE]
    failed = 0
    for language, (_, hints, texts, errors) in loaded.items():
        if language != REFERENCE_LANGUAGE:
            errors = errors + untranslated_hints(hints, reference_hints) + game_text_keys_errors(texts, reference_texts)
        for error in errors:
            print(f"{language}.xml: {error}")
        failed += bool(errors)
    print(f"{len(LANGUAGES) - failed} of {len(LANGUAGES)} language files pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
