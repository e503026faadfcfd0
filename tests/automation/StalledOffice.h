// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A document whose reading does not end until the test says so: a legacy .doc read through a
// LibreOffice that never answers (TALLYWISE_SOFFICE names a program that waits for a file).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class StalledOffice {
public:
    StalledOffice() : m_saved(qgetenv("TALLYWISE_SOFFICE"))
    {
        const QString office = m_dir.filePath(QStringLiteral("soffice"));
        QFile script(office);
        if (script.open(QIODevice::WriteOnly))
            script.write("#!/bin/sh\nwhile [ ! -e '" + QFile::encodeName(releaseFile())
                         + "' ]; do sleep 0.1; done\nexit 1\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        QFile doc(document());
        if (doc.open(QIODevice::WriteOnly))
            doc.write("a legacy document");
        qputenv("TALLYWISE_SOFFICE", QFile::encodeName(office));
    }
    ~StalledOffice()
    {
        release();
        if (m_saved.isEmpty())
            qunsetenv("TALLYWISE_SOFFICE");
        else
            qputenv("TALLYWISE_SOFFICE", m_saved);
    }
    StalledOffice(const StalledOffice&) = delete;
    StalledOffice& operator=(const StalledOffice&) = delete;

    QString document() const { return m_dir.filePath(QStringLiteral("stalled.doc")); }
    // Lets the waiting program end (it fails, so the document is not read).
    void release()
    {
        QFile f(releaseFile());
        if (f.open(QIODevice::WriteOnly))
            f.write("go");
    }

private:
    QString releaseFile() const { return m_dir.filePath(QStringLiteral("release")); }

    QTemporaryDir m_dir;
    QByteArray m_saved;
};
