"""What every generator here does with the text it made: print it, write it beside the generator
(--write), or fail when the committed file differs from it (--check, which the test suite runs)."""
import os
import sys


def emit(generator_file, name, text):
    path = os.path.join(os.path.dirname(os.path.abspath(generator_file)), name)
    if "--write" in sys.argv:
        with open(path, "w") as f:
            f.write(text)
    elif "--check" in sys.argv:
        with open(path) as f:
            if f.read() != text:
                generator = os.path.basename(generator_file)
                sys.exit(f"{path} is not what {generator} gives; run it with --write and look at the change")
    else:
        sys.stdout.write(text)
