"""The command lines of the timed scripts: positional arguments and options that take a value."""

import sys


def split(usage, flags=("--against", "--rounds")):
    """The program's positional arguments and the values of the given options;
    exits with the usage text when no positional argument is given."""
    arguments = sys.argv[1:]
    options = {}
    for flag in flags:
        if flag in arguments:
            at = arguments.index(flag)
            options[flag] = arguments[at + 1]
            del arguments[at:at + 2]
    if not arguments:
        sys.exit(usage)
    return arguments, options
