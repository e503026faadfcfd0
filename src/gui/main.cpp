// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ShippedFiles.h"
#include "shell/Application.h"
#include "shell/InfoSwitches.h"

#include <QTextStream>

int main(int argc, char** argv)
{
    if (const int rc = tw::gui::HandleInfoSwitches(argc, argv); rc >= 0)
        return rc;
    // The window works without the shipped templates; a start-up note says why they are missing.
    for (const QString& e : tw::SeedUserFolders().errors)
        QTextStream(stderr) << "tallywise: note: " << e << "\n";
    return tw::gui::runApplication(argc, argv);
}
