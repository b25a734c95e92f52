#!/usr/bin/env bash
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
#
# Gives a verified EDK II tree: the user's when EDK2_DIR names one, otherwise
# the unpatched upstream tarball of Debian's `edk2` source package for a
# Debian suite (bookworm: edk2 2022.11, trixie: edk2 2025.02; the exact
# version follows the suite's point releases).
#
# The download uses a private apt configuration under the cache folder (its
# own sources file with one deb-src line, its own lists and caches), so the
# system's apt configuration stays as it is. The tarball's SHA-256 is checked
# against the suite's Sources index, which apt has checked against the
# archive's signed Release file. The tree is unpacked to
# build/edk2-debian/SUITE/edk2/ and reused while its marker (written only
# after a complete unpack) names the index's version and checksum.
#
# Usage: source this file, then
#   zelk_edk2_obtain SUITE    sets ZELK_EDK2_TREE (the tree's path) and
#                             ZELK_EDK2_VERSION (the Debian version, or "-"
#                             for a user's tree); progress and errors go to
#                             stderr; returns non-zero when it fails
# Environment: EDK2_DIR (a user's tree, used as it is and never changed),
# ZELK_DEBIAN_MIRROR (the archive to fetch from; by default the Debian mirror
# of the system's own apt sources, else http://deb.debian.org/debian),
# ZELK_EDK2_CACHE (the cache folder; by default build/edk2-debian of this
# checkout).

ZELK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The Debian mirror the system's own apt sources use (deb822 .sources files
# or one-line sources.list entries), without its security archive.
zelk_edk2_system_mirror() {
  local uri
  uri=$(
    {
      cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs:[[:space:]]*//p' | tr ' ' '\n'
      cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -n 's/^deb\(-src\)\?[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\3/p'
    } | grep -E '^https?://.*/debian/?$' | head -n 1
  )
  echo "${uri%/}"
}

