// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with a command line, in one line: an unknown option named as it was typed and
// the closest known name suggested ("unknown option '--formta'; did you mean --format?").

#include "CountFlags.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tw::cli {

// The parser's error for args; knownOptions are the names it takes (without dashes).
QString ParseErrorText(const QCommandLineParser& p, const QStringList& args, const QStringList& knownOptions);

// "unknown WHAT 'typed'", with "; did you mean X?" when one of candidates is close to it.
// candidates are written as they would be typed ("count", "--format").
QString UnknownNameText(const QString& what, const QString& typed, const QStringList& candidates);

// The closest of names to typed (letters swapped, one missing or too many, a prefix), or ""
// when none is close enough to be what was meant.
QString ClosestName(const QString& typed, const QStringList& names);

// The names of a flag table as typed: "--jobs", "-j".
QStringList TypedFlagNames(const QVector<Flag>& flags);

}  // namespace tw::cli
