#!/usr/bin/env python3
"""Tries to make hrefwise-cli fix lose a byte, from outside, on real trees.

For each TREE (a folder; `--generate N` adds a site of N pages made by
tools/bench/fix/generate_site.sh) it first learns what one complete `fix` and a second one
after it make of every page, script and style sheet (the "once" and "twice" texts), and
then repeats, each time on a fresh copy of the tree:

- `fix` of the folder and of a symbolic link to it, given together (the same files reached
  twice);
- two `fix` runs at once, the second started up to half a run after the first (--pairs
  times, default 10);
- one `fix` killed with SIGKILL at a random moment of its run (--kills times, default 50).

After each it checks every file: a page, script or style sheet is untouched, or holds the
once text with its original as backup, or (two runs only) holds the twice text with the
once text as backup, or (after a kill) holds its original with a backup of it, never
anything else; every other file is untouched; nothing else is
there but backups and (after a kill) temporary files of the form
.hrefwise-<pid>-<serial>.tmp. Then reverto-cli restores the backups and the tree must be
the last complete state again (after a kill and after the folder-and-link run: the
original; after two runs: each file as it was before the run that rewrote it last). Last,
one more complete `fix` runs, after which no temporary file may be left anywhere.

Trees used: a generated site of 3000 pages and Python's documentation from Debian's
python3-doc package (apt-get install python3-doc; /usr/share/doc/python3.11/html). Neither
is needed to build or test the project.

Usage: fix_safety.py --build BUILD [--generate N] [--pairs K] [--kills K] [--seed S] [TREE...]
Prints one table row per tree and scenario; exit status 0 when nothing was lost, 1 otherwise.
"""

import argparse
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HANDLED = (".htm", ".html", ".shtml", ".css", ".js")
TEMPORARY = re.compile(r"^\.hrefwise-[1-9][0-9]*-(0|[1-9][0-9]*)\.tmp$")


def handled(path):
    return path.lower().endswith(HANDLED)


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def files_of(root):
    """Every file below root (relative paths), links to files included, folder links not."""
    found = []
    for folder, subfolders, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return found


