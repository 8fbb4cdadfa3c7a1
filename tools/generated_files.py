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
