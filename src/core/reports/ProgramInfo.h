// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own name, version, web address and licence, as reports, invoices and --version
// show them.

#include <QString>

namespace tw {

QString ProgramName();     // "Tallywise"
QString ProgramVersion();  // four numbers joined by points: major.minor.release.build
QString MakerHomePage();   // the build's TALLYWISE_HOMEPAGE: the address the report footers link to
QString CopyrightLine();   // "Copyright (C) 2026 The Tallywise developers"
// What --version prints below the version: the copyright, the licence and the warranty.
QString LicenceNotice();

} // namespace tw
