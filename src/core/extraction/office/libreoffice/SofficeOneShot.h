// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One LibreOffice start for one conversion: the invoice's PDF and legacy (.dot/.doc) invoice
// templates. Each call runs `soffice --headless --convert-to` with a profile folder of its own
// in a private temporary folder, on a private copy of the input (the user's file is never
// opened by LibreOffice, so no lock file appears beside it), and kills the whole LibreOffice
// process group when it does not finish in time. A shared converter that keeps one
// LibreOffice running for a whole batch can take this file's place.

#include <QString>

#include <atomic>

namespace tw {

// The LibreOffice program: $TALLYWISE_SOFFICE when set (empty result when it names no
// executable file), else soffice or libreoffice on PATH, else the usual install folders.
QString FindSoffice();

struct SofficeResult {
    enum class Status {
        Converted,     // outputFile written
        NotInstalled,  // no LibreOffice program found
        StartFailed,   // the program could not be started
        TimedOut,      // killed after the timeout
        Failed,        // LibreOffice ran but wrote no output (unreadable input, ...)
        Cancelled,     // stopped because cancel was set; outputFile untouched
    };
    Status status = Status::Failed;
    QString error;  // why, for the details of an error report

    bool ok() const { return status == Status::Converted; }
};

constexpr int kSofficeTimeoutMs = 180000;

// Converts input to outputFile. filter is what --convert-to takes: "pdf", "docx:MS Word 2007 XML".
// outputFile is written through a temporary file in its folder and a rename; it is replaced
// when it exists (the caller asks first). Once cancel is set, LibreOffice is stopped at once.
SofficeResult SofficeConvert(const QString& input, const QString& filter, const QString& outputFile,
                             int timeoutMs = kSofficeTimeoutMs, const std::atomic_bool* cancel = nullptr);

} // namespace tw
