#!/usr/bin/env python3
# Records what MdePkg's BasePrintLib prints for the print cases of
# Scripts/MdePkgPrintRecorder/print_cases.py, so that the host tests can hold
# our print library to it byte for byte.
#
#   Scripts/record-edk2-print-table.py EDK2_DIR [--output FILE]
#
# Builds a small recorder program for the host (clang) against the print
# library and the BaseLib pieces it calls, compiled from EDK2_DIR's own
# sources in a scratch directory outside both trees, runs every case through
# it and writes the recording (by default the one the host tests read).
# Nothing of EDK II is copied: the recording holds only inputs and outputs,
# with the EDK II commit they came from. Re-running it against a newer EDK II
# shows any drift as a change to the recording.
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

import argparse
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
RECORDER = ROOT / 'Scripts' / 'MdePkgPrintRecorder'
DEFAULT_OUTPUT = ROOT / 'EdkIIStandIn' / 'Library' / 'BasePrintLib' / 'GoogleTest' / 'MdePkgPrintRecording.txt'

sys.dont_write_bytecode = True
sys.path.insert(0, str(RECORDER))
import print_cases  # noqa: E402

# The EDK II sources the recorder links: the print library and the BaseLib
# routines it calls (64-bit division, unaligned reads, bounded string lengths).
EDK2_SOURCES = [
    'MdePkg/Library/BasePrintLib/PrintLib.c',
    'MdePkg/Library/BasePrintLib/PrintLibInternal.c',
    'MdePkg/Library/BaseLib/SafeString.c',
    'MdePkg/Library/BaseLib/String.c',
    'MdePkg/Library/BaseLib/Math64.c',
    'MdePkg/Library/BaseLib/DivU64x32Remainder.c',
    'MdePkg/Library/BaseLib/Unaligned.c',
]
RECORDER_SOURCES = ['PrintRecorder.c', 'RecorderDebugLib.c']
GUARD_BYTES = 16
CANARY = 0xA5
MAX_SHOWN = 4096


def fail(message):
    print('record-edk2-print-table: ' + message, file=sys.stderr)
    sys.exit(1)


def pcd_default(edk2, name):
    dec = (edk2 / 'MdePkg' / 'MdePkg.dec').read_text(encoding='utf-8', errors='replace')
    match = re.search(r'gEfiMdePkgTokenSpaceGuid\.%s\|(\w+)\|' % name, dec)
    if not match:
        fail('MdePkg.dec declares no %s' % name)
    return int(match.group(1), 0)


