#!/usr/bin/env python3
"""Makes a web build installable and playable offline: draws the app icons from the game's own SVG and writes the
service worker with the list of the build's files, one revision (a hash of its bytes) per file. Writes into the page
the sizes of the two large downloads, which its loading bar follows, and its own words in every language, and takes
the script's comment lines out of it (web/index.html keeps them for its readers).
usage: tools/web/make_app_files.py BUILD-DIR   (run after every build: a changed file gives a new worker)"""
import hashlib
import json
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parents[2]
ICON_SVG = ROOT / "resources/sprites/app_icon.svg"
WORKER_TEMPLATE = ROOT / "web/service_worker.js"
ICON_SIZES = (192, 512)
MASKABLE_SIZE = 512
MASKABLE_SAFE_ZONE = 0.8      # a launcher may crop a maskable icon to the circle inside its central 80 %
MASKABLE_BACKGROUND = "#5e60ce"  # the icon's own tile colour, to the edges
# Everything the first frame needs; the CJK fonts are fetched (and then kept) only for their language.
FIRST_FILES = ("index.html", "zibbit.js", "zibbit.wasm", "zibbit.data", "manifest.webmanifest", "favicon.svg")
ON_DEMAND_DIRS = ("fonts-cjk",)
DOWNLOAD_BYTES_LINE = re.compile(r"const DOWNLOAD_BYTES = \{[^}]*\};")
LANGUAGE_DIR = ROOT / "resources/lang"
LANGUAGES = ("ENG", "GER", "JAP", "TR", "DUT", "SPA", "POR", "RUS", "KOR", "FR", "ITA")
PAGE_TEXT_PREFIX = "Page"  # the game's own texts that the page shows around the game
PAGE_TEXTS_LINES = re.compile(r"const PAGE_TEXTS = \{.*?\}\};", re.DOTALL)
COMMENT_LINE = re.compile(r"^[ \t]*//.*\n", re.MULTILINE)  # the page holds no template string a line could start in


def draw(svg, size, png):
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(png)],
                   input=svg.encode("utf-8"), check=True)


# The icon shrunk into the safe zone on a full-bleed tile, so no launcher's mask cuts the robot.
def maskable_svg(svg):
    inner = svg[svg.index("<svg"):]
    margin = 256 * (1 - MASKABLE_SAFE_ZONE) / 2
    inner = inner.replace("<svg ", f'<svg x="{margin}" y="{margin}" width="{256 - 2 * margin}" '
                                   f'height="{256 - 2 * margin}" ', 1)
    inner = inner.replace(' width="256" height="256"', "", 1)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<rect width="256" height="256" fill="{MASKABLE_BACKGROUND}"/>{inner}</svg>')


def draw_icons(build):
    icons = build / "icons"
    icons.mkdir(exist_ok=True)
    svg = ICON_SVG.read_text(encoding="utf-8")
    for size in ICON_SIZES:
        draw(svg, size, icons / f"icon-{size}.png")
    draw(maskable_svg(svg), MASKABLE_SIZE, icons / f"icon-maskable-{MASKABLE_SIZE}.png")
    return sorted(icons.glob("*.png"))


def page_texts(language):
    game = ElementTree.parse(LANGUAGE_DIR / f"{language}.xml").getroot()
    return {entry.get("key"): entry.text or "" for entry in game.iterfind("Zibbit/Text")
            if entry.get("key", "").startswith(PAGE_TEXT_PREFIX)}


def write_into_page(page, pattern, value, what):
    text, count = pattern.subn(lambda _: value, page.read_text(encoding="utf-8"))
    if count != 1:
        sys.exit(f"make_app_files: {page} has no place for {what}")
    page.write_text(text, encoding="utf-8")


def write_page_facts(build):
    page = build / "index.html"
    sizes = (f"const DOWNLOAD_BYTES = {{wasm: {(build / 'zibbit.wasm').stat().st_size}, "
             f"data: {(build / 'zibbit.data').stat().st_size}}};")
    write_into_page(page, DOWNLOAD_BYTES_LINE, sizes, "the sizes of its downloads")
    texts = {language: page_texts(language) for language in LANGUAGES}
    write_into_page(page, PAGE_TEXTS_LINES, f"const PAGE_TEXTS = {json.dumps(texts, ensure_ascii=False)};",
                    "its words")
    page.write_text(COMMENT_LINE.sub("", page.read_text(encoding="utf-8")), encoding="utf-8")


def revision(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()[:16]


def listing(build, paths):
    return [[path.relative_to(build).as_posix(), revision(path)] for path in paths]


def write_worker(build, first, on_demand):
    build_id = hashlib.sha256(json.dumps([first, on_demand]).encode()).hexdigest()[:16]
    worker = WORKER_TEMPLATE.read_text(encoding="utf-8")
    for name, value in (("__FILES__", first), ("__ON_DEMAND__", on_demand), ("__BUILD__", build_id)):
        worker = worker.replace(name, json.dumps(value))
    (build / "sw.js").write_text(worker, encoding="utf-8")
    return build_id


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    missing = [name for name in FIRST_FILES if not (build / name).is_file()]
    if missing:
        sys.exit(f"make_app_files: {build} lacks {', '.join(missing)}: build it first (tools/web/build.sh)")
    write_page_facts(build)  # before the page's revision is taken
    icons = draw_icons(build)
    first = listing(build, [build / name for name in FIRST_FILES] + icons)
    on_demand = listing(build, sorted(p for d in ON_DEMAND_DIRS for p in (build / d).glob("*") if p.is_file()))
    build_id = write_worker(build, first, on_demand)
    print(f"app files: {len(first)} files precached, {len(on_demand)} on demand, build {build_id}")


if __name__ == "__main__":
    main()
