// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The descriptive properties the metadata changer writes into documents, and what a value may
// hold: at most 255 characters, and only characters that every document format can store.

#include <QString>

namespace tw {

struct DocumentProperties {
    // The summary: title, subject, author (also written as the last author), keywords, comments.
    QString Title;
    QString Subject;
    QString Author;
    QString Keywords;
    QString Comments;
    // The document summary, which only office documents carry.
    QString Category;
    QString Manager;
    QString Company;
};

constexpr int kMaxPropertyLength = 255;

// The creating application written into every document: "Tallywise™".
QString metadataApplicationName();

// Why value cannot be written as the property called label ("" when it can): too long, or a
// control character (other than tab and line breaks) or a non-character that XML cannot carry.
QString propertyValueProblem(const QString& label, const QString& value);

// The first problem of the summary values (title ... comments) or of the document summary
// values (category, manager, company); "" when every value can be written.
QString summaryProblem(const DocumentProperties& p);
QString documentSummaryProblem(const DocumentProperties& p);

}  // namespace tw
