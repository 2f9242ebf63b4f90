#!/usr/bin/env python3
"""Checks that every relative link in ROOT/README.md and ROOT/docs/*.md resolves,
and that the README's layout tree is true of the tree.

A link [text](target) resolves when target, taken from the linking file's
folder, names an existing file or folder, and its #anchor, if any, names a
heading of the Markdown file it points to (GitHub's rule: lower case, spaces
to hyphens, punctuation dropped, repeats numbered -1, -2, ...). Links to
other schemes (http:, mailto: ...) are not followed. Code blocks and code
spans hold no links.

The layout tree is the indented block under the README's "## Layout": every
name in it (a folder ending in "/", or a file) must exist where its
indentation puts it, and every folder and source file at the top of bigint/
must be named there. Prints each fault and a summary; exit status 1 when
there is any.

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


def layout_faults(root):
    """The faults of the README's layout tree; none when it has no such section."""
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        text = f.read()
    if "\n## Layout\n" not in text:
        return []
    block = text.split("\n## Layout\n", 1)[1].split("\n## ", 1)[0]
    faults = []
    named = {}  # folder relative to root -> names listed inside it
    parents = []  # (indent, folder) of the enclosing folders
    for line in block.split("\n"):
        if not line.startswith("    ") or not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        while parents and parents[-1][0] >= indent:
            parents.pop()
        where = parents[-1][1] if parents else ""
        # Names come first, two or more spaces before the description; a line
        # of description alone (deeper than any name) names nothing.
        names = re.split(r"\s{2,}", line.strip())[0].split(" ")
        if not all(re.fullmatch(r"[\w.+-]+/?", n) for n in names):
            continue
        for n in names:
            path = os.path.join(where, n.rstrip("/"))
            if not os.path.exists(os.path.join(root, path)):
                faults.append(f"README.md layout: {path} does not exist")
            named.setdefault(where, set()).add(n.rstrip("/"))
            if n.endswith("/") and len(names) == 1:
                parents.append((indent, path))
    top = os.path.join(root, "bigint")
    if os.path.isdir(top):
        for n in sorted(os.listdir(top)):
            full = os.path.join(top, n)
            shown = os.path.isdir(full) or n.endswith((".h", ".cpp", ".inc"))
            if shown and n not in named.get("bigint", set()):
                faults.append(f"README.md layout: bigint/{n} is not named")
    return faults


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
    faults = layout_faults(root)
    for fault in faults:
        print(fault)
    print(f"links: {resolved} resolved, {broken} broken; layout: {len(faults)} faults")
    return broken == 0 and not faults


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(0 if check(sys.argv[1]) else 1)
