// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens an OpenDocument text document (.odt, .ott) or one of the older OpenOffice.org XML
// format (.sxw, .stw) and collects its texts.

#include "OdfText.h"

#include <QString>

namespace tw {
class OoxmlPackage;
}

namespace tw::odf {

bool readTextDocument(const QString& path, TextCollection& out, QString* error);
bool readTextDocument(const OoxmlPackage& package, TextCollection& out, QString* error);

} // namespace tw::odf
