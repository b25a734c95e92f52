# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Verified EDK II trees: the user's when EDK2_DIR names one, otherwise the
unpatched upstream tarball of Debian's `edk2` source package of a suite
(matrix.RELEASES; the exact version follows the suite's point releases).

The download uses a private apt configuration under the cache folder (its
own sources file with one deb-src line, its own lists and caches), so the
system's apt configuration stays as it is. The tarball's SHA-256 is checked
against the suite's Sources index, which apt has checked against the
archive's signed Release file. The tree is unpacked to CACHE/SUITE/edk2/ and
reused while its marker (written only after a complete unpack) names the
index's version and checksum; without network a verified tree is reused.

Environment: EDK2_DIR (a user's tree, used as it is and never changed),
ZELK_DEBIAN_MIRROR (the archive; by default the Debian mirror of the
system's own apt sources, else http://deb.debian.org/debian),
ZELK_EDK2_CACHE (the cache folder; by default build/edk2-debian).
"""

import fcntl
import glob
import hashlib
import os
import pwd
import re
import shutil
import subprocess
import sys

from . import matrix, package

KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"


class ObtainError(Exception):
    pass


class Tree:
    def __init__(self, suite, version, path):
        self.suite, self.version, self.path = suite, version, path


def _say(text):
    print(text, file=sys.stderr, flush=True)


def system_mirror(apt_dir="/etc/apt"):
    """The Debian mirror the system's apt sources use (deb822 .sources files
    or one-line entries), without its security archive; "" when none."""
    uris = []
    for path in sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.sources"))):
        with open(path, encoding="utf-8", errors="replace") as handle:
            for line in handle:
                if line.startswith("URIs:"):
                    uris += line[len("URIs:"):].split()
    one_line = re.compile(r"^deb(-src)?\s+(\[[^]]*\]\s+)?(\S+)")
    for path in [os.path.join(apt_dir, "sources.list"),
                 *sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.list")))]:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as handle:
                uris += [match.group(3) for match in map(one_line.match, handle) if match]
    for uri in uris:
        if re.fullmatch(r"https?://.*/debian/?", uri):
            return uri.rstrip("/")
    return ""


class _Apt:
    """apt with the private configuration in one folder."""

    def __init__(self, private, environ):
        self.private, self.environ = private, environ

    def run(self, tool, *arguments, cwd=None, log=None):
        command = [tool, "-o", f"Dir::Etc::SourceList={self.private}/sources.list",
                   "-o", "Dir::Etc::SourceParts=/nonexistent", "-o", f"Dir::State::Lists={self.private}/lists",
                   "-o", f"Dir::Cache={self.private}/cache", "-o", f"APT::Sandbox::User={_user()}", *arguments]
        completed = subprocess.run(command, cwd=cwd, env=self.environ, capture_output=True, text=True,
                                   check=False)
        if log:
            with open(log, "w", encoding="utf-8") as handle:
                handle.write(completed.stdout + completed.stderr)
        return completed


def _user():
    return pwd.getpwuid(os.getuid()).pw_name


def index_entry(showsrc):
    """(version, SHA-256, file) of the orig tarball of the edk2 source
    package in apt-cache showsrc's output; None when there is none."""
    package_name = version = None
    in_sha = False
    for line in showsrc.splitlines():
        if line.startswith("Package:"):
            package_name = line.split()[1]
        elif line.startswith("Version:") and package_name == "edk2":
            version = line.split()[1]
        if line and not line[0].isspace():
            in_sha = line.split(":", 1)[0] == "Checksums-Sha256"
        elif in_sha and package_name == "edk2":
            fields = line.split()
            if len(fields) == 3 and re.search(r"\.orig\.tar\.[a-z0-9]+$", fields[2]):
                return version, fields[0], fields[2]
    return None


def _intact(base):
    return os.path.isfile(os.path.join(base, "edk2.verified")) and \
        os.path.isfile(os.path.join(base, "edk2", "MdePkg", "MdePkg.dec"))


def _read(path):
    with open(path, encoding="utf-8") as handle:
        return handle.read().strip()


def _tail(path, lines=5):
    return "\n".join("    " + line for line in _read(path).splitlines()[-lines:])


def _fetch(suite, base, environ):
    private = os.path.join(base, "apt")
    os.makedirs(os.path.join(private, "lists", "partial"), exist_ok=True)
    os.makedirs(os.path.join(private, "cache"), exist_ok=True)
    os.makedirs(os.path.join(base, "download"), exist_ok=True)
    mirror = environ.get("ZELK_DEBIAN_MIRROR") or system_mirror() or "http://deb.debian.org/debian"
    keyring = f" [signed-by={KEYRING}]" if os.path.isfile(KEYRING) else ""
    with open(os.path.join(private, "sources.list"), "w", encoding="utf-8") as sources:
        sources.write(f"deb-src{keyring} {mirror} {suite} main\n")
    apt = _Apt(private, environ)
    marker = os.path.join(base, "edk2.verified")
    tree = os.path.join(base, "edk2")

    _say(f"edk2 ({suite}): reading the source index of {mirror} {suite}")
    update_log = os.path.join(base, "apt-update.log")
    updated = apt.run("apt-get", "update", "-qq", log=update_log)
    if updated.returncode != 0 or re.search(r"^(E:|W: Failed to fetch)", _read(update_log), re.MULTILINE):
        if _intact(base):
            version, sha = _read(marker).split()
            _say(f"edk2 ({suite}): the archive cannot be reached (see {update_log}); "
                 f"using the cached tree {version}, verified earlier (SHA-256 {sha})")
            return Tree(suite, version, tree)
        raise ObtainError(f"edk2 ({suite}): cannot read the source index of {mirror} {suite} (no network, "
                          f"or no such suite there); apt said:\n{_tail(update_log)}\n"
                          "       set ZELK_DEBIAN_MIRROR to a reachable Debian mirror, or EDK2_DIR to an EDK II tree")

    entry = index_entry(apt.run("apt-cache", "showsrc", "edk2").stdout)
    if entry is None:
        raise ObtainError(f"edk2 ({suite}): the source index of {mirror} {suite} has no edk2 source package")
    version, sha, file_name = entry

    if _intact(base) and _read(marker) == f"{version} {sha}":
        _say(f"edk2 ({suite}): reusing {tree} ({version}, SHA-256 {sha})")
        return Tree(suite, version, tree)

    _say(f"edk2 ({suite}): fetching the source package edk2 {version}")
    download = os.path.join(base, "download")
    tarball = os.path.join(download, file_name)
    source_log = os.path.join(base, "apt-source.log")
    fetched = apt.run("apt-get", "source", "-qq", "--download-only", "--tar-only", "--diff-only",
                      f"edk2={version}", cwd=download, log=source_log)
    if fetched.returncode != 0 or not os.path.isfile(tarball):
        raise ObtainError(f"edk2 ({suite}): downloading edk2 {version} failed; apt said:\n{_tail(source_log)}")
    with open(tarball, "rb") as handle:
        actual = hashlib.file_digest(handle, "sha256").hexdigest()
    if actual != sha:
        os.remove(tarball)
        raise ObtainError(f"edk2 ({suite}): {file_name} does not match the source index: SHA-256 {actual}, "
                          f"expected {sha}; the file is removed, nothing was unpacked")

    _say(f"edk2 ({suite}): unpacking {file_name} (SHA-256 verified) to {tree}")
    # The marker goes first and comes back last: an unpack that stops half
    # way leaves no marker, and the next run unpacks again.
    if os.path.exists(marker):
        os.remove(marker)
    unpacking = tree + ".unpacking"
    shutil.rmtree(tree, ignore_errors=True)
    shutil.rmtree(unpacking, ignore_errors=True)
    os.makedirs(unpacking)
    unpacked = subprocess.run(["tar", "-xf", tarball, "-C", unpacking, "--strip-components=1"], env=environ,
                              check=False).returncode == 0
    if not unpacked or not os.path.isfile(os.path.join(unpacking, "MdePkg", "MdePkg.dec")):
        shutil.rmtree(unpacking, ignore_errors=True)
        raise ObtainError(f"edk2 ({suite}): {file_name} does not unpack to an EDK II tree")
    os.rename(unpacking, tree)
    with open(marker + ".new", "w", encoding="utf-8") as handle:
        handle.write(f"{version} {sha}\n")
    os.replace(marker + ".new", marker)
    return Tree(suite, version, tree)


def obtain(suite, environ=os.environ):
    """The tree of a suite (or the user's, with EDK2_DIR); ObtainError says
    why not. Progress goes to stderr."""
    if environ.get("EDK2_DIR"):
        user = environ["EDK2_DIR"]
        if not os.path.isfile(os.path.join(user, "MdePkg", "MdePkg.dec")):
            raise ObtainError(f"EDK2_DIR={user} is not an EDK II tree (no MdePkg/MdePkg.dec)")
        return Tree("user", "-", os.path.realpath(user))
    if suite not in matrix.RELEASES:
        known = " or ".join(f"{name} (edk2 {release.edk2})" for name, release in matrix.RELEASES.items())
        raise ObtainError(f"unknown suite '{suite}': {known}")
    for tool in ("apt-get", "apt-cache", "tar", "xz"):
        if shutil.which(tool, path=environ.get("PATH", os.defpath)) is None:
            raise ObtainError(f"obtaining EDK II from Debian needs {tool}, which is not on PATH (on Debian: apt, "
                              "tar, xz-utils); or set EDK2_DIR to an EDK II tree")
    base = os.path.join(environ.get("ZELK_EDK2_CACHE") or os.path.join(package.ROOT, "build", "edk2-debian"),
                        suite)
    os.makedirs(base, exist_ok=True)
    # One fetch per suite at a time: parallel builds may ask at once.
    with open(os.path.join(base, ".lock"), "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return _fetch(suite, base, environ)
