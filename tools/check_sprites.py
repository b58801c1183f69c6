#!/usr/bin/env python3
"""Checks resources/sprites against what nanosvg can draw and against the folder's README table."""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

SPRITES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sprites")
SVG_NS = "{http://www.w3.org/2000/svg}"
MAX_BYTES = 6 * 1024
# nanosvg ignores these, so a picture relying on them renders wrong in the game.
FORBIDDEN_TAGS = {"text", "tspan", "style", "mask", "clipPath", "filter", "image", "use", "pattern", "foreignObject"}
FORBIDDEN_ATTRS = {"class", "style", "mask", "clip-path", "filter"}
PLACEHOLDERS = ["#ff00ff", "#00ffff", "#ffff00"]
RECOLOURED_PREFIX = "robot_"
PALETTE_COUNT = 10
HEX = re.compile(r"^#[0-9a-f]{6}$")
README_ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|[^|]*\|\s*([^|]*?)\s*\|\s*$")


def local_name(tag):
    return tag[len(SVG_NS):] if tag.startswith(SVG_NS) else tag


def parse_number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def check_size(root, name):
    width, height = parse_number(root.get("width")), parse_number(root.get("height"))
    if width is None or height is None or width <= 0 or height <= 0:
        return [f"{name}: needs numeric width and height"], None
    box = (root.get("viewBox") or "").replace(",", " ").split()
    if [parse_number(v) for v in box] != [0, 0, width, height]:
        return [f"{name}: viewBox must be '0 0 {width:g} {height:g}', got '{' '.join(box)}'"], None
    return [], (width, height)


def check_elements(root, name):
    errors, ids, refs = [], set(), set()
    for element in root.iter():
        tag = local_name(element.tag)
        if tag in FORBIDDEN_TAGS:
            errors.append(f"{name}: <{tag}> is not drawn by the game's rasteriser")
        for attr, value in element.attrib.items():
            if attr in FORBIDDEN_ATTRS:
                errors.append(f"{name}: attribute '{attr}' on <{tag}> is ignored; use plain fill/stroke attributes")
            if "currentColor" in value:
                errors.append(f"{name}: currentColor on <{tag}>")
            refs.update(re.findall(r"url\(#([^)]+)\)", value))
        if element.get("id"):
            ids.add(element.get("id"))
        if tag == "linearGradient":
            errors += check_gradient(element, name)
    errors += [f"{name}: url(#{ref}) points at nothing" for ref in sorted(refs - ids)]
    return errors


def check_gradient(element, name):
    # nanosvg reads a bare number in bounding-box units as pixels, so "1" would span one pixel.
    if element.get("gradientUnits") == "userSpaceOnUse":
        return []
    return [f"{name}: gradient {element.get('id')} {coord}='{element.get(coord)}' must be a percentage"
            for coord in ("x1", "y1", "x2", "y2")
            if element.get(coord) is not None and not element.get(coord).endswith("%")]


def check_text(text, name):
    errors = []
    # nanosvg ends a comment at its first '>', drawing whatever follows.
    for comment in re.findall(r"<!--(.*?)-->", text, flags=re.S):
        if "<" in comment or ">" in comment:
            errors.append(f"{name}: comment contains an angle bracket")
    if not text.lstrip().startswith("<!--"):
        errors.append(f"{name}: should open with a one-line comment saying what it is for")
    if len(text.encode("utf-8")) > MAX_BYTES:
        errors.append(f"{name}: {len(text.encode('utf-8'))} bytes, keep it under {MAX_BYTES}")
    errors += check_placeholders(text, name)
    return errors


def check_placeholders(text, name):
    found = re.findall(r"(?<![0-9a-fA-F])(#(?:ff00ff|00ffff|ffff00))(?![0-9a-fA-F])", text, flags=re.I)
    as_fill = re.findall(r'fill="(#(?:ff00ff|00ffff|ffff00))"', text)
    if not name.startswith(RECOLOURED_PREFIX):
        return [f"{name}: placeholder colour {c} outside a robot part" for c in sorted(set(found))]
    errors = []
    if len(found) != len(as_fill):
        errors.append(f"{name}: placeholders must be written lowercase as fill=\"#rrggbb\" attributes")
    if PLACEHOLDERS[0] not in as_fill:
        errors.append(f"{name}: robot part without the main colour {PLACEHOLDERS[0]}")
    return errors


def check_svg(path):
    name = os.path.basename(path)
    with open(path, encoding="utf-8") as handle:
        text = handle.read()
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"{name}: not valid XML ({error})"], None
    if local_name(root.tag) != "svg":
        return [f"{name}: root element is <{local_name(root.tag)}>, not <svg>"], None
    errors, size = check_size(root, name)
    return errors + check_elements(root, name) + check_text(text, name), size


def read_readme_rows():
    path = os.path.join(SPRITES, "README.md")
    if not os.path.exists(path):
        return None
    rows = {}
    with open(path, encoding="utf-8") as handle:
        for line in handle:
            match = README_ROW.match(line.strip())
            if match:
                rows[match.group(1)] = match.group(2)
    return rows


def check_readme(sizes):
    rows = read_readme_rows()
    if rows is None:
        return ["README.md is missing"]
    errors = [f"README.md lists {f}, which does not exist" for f in sorted(rows)
              if not os.path.exists(os.path.join(SPRITES, f))]
    errors += [f"{f} is not listed in README.md" for f in sorted(sizes) if f not in rows]
    for f, size in sorted(sizes.items()):
        if f in rows and size and rows[f] != f"{size[0]:g} x {size[1]:g}":
            errors.append(f"README.md says {f} is '{rows[f]}', the file is {size[0]:g} x {size[1]:g}")
    return errors


def check_palettes():
    path = os.path.join(SPRITES, "palettes.json")
    try:
        with open(path, encoding="utf-8") as handle:
            data = json.load(handle)
    except (OSError, ValueError) as error:
        return [f"palettes.json: unreadable ({error})"]
    if not isinstance(data, dict) or data.get("placeholders") != PLACEHOLDERS:
        return [f"palettes.json: placeholders must be {PLACEHOLDERS}"]
    sets = data.get("sets")
    if not isinstance(sets, list) or len(sets) != PALETTE_COUNT:
        return [f"palettes.json: needs exactly {PALETTE_COUNT} sets"]
    errors = []
    for index, colours in enumerate(sets):
        if not (isinstance(colours, list) and len(colours) == len(PLACEHOLDERS)
                and all(isinstance(c, str) and HEX.match(c) and c not in PLACEHOLDERS for c in colours)):
            errors.append(f"palettes.json: set {index} must be {len(PLACEHOLDERS)} lowercase #rrggbb colours, none a placeholder")
    if len({json.dumps(s) for s in sets}) != len(sets):
        errors.append("palettes.json: two sets are the same")
    return errors


def main():
    errors, sizes = [], {}
    for name in sorted(os.listdir(SPRITES)):
        if name.endswith(".svg"):
            file_errors, sizes[name] = check_svg(os.path.join(SPRITES, name))
            errors += file_errors
    errors += check_readme(sizes) + check_palettes()
    for error in errors:
        print(error)
    print(f"check_sprites: {len(sizes)} pictures, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
