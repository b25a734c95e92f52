#!/usr/bin/env bash
# Makes sure the Debian packages that the build, the tests and the demo need
# are installed: installs the missing ones when run as root, and otherwise
# names them and stops.
#
# Usage: source this file, then: require_packages PACKAGE...
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent

require_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: missing Debian packages: ${missing[*]}" >&2
    echo "       install them with: sudo apt-get install ${missing[*]}" >&2
    echo "       (or run this command as root, which installs them itself)" >&2
    return 1
  fi
  echo "Installing missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What every build needs: the host toolchain with clang's sanitizer and libFuzzer
# runtimes (only recommended by clang, so not always there), GoogleTest, and the
# libraries of zelk-defaults; Debian's pytest runs the EDK II harness's own tests.
ZELK_BUILD_PACKAGES=(cmake ninja-build clang libclang-rt-14-dev lld clang-tidy python3 python3-pytest libgtest-dev libgmock-dev libyaml-dev libcli11-dev)
# What booting real firmware needs.
ZELK_FIRMWARE_PACKAGES=(qemu-system-x86 ovmf)
# What EDK II's CI checks need (Scripts/Edk2CiChecks), besides Node.js 20 or
# later with npm: Debian's Python modules for the checks, ECC's parser runtime
# and the planted-fault tests, and uncrustify for the advice.
ZELK_CI_CHECK_PACKAGES=(python3-yaml python3-pytest python3-antlr4 uncrustify)
