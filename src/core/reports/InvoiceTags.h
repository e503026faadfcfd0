// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Invoice template tags: <%name%> placeholders of the settings and of the totals of the
// checked files, replaced in this order, and <%files_data%>, the report's table.

#include "ReportSettings.h"
#include "counting/Records.h"

#include <QString>
#include <QStringList>

namespace tw {

extern const QString kFilesDataTag;  // "<%files_data%>"

// Every invoice tag, "<%date%>" ... "<%files_data%>", in replacement order.
QStringList InvoiceTagNames();

// The text of one tag other than "<%files_data%>". The settings tags show the fields as
// they are displayed (a tax of 20 reads 20.00); the totals take the forms of the report's
// totals tags of the same name.
QString InvoiceTagValue(const QString& tag, const ReportSettings& rs, const TTotals& totals);

} // namespace tw