class Tree:
    """A pristine tree and what complete runs make of it."""

    def __init__(self, name, source, work, cli):
        self.name = name
        self.pristine = os.path.join(work, name + "-pristine")
        shutil.copytree(source, self.pristine, symlinks=False)
        self.cli = cli
        self.work = work
        self.original = {path: digest(os.path.join(self.pristine, path))
                         for path in files_of(self.pristine)}
        once = self.copy("once")
        start = time.monotonic()
        self.fix(once)
        self.fix_seconds = time.monotonic() - start
        self.once = self.rewritten(once)
        twice = self.copy("twice", source=once)
        self.fix(twice)
        self.twice = self.rewritten(twice)
        shutil.rmtree(once)
        shutil.rmtree(twice)

    def copy(self, label, source=None):
        target = os.path.join(self.work, self.name + "-" + label)
        if os.path.exists(target):
            shutil.rmtree(target)
        shutil.copytree(source or self.pristine, target, symlinks=True)
        return target

    def fix(self, *paths, wait=True):
        process = subprocess.Popen([self.cli, "fix", "--quiet", *paths],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if wait:
            status = process.wait()
            if status not in (0, 1):
                raise RuntimeError(f"fix {paths} exited with {status}")
        return process

    def rewritten(self, root):
        """The texts of the handled files that the run rewrote (they have a backup)."""
        texts = {}
        for path in self.original:
            if handled(path) and os.path.exists(os.path.join(root, path + ".bak")):
                texts[path] = digest(os.path.join(root, path))
        return texts


def check(tree, root, allowed_states, allow_temporaries, faults, counts):
    """Checks every file of root against the states allowed (a set of names among
    'original', 'once', 'twice') and returns the temporary files found."""
    temporaries = []
    expected = set(tree.original)
    for path in files_of(root):
        if path in expected:
            continue
        base = os.path.basename(path)
        if path.endswith(".bak") and path[:-4] in expected and handled(path[:-4]):
            continue
        if TEMPORARY.match(base):
            temporaries.append(path)
            if not allow_temporaries:
                faults.append(f"{root}: temporary file left: {path}")
            continue
        faults.append(f"{root}: unexpected file: {path}")
    for path in expected:
        full = os.path.join(root, path)
        if not os.path.exists(full):
            faults.append(f"{root}: missing: {path}")
            continue
        text = digest(full)
        backup = os.path.join(root, path + ".bak")
        kept = digest(backup) if os.path.exists(backup) else None
        state = None
        if path in tree.once and text == tree.once[path] and kept == tree.original[path]:
            state = "once"
        elif path in tree.twice and text == tree.twice[path] and kept == tree.once[path]:
            state = "twice"
        elif text == tree.original[path] and kept is None:
            state = "original"
        elif text == tree.original[path] and kept == tree.original[path]:
            state = "backed up"  # killed after the backup's rename, before the name's
        # What no complete run rewrites (other types, empty files) stays as it is.
        if state == "original" and path not in tree.once:
            counts["other"] = counts.get("other", 0) + 1
            continue
        if state is None or state not in allowed_states:
            faults.append(f"{root}: {path}: not a state allowed here ({state or 'other bytes'})")
        else:
            counts[state] = counts.get(state, 0) + 1
    return temporaries


def restore(tree, root):
    status = subprocess.run([tree.reverto, root], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    return status


def check_restored(tree, root, before_restore, faults):
    """After reverto-cli: each file holds what its backup held (the state before the run
    that rewrote it last), and no backup is left."""
    for path in tree.original:
        full = os.path.join(root, path)
        if os.path.exists(full + ".bak"):
            faults.append(f"{root}: backup left after restoring: {path}.bak")
        want = before_restore.get(path, tree.original[path])
        if not os.path.exists(full) or digest(full) != want:
            faults.append(f"{root}: {path} is not the last complete state after restoring")


def states_before_restore(tree, root):
    """What reverto-cli must give back: a backup's content where there is one."""
    wanted = {}
    for path in tree.original:
        backup = os.path.join(root, path + ".bak")
        if os.path.exists(backup):
            wanted[path] = digest(backup)
    return wanted


def finish(tree, root, faults):
    """One more complete run: no temporary file may be left anywhere after it."""
    tree.fix(root)
    for path in files_of(root):
        if TEMPORARY.match(os.path.basename(path)):
            faults.append(f"{root}: temporary file left after a complete run: {path}")


def scenario_folder_and_link(tree, faults):
    counts = {}
    root = tree.copy("run")
    link = root + "-link"
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(root, link)
    tree.fix(root, link)
    check(tree, root, {"once"} if tree.once else {"original"}, False, faults, counts)
    # Files that a complete run does not rewrite (empty ones, say) stay as they are.
    counts_ok = counts.get("once", 0) == len(tree.once)
    if not counts_ok:
        faults.append(f"{root}: {counts.get('once', 0)} of {len(tree.once)} rewritten once")
    wanted = states_before_restore(tree, root)
    restore(tree, root)
    check_restored(tree, root, wanted, faults)
    finish(tree, root, faults)
    os.remove(link)
    shutil.rmtree(root)
    return counts, 0


def scenario_two_at_once(tree, faults, rng):
    counts = {}
    root = tree.copy("run")
    first = tree.fix(root, wait=False)
    # The second starts at once or up to half a run later, so that its scan meets the
    # first one's rewriting at every stage.
    time.sleep(rng.uniform(0, tree.fix_seconds / 2))
    second = tree.fix(root, wait=False)
    for process in (first, second):
        if process.wait() not in (0, 1):
            faults.append(f"{root}: a fix of two at once exited with {process.returncode}")
    check(tree, root, {"original", "once", "twice"}, False, faults, counts)
    wanted = states_before_restore(tree, root)
    restore(tree, root)
    check_restored(tree, root, wanted, faults)
    finish(tree, root, faults)
    shutil.rmtree(root)
    return counts, 0


def scenario_killed(tree, faults, rng):
    counts = {}
    root = tree.copy("run")
    process = tree.fix(root, wait=False)
    time.sleep(rng.uniform(0, tree.fix_seconds * 1.1))
    process.send_signal(signal.SIGKILL)
    process.wait()
    temporaries = check(tree, root, {"original", "backed up", "once"}, True, faults, counts)
    wanted = states_before_restore(tree, root)
    restore(tree, root)
    check_restored(tree, root, wanted, faults)
    finish(tree, root, faults)
    shutil.rmtree(root)
    return counts, len(temporaries)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--generate", type=int, default=0, help="also a generated site of N pages")
    parser.add_argument("--pairs", type=int, default=10)
    parser.add_argument("--kills", type=int, default=50)
    parser.add_argument("--seed", type=int, default=12)
    parser.add_argument("--work", help="where the copies go (default: a temporary folder)")
    parser.add_argument("trees", nargs="*")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    cli = os.path.join(build, "Hrefwise", "hrefwise-cli")
    reverto = os.path.join(build, "Reverto", "reverto-cli")
    here = os.path.dirname(os.path.abspath(__file__))
    work = args.work or tempfile.mkdtemp(prefix="fix-safety-")
    os.makedirs(work, exist_ok=True)
    rng = random.Random(args.seed)

    sources = []
    if args.generate > 0:
        site = os.path.join(work, "generated")
        if os.path.exists(site):
            shutil.rmtree(site)
        subprocess.run([os.path.join(here, "..", "bench", "fix", "generate_site.sh"), site,
                        str(args.generate)], check=True)
        sources.append((f"site{args.generate}", site))
    for index, tree in enumerate(args.trees):
        sources.append((f"tree{index}-" + os.path.basename(os.path.normpath(tree)), tree))

    faults = []
    print(f"{'tree':24} {'scenario':16} {'runs':>5} {'files':>6} {'untouched':>10} "
          f"{'backed up':>10} {'once':>8} {'twice':>8} {'tmp left':>9} {'faults':>7} {'seconds':>8}")
    for name, source in sources:
        tree = Tree(name, source, work, cli)
        tree.reverto = reverto
        handled_files = sum(1 for path in tree.original if handled(path))
        plans = [("folder+link", 1, lambda: scenario_folder_and_link(tree, faults)),
                 ("two at once", args.pairs, lambda: scenario_two_at_once(tree, faults, rng)),
                 ("SIGKILL", args.kills, lambda: scenario_killed(tree, faults, rng))]
        for label, runs, run in plans:
            totals = {}
            temporaries = 0
            before = len(faults)
            start = time.monotonic()
            for _ in range(runs):
                counts, left = run()
                temporaries += left
                for state, n in counts.items():
                    totals[state] = totals.get(state, 0) + n
            seconds = time.monotonic() - start
            print(f"{name:24} {label:16} {runs:5} {handled_files:6} "
                  f"{totals.get('original', 0):10} {totals.get('backed up', 0):10} "
                  f"{totals.get('once', 0):8} "
                  f"{totals.get('twice', 0):8} {temporaries:9} {len(faults) - before:7} "
                  f"{seconds:8.1f}", flush=True)
        shutil.rmtree(tree.pristine)
    for fault in faults[:50]:
        print(fault, file=sys.stderr)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
