// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's web addresses and the version it reports. The addresses are deployment
// values: section [Web] of Tallywise.ini may replace each default.

#include <QString>

namespace tw::gui {

struct WebAddresses {
    QString updateUrl;       // answers the newest version, four numbers
    QString productPage;     // "Tallywise on the web"
    QString makerPage;       // the about box's maker line
    QString supportAddress;  // mail address of "Support"

    // The defaults, replaced by what the settings file holds.
    static WebAddresses load();
};

// The program's version, four numbers separated by points.
QString programVersion();

} // namespace tw::gui
