// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One text in ten formats, counted by tallywise-cli in one batch: the legacy ones go through one
// LibreOffice start, which is gone when the command ends, and every file counts the same words.
// Needs LibreOffice.

#include "libreoffice/Processes.h"
#include "odf/OdfFixture.h"
#include "testpaths.h"

#include "extraction/office/libreoffice/LibreOfficeServer.h"
#include "extraction/office/libreoffice/SofficeOneShot.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {

// Nine words, so every file's row in the batch's JSON must report 9 under "Only words"; the CSV
// copy is this same single line, so the spreadsheets count it too.
const QByteArray kText = "The quick brown fox jumps over the lazy dog.";

} // namespace

class TestCliBatch : public QObject {
    Q_OBJECT

private slots:
    // Fills "folder" with exactly ten files: text.odt and text.txt written directly, seven made by
    // a LibreOfficeServer from ODT, CSV or ODP sources, and text.pdf from a one-shot soffice run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_office = LibreOfficeServer::findOffice();
        if (m_office.isEmpty())
            QSKIP("LibreOffice is not installed");
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("folder"))));
        // "tmp" later becomes the CLI's TMPDIR, so the last check can see whether any work folder
        // was left behind.
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("tmp"))));
        const QString folder = m_dir.filePath(QStringLiteral("folder"));

        const QString odt = folder + QStringLiteral("/text.odt");
        QVERIFY(twtest::writeOdt(odt, "<text:p>" + kText + "</text:p>"));
        QFile txt(folder + QStringLiteral("/text.txt"));
        QVERIFY(txt.open(QIODevice::WriteOnly) && txt.write(kText + '\n') > 0);
        txt.close();
        // The CSV and ODP sources sit beside "folder", not in it, so they are not among the ten
        // counted files.
        const QString csv = m_dir.filePath(QStringLiteral("cells.csv"));
        QFile c(csv);
        QVERIFY(c.open(QIODevice::WriteOnly) && c.write(kText + '\n') > 0);
        c.close();
        const QString odp = m_dir.filePath(QStringLiteral("slides.odp"));
        QVERIFY(twtest::writeOdf(odp, "application/vnd.oasis.opendocument.presentation",
                                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ")
                                     + twtest::odfNamespaces()
                                     + "><office:body><office:presentation><draw:page draw:name=\"p1\"><draw:frame "
                                       "svg:width=\"20cm\" svg:height=\"3cm\" svg:x=\"1cm\" svg:y=\"1cm\"><draw:text-box>"
                                       "<text:p>" + kText + "</text:p></draw:text-box></draw:frame></draw:page>"
                                       "</office:presentation></office:body></office:document-content>"));
        // The other formats, written by LibreOffice.
        LibreOfficeServer maker;
        // Each entry names a source file, the target's name inside "folder" and the LibreOffice
        // export filter that writes that format.
        const struct {
            QString source;
            const char* name;
            const char* filter;
        } made[] = {{odt, "text.docx", "MS Word 2007 XML"},
                    {odt, "text.doc", "MS Word 97"},
                    {odt, "text.rtf", "Rich Text Format"},
                    {csv, "cells.xlsx", "Calc MS Excel 2007 XML"},
                    {csv, "cells.xls", "MS Excel 97"},
                    {odp, "slides.pptx", "Impress MS PowerPoint 2007 XML"},
                    {odp, "slides.ppt", "MS PowerPoint 97"}};
        for (const auto& m : made) {
            const ConversionResult r = maker.convert(m.source, folder + QLatin1Char('/') + QLatin1String(m.name),
                                                     QLatin1String(m.filter));
            QVERIFY2(r.ok(), qPrintable(r.details));
        }
        // The setup's own server is closed here, before the test runs the CLI with its own
        // LibreOffice.
        maker.close();
        const SofficeResult pdf = SofficeConvert(odt, QStringLiteral("pdf"), folder + QStringLiteral("/text.pdf"));
        QVERIFY2(pdf.ok(), qPrintable(pdf.error));
        // Two written files, seven conversions and the PDF make ten.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 10);
    }

    void oneBatchOneLibreOffice()
    {
        // LibreOffice started through a wrapper that notes each start: the parent (the bridge
        // that keeps it) and the process itself.
        const QString log = m_dir.filePath(QStringLiteral("starts.log"));
        const QString wrapper = m_dir.filePath(QStringLiteral("soffice"));
        QFile w(wrapper);
        QVERIFY(w.open(QIODevice::WriteOnly));
        // The script logs "parent pid" then "its own pid" and execs LibreOffice with the same
        // arguments; exec keeps the pid, so the second number is the LibreOffice process itself.
        w.write("#!/bin/sh\necho \"$PPID $$\" >> '" + QFile::encodeName(log) + "'\nexec '" + QFile::encodeName(m_office)
                + "' \"$@\"\n");
        w.close();
        QVERIFY(w.setPermissions(w.permissions() | QFileDevice::ExeOwner));

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The CLI takes LibreOffice from this variable, which makes every start pass through the
        // logging wrapper.
        env.insert(QStringLiteral("TALLYWISE_SOFFICE"), wrapper);
        env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
        cli.setProcessEnvironment(env);
        // The CLI's path comes from TALLYWISE_CLI; if it is unset, the program name is empty and
        // the start fails.
        cli.start(qEnvironmentVariable("TALLYWISE_CLI"),
                  {QStringLiteral("count"), QStringLiteral("--format"), QStringLiteral("json"),
                   m_dir.filePath(QStringLiteral("folder"))});
        // Five minutes for the whole batch, LibreOffice start and all conversions included.
        QVERIFY(cli.waitForFinished(300000));
        QCOMPARE(cli.exitCode(), 0);

        const QJsonArray files = QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value("files").toArray();
        QCOMPARE(files.size(), 10);
        for (const QJsonValue& f : files) {
            const QJsonObject row = f.toObject();
            QVERIFY2(row.value(QStringLiteral("Only words")).toInt() == 9,
                     qPrintable(row.value(QStringLiteral("File name")).toString()));
        }

        QFile starts(log);
        QVERIFY(starts.open(QIODevice::ReadOnly));
        QSet<QByteArray> bridges;
        QList<qint64> offices;
        // Splitting on newlines leaves an empty last entry; the size check below skips it and any
        // malformed line.
        for (const QByteArray& line : starts.readAll().split('\n')) {
            const QList<QByteArray> ids = line.split(' ');
            if (ids.size() == 2) {
                bridges.insert(ids[0]);  // a new profile makes LibreOffice start itself over once
                offices << ids[1].toLongLong();
            }
        }
        // One parent means one start by the batch, even if the log holds two lines from
        // LibreOffice restarting itself.
        QCOMPARE(bridges.size(), 1);
        // Every logged process must have exited or be a zombie once the command has returned.
        for (qint64 pid : offices)
            QVERIFY(!twtest::processRunning(pid));
        // No subfolder may remain in the CLI's TMPDIR.
        QCOMPARE(QDir(m_dir.filePath(QStringLiteral("tmp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Holds "folder", "tmp", the start log and the wrapper; all of it is removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    // Empty when LibreOffice is not found, in which case the whole test case is skipped.
    QString m_office;
};

QTEST_GUILESS_MAIN(TestCliBatch)
#include "tst_clibatch.moc"
