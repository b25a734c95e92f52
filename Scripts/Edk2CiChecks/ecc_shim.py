# Runs BaseTools' Ecc (Ecc.EccMain, from PYTHONPATH) on Debian's ANTLR 4
# Python runtime. The C parser of Ecc was generated for ANTLR 4.7.1, whose
# BufferedTokenStream.getText took one (start, stop) pair; the runtimes that
# Debian carries (4.9.1 in Debian 12, 4.13 in Debian 13) take the two as
# separate arguments, and Ecc stops at the first enum it parses. This passes
# the pair on as two arguments and changes nothing else.
#
#   python3 ecc_shim.py ECC-ARGUMENTS...
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Ecc on Debian's ANTLR 4 runtime."""

import runpy
import sys

from antlr4.BufferedTokenStream import BufferedTokenStream

_get_text = BufferedTokenStream.getText


def _get_text_of_pair(self, start=None, stop=None):
    if isinstance(start, tuple) and stop is None:
        start, stop = start
    return _get_text(self, start, stop)


BufferedTokenStream.getText = _get_text_of_pair
sys.argv[0] = "Ecc"
runpy.run_module("Ecc.EccMain", run_name="__main__", alter_sys=True)
