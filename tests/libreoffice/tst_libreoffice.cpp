// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// LibreOffice as the conversion server of a batch: legacy files converted and read, one
// LibreOffice for the whole batch, ended by CloseServers; failures stay with their file
// (damaged, protected, unreadable, a crash, a hang); LibreOffice missing. Needs LibreOffice.

#include "libreoffice/Processes.h"
#include "odf/OdfFixture.h"
#include "common/RecordingHost.h"
#include "testpaths.h"

#include "extraction/OfficeExtractors.h"
#include "extraction/office/CloseServers.h"
#include "extraction/office/OoxmlPackage.h"
#include "extraction/office/libreoffice/ConvertedDocument.h"
#include "extraction/office/libreoffice/LibreOfficeServer.h"
#include "batch/BatchContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

using namespace tw;
using twtest::RecordingHost;
using twtest::asPieces;

namespace {

// StarOffice and Publisher samples from other projects: not in the repository, so the tests
// that read them skip in a plain clone.
const QString kLegacy = QStringLiteral(TW_SHARED_FIXTURES_DIR "/legacy");
bool haveLegacySamples()
{
    return QFileInfo::exists(kLegacy + QStringLiteral("/echo.sdw")) && QFileInfo::exists(kLegacy + QStringLiteral("/tables.pub"));
}
#define NEEDS_LEGACY_SAMPLES()                                                                                          \
    if (!haveLegacySamples())                                                                                           \
    QSKIP(qPrintable(QStringLiteral("needs the StarOffice and Publisher samples in %1, which are not there").arg(kLegacy)))

using twtest::processRunning;

bool endsSoon(qint64 pid)
{
    for (int i = 0; i < 100 && processRunning(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !processRunning(pid);
}

QByteArray fingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
        + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
}

QString partText(const QString& package, const QString& part)
{
    OoxmlPackage p;
    QByteArray bytes;
    if (!p.open(package) || !p.readPart(part, bytes))
        return QString();
    return QString::fromUtf8(bytes);
}

QStringList leftovers(const QString& tmp)
{
    return QDir(tmp).entryList({QStringLiteral("tallywise-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

class TestLibreOffice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_tmp.isValid() && m_files.isValid());
        // Everything LibreOffice and the conversions write goes below a folder of this test.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        if (LibreOfficeServer::findOffice().isEmpty())
            QSKIP("LibreOffice is not installed");

        // Legacy documents made by LibreOffice itself from small open documents.
        const QString odt = m_tmp.filePath(QStringLiteral("text.odt"));
        QVERIFY(twtest::writeOdt(odt, "<text:p>alpha beta gamma delta.</text:p><text:p>Second paragraph here.</text:p>"));
        const QString odp = m_tmp.filePath(QStringLiteral("slides.odp"));
        QVERIFY(twtest::writeOdf(odp, "application/vnd.oasis.opendocument.presentation",
                                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content ")
                                     + twtest::odfNamespaces()
                                     + "><office:body><office:presentation><draw:page draw:name=\"p1\"><draw:frame "
                                       "svg:width=\"10cm\" svg:height=\"3cm\" svg:x=\"1cm\" svg:y=\"1cm\"><draw:text-box>"
                                       "<text:p>alpha slide</text:p></draw:text-box></draw:frame></draw:page>"
                                       "</office:presentation></office:body></office:document-content>"));
        const QString csv = m_tmp.filePath(QStringLiteral("cells.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("alpha,beta\ngamma,delta\n");
        }
        m_folder = m_files.filePath(QStringLiteral("folder with spaces/Ünïcødé"));
        QVERIFY(QDir().mkpath(m_folder));
        struct Make {
            QString source, name, filter;
            QVariantMap properties;
        };
        const Make made[] = {
            {odt, QStringLiteral("Dokument Ünïcødé.doc"), QStringLiteral("MS Word 97"), {}},
            {odt, QStringLiteral("text ü.rtf"), QStringLiteral("Rich Text Format"), {}},
            {csv, QStringLiteral("Tabelle ß.xls"), QStringLiteral("MS Excel 97"), {}},
            {csv, QStringLiteral("protected.xls"), QStringLiteral("MS Excel 97"), {{QStringLiteral("Password"), "secret"}}},
            {odp, QStringLiteral("Folien é.ppt"), QStringLiteral("MS PowerPoint 97"), {}},
            {odt, QStringLiteral("protected.odt"), QStringLiteral("writer8"), {{QStringLiteral("Password"), "secret"}}},
        };
        // The same kinds of documents with an embedded spreadsheet object each.
        const QByteArray frame = "<draw:frame svg:width=\"6cm\" svg:height=\"2cm\" svg:x=\"1cm\" svg:y=\"5cm\">"
                                 "<draw:object xlink:href=\"./Object 1\" xlink:type=\"simple\" xlink:show=\"embed\"/></draw:frame>";
        const QByteArray words = "<text:p>alpha beta</text:p>";
        const std::pair<const char*, QByteArray> withObjects[] = {
            {"application/vnd.oasis.opendocument.text", "<office:text>" + words + "<text:p>" + QByteArray(frame).replace("svg:x=\"1cm\" svg:y=\"5cm\"", "text:anchor-type=\"as-char\"") + "</text:p></office:text>"},
            {"application/vnd.oasis.opendocument.spreadsheet", "<office:spreadsheet><table:table table:name=\"T\"><table:shapes>" + frame
                 + "</table:shapes><table:table-row><table:table-cell office:value-type=\"string\">" + words
                 + "</table:table-cell></table:table-row></table:table></office:spreadsheet>"},
            {"application/vnd.oasis.opendocument.presentation", "<office:presentation><draw:page draw:name=\"p1\"><draw:frame svg:width=\"10cm\" "
                 "svg:height=\"3cm\" svg:x=\"1cm\" svg:y=\"1cm\"><draw:text-box>" + words + "</draw:text-box></draw:frame>" + frame
                 + "</draw:page></office:presentation>"},
        };
        QStringList objectSources;
        for (const auto& [mimetype, body] : withObjects) {
            const QByteArray type(mimetype);
            const QByteArray ns = twtest::odfNamespaces();
            const QByteArray inner = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content " + ns
                + "><office:body><office:spreadsheet><table:table table:name=\"S\"><table:table-row><table:table-cell "
                  "office:value-type=\"string\"><text:p>inner words</text:p></table:table-cell></table:table-row></table:table>"
                  "</office:spreadsheet></office:body></office:document-content>";
            const QByteArray manifest = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
                "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
                "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"" + type + "\"/>"
                "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                "<manifest:file-entry manifest:full-path=\"Object 1/\" manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
                "<manifest:file-entry manifest:full-path=\"Object 1/content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>";
            const QString source = m_tmp.filePath(QStringLiteral("objects%1.zip").arg(objectSources.size()));
            QVERIFY(twtest::writeZip(source, {{QStringLiteral("mimetype"), type},
                                              {QStringLiteral("META-INF/manifest.xml"), manifest},
                                              {QStringLiteral("content.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
                                                   + ns + "><office:body>" + body + "</office:body></office:document-content>"},
                                              {QStringLiteral("Object 1/content.xml"), inner}}));
            objectSources << source;
        }
        const Make madeWithObjects[] = {
            {objectSources.at(0), QStringLiteral("objects.doc"), QStringLiteral("MS Word 97"), {}},
            {objectSources.at(1), QStringLiteral("objects.xls"), QStringLiteral("MS Excel 97"), {}},
            {objectSources.at(2), QStringLiteral("objects.ppt"), QStringLiteral("MS PowerPoint 97"), {}},
        };
        for (const Make& m : madeWithObjects) {
            const ConversionResult r =
                conversionServerOf(m_batch).convert(m.source, m_folder + QLatin1Char('/') + m.name, m.filter, m.properties);
            QVERIFY2(r.ok(), qPrintable(m.name + QStringLiteral(": ") + r.details));
        }
        for (const Make& m : made) {
            // The batch's own LibreOffice makes them: it is started here, once.
            const ConversionResult r =
                conversionServerOf(m_batch).convert(m.source, m_folder + QLatin1Char('/') + m.name, m.filter, m.properties);
            QVERIFY2(r.ok(), qPrintable(m.name + QStringLiteral(": ") + r.details));
        }
        // Damaged files: the first half of a Word file, the first part of a Publisher file.
        const auto cutCopy = [](const QString& from, const QString& to, qint64 bytes) {
            QFile in(from), out(to);
            return in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)
                && out.write(in.read(bytes < 0 ? in.size() / 2 : bytes)) > 0;
        };
        if (haveLegacySamples()) {
            for (const char* name : {"echo.sdw", "tables.pub"})
                QVERIFY(QFile::copy(kLegacy + QLatin1Char('/') + QLatin1String(name),
                                    m_folder + QStringLiteral("/my ") + QLatin1String(name)));
            QVERIFY(cutCopy(kLegacy + QStringLiteral("/tables.pub"), m_folder + QStringLiteral("/cut.pub"), 3000));
        }
        QVERIFY(cutCopy(m_folder + QStringLiteral("/Dokument Ünïcødé.doc"), m_folder + QStringLiteral("/damaged.doc"), -1));
        // Binary documents under package names, as mail programs and old tools save them.
        QVERIFY(QFile::copy(m_folder + QStringLiteral("/Dokument Ünïcødé.doc"), m_folder + QStringLiteral("/binary.docx")));
        QVERIFY(QFile::copy(m_folder + QStringLiteral("/Tabelle ß.xls"), m_folder + QStringLiteral("/binary.xlsx")));
        // Encrypted packages as far as the readers see them: a compound file whose directory
        // names an "EncryptedPackage" stream (LibreOffice cannot open it without the password).
        const QByteArray encrypted = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0')
            + QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32) + QByteArray(992, '\x5A');
        for (const char* name : {"protected.docx", "protected.xlsx", "protected.pptx"}) {
            QFile f(m_folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(encrypted) == encrypted.size());
        }
        // Over 32 KB that LibreOffice imports as an empty document: RTF groups it is told to skip.
        {
            QFile f(m_folder + QStringLiteral("/no text.rtf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1\\ansi" + QByteArray("{\\*\\unknowngroup skipped by every reader}").repeated(1000) + "}");
        }
        for (const QString& f : QDir(m_folder).entryList(QDir::Files))
            m_fingerprints[f] = fingerprint(m_folder + QLatin1Char('/') + f);
    }

    // One batch: every legacy file goes through the same LibreOffice, started once.
    void batchConverts()
    {
        m_batch.host = &m_host;
        const QStringList before = leftovers(m_tmp.path());

        // Word, Excel and PowerPoint files become their open formats.
        struct Case {
            const char* name;
            OfficeFamily family;
            const char* suffix;
            const char* filter;
            const char* part;
            const char* text;
        };
        const Case cases[] = {
            {"Dokument Ünïcødé.doc", OfficeFamily::Word, ".docx", "MS Word 2007 XML", "word/document.xml", "alpha beta"},
            {"text ü.rtf", OfficeFamily::Word, ".docx", "MS Word 2007 XML", "word/document.xml", "Second paragraph"},
            {"Tabelle ß.xls", OfficeFamily::Excel, ".xlsx", "Calc MS Excel 2007 XML", "xl/sharedStrings.xml", "gamma"},
            {"Folien é.ppt", OfficeFamily::PowerPoint, ".pptx", "Impress MS PowerPoint 2007 XML", "ppt/slides/slide1.xml",
             "alpha slide"},
        };
        for (const Case& c : cases) {
            ConvertedDocument converted;
            QVERIFY2(converted.convert(m_folder + QLatin1Char('/') + QString::fromUtf8(c.name), QLatin1String(c.suffix),
                                       QLatin1String(c.filter), c.family, m_batch),
                     c.name);
            QVERIFY2(partText(converted.path(), QLatin1String(c.part)).contains(QLatin1String(c.text)), c.name);
        }
        QVERIFY(m_host.errors.isEmpty());
        // Read through the open format's reader when this build has it.
        for (const auto& [family, openExt, ext, file, text] :
             {std::tuple{OfficeFamily::Word, ".DOCX", ".DOC", "Dokument Ünïcødé.doc", "alpha beta"},
              std::tuple{OfficeFamily::Excel, ".XLSX", ".XLS", "Tabelle ß.xls", "gamma"},
              std::tuple{OfficeFamily::PowerPoint, ".PPTX", ".PPT", "Folien é.ppt", "alpha slide"}}) {
            RecordingHost host;
            m_batch.host = &host;
            QString text2;
            int separators = 0;
            officeExtractorFor(family, QLatin1String(ext))
                ->Extract(m_folder + QLatin1Char('/') + QString::fromUtf8(file), text2, separators, m_batch);
            if (officeExtractorFor(family, QLatin1String(openExt)))
                QVERIFY2(text2.contains(QLatin1String(text)), file);
            else
                QVERIFY2(host.errors.value(0).startsWith(QStringLiteral("Cannot start ")), file);
            m_batch.host = &m_host;
        }

        auto* server = dynamic_cast<LibreOfficeServer*>(m_batch.conversionServer.get());
        QVERIFY(server);
        QCOMPARE(server->startCount(), 1);
        QVERIFY(processRunning(server->officePid()));
        // The conversions' private folders are gone already; the server's own stays till the end.
        QCOMPARE(leftovers(m_tmp.path()), before);
    }

    // StarOffice Writer and Publisher through the batch's LibreOffice, still started once.
    void starOfficeAndPublisher()
    {
        NEEDS_LEGACY_SAMPLES();
        m_batch.host = &m_host;
        // StarOffice Writer, read by the own OpenDocument reader after conversion.
        QString res;
        int usefullChars = 0;
        officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".SDW"))
            ->Extract(m_folder + QStringLiteral("/my echo.sdw"), res, usefullChars, m_batch);
        QVERIFY2(m_host.errors.isEmpty(), qPrintable(m_host.errors.join(QLatin1Char('|'))));
        QVERIFY(res.startsWith(asPieces({"GNOME Print Perl script\r\n\r\n#!/usr/bin/perl -w"})));
        QCOMPARE(usefullChars, 2);  // the body; no frames, no notes

        // Publisher: two tables on one page, the master page's empty header and footer.
        res.clear();
        usefullChars = 0;
        officeExtractorFor(OfficeFamily::Publisher, QStringLiteral(".PUB"))
            ->Extract(m_folder + QStringLiteral("/my tables.pub"), res, usefullChars, m_batch);
        QCOMPARE(res, asPieces({"a\raa\raaa\raaaa\raaaaa\raaaaaa", "bb\rbbbb\rbbbbbb\rbbbbbbbb", "", ""}));

        auto* server = dynamic_cast<LibreOfficeServer*>(m_batch.conversionServer.get());
        QVERIFY(server);
        QCOMPARE(server->startCount(), 1);
    }

    // Damaged, protected and unreadable files fail on their own; LibreOffice stays up.
    void failuresStayWithTheirFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged .doc") << "damaged.doc" << int(OfficeFamily::Word) << ".docx" << "MS Word 2007 XML"
                                      << "Cannot open Word document!";
        QTest::newRow("password .xls") << "protected.xls" << int(OfficeFamily::Excel) << ".xlsx"
                                       << "Calc MS Excel 2007 XML" << "Cannot open Excel document!";
        QTest::newRow("cut .pub") << "cut.pub" << int(OfficeFamily::Publisher) << ".odg" << "draw8"
                                  << "Cannot open Publisher document!";
        QTest::newRow("missing .ppt") << "missing.ppt" << int(OfficeFamily::PowerPoint) << ".pptx"
                                      << "Impress MS PowerPoint 2007 XML" << "Cannot open PowerPoint document!";
    }

    void failuresStayWithTheirFile()
    {
        QFETCH(QString, file);
        QFETCH(int, family);
        QFETCH(QString, suffix);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        if (file.endsWith(QLatin1String(".pub")))
            NEEDS_LEGACY_SAMPLES();
        RecordingHost host;
        m_batch.host = &host;
        m_batch.ExtractionFailed = false;
        const QString path = m_folder + QLatin1Char('/') + file;
        if (OfficeFamily(family) == OfficeFamily::Publisher) {
            QString res;
            int usefullChars = 0;
            officeExtractorFor(OfficeFamily::Publisher, QStringLiteral(".PUB"))->Extract(path, res, usefullChars, m_batch);
            QCOMPARE(res, QString());
        } else {
            ConvertedDocument converted;
            QVERIFY(!converted.convert(path, suffix, filter, OfficeFamily(family), m_batch));
        }
        QCOMPARE(host.errors, QStringList{message});
        QVERIFY(m_batch.ExtractionFailed);
        m_batch.host = &m_host;
        auto* server = dynamic_cast<LibreOfficeServer*>(m_batch.conversionServer.get());
        QVERIFY(server && server->isRunning());
        QCOMPARE(server->startCount(), 1);
    }

    // A compound file under a package name goes to LibreOffice: a binary document is read, an
    // encrypted package (like an encrypted OpenDocument file) is named password-protected, and
    // every message is one line.
    void packagesOfOtherKinds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("text");     // counted text, or empty
        QTest::addColumn<QString>("details");  // the failure's details, or empty
        QTest::newRow("binary .docx") << QStringLiteral("binary.docx") << int(OfficeFamily::Word) << QStringLiteral("alpha beta") << QString();
        QTest::newRow("binary .xlsx") << QStringLiteral("binary.xlsx") << int(OfficeFamily::Excel) << QStringLiteral("gamma") << QString();
        const QString locked = QStringLiteral("The document is password-protected.");
        QTest::newRow("encrypted .docx") << QStringLiteral("protected.docx") << int(OfficeFamily::Word) << QString() << locked;
        QTest::newRow("encrypted .xlsx") << QStringLiteral("protected.xlsx") << int(OfficeFamily::Excel) << QString() << locked;
        QTest::newRow("encrypted .pptx") << QStringLiteral("protected.pptx") << int(OfficeFamily::PowerPoint) << QString() << locked;
        QTest::newRow("encrypted .odt") << QStringLiteral("protected.odt") << int(OfficeFamily::OpenOffice) << QString() << locked;
        QTest::newRow("password .xls") << QStringLiteral("protected.xls") << int(OfficeFamily::Excel) << QString() << locked;
        QTest::newRow("imported as empty") << QStringLiteral("no text.rtf") << int(OfficeFamily::Word) << QString()
                                           << QStringLiteral("LibreOffice found no text in this file of");
    }

