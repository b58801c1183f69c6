#!/usr/bin/env python3
"""Plays the same seeded, scripted runs with two game binaries and compares what a child would get from them:
every question box's fields and place, the score and question labels, the game's score and difficulty, the store
keys of the dump and the store file as written. Use it to show that a change leaves the game's runs as they were
(e.g. with the weak-facts switches off):
    python3 tools/compare_runs.py OLD_BINARY NEW_BINARY [--seeds 3 5] [--seconds 40]
Exits 1 when any run differs, naming it.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

MODE_BUTTONS = {0: "ClassicModeButton", 1: "MultipleChoiceButton", 2: "TrueFalseButton"}
LABEL_WORDS = ("Score", "Question", "Choice", "AnswerText")
IGNORED_PANELS = ("Canvas/LockPanel",)  # a panel of the newer game whose labels share those words


def what_a_child_gets(dump):
    seen = []
    for item in dump.get("objects", []):
        path = item.get("path", "")
        components = item.get("components", {})
        if "QuestionPlatform" in components:
            seen.append((path, json.dumps(components["QuestionPlatform"], sort_keys=True), item.get("position")))
        if "GameManager" in components:
            manager = components["GameManager"]
            seen.append(("GameManager", manager.get("currentScore"), manager.get("difficulty")))
        if "Text" in components and any(word in path for word in LABEL_WORDS) \
                and not path.startswith(IGNORED_PANELS):
            seen.append((path, components["Text"].get("text")))
    return seen


def run(binary, seed, mode, seconds):
    folder = tempfile.mkdtemp(prefix="zibbit-compare-")
    script = os.path.join(folder, "run.txt")
    dump = os.path.join(folder, "dump.json")
    with open(script, "w", encoding="utf-8") as out:
        out.write(f"frames 5\npress GameModes/{MODE_BUTTONS[mode]}\nframes 5\npress MenuPanel/PlayButton\n"
                  f"wait {seconds}\ndump {dump}\nquit\n")
    subprocess.run([binary, "--headless", "--seed", str(seed), "--data-dir", folder, "--autoplay", "0.6",
                    "--script", script], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(dump, encoding="utf-8") as f:
        state = json.load(f)
    with open(os.path.join(folder, "zibbit-store.txt"), encoding="utf-8") as f:
        stored = f.read()
    return state.get("frame"), state.get("store"), stored, what_a_child_gets(state)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--seeds", type=int, nargs="+", default=[3, 5])
    parser.add_argument("--seconds", type=float, default=40)
    args = parser.parse_args()
    different = 0
    for seed in args.seeds:
        for mode in MODE_BUTTONS:
            same = run(args.old, seed, mode, args.seconds) == run(args.new, seed, mode, args.seconds)
            print(f"seed {seed} mode {mode}: {'same' if same else 'DIFFERENT'}")
            different += not same
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
