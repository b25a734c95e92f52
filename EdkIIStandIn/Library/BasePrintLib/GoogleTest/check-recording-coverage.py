#!/usr/bin/env python3
# Checks that the recording of MdePkg's print library holds a call with every
# format string that the firmware code passes to the print library: a format
# added or changed without recording it again
# (Scripts/record-edk2-print-table.py) fails here.
#
#   check-recording-coverage.py ROOT RECORDING
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

import pathlib
import re
import sys

# The firmware code: the driver, the hook instance, the samples, the firmware
# test application and our library instances.
FOLDERS = ['Feature', 'Library', 'Demo', 'Tests/Firmware/App', 'EdkIIStandIn/Library']

ESCAPES = {'n': '\n', 'r': '\r', 't': '\t', '"': '"', '\\': '\\', "'": "'", '0': '\0'}


def literals(source):
    """The string literals of a C or C++ source, adjacent ones joined, outside comments.

    Yields (text, wide): wide when the literal is u"" or L"" or stands in QUERY_UTF16 ()."""
    i = 0
    pending = None
    while i < len(source):
        if source.startswith('//', i):
            i = source.find('\n', i)
            i = len(source) if i < 0 else i
            continue
        if source.startswith('/*', i):
            i = source.find('*/', i) + 2
            continue
        if source[i] == "'":
            end = i + 1
            while source[end] != "'":
                end += 2 if source[end] == '\\' else 1
            i = end + 1
            continue
        if source[i] == '"':
            wide = i > 0 and source[i - 1] in 'uL' or bool(re.search(r'QUERY_UTF16\s*\(\s*$', source[:i]))
            text = ''
            i += 1
            while source[i] != '"':
                if source[i] == '\\':
                    text += ESCAPES.get(source[i + 1], source[i + 1])
                    i += 2
                else:
                    text += source[i]
                    i += 1
            i += 1
            pending = (pending[0] + text, pending[1] or wide) if pending else (text, wide)
            continue
        if not source[i].isspace() and pending:
            yield pending
            pending = None
        i += 1
    if pending:
        yield pending


def unquote(field):
    text = ''
    i = 1
    while field[i] != '"':
        if field[i] == '\\':
            kind = field[i + 1]
            if kind in 'xu':
                digits = 2 if kind == 'x' else 4
                text += chr(int(field[i + 2:i + 2 + digits], 16))
                i += 2 + digits
            else:
                text += ESCAPES[kind]
                i += 2
        else:
            text += field[i]
            i += 1
    return text


def main():
    root = pathlib.Path(sys.argv[1])
    recorded = set()
    for line in pathlib.Path(sys.argv[2]).read_text(encoding='ascii').splitlines():
        if line and not line.startswith('#'):
            fields = line.split('\t')
            if fields[3] != 'NULL':
                recorded.add((unquote(fields[3]), fields[0] == 'UnicodeSPrint'))
    missing = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob('*')):
            # The print library itself, and host tests, are not its callers in firmware.
            if path.suffix not in ('.c', '.cpp', '.h') or 'BasePrintLib' in path.parts or 'GoogleTest' in path.parts:
                continue
            for text, wide in literals(path.read_text(encoding='utf-8')):
                if '%' in text and (text, wide) not in recorded:
                    missing.append('%s: %s format %r' % (path.relative_to(root), 'UTF-16' if wide else 'ASCII', text))
    if missing:
        print('check-recording-coverage: formats the recording of MdePkg\'s print library does not hold;')
        print('add them to Scripts/MdePkgPrintRecorder/print_cases.py and run Scripts/record-edk2-print-table.py:')
        print('\n'.join('  ' + entry for entry in missing))
        return 1
    print('check-recording-coverage: every format is recorded')
    return 0


if __name__ == '__main__':
    sys.exit(main())
