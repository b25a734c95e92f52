# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The test side's statements of the override list (ProductOverrideList.h)
and of the driver's trace messages (DriverTraces.h), read for the Python
checkers from the same lines that the C++ tests include.

A message's log lines are its text split at each "\\n", the last "\\n" ending
the message.
"""

import ast
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))

# What a conversion stands for in a checked log line.
CONVERSION_PATTERNS = {
    "s": r".*",
    "x": r"[0-9A-F]+",
    "g": r"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}",
    "r": r".+",
}
CONVERSION = re.compile(r"%([a-z])")


def _uses(file_name, macro):
    """The arguments of each line of FILE_NAME that uses MACRO, as strings."""
    use = re.compile(r"^" + macro + r" \((.*)\)$")
    with open(os.path.join(HERE, file_name), encoding="utf-8") as handle:
        return [match.group(1) for match in map(use.match, handle.read().splitlines()) if match]


def _string(literal):
    """An ASCII C string literal's text; its escapes (\\n, \\") read as Python's."""
    text = ast.literal_eval(literal.strip())
    if not isinstance(text, str):
        raise ValueError(f"{literal} is no string literal")
    return text


LISTED_PRODUCTS = [_string(name) for name in _uses("ProductOverrideList.h", "TEST_LISTED_PRODUCT")]
NEAR_MISS_PRODUCTS = [_string(name) for name in _uses("ProductOverrideList.h", "TEST_NEAR_MISS_PRODUCT")]


def _traces():
    traces = {}
    for arguments in _uses("DriverTraces.h", "TEST_DRIVER_TRACE"):
        name, level, literal = (part.strip() for part in arguments.split(",", 2))
        traces[name] = (level, _string(literal))
    return traces


# name -> (level, format), as DriverTraces.h states them.
DRIVER_TRACES = _traces()


def trace_text(name, *arguments):
    """The message NAME with each conversion replaced by the next argument."""
    _, form = DRIVER_TRACES[name]
    pieces = CONVERSION.split(form)[::2]
    if len(arguments) != len(pieces) - 1:
        raise TypeError(f"{name} takes {len(pieces) - 1} arguments, not {len(arguments)}")
    text = pieces[0]
    for argument, piece in zip(arguments, pieces[1:]):
        text += str(argument) + piece
    return text


def _lines(text):
    return text[:-1].split("\n") if text.endswith("\n") else text.split("\n")


def trace_lines(name, *arguments):
    """The log lines of the message NAME with ARGUMENTS."""
    return _lines(trace_text(name, *arguments))


def trace_line_patterns(name):
    """One regular expression per log line of the message NAME, whatever its arguments."""
    _, form = DRIVER_TRACES[name]
    patterns = []
    for line in _lines(form):
        pieces = CONVERSION.split(line)
        pattern = "".join(re.escape(piece) if index % 2 == 0 else CONVERSION_PATTERNS[piece]
                          for index, piece in enumerate(pieces))
        patterns.append(re.compile(pattern))
    return patterns
