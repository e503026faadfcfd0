// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and pictures built into the program for reports: the default report template,
// the HTML statistics table, the two tag help pages and the program bitmap they show.

#include <QByteArray>
#include <QString>

namespace tw {

QString DefaultReportTemplate();    // the "<Default template>"
QString BuiltInStatisticsHtml();    // the HTML statistics table used without "Statistics.htm"

enum class TagHelpKind { Template, Invoice };

QByteArray TagHelpPage(TagHelpKind kind);  // "TemplateTagHelp" / "InvoiceTagHelp", bytes as built in
QByteArray ProgramBitmap();                // "Tallywise32.bmp", 32 x 32
QByteArray ShippedInvoiceTemplate();       // "Invoice.dotx", the invoice template shipped with the program

// The folder the help page goes to: <documents>/Tallywise for template tags, the program's
// folder for invoice tags.
QString TagHelpFolder(TagHelpKind kind);

// Writes "Tags.htm" (replacing an older one) and, when missing, "Tallywise32.bmp" into folder,
// creating it when needed. pageFile receives the written page's path.
bool WriteTagHelp(TagHelpKind kind, const QString& folder, QString* pageFile = nullptr, QString* error = nullptr);

} // namespace tw
