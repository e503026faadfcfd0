// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Export of extracted text: the countable text of files, in list order, read and counted as
// an analysis reads them (numbers kept, or blanked by the counting), gathered into one text and
// written once at the end, into a file or handed back for the clipboard. Cancel, a file that
// fails to read and a failed write leave nothing behind: the file is written beside its target
// and moved into place only when complete, so an existing file stays as it was.

#include "workflow/Pipeline.h"

#include <QString>
#include <QStringList>

namespace tw {

extern const QString kExportTargetInListText;  // "Text cannot be exported to a file that is included in the export list!"
extern const QString kExportReplaceText;       // "The file already exists! Replace?"
extern const QString kOperationCanceledText;   // "Operation canceled!"
extern const QString kFileAccessErrorText;     // "File access error!"
extern const QString kClipboardErrorText;      // "Failed to open clipboard!"
// "File <path> doesn't exist!"
QString ExportMissingFileText(const QString& path);
// "File <path> cannot be read!": it exists but is no file, or may not be opened.
QString ExportUnreadableFileText(const QString& path);
// "An error occurred while exporting the file <path>! The output file may be corrupt!"
QString ExportFailedText(const QString& path);

// Every character that is not printable, except CR and LF, becomes a space: the separators
// extraction inserts, tabs, other control and format characters. Surrogate pairs stay.
void ReplaceNullsWithSpaces(QString& s);

// True when output names one of files: the same path, or the same file by another path.
bool IsExportInput(const QString& output, const QStringList& files);

struct TextExportSettings {
    QStringList files;            // in list order
    bool withoutNumbers = false;  // numbers the counting finds are blanked
    QString outputFile;           // empty: the text is handed back (clipboard, a stream)
    int jobs = 1;                 // files read at a time (the result is the same)
};

enum class TextExportStatus {
    Done,       // written to outputFile, or the text handed back
    Cancelled,  // cancel requested: nothing written
    Failed,     // a file failed or the write failed: nothing written (error, details)
    Refused,    // outputFile is one of the files: nothing read, nothing written
};

struct TextExportResult {
    TextExportStatus status = TextExportStatus::Done;
    QString text;           // no outputFile: the exported text
    int exported = 0;       // files whose text went out
    int ignored = 0;        // files passed over with Ignore
    int skipped = 0;        // files of unknown format the user chose to skip
    bool aborted = false;   // Abort at a file that cannot be read: the files before it went out
    QString failedFile;     // the file whose reading failed
    QString error;          // Failed: the user text
    QString details;        // Failed: the cause
    bool reported = false;  // Failed: the batch has shown the error through the host already
};

// The job runs on the session (its options, host, cancel flag) on the thread that calls run().
// Files that are missing or cannot be opened are asked about through the host's
// Abort/Retry/Ignore question, in list order, before any file is read: Abort exports the files
// before that one, Retry looks again, Ignore leaves the file out. session.RequestCancel() (from
// any thread, also before run(): the face clears the flag before it starts the job) stops it.
class TextExportJob {
public:
    TextExportJob(AnalysisSession& session, TextExportSettings settings);
    TextExportResult run();

    // Called in list order on the thread that runs the job: before a file is read (index in the
    // files read, after the questions), and after it was.
    std::function<void(int index, const QString& path)> fileStarting;
    std::function<void(const BatchFileReport&)> fileDone;

private:
    // The files to read, after the questions; false when nothing may be read (Abort at the first).
    QStringList admittedFiles(TextExportResult& result);
    bool writeFile(const QString& text, TextExportResult& result);

    AnalysisSession& m_session;
    TextExportSettings m_settings;
};

} // namespace tw
