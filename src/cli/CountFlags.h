// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every flag of "tallywise-cli count", declared once: the parser, the help text and the man
// page are made from this table.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tw::cli {

struct Flag {
    QStringList names;  // short name first when there is one: {"j", "jobs"}
    QString valueName;  // empty: a switch
    QString help;
    QString group;      // the help section it is listed in
};

// The flags of "count" in the order of their help sections.
const QVector<Flag>& CountFlags();
// The help sections of CountFlags(), in order.
QStringList CountFlagGroups();

// The value words of the choice flags, in the order of the stored item indexes.
const QStringList& RatingTypeNames();   // --rating-type: characters ... ms-words
const QStringList& LineUnitNames();     // --line-unit
const QStringList& PageUnitNames();     // --page-unit
const QStringList& OutputFormatNames(); // --format: table, csv, json
// Index of name in names (any case), or -1.
int ChoiceIndex(const QStringList& names, const QString& name);

void AddFlags(QCommandLineParser& parser, const QVector<Flag>& flags);

// "--name <VALUE>" or "-j, --jobs <N>": a flag as its help lists it.
QString FlagSynopsis(const Flag& flag);

// Help text: the usage line and description, then each group with its flags, wrapped at word
// boundaries to width columns.
QString FormatHelp(const QString& usage, const QString& description, const QVector<Flag>& flags,
                   const QStringList& groups, const QString& epilogue, int width);
// text wrapped at word boundaries into lines of at most width columns, each indented by indent.
QString WrapText(const QString& text, int width, int indent);

} // namespace tw::cli
