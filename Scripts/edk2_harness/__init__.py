# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""The EDK II harness: obtains EDK II, lays out workspaces, builds, boots and
checks, over the matrix of releases, architectures, tool chains, targets and
platforms.

One module per role, each importing only those before it:

  package    what the harness knows about this package, from its files
  matrix     the matrix as data: releases, architectures, platforms, targets
  host       the machine: Debian packages, cores
  results    steps, checks, the JSON results and the summary
  obtain     Debian's EDK II source packages, verified and cached
  workspace  a private workspace around a tree: Conf/ and its fixes, BaseTools
  build      EDK II's `build` and GenFds in a workspace
  checks     warnings on our sources, C++ run-time support, the tree as it was
  boot       the one QEMU runner
  platform   a platform's firmware with the driver: its .dsc/.fdf and its boot checks
  cells      what one cell of the matrix does
  run        the matrix scheduled on the machine's cores
  demo       the demo's images and its boot on this terminal
  suite      the whole test command
  cli        the commands
"""
