#!/usr/bin/env python3
"""Compares hrefwise-cli check with a link checker of its own on real documentation trees.

For each TREE: copies it into WORK (links to files copied as files), moves a share of its
pages and a few images and style sheets into `_moved/` (as check_moved_links.py does, so
that links break the way they do when a site is rearranged), then checks the copy twice:

  * with `hrefwise-cli check --format=json` (the defaults, modern links on);
  * with the checker below, which reads every page with Python's html.parser (a real HTML
    parser: comments, script and style text, attribute quoting and character references
    as HTML has them), takes the URLs of the link kinds that check covers (the classic tag
    attributes, srcset, media, forms, style attributes, refresh, @import, url() of style
    text and style sheets) and resolves them as a web server serving the tree would.

It prints, per tree, the number of findings of each kind on each side and the findings
that only one side has, grouped by the cause it can name (the rest as "other"), with a few
examples of each. Web links are never fetched by either side.

Trees used so far come from Debian's python3-doc and python-django-doc packages (apt-get
install them; they are needed neither to build nor to test):
/usr/share/doc/python3.11/html and /usr/share/doc/python-django-doc/html.

Usage: compare_check.py --cli BUILD/Hrefwise/hrefwise-cli --work DIR [--share 0.02] TREE...
Exit status 0 when both sides agree on every tree, 1 otherwise.
"""

import argparse
import collections
import json
import os
import posixpath
import re
import shutil
import subprocess
import sys
from html.parser import HTMLParser
from urllib.parse import unquote_to_bytes

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_moved_links import all_files, copy_tree, move_some  # noqa: E402

PAGE_EXTENSIONS = (".htm", ".html", ".shtml")
INDEX_NAMES = ("index.html", "index.htm")
WEB = re.compile(r"^(https?|ftp|gopher)://", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]+:")
CSS_URL = re.compile(r"""url\(\s*(?:"([^"]*)"|'([^']*)'|([^)'"\s]*))\s*\)""", re.I)
CSS_IMPORT = re.compile(r"""@import\s+(?:"([^"]*)"|'([^']*)')""", re.I)
REFRESH_URL = re.compile(r"^\s*\d+(?:\.\d*)?\s*[;,]\s*(?:url\s*=\s*)?['\"]?([^'\"]*)", re.I)

# (tag, attribute) pairs whose value is one URL; None: any tag.
URL_ATTRIBUTES = {
    ("a", "href"), ("area", "href"), ("link", "href"), ("applet", "src"), ("bgsound", "src"),
    ("embed", "src"), ("frame", "src"), ("iframe", "src"), ("img", "src"), ("input", "src"),
    ("script", "src"), ("body", "background"), ("table", "background"),
    ("td", "background"), ("tr", "background"),
    ("source", "src"), ("video", "src"), ("audio", "src"), ("track", "src"),
    ("video", "poster"), ("object", "data"), ("form", "action"), ("button", "formaction"),
    ("input", "formaction"), ("blockquote", "cite"), ("q", "cite"), ("ins", "cite"),
    ("del", "cite"), ("use", "href"), ("image", "href"), ("use", "xlink:href"),
    ("image", "xlink:href"), (None, "xlink:href"),
}
SRCSET_ATTRIBUTES = {("img", "srcset"), ("source", "srcset"), ("link", "imagesrcset")}


def srcset_urls(value):
    urls = []
    for candidate in value.split(","):
        parts = candidate.split()
        if parts:
            urls.append(parts[0])
    return urls


def css_urls(text):
    found = []
    for pattern in (CSS_URL, CSS_IMPORT):
        for match in pattern.finditer(text):
            found.append((match.start(), next(g for g in match.groups() if g is not None)))
    return [url for _, url in sorted(found)]


