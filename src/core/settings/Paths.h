// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the program reads and writes. TALLYWISE_HOME, when set, replaces the personal
// documents folder, the program's data folder and the settings folder (portable mode, tests).

#include <QString>

namespace tw {

class Paths {
public:
    // TALLYWISE_HOME, or empty when it is not set.
    static QString homeOverride();

    // The personal documents folder: Tallywise.log, Tallywise/Tmp, Tallywise/Templates.
    static QString documentsFolder();
    // The program's folder: Statistics.txt, Statistics.htm, Scripts, Tmp, Debug, invoice template.
    static QString programFolder();
    // Where Tallywise.ini lives.
    static QString settingsFolder();
    static QString settingsFilePath();

    static QString logFilePath();         // documents/Tallywise.log
    static QString contentTmpFolder();    // documents/Tallywise/Tmp: saved content, pasted text
    static QString tallywiseDocumentsFolder();  // documents/Tallywise: the tag help page, Invoices
    static QString templatesFolder();     // documents/Tallywise/Templates
    static QString programTmpFolder();    // program/Tmp, cleaned at close
    static QString scriptsFolder();       // program/Scripts: analysis scripts
    static QString systemTempFolder();    // the system's temporary folder
    // The generated report "_report.htm" in the user's private runtime folder.
    static QString reportFilePath();

    // Creates folder (and its parents) when missing.
    static bool ensureFolder(const QString& folder, QString* error = nullptr);
};

} // namespace tw
