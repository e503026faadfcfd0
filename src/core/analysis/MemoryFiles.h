// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The translation memories of an analysis: the files kept in the settings of a profile, and
// each file read into its units (TMX, or a bilingual XLIFF whose units have targets).

#include "TranslationAnalysis.h"
#include "settings/Options.h"

#include <QStringList>
#include <QVector>

namespace tw {

// The memory files stored in the options (EditAnalysisMemory), in order.
QStringList MemoryFilesOf(const Options& options);
// The stored form of a list of memory files; false when a path cannot be kept in it.
bool SetMemoryFiles(Options& options, const QStringList& files, QString* error = nullptr);

// Reads the units of one memory file that have a target. False with a one-line reason (without
// the path) when the file is missing, damaged, empty or holds no unit with a target.
bool LoadMemoryFile(const QString& path, MemoryFile& out, QString* error);
// Every file in order; on the first that fails, false with "PATH: reason".
bool LoadMemoryFiles(const QStringList& paths, QVector<MemoryFile>& out, QString* error);

}  // namespace tw