    void packagesOfOtherKinds()
    {
        QFETCH(QString, file);
        QFETCH(int, family);
        QFETCH(QString, text);
        QFETCH(QString, details);
        RecordingHost host;
        const QString res = extract(file, family, host);
        if (!text.isEmpty()) {
            QVERIFY2(host.errors.isEmpty(), qPrintable(host.details.join(QLatin1Char('|'))));
            QVERIFY2(res.contains(text), qPrintable(res));
            return;
        }
        // A failure, or for a document without text a warning.
        const QStringList said = host.details.isEmpty() ? host.notices : host.details;
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(details), qPrintable(said.first()));
        QVERIFY2(!said.first().contains(QLatin1Char('\n')), qPrintable(said.first()));
    }

    // Objects of other programs in a binary document are not counted, and the user is told so,
    // as for the package formats; documents without objects say nothing.
    void embeddedObjectsAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("warned");
        QTest::newRow(".doc with an object") << "objects.doc" << int(OfficeFamily::Word) << true;
        QTest::newRow(".xls with an object") << "objects.xls" << int(OfficeFamily::Excel) << true;
        QTest::newRow(".ppt with an object") << "objects.ppt" << int(OfficeFamily::PowerPoint) << true;
        QTest::newRow(".doc without") << "Dokument Ünïcødé.doc" << int(OfficeFamily::Word) << false;
        QTest::newRow(".xls without") << "Tabelle ß.xls" << int(OfficeFamily::Excel) << false;
        QTest::newRow(".ppt without") << "Folien é.ppt" << int(OfficeFamily::PowerPoint) << false;
    }

    void embeddedObjectsAreNamed()
    {
        QFETCH(QString, file);
        QFETCH(int, family);
        QFETCH(bool, warned);
        RecordingHost host;
        const QString res = extract(file, family, host);
        QVERIFY2(host.errors.isEmpty(), qPrintable(host.details.join(QLatin1Char('|'))));
        QVERIFY2(res.contains(QLatin1String("alpha")), qPrintable(res));
        const QStringList expected = warned ? QStringList{QStringLiteral(
                                                  "Embedded OLE object found in the document. The object is not included in the calculations.")}
                                            : QStringList();
        QCOMPARE(host.notices, expected);
    }

    // The end of the batch ends LibreOffice and leaves no files behind; the user's files are
    // as they were, and nothing was added beside them.
    void closeServersEndsLibreOffice()
    {
        auto* server = dynamic_cast<LibreOfficeServer*>(m_batch.conversionServer.get());
        QVERIFY(server);
        const qint64 pid = server->officePid();
        const QStringList before = leftovers(m_tmp.path());
        QVERIFY(m_batch.closeServersHook);  // set when the server started: the batch's end calls it
        CloseServers(m_batch);
        QVERIFY(!m_batch.conversionServer);
        QVERIFY(endsSoon(pid));
        QCOMPARE(leftovers(m_tmp.path()).size(), before.size() - 1);
        QStringList now = QDir(m_folder).entryList(QDir::Files);
        QCOMPARE(now.size(), m_fingerprints.size());
        for (const QString& f : now)
            QVERIFY2(fingerprint(m_folder + QLatin1Char('/') + f) == m_fingerprints.value(f), qPrintable(f));
    }

    // An automation client's analysis leaves LibreOffice running for its next call; the
    // service ends it (CloseServers) when it has been idle.
    void automationKeepsItsServerUntilClosed()
    {
        NEEDS_LEGACY_SAMPLES();
        BatchContext ctx;
        ctx.OleProcessing = true;
        QString res;
        int usefullChars = 0;
        officeExtractorFor(OfficeFamily::Publisher, QStringLiteral(".PUB"))
            ->Extract(m_folder + QStringLiteral("/my tables.pub"), res, usefullChars, ctx);
        QVERIFY(res.contains(QStringLiteral("bbbbbbbb")));
        QVERIFY(ctx.conversionServer);
        CloseServers(ctx);
        QVERIFY(!ctx.conversionServer);
    }

    // LibreOffice crashing while it converts: that file fails, the next one is converted by a
    // new LibreOffice.
    void crashDuringConversion()
    {
        QVERIFY(m_server.convert(wordFile(), m_tmp.filePath(QStringLiteral("first.odt")),
                                 QStringLiteral("writer8"))
                    .ok());
        const qint64 pid = m_server.officePid();
        QVERIFY(processRunning(pid));
        const int starts = m_server.startCount();
        ::kill(pid_t(pid), SIGSTOP);  // holds the conversion until the crash below
        std::thread crash([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ::kill(pid_t(pid), SIGKILL);
        });
        const ConversionResult r = m_server.convert(wordFile(),
                                                   m_tmp.filePath(QStringLiteral("crash.odt")), QStringLiteral("writer8"));
        crash.join();
        QCOMPARE(r.status, ConversionResult::Status::Failed);
        QVERIFY2(r.details.contains(QStringLiteral("LibreOffice ended")), qPrintable(r.details));
        QVERIFY(m_server.convert(wordFile(), m_tmp.filePath(QStringLiteral("after.odt")),
                                QStringLiteral("writer8"))
                    .ok());
        QCOMPARE(m_server.startCount(), starts + 1);
    }

    // A conversion that hangs is stopped after the time allowed and reported.
    void hungConversionIsStopped()
    {
        const qint64 pid = m_server.officePid();
        QVERIFY(processRunning(pid));
        m_server.setConversionTimeout(2000);
        ::kill(pid_t(pid), SIGSTOP);
        QElapsedTimer clock;
        clock.start();
        const ConversionResult r = m_server.convert(wordFile(),
                                                   m_tmp.filePath(QStringLiteral("hang.odt")), QStringLiteral("writer8"));
        QCOMPARE(r.status, ConversionResult::Status::TimedOut);
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(!m_server.isRunning());
        QVERIFY(endsSoon(pid));
        m_server.close();
    }

    // Without LibreOffice: the application's start failure, naming LibreOffice; every file of
    // the batch fails at once, without new attempts.
    // A LibreOffice that has converted its share of files, or grown past the memory mark, is
    // ended between two files; the next file starts a fresh one and converts as before.
    void wornServerIsReplaced_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("starts");  // for three files
        QTest::newRow("after two files") << 2 << (qint64(1) << 40) << 2;
        QTest::newRow("past the memory mark") << 1000 << qint64(1) << 3;
        QTest::newRow("neither") << 1000 << (qint64(1) << 40) << 1;
    }

    void wornServerIsReplaced()
    {
        QFETCH(int, files);
        QFETCH(qint64, bytes);
        QFETCH(int, starts);
        LibreOfficeServer server;
        server.setRestartLimits(files, bytes);
        for (int i = 0; i < 3; ++i) {
            const QString target = m_tmp.filePath(QStringLiteral("worn%1.doc").arg(i));
            const ConversionResult r = server.convert(m_tmp.filePath(QStringLiteral("text.odt")), target, QStringLiteral("MS Word 97"));
            QVERIFY2(r.ok(), qPrintable(r.details));
            QVERIFY(QFileInfo(target).size() > 0);
        }
        QCOMPARE(server.startCount(), starts);
        server.close();
    }

    void withoutLibreOffice()
    {
        LibreOfficeServer::Settings settings;
        settings.soffice = m_tmp.filePath(QStringLiteral("no-such-office/soffice"));
        auto server = std::make_shared<LibreOfficeServer>(settings);
        BatchContext ctx;
        RecordingHost host;
        ctx.host = &host;
        ctx.conversionServer = server;
        // Any file will do: LibreOffice is needed before its content is looked at.
        const QString pub = m_tmp.filePath(QStringLiteral("without.pub"));
        const QString sdw = m_tmp.filePath(QStringLiteral("without.sdw"));
        QVERIFY(QFile::copy(wordFile(), pub) && QFile::copy(wordFile(), sdw));
        QString res;
        int usefullChars = 0;
        officeExtractorFor(OfficeFamily::Publisher, QStringLiteral(".PUB"))->Extract(pub, res, usefullChars, ctx);
        officeExtractorFor(OfficeFamily::OpenOffice, QStringLiteral(".SDW"))->Extract(sdw, res, usefullChars, ctx);
        QCOMPARE(host.errors,
                 (QStringList{"Cannot start Publisher application!\r\nLibreOffice must be installed to analyze Publisher "
                              "files!",
                              "Cannot start OpenOffice application!\r\nLibreOffice must be installed to analyze "
                              "OpenOffice files!"}));
        QVERIFY(ctx.ExtractionFailed);
        QCOMPARE(res, QString());
        QCOMPARE(server->startCount(), 0);

        qputenv("TALLYWISE_SOFFICE", settings.soffice.toUtf8());
        QCOMPARE(LibreOfficeServer::findOffice(), QString());
        qunsetenv("TALLYWISE_SOFFICE");
    }

private:
    // The text of a file of the test folder read by its family's reader, what it said in host.
    QString extract(const QString& file, int family, RecordingHost& host)
    {
        m_batch.host = &host;
        m_batch.ExtractionFailed = false;
        QString res;
        int usefullChars = 0;
        officeExtractorFor(OfficeFamily(family), QLatin1Char('.') + QFileInfo(file).suffix().toUpper())
            ->Extract(m_folder + QLatin1Char('/') + file, res, usefullChars, m_batch);
        m_batch.host = &m_host;
        return res;
    }

    // A Word file made by initTestCase: what the server's own tests convert.
    QString wordFile() const { return m_folder + QStringLiteral("/Dokument Ünïcødé.doc"); }

    QTemporaryDir m_tmp;
    QTemporaryDir m_files;
    QString m_folder;
    QHash<QString, QByteArray> m_fingerprints;
    LibreOfficeServer m_server;
    BatchContext m_batch;
    RecordingHost m_host;
};

QTEST_GUILESS_MAIN(TestLibreOffice)
#include "tst_libreoffice.moc"
