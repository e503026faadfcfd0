#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the spreadsheet and presentation fixtures from their flat OpenDocument sources with
# LibreOffice, so the readers are also tested on packages written by another program.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice --headless "-env:UserInstallation=file://$profile" --convert-to xlsx book.fods
soffice --headless "-env:UserInstallation=file://$profile" --convert-to pptx deck.fodp