def edk2_commit(edk2):
    try:
        sha = subprocess.run(['git', '-C', str(edk2), 'rev-parse', 'HEAD'], check=True, capture_output=True,
                             text=True).stdout.strip()
        subject = subprocess.run(['git', '-C', str(edk2), 'log', '-1', '--format=%s'], check=True,
                                 capture_output=True, text=True).stdout.strip()
        dirty = subprocess.run(['git', '-C', str(edk2), 'status', '--porcelain', '--', 'MdePkg'], check=True,
                               capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return 'unknown (not a git tree)', ''
    return sha + (' (MdePkg modified)' if dirty else ''), subject


def build_recorder(edk2, scratch, compiler):
    mde = edk2 / 'MdePkg'
    flags = ['-O1', '-g', '-fno-builtin', '-fshort-wchar', '-ffunction-sections', '-fdata-sections',
             '-DEFIAPI=__attribute__((ms_abi))',
             '-D_PCD_GET_MODE_32_PcdMaximumAsciiStringLength=%dU' % pcd_default(edk2, 'PcdMaximumAsciiStringLength'),
             '-D_PCD_GET_MODE_32_PcdMaximumUnicodeStringLength=%dU' % pcd_default(edk2, 'PcdMaximumUnicodeStringLength'),
             '-I', str(mde / 'Include'), '-I', str(mde / 'Include' / 'X64'),
             '-I', str(mde / 'Library' / 'BasePrintLib'), '-I', str(mde / 'Library' / 'BaseLib'),
             '-I', str(RECORDER)]
    objects = []
    for source in EDK2_SOURCES:
        path = edk2 / source
        if not path.is_file():
            fail('%s is missing in %s' % (source, edk2))
        objects.append(compile_one(compiler, flags + ['-w'], path, scratch))
    for source in RECORDER_SOURCES:
        objects.append(compile_one(compiler, flags + ['-Wall', '-Werror', '-Wno-unused-parameter'],
                                   RECORDER / source, scratch))
    objects.append(compile_one(compiler, ['-O1', '-Wall', '-Werror'], RECORDER / 'RecorderHost.c', scratch))
    program = scratch / 'PrintRecorder'
    run([compiler, '-fuse-ld=lld', '-Wl,--gc-sections', '-o', str(program)] + [str(o) for o in objects])
    return program


def compile_one(compiler, flags, source, scratch):
    target = scratch / (source.stem + '.o')
    run([compiler] + flags + ['-c', str(source), '-o', str(target)])
    return target


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        fail('failed: %s\n%s%s' % (' '.join(command), result.stdout, result.stderr))


# ---- Writing cases for the recorder and results for the recording ----

def format_bytes(case):
    if case.format is None:
        return None
    if case.function == 'AsciiSPrint':
        return case.format.encode('latin-1') + b'\0'
    return case.format.encode('utf-16-le') + b'\0\0'


def recorder_line(case):
    fmt = format_bytes(case)
    fields = ['A' if case.function == 'AsciiSPrint' else 'U', str(case.buffer_size()),
              'null' if case.null_buffer else 'buffer', '-' if fmt is None else fmt.hex()]
    for arg in case.args:
        if arg is None:
            fields.append('n:')
        elif isinstance(arg, int):
            fields.append('i:%x' % (arg & ((1 << 64) - 1)))
        else:
            fields.append('p:%d:%s' % (arg.offset, arg.data().hex()))
    return ' '.join(fields)


def quote_units(units, wide):
    text = '"'
    for unit in units:
        if unit == 0x22:
            text += '\\"'
        elif unit == 0x5C:
            text += '\\\\'
        elif unit == 0x0A:
            text += '\\n'
        elif unit == 0x0D:
            text += '\\r'
        elif unit == 0x09:
            text += '\\t'
        elif 0x20 <= unit < 0x7F:
            text += chr(unit)
        elif wide:
            text += '\\u%04X' % unit
        else:
            text += '\\x%02X' % unit
    return text + '"'


def quote_ascii(data):
    return quote_units(list(data), False)


def quote_unicode(units):
    return quote_units(units, True)


def argument_text(arg):
    at = lambda a: '@%d' % a.offset if a.offset else ''  # noqa: E731
    if arg is None:
        return 'null'
    if isinstance(arg, int):
        return 'int:0x%X' % (arg & ((1 << 64) - 1))
    if isinstance(arg, print_cases.A):
        return 'astr%s:%s' % (at(arg), quote_ascii(arg.data()[:-1]))
    if isinstance(arg, print_cases.U):
        return 'ustr%s:%s' % (at(arg), quote_unicode(arg.units()))
    if isinstance(arg, print_cases.Guid):
        return 'guid%s:%s' % (at(arg), arg.data().hex().upper())
    if isinstance(arg, print_cases.Time):
        return 'time%s:%s' % (at(arg), arg.data().hex().upper())
    fail('unknown argument %r' % (arg,))


def result_text(case, returned, shown):
    """The buffer after the call: the text and its terminator with all else untouched, or every byte."""
    width = 1 if case.function == 'AsciiSPrint' else 2
    end = returned * width
    if all(b == CANARY for b in shown):
        return 'untouched'
    if end + width <= len(shown) - GUARD_BYTES and all(b == 0 for b in shown[end:end + width]) \
            and all(b == CANARY for b in shown[end + width:]):
        written = shown[:end]
        if width == 1:
            return quote_ascii(written)
        return quote_unicode(list(struct.unpack('<%dH' % returned, written)))
    return 'bytes:' + shown.hex().upper()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('edk2', type=pathlib.Path, help='an EDK II tree (its MdePkg is used)')
    parser.add_argument('--output', type=pathlib.Path, default=DEFAULT_OUTPUT)
    options = parser.parse_args()
    edk2 = options.edk2.resolve()
    if not (edk2 / 'MdePkg' / 'Library' / 'BasePrintLib').is_dir():
        fail('%s has no MdePkg/Library/BasePrintLib: give the root of an EDK II tree' % edk2)
    compiler = shutil.which('clang')
    if compiler is None or shutil.which('ld.lld') is None:
        fail('clang and lld are needed (Debian packages clang lld)')

    cases = print_cases.all_cases()
    with tempfile.TemporaryDirectory(prefix='zelk-print-recorder-') as scratch:
        program = build_recorder(edk2, pathlib.Path(scratch), compiler)
        stdin = ''.join(recorder_line(case) + '\n' for case in cases)
        result = subprocess.run([str(program)], input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        fail('the recorder failed:\n' + result.stderr)
    lines = result.stdout.splitlines()
    if len(lines) != len(cases):
        fail('%d results for %d cases' % (len(lines), len(cases)))

    sha, subject = edk2_commit(edk2)
    out = [
        '# What MdePkg BasePrintLib prints, recorded by Scripts/record-edk2-print-table.py; do not edit.',
        '#',
        '# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>',
        '# SPDX-License-Identifier: BSD-2-Clause-Patent',
        '#',
        '# edk2-commit: ' + sha,
        '# edk2-commit-subject: ' + subject,
        '# PcdMaximumAsciiStringLength %d, PcdMaximumUnicodeStringLength %d; X64, EFIAPI = ms_abi.' % (
            pcd_default(edk2, 'PcdMaximumAsciiStringLength'), pcd_default(edk2, 'PcdMaximumUnicodeStringLength')),
        '#',
        '# One call per line, tab-separated: function, buffer (buffer or NULL), BufferSize in bytes, format',
        '# (NULL or quoted), arguments (space-separated, "-" for none), return value, assertions, and the',
        '# buffer afterwards: the quoted text followed by a terminator with every other byte untouched,',
        '# "untouched", or "bytes:" and every byte of it. Arguments: int:HEX (a 64-bit slot), null,',
        '# astr:"..." and ustr:"..." (a CHAR8 or CHAR16 string, a terminator follows), guid:HEX and time:HEX',
        '# (a pointer to these bytes); "@N" places the data N bytes past an 8-byte boundary.',
    ]
    seen = set()
    for case, line in zip(cases, lines):
        returned, assertions, hex_bytes = line.split(' ')
        shown = bytes.fromhex(hex_bytes)
        if case.format is None:
            fmt = 'NULL'
        elif case.function == 'AsciiSPrint':
            fmt = quote_ascii(case.format.encode('latin-1'))
        else:
            raw = case.format.encode('utf-16-le')
            fmt = quote_unicode(list(struct.unpack('<%dH' % (len(raw) // 2), raw)))
        args = ' '.join(argument_text(arg) for arg in case.args) or '-'
        record = '\t'.join([case.function, 'NULL' if case.null_buffer else 'buffer', str(case.buffer_size()), fmt,
                            args, returned, assertions, result_text(case, int(returned), shown)])
        key = record.split('\t')[:5]
        if tuple(key) in seen:
            continue
        seen.add(tuple(key))
        out.append(record)
    options.output.parent.mkdir(parents=True, exist_ok=True)
    options.output.write_text('\n'.join(out) + '\n', encoding='ascii')
    print('record-edk2-print-table: %d cases from MdePkg at %s into %s' % (len(seen), sha, options.output))


if __name__ == '__main__':
    main()