# Runs apt with the private configuration in folder $1 (the rest: arguments).
zelk_edk2_apt() {
  local private="$1" tool="$2"
  shift 2
  "$tool" -o Dir::Etc::SourceList="$private/sources.list" -o Dir::Etc::SourceParts=/nonexistent \
    -o Dir::State::Lists="$private/lists" -o Dir::Cache="$private/cache" \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

# Prints "VERSION SHA256 FILE" of the orig tarball of the one edk2 source
# package in the private index.
zelk_edk2_index_entry() {
  zelk_edk2_apt "$1" apt-cache showsrc edk2 2>/dev/null | awk '
    /^Package:/ { package = $2 }
    /^Version:/ && package == "edk2" { version = $2 }
    /^[^ ]/ { in_sha = ($1 == "Checksums-Sha256:") }
    in_sha && /^ / && $3 ~ /\.orig\.tar\.[a-z0-9]+$/ && package == "edk2" && !done {
      print version, $1, $3; done = 1
    }'
}

zelk_edk2_tree_intact() {
  [ -f "$1/edk2.verified" ] && [ -f "$1/edk2/MdePkg/MdePkg.dec" ]
}

# Obtains the tree of suite $1 in folder $2; prints "VERSION TREE".
zelk_edk2_fetch_suite() {
  local suite="$1" base="$2" private mirror keyring="" entry version sha file actual
  private="$base/apt"
  mkdir -p "$private/lists/partial" "$private/cache" "$base/download" || return 1
  mirror="${ZELK_DEBIAN_MIRROR:-$(zelk_edk2_system_mirror)}"
  mirror="${mirror:-http://deb.debian.org/debian}"
  [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
    keyring=" [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
  echo "deb-src${keyring} ${mirror} ${suite} main" >"$private/sources.list"

  echo "edk2 ($suite): reading the source index of $mirror $suite" >&2
  if ! zelk_edk2_apt "$private" apt-get update -qq >"$base/apt-update.log" 2>&1 ||
    grep -qE '^(E:|W: Failed to fetch)' "$base/apt-update.log"; then
    if zelk_edk2_tree_intact "$base"; then
      read -r version sha <"$base/edk2.verified"
      echo "edk2 ($suite): the archive cannot be reached (see $base/apt-update.log);" \
        "using the cached tree $version, verified earlier (SHA-256 $sha)" >&2
      echo "$version $base/edk2"
      return 0
    fi
    echo "error: edk2 ($suite): cannot read the source index of $mirror $suite (no network," \
      "or no such suite there); apt said:" >&2
    sed 's/^/    /' "$base/apt-update.log" | tail -n 5 >&2
    echo "       set ZELK_DEBIAN_MIRROR to a reachable Debian mirror, or EDK2_DIR to an EDK II tree" >&2
    return 1
  fi

  entry=$(zelk_edk2_index_entry "$private")
  if [ -z "$entry" ]; then
    echo "error: edk2 ($suite): the source index of $mirror $suite has no edk2 source package" >&2
    return 1
  fi
  read -r version sha file <<<"$entry"

  if zelk_edk2_tree_intact "$base" && [ "$(cat "$base/edk2.verified")" = "$version $sha" ]; then
    echo "edk2 ($suite): reusing $base/edk2 ($version, SHA-256 $sha)" >&2
    echo "$version $base/edk2"
    return 0
  fi

  echo "edk2 ($suite): fetching the source package edk2 $version" >&2
  if ! (cd "$base/download" && zelk_edk2_apt "$private" apt-get source -qq --download-only \
    --tar-only --diff-only edk2="$version") >"$base/apt-source.log" 2>&1 || [ ! -f "$base/download/$file" ]; then
    echo "error: edk2 ($suite): downloading edk2 $version failed; apt said:" >&2
    sed 's/^/    /' "$base/apt-source.log" | tail -n 5 >&2
    return 1
  fi
  actual=$(sha256sum "$base/download/$file" | cut -d' ' -f1)
  if [ "$actual" != "$sha" ]; then
    echo "error: edk2 ($suite): $file does not match the source index: SHA-256 $actual," \
      "expected $sha; the file is removed, nothing was unpacked" >&2
    rm -f "$base/download/$file"
    return 1
  fi

  echo "edk2 ($suite): unpacking $file (SHA-256 verified) to $base/edk2" >&2
  # The marker goes first and comes back last: an unpack that stops half way
  # leaves no marker, and the next run unpacks again.
  rm -f "$base/edk2.verified"
  rm -rf "$base/edk2" "$base/edk2.unpacking"
  mkdir "$base/edk2.unpacking" || return 1
  if ! tar -xf "$base/download/$file" -C "$base/edk2.unpacking" --strip-components=1 ||
    [ ! -f "$base/edk2.unpacking/MdePkg/MdePkg.dec" ]; then
    echo "error: edk2 ($suite): $file does not unpack to an EDK II tree" >&2
    rm -rf "$base/edk2.unpacking"
    return 1
  fi
  mv "$base/edk2.unpacking" "$base/edk2" || return 1
  echo "$version $sha" >"$base/edk2.verified.new" && mv "$base/edk2.verified.new" "$base/edk2.verified" || return 1
  echo "$version $base/edk2"
}

zelk_edk2_obtain() {
  local suite="$1" base result
  ZELK_EDK2_TREE=
  ZELK_EDK2_VERSION=
  if [ -n "${EDK2_DIR:-}" ]; then
    if [ ! -f "$EDK2_DIR/MdePkg/MdePkg.dec" ]; then
      echo "error: EDK2_DIR=$EDK2_DIR is not an EDK II tree (no MdePkg/MdePkg.dec)" >&2
      return 1
    fi
    ZELK_EDK2_TREE="$(cd "$EDK2_DIR" && pwd)"
    ZELK_EDK2_VERSION=-
    return 0
  fi
  case "$suite" in
    bookworm | trixie) ;;
    *)
      echo "error: unknown suite '$suite': bookworm (edk2 2022.11) or trixie (edk2 2025.02)" >&2
      return 1
      ;;
  esac
  local tool
  for tool in apt-get apt-cache sha256sum tar xz flock; do
    if ! command -v "$tool" >/dev/null; then
      echo "error: obtaining EDK II from Debian needs $tool, which is not on PATH" \
        "(on Debian: apt, coreutils, tar, xz-utils, util-linux); or set EDK2_DIR to an EDK II tree" >&2
      return 1
    fi
  done
  base="${ZELK_EDK2_CACHE:-$ZELK_ROOT/build/edk2-debian}/$suite"
  mkdir -p "$base" || return 1
  # One fetch per suite at a time: parallel builds may ask at once.
  result=$(
    exec 9>"$base/.lock"
    flock 9
    zelk_edk2_fetch_suite "$suite" "$base"
  ) || return 1
  read -r ZELK_EDK2_VERSION ZELK_EDK2_TREE <<<"$result"
  [ -n "$ZELK_EDK2_TREE" ]
}
