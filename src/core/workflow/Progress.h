// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and figures of the progress panel.

#include <QString>
#include <exception>
#include <functional>

namespace tw {

extern const QString kProcessingFilesText;    // "Processing files. Please wait..."
extern const QString kGettingContentText;     // "Getting content..."
extern const QString kAnalysingContentText;   // "Analysing content..."
extern const QString kClosingServersText;     // "Closing applications servers. Please wait..."

// Percent of the current file done, and the progress line "Analysing content...45.25%".
double FileProgressPercent(qint64 position, qint64 maximum);
QString FileProgressText(qint64 position, qint64 maximum);
// The bar position inside the batch: the file's start position plus its rounded percent.
qint64 FileProgressBarPosition(qint64 fileStart, qint64 position, qint64 maximum);

// The text of an error that escaped the reading or counting of a file ("Not enough memory to
// process text" for an allocation failure).
QString ExceptionText(std::exception_ptr error);

// "Analysis completed in 1 min 1 sec 234 ms!"
QString AnalysisCompletedText(qint64 elapsedMs);

// The file name of path shortened until textWidth(name) <= width: lower-cased, the dot and
// then the base name removed from its end, the last two characters turned into "..", the
// first character upper-cased.
QString GetNormalFileName(const QString& path, const std::function<int(const QString&)>& textWidth, int width);

} // namespace tw
