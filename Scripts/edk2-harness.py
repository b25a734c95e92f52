#!/usr/bin/env python3
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The EDK II harness's commands: Scripts/edk2-harness.py --help."""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the checkout
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))

from edk2_harness.cli import main  # noqa: E402

sys.exit(main())
