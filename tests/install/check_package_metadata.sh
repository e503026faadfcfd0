#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package names the maintainer, homepage and version that the build is configured
# with (CMake's TALLYWISE_MAINTAINER, TALLYWISE_HOMEPAGE and the project's version): debian/ is
# written by hand, so this test keeps it in step.
# Usage: check_package_metadata.sh MAINTAINER HOMEPAGE VERSION
set -euo pipefail
maintainer=$1
homepage=$2
version=$3
debian=$(cd "$(dirname "$0")/../.." && pwd)/debian
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
field() { sed -n "s/^$1: *//p" "$2" | head -n 1; }

[ "$(field Maintainer "$debian/control")" = "$maintainer" ] || fail "debian/control Maintainer is not '$maintainer'"
[ "$(field Homepage "$debian/control")" = "$homepage" ] || fail "debian/control Homepage is not '$homepage'"
[ "$(field Upstream-Contact "$debian/copyright")" = "$maintainer" ] || fail "debian/copyright Upstream-Contact is not '$maintainer'"
[ "$(field Source "$debian/copyright")" = "$homepage" ] || fail "debian/copyright Source is not '$homepage'"
[ "$(field Contact "$debian/upstream/metadata")" = "$maintainer" ] || fail "debian/upstream/metadata Contact is not '$maintainer'"
# The newest changelog entry: this version with a Debian revision.
[[ $(head -n 1 "$debian/changelog") == "tallywise ($version-"[0-9]*")"* ]] ||
    fail "debian/changelog starts with '$(head -n 1 "$debian/changelog")', not version $version-N"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package metadata: all checks passed"
