// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A document conversion server that lives for one batch of files: started on the first file
// that needs it, ended by CloseServers.

#include <QString>
#include <QVariantMap>

namespace tw {

struct ConversionResult {
    enum class Status {
        Converted,    // target written
        StartFailed,  // the server could not be started (not installed, broken installation)
        Failed,       // this file could not be converted (damaged, protected, unknown format)
        TimedOut,     // the conversion hung and the server was stopped
    };
    Status status = Status::Failed;
    QString details;  // what went wrong, for the error report

    bool ok() const { return status == Status::Converted; }
};

class IConversionServer {
public:
    virtual ~IConversionServer() = default;
    // Converts source into target with an export filter of the server ("MS Word 2007 XML") and
    // optional properties for it. Safe to call from several threads: one conversion at a time.
    virtual ConversionResult convert(const QString& source, const QString& target, const QString& exportFilter,
                                     const QVariantMap& exportProperties = QVariantMap()) = 0;
    // Ends the server; a later convert() starts it again.
    virtual void close() = 0;
};

} // namespace tw