class PageReader(HTMLParser):
    """The URLs and the anchors of one page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.urls = []
        self.anchors = set()
        self.in_style = False
        self.in_svg = 0

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            if name == "id" or (tag == "a" and name == "name"):
                self.anchors.add(value)
            if (tag, name) in URL_ATTRIBUTES or (None, name) in URL_ATTRIBUTES or (
                    tag == "a" and name == "href"):
                self.urls.append(value)
            elif (tag, name) in SRCSET_ATTRIBUTES:
                self.urls.extend(srcset_urls(value))
            elif name == "style":
                self.urls.extend(css_urls(value))
        if tag == "meta":
            values = dict(attrs)
            if (values.get("http-equiv") or "").lower() == "refresh":
                match = REFRESH_URL.match(values.get("content") or "")
                if match and match.group(1):
                    self.urls.append(match.group(1))
        if tag == "style":
            self.in_style = True

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag == "style":
            self.in_style = False

    def handle_endtag(self, tag):
        if tag == "style":
            self.in_style = False

    def handle_data(self, data):
        if self.in_style:
            self.urls.extend(css_urls(data))


def read_text(path):
    with open(path, "rb") as stream:
        data = stream.read()
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return data.decode("utf-16", errors="replace")
    return data.decode("utf-8", errors="surrogateescape")


class Site:
    def __init__(self, root):
        self.root = root
        self.files = set(all_files(root))
        self.folded = {}
        for f in sorted(self.files):
            self.folded.setdefault(f.lower(), f)
        self.anchors = {}
        self.urls = {}
        for f in sorted(self.files):
            path = os.path.join(root, f)
            if f.lower().endswith(PAGE_EXTENSIONS):
                reader = PageReader()
                reader.feed(read_text(path))
                reader.close()
                self.anchors[f] = reader.anchors
                self.urls[f] = reader.urls
            elif f.lower().endswith(".css"):
                self.urls[f] = css_urls(read_text(path))

    def judge(self, page, url):
        """The finding of one URL of `page` as (kind, url), or None when it is sound or
        is no local link."""
        url = url.strip(" \t\n\r\f")
        before, hash_mark, fragment = url.partition("#")
        if not before:
            return self.judge_anchor(page, page, fragment, url) if hash_mark else None
        if WEB.match(before) or before.startswith("//") or before.lower().startswith("www."):
            return None
        path = before.partition("?")[0]
        absolute = path.lower().startswith("file://")
        if absolute:
            path = path[len("file://"):]
            if path.lower().startswith("localhost/"):
                path = path[len("localhost"):]
        elif SCHEME.match(before):
            return None
        decoded = unquote_to_bytes(path).decode("utf-8", errors="surrogateescape")
        decoded = decoded.replace("\\", "/")
        folder_link = decoded == "" or decoded.endswith("/") or \
            decoded.rsplit("/", 1)[-1] in (".", "..")
        if absolute:
            inside = posixpath.normpath(decoded)
            root = os.path.abspath(self.root)
            if not decoded.startswith("/") or (inside != root and
                                               not inside.startswith(root + "/")):
                return ("outside", url)
            decoded = "/" + posixpath.relpath(inside, root) + ("/" if folder_link else "")
        base = "" if decoded.startswith("/") else posixpath.dirname(page)
        parts = []
        for name in posixpath.join(base, decoded.lstrip("/")).split("/"):
            if name in ("", "."):
                continue
            if name == "..":
                if not parts:
                    return ("outside", url)
                parts.pop()
                continue
            parts.append(name)
        target = "/".join(parts)
        candidates = [posixpath.join(target, n) if target else n for n in INDEX_NAMES] \
            if folder_link else [target]
        for candidate in candidates:
            if candidate in self.files:
                if hash_mark:
                    return self.judge_anchor(page, candidate, fragment, url)
                return None
        for candidate in candidates:
            if candidate.lower() in self.folded:
                return ("case", url)
        return ("broken", url)

    def judge_anchor(self, page, target, fragment, url):
        if not target.lower().endswith(PAGE_EXTENSIONS):
            return None
        name = unquote_to_bytes(fragment).decode("utf-8", errors="surrogateescape")
        if name == "" or name.lower() == "top" or name in self.anchors.get(target, ()):
            return None
        return ("anchor", url)

    def findings(self):
        found = collections.Counter()
        for page, urls in self.urls.items():
            for url in urls:
                finding = self.judge(page, url)
                if finding:
                    found[(page,) + finding] += 1
        return found


def check_findings(cli, root):
    result = subprocess.run([cli, "check", "--format=json", "--quiet", root],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode not in (0, 1):
        sys.exit(f"check exited with {result.returncode}: {result.stderr[:2000]!r}")
    report = json.loads(result.stdout.decode("utf-8", errors="surrogateescape"))
    found = collections.Counter()
    for finding in report["findings"]:
        if finding["kind"] == "orphan":
            continue
        page = os.path.relpath(finding["path"], root)
        found[(page, finding["kind"], finding["url"])] += 1
    return found, report["linksChecked"]


def cause_of(site, item, ours):
    """A name for why only one side reports `item` (page, kind, url)."""
    page, kind, url = item
    path = os.path.join(site.root, page)
    text = read_text(path) if os.path.exists(path) else ""
    quoted = [f'"{url}"', f"'{url}'", f"={url}"]
    at = min((text.find(q) for q in quoted if text.find(q) >= 0), default=-1)
    if at >= 0:
        if text.rfind("<!--", 0, at) > text.rfind("-->", 0, at):
            return "a link inside an HTML comment (check reads tags in comments, as the scan does)"
        lower = text.lower()
        if lower.rfind("<script", 0, at) > lower.rfind("</script", 0, at):
            return "a URL in script text"
    if "{" in url or "}" in url:
        return "a url() argument with braces (the scan's style value ends at '{' or '}')"
    if kind == "anchor" and "%" not in url and "&" in url:
        return "a character reference in a fragment"
    if not ours and any(c.isspace() for c in url.strip()):
        return "a URL with white space inside"
    return "other"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--share", type=float, default=0.02)
    parser.add_argument("--images", type=int, default=5)
    parser.add_argument("--styles", type=int, default=2)
    parser.add_argument("--seed", type=int, default=16)
    parser.add_argument("trees", nargs="+")
    options = parser.parse_args()
    agreed = True
    for n, tree in enumerate(options.trees):
        root = os.path.join(options.work, f"tree{n}")
        if os.path.exists(root):
            shutil.rmtree(root)
        copy_tree(tree, root)
        moves = move_some(root, all_files(root), options.share, options.images,
                          options.styles, options.seed)
        site = Site(root)
        ours = site.findings()
        theirs, checked = check_findings(options.cli, root)
        print(f"{tree}: {len(site.files)} files, {len(moves)} moved, "
              f"check looked at {checked} links")
        for kind in ("broken", "case", "anchor", "outside"):
            mine = sum(c for k, c in ours.items() if k[1] == kind)
            its = sum(c for k, c in theirs.items() if k[1] == kind)
            print(f"  {kind:8} check {its:6}  independent {mine:6}")
        for side, only, other in (("check only", theirs - ours, ours),
                                  ("independent only", ours - theirs, theirs)):
            groups = collections.defaultdict(list)
            for item, count in only.items():
                groups[cause_of(site, item, side == "independent only")].extend([item] * count)
            for cause, items in sorted(groups.items(), key=lambda g: -len(g[1])):
                agreed = False
                print(f"  {side}: {len(items)} x {cause}")
                for page, kind, url in items[:3]:
                    print(f"      {page}: {kind} {url}")
    return 0 if agreed else 1


if __name__ == "__main__":
    sys.exit(main())
