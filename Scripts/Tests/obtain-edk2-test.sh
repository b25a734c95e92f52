#!/usr/bin/env bash
# Checks Scripts/obtain-edk2.sh without the network, against a stand-in for
# apt that serves a small tarball: a good fetch, reuse of an intact tree, a
# tarball whose checksum differs from the index, an unpack that stopped half
# way, no network (with and without a cached tree), no apt-get, and a user's
# tree. The stand-in refuses any call that would read the system's apt
# sources, so every case also checks that they stay untouched.
#
# Usage: Scripts/Tests/obtain-edk2-test.sh
#
# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The package the stand-in archive serves.
mkdir -p "$work/pkg/edk2-1.0/MdePkg" "$work/pkg/edk2-1.0/BaseTools"
echo '[Defines]' >"$work/pkg/edk2-1.0/MdePkg/MdePkg.dec"
tar -cJf "$work/edk2_1.0.orig.tar.xz" -C "$work/pkg" edk2-1.0
good_sha=$(sha256sum "$work/edk2_1.0.orig.tar.xz" | cut -d' ' -f1)

mkdir -p "$work/bin"
cat >"$work/bin/fake-apt" <<'FAKE'
#!/usr/bin/env bash
# Stands in for apt-get and apt-cache; FAKE_* variables steer it.
args=" $* "
case "$args" in
  *" Dir::Etc::SourceParts=/nonexistent "*) ;;
  *) echo "fake apt: called without the private configuration: $*" >&2; exit 99 ;;
esac
case "$args" in
  *" Dir::Etc::SourceList=$FAKE_CACHE/"*) ;;
  *) echo "fake apt: sources file outside the cache: $*" >&2; exit 99 ;;
esac
echo "$(basename "$0") $*" >>"$FAKE_CALLS"
case "$args" in
  *" update "*)
    [ "${FAKE_NETWORK:-up}" = up ] || { echo "E: Failed to fetch http://mirror/debian/dists/x/InRelease" >&2; exit 100; }
    ;;
  *" showsrc "*)
    printf 'Package: edk2\nVersion: 1.0-1\nChecksums-Sha256:\n 00 10 edk2_1.0-1.dsc\n %s 100 edk2_1.0.orig.tar.xz\n\n' "$FAKE_INDEX_SHA"
    ;;
  *" source "*)
    cp "$FAKE_TARBALL" ./edk2_1.0.orig.tar.xz
    ;;
esac
FAKE
chmod +x "$work/bin/fake-apt"
ln -s fake-apt "$work/bin/apt-get"
ln -s fake-apt "$work/bin/apt-cache"

export FAKE_CALLS="$work/calls" FAKE_TARBALL="$work/edk2_1.0.orig.tar.xz"
export ZELK_DEBIAN_MIRROR=http://mirror/debian
unset EDK2_DIR

# matches FILE PATTERN: PATTERN is an extended regex, "nothing" (the file is
# empty) or "" (anything).
matches() {
  case "$2" in
    nothing) [ ! -s "$1" ] ;;
    "") true ;;
    *) grep -qE "$2" "$1" ;;
  esac
}

# run NAME EXPECTED_RC STDOUT_PATTERN STDERR_PATTERN: runs the command with
# the stand-in first on PATH and the cache in $FAKE_CACHE.
run() {
  local name="$1" want_rc="$2" out_pattern="$3" err_pattern="$4" rc
  : >"$FAKE_CALLS"
  PATH="${RUN_PATH:-$work/bin:$PATH}" ZELK_EDK2_CACHE="$FAKE_CACHE" \
    "$root/Scripts/obtain-edk2.sh" trixie >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -ne "$want_rc" ] || ! matches "$work/out" "$out_pattern" || ! matches "$work/err" "$err_pattern"; then
    echo "FAILED: $name (exit $rc, expected $want_rc)"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  else
    echo "passed: $name"
  fi
}

# check NAME CONDITION...: a further condition of the case before.
check() {
  local name="$1"
  shift
  if "$@"; then echo "passed: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

export FAKE_CACHE="$work/cache" FAKE_INDEX_SHA="$good_sha"
tree="$FAKE_CACHE/trixie/edk2"
run "a good tarball is fetched, verified and unpacked" 0 "^trixie 1\.0-1 $tree\$" "SHA-256 verified"
check "the marker records version and checksum" grep -qx "1.0-1 $good_sha" "$FAKE_CACHE/trixie/edk2.verified"
check "the sources file holds the one deb-src line" grep -qx "deb-src.* http://mirror/debian trixie main" "$FAKE_CACHE/trixie/apt/sources.list"

run "an intact tree is reused" 0 "^trixie 1\.0-1 $tree\$" "reusing"
check "reuse fetches nothing" bash -c "! grep -q ' source ' '$FAKE_CALLS'"

rm "$FAKE_CACHE/trixie/edk2.verified"
run "a tree without its marker (an unpack that stopped) is unpacked again" 0 "^trixie 1\.0-1 " "unpacking"
check "the new unpack fetched again" grep -q ' source ' "$FAKE_CALLS"

FAKE_NETWORK=down run "without network a verified cached tree is used, and said so" 0 "^trixie 1\.0-1 $tree\$" "cannot be reached"

export FAKE_CACHE="$work/cache-corrupt" FAKE_INDEX_SHA="${good_sha%?}0"
[ "$FAKE_INDEX_SHA" != "$good_sha" ] || FAKE_INDEX_SHA="${good_sha%?}1"
run "a tarball whose checksum differs from the index is refused" 1 nothing "does not match the source index"
check "the refused tarball is neither kept nor unpacked" \
  test ! -e "$FAKE_CACHE/trixie/edk2" -a ! -e "$FAKE_CACHE/trixie/download/edk2_1.0.orig.tar.xz"

export FAKE_CACHE="$work/cache-offline" FAKE_INDEX_SHA="$good_sha"
FAKE_NETWORK=down run "without network and without a cached tree it fails clearly" 1 nothing "cannot read the source index.*no network"

mkdir -p "$work/bin-noapt"
for tool in sha256sum tar xz flock bash dirname id cat sed grep mkdir; do ln -sf "$(command -v "$tool")" "$work/bin-noapt/$tool"; done
RUN_PATH="$work/bin-noapt" run "without apt-get it says what is missing" 1 nothing "needs apt-get"

user_tree="$work/user-edk2"
mkdir -p "$user_tree/MdePkg"
echo '[Defines]' >"$user_tree/MdePkg/MdePkg.dec"
before=$(find "$user_tree" -printf '%P %s %T@\n' | sort)
EDK2_DIR="$user_tree" run "EDK2_DIR names the tree to use" 0 "^user - $user_tree\$" ""
check "the user's tree stays as it was" test "$before" = "$(find "$user_tree" -printf '%P %s %T@\n' | sort)"
EDK2_DIR="$work/pkg" run "an EDK2_DIR that is not an EDK II tree is refused" 1 nothing "is not an EDK II tree"

echo "obtain-edk2: $failures failed"
[ "$failures" -eq 0 ]
