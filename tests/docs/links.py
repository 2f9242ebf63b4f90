#!/usr/bin/env python3
"""Checks that every relative link in ROOT/README.md and ROOT/docs/*.md resolves.

A link [text](target) resolves when target, taken from the linking file's
folder, names an existing file or folder, and its #anchor, if any, names a
heading of the Markdown file it points to (GitHub's rule: lower case, spaces
to hyphens, punctuation dropped, repeats numbered -1, -2, ...). Links to
other schemes (http:, mailto: ...) are not followed. Code blocks and code
spans hold no links. Prints each broken link and a summary; exit status 1
when any link is broken.

Usage: links.py ROOT
"""
import os
import re
import sys

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
LIST_ITEM = re.compile(r"^\s*(?:[-*+]|\d+[.)])\s")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")


def prose_lines(path):
    """(line number, text, text without code spans) of the lines outside code blocks."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    fence = None
    in_list = False
    previous_blank = True
    in_code = False
    for number, line in enumerate(lines, 1):
        if fence:
            if line.strip().startswith(fence):
                fence = None
            continue
        m = FENCE.match(line)
        if m:
            fence = m.group(1)
            continue
        blank = not line.strip()
        indent = len(line) - len(line.lstrip(" "))
        if in_code and (blank or indent >= 4):
            continue
        in_code = False
        if not blank and indent >= 4 and previous_blank and not in_list:
            in_code = True
            continue
        if LIST_ITEM.match(line):
            in_list = True
        elif not blank and indent == 0 and previous_blank:
            in_list = False
        previous_blank = blank
        yield number, line, re.sub(r"(`+).*?\1", "", line)


def slug(heading):
    text = re.sub(r"[`*_]|<[^>]*>", "", heading.strip().lower())
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path, cache={}):
    if path not in cache:
        seen = {}
        found = set()
        for _, line, _ in prose_lines(path):
            m = re.match(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$", line)
            if not m:
                continue
            base = slug(m.group(1))
            n = seen.get(base, 0)
            seen[base] = n + 1
            found.add(base if n == 0 else f"{base}-{n}")
        cache[path] = found
    return cache[path]


def check(root):
    files = [os.path.join(root, "README.md")]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        files += sorted(os.path.join(docs, n) for n in os.listdir(docs) if n.endswith(".md"))
    resolved = broken = 0
    for path in files:
        for number, _, line in prose_lines(path):
            for target in LINK.findall(line):
                if re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
                    continue
                where, _, anchor = target.partition("#")
                dest = os.path.normpath(os.path.join(os.path.dirname(path), where)) if where else path
                problem = None
                if not os.path.exists(dest):
                    problem = "no such file"
                elif anchor and dest.endswith(".md") and anchor not in anchors(dest):
                    problem = f"no heading #{anchor} in {os.path.relpath(dest, root)}"
                if problem:
                    broken += 1
                    print(f"{os.path.relpath(path, root)}:{number}: {target}: {problem}")
                else:
                    resolved += 1
    print(f"links: {resolved} resolved, {broken} broken")
    return broken == 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(0 if check(sys.argv[1]) else 1)
