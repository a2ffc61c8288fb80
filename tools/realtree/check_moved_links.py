#!/usr/bin/env python3
"""Tries hrefwise-cli on real documentation trees as a new user would, and measures it.

For each TREE: copies it twice into WORK (links to files copied as files), moves a share of
the pages and a few images and style sheets of the second copy into one other folder
(`_moved/`, a subfolder for each name met again), runs `hrefwise-cli fix` over that copy
and checks, with an HTML parser of its own, every link of the intact copy that led to a
file: relative and file:// links to files of the tree (links to folders, root-relative
links and web links are outside the measure). Such a link is right when, after the fix,
the same link of the same page (now perhaps in its new place) leads to that file's new
place, or to a file with the very same bytes, with its query as written and its fragment
kept. It then scans the intact copy and counts the records that report a sound link of
that kind as broken.

Trees used so far come from Debian's python3-doc, python-django-doc and ant-doc packages
(apt-get install them; they are not needed to build or test): /usr/share/doc/python3.11/html,
/usr/share/doc/python-django-doc/html and /usr/share/doc/ant.

Usage: check_moved_links.py --cli BUILD/Hrefwise/hrefwise-cli --work DIR [options] TREE...
Exit status 0 when every checked link is right and the intact scans report no sound link,
1 otherwise.
"""

import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
from html.parser import HTMLParser
from urllib.parse import unquote

PAGE_EXTENSIONS = (".htm", ".html", ".shtml")
IMAGE_EXTENSIONS = (".gif", ".png", ".jpg", ".jpeg", ".svg")
URL_ATTRIBUTES = {
    "href", "src", "background", "lowsrc", "data", "action", "formaction", "poster", "cite",
    "xlink:href",
}
SRCSET_ATTRIBUTES = {"srcset", "imagesrcset"}
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]+:")
CSS_URL = re.compile(r"""url\(\s*(?:"([^"]*)"|'([^']*)'|([^)'"\s]*))\s*\)""", re.I)
CSS_IMPORT = re.compile(r"""@import\s+(?:"([^"]*)"|'([^']*)')""", re.I)
REFRESH_URL = re.compile(r"^\s*\d+\s*[;,]\s*url\s*=\s*['\"]?([^'\"]*)", re.I)


def css_links(text):
    links = []
    for pattern in (CSS_URL, CSS_IMPORT):
        for match in pattern.finditer(text):
            value = next(group for group in match.groups() if group is not None)
            links.append((match.start(), value))
    return [value for _, value in sorted(links)]


def srcset_candidates(value):
    """The candidate URLs of a srcset, as HTML reads them."""
    urls = []
    at = 0
    while at < len(value):
        while at < len(value) and (value[at].isspace() or value[at] == ","):
            at += 1
        start = at
        while at < len(value) and not value[at].isspace():
            at += 1
        url = value[start:at]
        if not url:
            break
        if url.endswith(","):
            urls.append(url.rstrip(","))
            continue
        urls.append(url)
        depth = 0  # the descriptors run to the next comma outside parentheses
        while at < len(value) and (value[at] != "," or depth > 0):
            depth += {"(": 1, ")": -1}.get(value[at], 0)
            at += 1
    return urls


