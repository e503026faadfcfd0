// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tallywise-cli: one class per sub-command, writing through replaceable streams.

#include <QIODevice>
#include <QStringList>
#include <QTextStream>

namespace tw::cli {

int run(const QStringList& args);                                       // stdout / stderr
int run(const QStringList& args, QTextStream& out, QTextStream& err);   // captured
// in: what "count -" reads.
int run(const QStringList& args, QTextStream& out, QTextStream& err, QIODevice& in);
// True when args only ask for the version, a help or a usage error: nothing is read or written
// then, not even the user's folders.
bool AnswersOnly(const QStringList& args);

} // namespace tw::cli
