// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Custom text blocks: counting restricted to marked parts of a text ("Extract"), or marked
// parts blanked out before counting ("Remove"), one command or a script of commands (.tas).
// Dropped characters become spaces (CR and LF stay) and are added to the separator count,
// which the pipeline takes off the space count.

#include <QString>
#include <QStringList>
#include <QVector>

namespace tw {

struct TTextBlock {
    QString Opening;  // start text, may be empty
    QString Closing;  // end text, may be empty
};

enum class BlockAction : int { Extract = 0, Remove = 1 };

struct CustomBlockCommand {
    BlockAction action = BlockAction::Extract;
    bool matchCase = false;             // BoxBlockMatchCase
    bool removeTrailingSpaces = false;  // BoxRemoveSpaces
    bool lineByLine = false;            // BoxAllowLineBreaks
    TTextBlock block{QStringLiteral("{"), QStringLiteral("}")};
};

// What the custom text analysis dialog holds when an analysis starts.
struct CustomBlockSettings {
    CustomBlockCommand command;  // the dialog's own controls
    bool batchEnabled = false;   // BoxEnableBatch: run the script instead
    QString script;              // MemoScript
};

// Applies the dialog's command, or every valid command of its script, to text.
void ProcessCustomBlocks(QString& text, int& usefullBlockChars, const CustomBlockSettings& settings);

// One command: Extract or Remove, then the trailing-space removal when asked for.
void ApplyCustomBlockCommand(QString& text, int& usefullBlockChars, const CustomBlockCommand& command);

// Deletes the spaces directly before each CR (never the text's first character).
void RemoveTrailingSpaces(QString& text);

// The commands of a script, up to the first invalid one or the last "[begin]"..."[end]".
QVector<CustomBlockCommand> ParseScript(const QString& script);
QVector<CustomBlockCommand> ParseScript(const QStringList& lines);

// The lines "Add to batch" appends for the dialog's settings. matchCaseEnabled says whether
// the match-case box is enabled (only then is its line written).
QStringList AddToBatchLines(const CustomBlockCommand& command, bool matchCaseEnabled);

// The match-case box is enabled exactly when a start or end character has distinct cases.
bool MatchCaseApplicable(const QString& start, const QString& end);

// Script files: read with byte-order-mark detection (UTF-8 without one), written as UTF-8.
bool LoadScriptFile(const QString& path, QStringList& lines, QString* error = nullptr);
bool SaveScriptFile(const QString& path, const QStringList& lines, QString* error = nullptr);
// The name a script is saved under: ".tas" appended unless it already ends so (any case).
QString ScriptFileName(const QString& chosen);

} // namespace tw
