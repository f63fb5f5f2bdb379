#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A stage's results from the JUnit files that ctest wrote while it ran.

    junit.py STAGE STATUS SECONDS RESULTS SKIPS [FILE]...

Appends one line to RESULTS (stage, status, passed, failed, skipped,
seconds; '-' for counts when no file was written) and one line to SKIPS for
each skipped test (test, why, stage).

ctest marks a GoogleTest skip by its skip expression alone; the reason is
in the test's captured output, which ctest keeps in <system-out>: the lines
between GoogleTest's "file:line: Skipped" and its "[  SKIPPED ]". A program
that ctest runs whole (under Wine, once per program) counts as one test
that passed; the skips inside it are listed with the stage marked '*'.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

RUN = re.compile(r"^\[ RUN      \] (\S+)")
SKIP_AT = re.compile(r": Skipped$")
SKIPPED = re.compile(r"^\[  SKIPPED \] (\S+)")
END = re.compile(r"^\[ +(OK|FAILED) +\] ")


def gtest_skips(output):
    """The GoogleTest tests skipped in a program's output, with their reasons."""
    skips = {}
    current, reason, in_skip = None, [], False
    for line in output.splitlines():
        line = line.rstrip("\r")
        run = RUN.match(line)
        if run:
            current, reason, in_skip = run.group(1), [], False
        elif current and SKIP_AT.search(line):
            in_skip = True
        elif SKIPPED.match(line):
            if current == SKIPPED.match(line).group(1):
                skips[current] = " ".join(reason)
            current, in_skip = None, False
        elif END.match(line):
            current, in_skip = None, False
        elif in_skip and line:
            reason.append(line)
    return skips


def main(stage, status, seconds, results, skip_file, *files):
    passed = failed = skipped = 0
    skips = []
    for name in files:
        try:
            root = ElementTree.parse(name).getroot()
        except (ElementTree.ParseError, OSError) as error:
            print(f"run-tests: {name}: {error}", file=sys.stderr)
            failed += 1
            continue
        for case in root.iter("testcase"):
            # gtest_discover_tests names a parameterised case with its
            # parameter after "  # ", which the program's output leaves out.
            test = case.get("name", "?").split("  # ")[0]
            out = case.find("system-out")
            inner = gtest_skips(out.text or "") if out is not None else {}
            if case.find("failure") is not None or case.get("status") == "fail":
                failed += 1
            elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
                skipped += 1
                reason = inner.get(test)
                if reason is None:
                    # A ctest name may carry a prefix before the GoogleTest name.
                    reason = next((r for g, r in inner.items() if test.endswith("." + g)), "")
                skips.append((test, reason or "(the test gives no reason)", stage))
                continue
            else:
                passed += 1
            skips += [(g, r or "(the test gives no reason)", stage + "*") for g, r in inner.items()]
    with open(results, "a", encoding="utf-8") as out:
        counts = (passed, failed, skipped) if files else ("-", "-", "-")
        print(stage, status, *counts, seconds, sep="\t", file=out)
    with open(skip_file, "a", encoding="utf-8") as out:
        for test, reason, where in skips:
            print(test, " ".join(reason.split()), where, sep="\t", file=out)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
