// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New report templates made from column choices instead of HTML editing: which columns the
// table has, which of them the totals row sums, and the column titles.

#include <QString>
#include <QVector>

namespace tw {

class IHost;

extern const QString kTemplateExistsQuestion;  // "Template file already exists! Replace?"
extern const QString kErrorSavingTemplate;     // "Error saving template! Filename may be incorrect!"
extern const QString kNewTemplateName;         // "New template"

struct TemplateColumn {
    QString id;           // suffix of the dialog's controls: Box<id>, Edit<id>, BoxTotals<id>
    QString key;          // command-line name
    QString title;        // default title
    QString documentTag;  // the document cell
    QString totalsTag;    // the totals cell; empty for the columns without a totals box
    bool initiallyOn = false;
    bool hasTotals() const { return !totalsTag.isEmpty(); }
};

// The columns in the order of the dialog and of the generated table.
const QVector<TemplateColumn>& TemplateColumns();

struct TemplateColumnChoice {
    bool column = false;  // column box
    bool totals = false;  // totals box (ignored for columns without one)
    QString title;
};

// One choice per column of TemplateColumns(): the initial states and default titles.
QVector<TemplateColumnChoice> DefaultTemplateChoices();

// The template text (CR LF lines). A column is in the table when its column box or its totals
// box is checked. Missing choices count as unchecked.
QString BuildReportTemplateText(const QVector<TemplateColumnChoice>& choices);

enum class SaveTemplateOutcome { Saved, Cancelled, Failed };

// Saves text as <folder>/<name>.htm, creating the folder. An existing file is replaced only when
// host says yes to kTemplateExistsQuestion (no host: not replaced). Failures are reported to
// host with kErrorSavingTemplate. path receives the file's path.
SaveTemplateOutcome SaveReportTemplate(const QString& folder, const QString& name, const QString& text, IHost* host,
                                       QString* path = nullptr, QString* error = nullptr);

} // namespace tw