class LinkParser(HTMLParser):
    """The URL values of a page in document order, each as (where, value)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.in_style = False

    def handle_starttag(self, tag, attrs):
        self.in_style = tag == "style"
        attributes = dict(attrs)
        for name, value in attrs:
            if value is None:
                continue
            where = f"<{tag} {name}>"
            if name in URL_ATTRIBUTES:
                self.links.append((where, value))
            elif name in SRCSET_ATTRIBUTES:
                self.links.extend((where, url) for url in srcset_candidates(value))
            elif name == "style":
                self.links.extend((where, url) for url in css_links(value))
            elif (name == "content" and tag == "meta" and
                  (attributes.get("http-equiv") or "").lower() == "refresh"):
                match = REFRESH_URL.match(value)
                if match:
                    self.links.append((where, match.group(1).strip()))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        self.in_style = False

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.links.extend(("<style>", url) for url in css_links(data))


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8", errors="surrogateescape")


def links_of(path):
    text = read_text(path)
    if path.lower().endswith(".css"):
        return [("url()", value) for value in css_links(text)]
    parser = LinkParser()
    parser.feed(text)
    parser.close()
    return parser.links


def split_link(value):
    """(path, query, fragment) of a value: the query up to any '#', as written."""
    path, hash_mark, fragment = value.partition("#")
    path, question, query = path.partition("?")
    return path, question + query, hash_mark + fragment


def resolve(page, value, root, listed=None):
    """The file of the tree at `root` that a local link of `page` leads to, with the link's
    query and fragment, or None. With `listed` (relative paths in lower case) a file
    counts when it is listed there, letter case aside, as the file list's rule has it."""
    path, query, fragment = split_link(value.strip())
    if not path:
        return None  # the page itself
    if SCHEME.match(path):
        if not path.lower().startswith("file://"):
            return None
        target = unquote(path[len("file://"):], errors="surrogateescape")
    elif path.startswith("/"):
        return None  # root-relative: outside the measure
    else:
        target = os.path.join(os.path.dirname(page), unquote(path, errors="surrogateescape"))
    target = os.path.normpath(target)
    if not target.startswith(root + os.sep):
        return None
    if listed is not None:
        if os.path.relpath(target, root).lower() not in listed:
            return None
    elif not os.path.isfile(target):
        return None
    return target, query, unquote(fragment, errors="surrogateescape")


def copy_tree(source, target):
    """A copy with links to files as files; links that lead nowhere are left out."""
    def ignore_dangling(folder, names):
        return [n for n in names if not os.path.exists(os.path.join(folder, n))]
    shutil.copytree(source, target, symlinks=False, ignore=ignore_dangling)


def all_files(root):
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(files)


def move_some(root, files, share, images, styles, seed):
    """Moves the chosen files into _moved/; returns {old relative path: new one}."""
    rng = random.Random(seed)
    pages = [f for f in files if f.lower().endswith(PAGE_EXTENSIONS)]
    pictures = [f for f in files if f.lower().endswith(IMAGE_EXTENSIONS)]
    sheets = [f for f in files if f.lower().endswith(".css")]
    chosen = rng.sample(pages, max(1, round(share * len(pages))))
    chosen += rng.sample(pictures, min(images, len(pictures)))
    chosen += rng.sample(sheets, min(styles, len(sheets)))
    moves = {}
    taken = set()
    for old in chosen:
        name = os.path.basename(old)
        folder, n = "_moved", 1
        while os.path.join(folder, name).lower() in taken:
            n += 1
            folder = os.path.join("_moved", f"d{n}")
        new = os.path.join(folder, name)
        taken.add(new.lower())
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        os.rename(os.path.join(root, old), os.path.join(root, new))
        moves[old] = new
    return moves


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode not in (0, 1):
        sys.exit(f"{' '.join(command)} exited with {result.returncode}: "
                 f"{result.stderr.decode(errors='replace')[:2000]}")
    return result.stdout


