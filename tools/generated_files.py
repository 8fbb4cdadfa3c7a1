"""Writing or checking the files a generator makes: every run writes the same bytes, and with
--check nothing is written and the exit code says whether a file on disk differs."""
import os
import sys


def write_or_check(files, root, tool, check):
    """files maps paths under root to their bytes. Returns the exit code: 1 when checking found a
    file that differs (each named on stderr), else 0."""
    differing = []
    for name, data in sorted(files.items()):
        path = os.path.join(root, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for name in differing:
        print(f"{name} differs from what {tool} writes", file=sys.stderr)
    return 1 if differing else 0


def run(files, tool, args):
    """A generator's command line: an optional root folder (the data set beside tools/ when left
    out) and --check. Returns the exit code of write_or_check."""
    check = "--check" in args
    rest = [a for a in args if a != "--check"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    return write_or_check(files, root, tool, check)
