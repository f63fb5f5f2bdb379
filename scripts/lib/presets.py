#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What CMakePresets.json says of one preset, for the stages.

    presets.py binary-dir CONFIGURE_PRESET
    presets.py environment TEST_PRESET NAME

prints the configure preset's build directory, or the value that the test
preset gives the variable NAME (empty when it gives none), each with the
macros that the presets use expanded and inheritance followed, so that no
stage spells a directory the presets already name.
"""
import json
import os
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load(kind):
    with open(os.path.join(SOURCE_DIR, "CMakePresets.json"), encoding="utf-8") as file:
        return {p["name"]: p for p in json.load(file).get(kind, [])}


def lookup(presets, name, get):
    """The first value that get finds in the preset or, depth first, in those it inherits."""
    preset = presets[name]
    value = get(preset)
    if value is not None:
        return value
    inherits = preset.get("inherits", [])
    for parent in [inherits] if isinstance(inherits, str) else inherits:
        value = lookup(presets, parent, get)
        if value is not None:
            return value
    return None


def expand(text, name):
    return text.replace("${sourceDir}", SOURCE_DIR).replace("${presetName}", name)


def main(query, name, *rest):
    if query == "binary-dir" and not rest:
        value = lookup(load("configurePresets"), name, lambda p: p.get("binaryDir"))
    elif query == "environment" and len(rest) == 1:
        value = lookup(load("testPresets"), name, lambda p: p.get("environment", {}).get(rest[0]))
    else:
        sys.exit(__doc__)
    print(expand(value or "", name))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