def check_tree(args, source, work):
    parts = os.path.normpath(os.path.realpath(source)).split(os.sep)
    name = "-".join(parts[-2:])
    intact = os.path.join(work, name, "intact")
    moved = os.path.join(work, name, "moved")
    shutil.rmtree(os.path.join(work, name), ignore_errors=True)
    copy_tree(source, intact)
    copy_tree(intact, moved)
    files = all_files(intact)
    moves = move_some(moved, files, args.share, args.images, args.styles, args.seed)
    original_of = {new: old for old, new in moves.items()}
    # What the file list holds before the fix, as its duplicate rule compares paths.
    listed_after_move = {moves.get(f, f).lower() for f in files}
    modern = ["--modern-links"] if args.modern else []
    run([args.cli, "fix", "--quiet", *modern, *args.cli_option, moved])

    sources = [f for f in files if f.lower().endswith(PAGE_EXTENSIONS + (".css",))]
    checked = right = same_bytes = 0
    wrong = []
    for rel in sources:
        page = os.path.join(intact, rel)
        new_rel = moves.get(rel, rel)
        new_page = os.path.join(moved, new_rel)
        before = links_of(page)
        after = links_of(new_page)
        for i, (where, value) in enumerate(before):
            target = resolve(page, value, intact)
            if target is None:
                continue
            checked += 1
            path, query, fragment = target
            expected = os.path.join(moved, moves.get(os.path.relpath(path, intact),
                                                      os.path.relpath(path, intact)))
            new_value = after[i][1] if i < len(after) and len(after) == len(before) else None
            got = resolve(new_page, new_value, moved) if new_value is not None else None
            if got is not None and got[1] == query and got[2] == fragment:
                if got[0] == os.path.normpath(expected):
                    right += 1
                    continue
                got_rel = os.path.relpath(got[0], moved)
                got_original = os.path.join(intact, original_of.get(got_rel, got_rel))
                if os.path.isfile(got_original) and same_file_bytes(got_original, path):
                    right += 1
                    same_bytes += 1
                    continue
            if resolve(new_page, value, moved, listed_after_move) is not None:
                why = "looks sound after the move"
            elif got is None:
                why = "left broken or emptied"
            elif os.path.basename(got[0]).lower() == os.path.basename(expected).lower():
                why = "another file of the same name"
            else:
                why = "another file"
            wrong.append((why, rel, new_rel, where, value, new_value,
                          os.path.relpath(expected, moved)))

    records = json.loads(run([args.cli, "scan", "--json", "--quiet", *modern, *args.cli_option,
                              intact]))
    # Every record of a sound link counts: it is reported among the broken URLs, whether
    # its proposal leads elsewhere or only writes the same file another way.
    reported = []
    rewritten = []
    for record in records["records"]:
        page = records["files"][record["fileIndex"]]
        found = resolve(page, record["foundText"], intact)
        if found is None or record["newText"] == record["foundText"]:
            continue
        proposed = resolve(page, record["newText"].strip('"'), intact) if record["newText"] else None
        entry = (os.path.relpath(page, intact), record["foundText"], record["newText"])
        if proposed is None or proposed[0] != found[0]:
            reported.append(entry)
        else:
            rewritten.append(entry)

    print(f"== {name}: {len(files)} files, {len([f for f in files if f.lower().endswith(PAGE_EXTENSIONS)])} "
          f"pages; moved {len(moves)} files into _moved/")
    print(f"   links checked {checked}, right {right} ({same_bytes} by the very same bytes), "
          f"wrong {len(wrong)}")
    kinds = {}
    for entry in wrong:
        kinds.setdefault(entry[0], []).append(entry)
    for why, entries in sorted(kinds.items()):
        print(f"   wrong, {why}: {len(entries)}")
        for _, rel, new_rel, where, value, new_value, expected in entries[:args.examples]:
            print(f"     {rel} (now {new_rel}) {where} {value!r} -> {new_value!r}, "
                  f"expected to lead to {expected}")
    print(f"   intact scan: {len(records['records'])} records, {len(reported)} report a sound "
          f"link as broken, {len(rewritten)} propose another way to write a sound link")
    for rel, found, new in reported[:args.examples]:
        print(f"     reported: {rel} {found!r} -> {new!r}")
    for rel, found, new in rewritten[:args.examples]:
        print(f"     rewritten: {rel} {found!r} -> {new!r}")
    return not wrong and not reported and not rewritten


_bytes_cache = {}


def same_file_bytes(a, b):
    def content(path):
        if path not in _bytes_cache:
            with open(path, "rb") as f:
                _bytes_cache[path] = f.read()
        return _bytes_cache[path]
    return content(a) == content(b)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--cli", required=True, help="the hrefwise-cli to try")
    parser.add_argument("--work", required=True, help="a folder for the copies (emptied)")
    parser.add_argument("--share", type=float, default=0.02, help="share of pages moved")
    parser.add_argument("--images", type=int, default=4, help="images moved")
    parser.add_argument("--styles", type=int, default=3, help="style sheets moved")
    parser.add_argument("--seed", type=int, default=13)
    parser.add_argument("--examples", type=int, default=10, help="wrong links shown")
    parser.add_argument("--no-modern", dest="modern", action="store_false",
                        help="leave out --modern-links")
    parser.add_argument("--cli-option", action="append", default=[],
                        help="one more option for both runs of hrefwise-cli")
    parser.add_argument("trees", nargs="+", metavar="TREE")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    ok = True
    for tree in args.trees:
        ok = check_tree(args, tree, os.path.abspath(args.work)) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
