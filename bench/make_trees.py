#!/usr/bin/env python3
"""Writes the benchmark's trees of files, the same bytes for the same seed and scale.

    python3 bench/make_trees.py [--out /tmp/twinseek-bench] [--seed 1] [--scale 1.0]
                                [--trees T1,T2,T3,T4,T5] [--with-t6]

T1  20,000 files of 1-64 KiB in 100 folders, 10% copies (about 660 MB)
T2  20,000 files all of 4 KiB in 100 folders, 10% copies
T3  200 files of 8-64 MiB in 10 folders, 20% copies (about 7 GB)
T4  one folder of 2,000 identical 1 KiB files (1,999,000 pairs)
T5  100,000 files of 1-4 KiB in 200 folders, 5% copies
T6  one folder of 10,000 identical 1 KiB files (49,995,000 pairs), only with --with-t6

A copy repeats the content of a distinct file chosen at random, in any folder. The scale
multiplies the numbers of files and folders, except for T3, whose file sizes it multiplies
instead (its point is large files). Each tree goes to OUT/<name>; a stamp beside it (not
inside, where the tools would list it) records what was written, so that an unchanged tree is
not written again.
"""

import argparse
import os
import random
import shutil
import sys
from collections import Counter
from dataclasses import dataclass

KIB = 1024
MIB = 1024 * KIB


@dataclass(frozen=True)
class TreeSpec:
    name: str
    files: int
    folders: int
    min_size: int
    max_size: int
    copy_share: float  # share of the files that copy another file
    identical: bool = False  # every file has the same content
    scale_sizes: bool = False  # the scale shrinks the sizes, not the counts


TREES = {
    "T1": TreeSpec("T1", 20_000, 100, 1 * KIB, 64 * KIB, 0.10),
    "T2": TreeSpec("T2", 20_000, 100, 4 * KIB, 4 * KIB, 0.10),
    "T3": TreeSpec("T3", 200, 10, 8 * MIB, 64 * MIB, 0.20, scale_sizes=True),
    "T4": TreeSpec("T4", 2_000, 1, 1 * KIB, 1 * KIB, 0.0, identical=True),
    "T5": TreeSpec("T5", 100_000, 200, 1 * KIB, 4 * KIB, 0.05),
    "T6": TreeSpec("T6", 10_000, 1, 1 * KIB, 1 * KIB, 0.0, identical=True),
}
DEFAULT_TREES = ["T1", "T2", "T3", "T4", "T5"]


@dataclass(frozen=True)
class FilePlan:
    folder: str  # relative to the tree's root
    name: str
    size: int
    content: int  # files of equal content number have equal bytes


def scaled(shape: TreeSpec, scale: float) -> TreeSpec:
    if shape.scale_sizes:
        return TreeSpec(shape.name, shape.files, shape.folders,
                        max(KIB, int(shape.min_size * scale)), max(KIB, int(shape.max_size * scale)),
                        shape.copy_share, shape.identical, True)
    files = max(2, round(shape.files * scale))
    folders = max(1, min(files, round(shape.folders * scale)))
    return TreeSpec(shape.name, files, folders, shape.min_size, shape.max_size, shape.copy_share,
                    shape.identical, False)


def plan_tree(shape: TreeSpec, seed: int) -> list[FilePlan]:
    rng = random.Random(f"{seed}:{shape.name}:plan")
    copies = 0 if shape.identical else int(shape.files * shape.copy_share)
    distinct = 1 if shape.identical else shape.files - copies
    sizes = [rng.randint(shape.min_size, shape.max_size) for _ in range(distinct)]
    if shape.identical:
        contents = [0] * shape.files
    else:
        contents = list(range(distinct)) + [rng.randrange(distinct) for _ in range(copies)]
        rng.shuffle(contents)
    folder_names = [f"d{i:03d}" for i in range(shape.folders)] if shape.folders > 1 else [""]
    return [FilePlan(folder_names[i % len(folder_names)], f"f{i:06d}.bin", sizes[c], c)
            for i, c in enumerate(contents)]


def content_bytes(seed: int, tree: str, content: int, size: int) -> bytes:
    return random.Random(f"{seed}:{tree}:{content}").randbytes(size)


def stamp_text(shape: TreeSpec, seed: int) -> str:
    return f"{shape!r} seed={seed}\n"


def write_tree(out: str, shape: TreeSpec, seed: int) -> str:
    """Writes one tree unless its stamp shows it is there already; returns its root."""
    root = os.path.join(out, shape.name)
    stamp = os.path.join(out, shape.name + ".stamp")
    wanted = stamp_text(shape, seed)
    if os.path.isdir(root) and os.path.isfile(stamp):
        with open(stamp, encoding="utf-8") as f:
            if f.read() == wanted:
                return root
    if os.path.lexists(stamp):
        os.remove(stamp)
    if os.path.isdir(root):
        shutil.rmtree(root)
    plans = plan_tree(shape, seed)
    repeated = {c for c, n in Counter(p.content for p in plans).items() if n > 1}
    written: dict[int, bytes] = {}
    for plan in plans:
        folder = os.path.join(root, plan.folder)
        os.makedirs(folder, exist_ok=True)
        data = written.get(plan.content)
        if data is None:
            data = content_bytes(seed, shape.name, plan.content, plan.size)
            # Keeping a small repeated content spares generating it again for its copies.
            if plan.content in repeated and plan.size <= 64 * KIB:
                written[plan.content] = data
        with open(os.path.join(folder, plan.name), "wb") as f:
            f.write(data)
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(wanted)
    return root


def tree_names(listed: str, with_t6: bool) -> list[str]:
    names = [name.strip().upper() for name in listed.split(",") if name.strip()]
    names += ["T6"] if with_t6 and "T6" not in names else []
    unknown = [name for name in names if name not in TREES]
    if unknown:
        sys.exit(f"unknown trees: {', '.join(unknown)}; the trees are {', '.join(TREES)}")
    return names


def check_out_folder(out: str) -> None:
    repo = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    real = os.path.realpath(out)
    if real == repo or real.startswith(repo + os.sep):
        sys.exit(f"make_trees: {out} is inside the repository; choose a folder outside it")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default="/tmp/twinseek-bench/trees")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--trees", default=",".join(DEFAULT_TREES))
    parser.add_argument("--with-t6", action="store_true")
    args = parser.parse_args()
    names = tree_names(args.trees, args.with_t6)
    check_out_folder(args.out)
    for name in names:
        root = write_tree(args.out, scaled(TREES[name], args.scale), args.seed)
        print(root)


if __name__ == "__main__":
    main()
