# Copyright (c) 2026, Zelk Firmware Team. All rights reserved.<BR>
# SPDX-License-Identifier: BSD-2-Clause-Patent
"""Obtaining EDK II without the network, against a stand-in for apt that
serves a small tarball: a good fetch, reuse of an intact tree, a tarball
whose checksum differs from the index, an unpack that stopped half way, no
network (with and without a cached tree), no apt-get, and a user's tree.
The stand-in refuses any call that would read the system's apt sources, so
every case also checks that they stay untouched."""

import hashlib
import os
import subprocess
import tarfile
import textwrap

import pytest

from conftest import ROOT
from edk2_harness import obtain

FAKE_APT = textwrap.dedent("""\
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
        printf 'Package: edk2\\nVersion: 1.0-1\\nChecksums-Sha256:\\n 00 10 edk2_1.0-1.dsc\\n %s 100 edk2_1.0.orig.tar.xz\\n\\n' "$FAKE_INDEX_SHA"
        ;;
      *" source "*)
        cp "$FAKE_TARBALL" ./edk2_1.0.orig.tar.xz
        ;;
    esac
""")


@pytest.fixture(scope="module")
def archive(tmp_path_factory):
    """The stand-in apt on a PATH of its own, and the tarball it serves."""
    work = tmp_path_factory.mktemp("archive")
    source = work / "pkg" / "edk2-1.0"
    (source / "MdePkg").mkdir(parents=True)
    (source / "BaseTools").mkdir()
    (source / "MdePkg" / "MdePkg.dec").write_text("[Defines]\n")
    tarball = work / "edk2_1.0.orig.tar.xz"
    with tarfile.open(tarball, "w:xz") as archive_file:
        archive_file.add(source, arcname="edk2-1.0")
    bin_dir = work / "bin"
    bin_dir.mkdir()
    (bin_dir / "fake-apt").write_text(FAKE_APT)
    (bin_dir / "fake-apt").chmod(0o755)
    for tool in ("apt-get", "apt-cache"):
        (bin_dir / tool).symlink_to("fake-apt")
    return {"bin": str(bin_dir), "tarball": str(tarball),
            "sha": hashlib.sha256(tarball.read_bytes()).hexdigest()}


@pytest.fixture
def environ(archive, tmp_path):
    return {"PATH": f"{archive['bin']}:{os.environ['PATH']}", "FAKE_CALLS": str(tmp_path / "calls"),
            "FAKE_TARBALL": archive["tarball"], "FAKE_CACHE": str(tmp_path / "cache"),
            "ZELK_EDK2_CACHE": str(tmp_path / "cache"), "ZELK_DEBIAN_MIRROR": "http://mirror/debian",
            "FAKE_INDEX_SHA": archive["sha"]}


def calls(environ):
    with open(environ["FAKE_CALLS"], encoding="utf-8") as handle:
        return handle.read()


def test_a_good_tarball_is_fetched_verified_unpacked_and_then_reused(environ, archive, capsys):
    cache = environ["ZELK_EDK2_CACHE"]
    tree = obtain.obtain("trixie", environ)
    assert (tree.suite, tree.version, tree.path) == ("trixie", "1.0-1", os.path.join(cache, "trixie", "edk2"))
    assert "SHA-256 verified" in capsys.readouterr().err
    with open(os.path.join(cache, "trixie", "edk2.verified"), encoding="utf-8") as marker:
        assert marker.read() == f"1.0-1 {archive['sha']}\n"
    with open(os.path.join(cache, "trixie", "apt", "sources.list"), encoding="utf-8") as sources:
        assert sources.read().endswith(" http://mirror/debian trixie main\n")

    os.remove(environ["FAKE_CALLS"])
    assert obtain.obtain("trixie", environ).path == tree.path
    assert "reusing" in capsys.readouterr().err
    assert " source " not in calls(environ)

    # A tree without its marker (an unpack that stopped) is unpacked again.
    os.remove(os.path.join(cache, "trixie", "edk2.verified"))
    obtain.obtain("trixie", environ)
    assert "unpacking" in capsys.readouterr().err
    assert " source " in calls(environ)

    # Without network, a verified cached tree is used, and said so.
    assert obtain.obtain("trixie", dict(environ, FAKE_NETWORK="down")).path == tree.path
    assert "cannot be reached" in capsys.readouterr().err


def test_a_tarball_whose_checksum_differs_from_the_index_is_refused(environ, archive):
    wrong = archive["sha"][:-1] + ("0" if archive["sha"][-1] != "0" else "1")
    with pytest.raises(obtain.ObtainError, match="does not match the source index"):
        obtain.obtain("trixie", dict(environ, FAKE_INDEX_SHA=wrong))
    base = os.path.join(environ["ZELK_EDK2_CACHE"], "trixie")
    assert not os.path.exists(os.path.join(base, "edk2"))
    assert not os.path.exists(os.path.join(base, "download", "edk2_1.0.orig.tar.xz"))


@pytest.mark.parametrize("change, message", [
    ({"FAKE_NETWORK": "down"}, "cannot read the source index.*no network"),
    ({"PATH": "/nonexistent"}, "needs apt-get"),
    ({"EDK2_DIR": "/nonexistent"}, "is not an EDK II tree"),
])
def test_what_cannot_give_a_tree_says_why(environ, change, message):
    with pytest.raises(obtain.ObtainError, match=message):
        obtain.obtain("trixie", dict(environ, **change))


def test_edk2_dir_names_the_tree_to_use_and_it_stays_as_it_was(tmp_path):
    user_tree = tmp_path / "user-edk2"
    (user_tree / "MdePkg").mkdir(parents=True)
    (user_tree / "MdePkg" / "MdePkg.dec").write_text("[Defines]\n")
    before = sorted((path, path.stat().st_mtime_ns) for path in user_tree.rglob("*"))
    completed = subprocess.run([os.path.join(ROOT, "Scripts", "obtain-edk2.sh")], capture_output=True, text=True,
                               env=dict(os.environ, EDK2_DIR=str(user_tree)), check=False)
    assert (completed.returncode, completed.stdout) == (0, f"user - {user_tree}\n"), completed.stderr
    assert sorted((path, path.stat().st_mtime_ns) for path in user_tree.rglob("*")) == before


def test_the_system_mirror_comes_from_either_form_of_apt_sources_without_security(tmp_path):
    (tmp_path / "sources.list.d").mkdir()
    (tmp_path / "sources.list.d" / "debian.sources").write_text(
        "Types: deb\nURIs: http://security.debian.org/debian-security\nSuites: bookworm-security\n")
    (tmp_path / "sources.list").write_text("deb [arch=amd64] http://mirror.example/debian/ bookworm main\n")
    assert obtain.system_mirror(str(tmp_path)) == "http://mirror.example/debian"
    (tmp_path / "sources.list").write_text("# nothing\n")
    assert obtain.system_mirror(str(tmp_path)) == ""
