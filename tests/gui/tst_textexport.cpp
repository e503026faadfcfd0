// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's export of extracted text: the four commands over the checked rows (a Word file,
// a PDF, a text), into a file and onto the clipboard, the same text the command line gives; the
// destination dialog's questions; Abort/Retry/Ignore for a file that went away; Cancel from the
// progress panel leaving an earlier file as it was.
#include "MainWindowTest.h"
#include "extraction/pdfmaker.h"
#include "testpaths.h"

#include "options/OptionBinder.h"
#include "progress/ProgressPanel.h"
#include "textexport/TextExportCommands.h"
#include "workflow/TextExport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>

using namespace tw::gui;
using namespace twtest;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // An empty array when the file cannot be opened, so a missing file compares like an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString utf16FileText(const QString& path)
{
    const QByteArray b = readBytes(path);
    // The export form starts with the UTF-16LE byte order mark FF FE; anything else yields a
    // readable marker text so QCOMPARE shows why it failed.
    if (!b.startsWith("\xFF\xFE"))
        return QStringLiteral("<not the program's text file form>");
    // Skips the two-byte mark and reads whole code units: 10 bytes give 4 characters, and an odd
    // last byte is dropped.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

// What the command line writes for these files.
QString cliExport(const QStringList& files, bool withoutNumbers)
{
    QStringList args{QStringLiteral("export"), QStringLiteral("--quiet")};
    if (withoutNumbers)
        args << QStringLiteral("--without-numbers");
    QProcess cli;
    // TALLYWISE_CLI, when set, overrides the path built in at TW_CLI_PATH.
    cli.start(qEnvironmentVariable("TALLYWISE_CLI", QStringLiteral(TW_CLI_PATH)), args + files);
    // On a timeout or a nonzero exit the result is a text with the error output, which no real
    // export equals, so the comparison fails and shows the reason.
    if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
        return QStringLiteral("<the command line failed: %1>").arg(QString::fromUtf8(cli.readAllStandardError()));
    return QString::fromUtf8(cli.readAllStandardOutput());
}

} // namespace

class TestTextExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commands_data();
    void commands();
    void uncheckedRowsLeftOut();
    void destinationQuestions();
    void missingFile_data();
    void missingFile();
    void cancelKeepsEarlierFile();

private:
    // A window listing the word, PDF and text files; false when they were not all added.
    bool windowWithFiles();
    // Runs the command and waits until its export has ended; its status.
    tw::TextExportStatus runCommand(const char* action);

    // Inputs made once in initTestCase and shared by all tests, so any test that removes one must
    // put it back.
    QTemporaryDir m_dir;
    // Destinations written by the export commands.
    QTemporaryDir m_out;
    // Order is word, PDF, text; missingFile_data and uncheckedRowsLeftOut index into it.
    QStringList m_files;
    // Replaced by each test and destroyed in cleanup().
    std::unique_ptr<TfrmMain> m_window;
};

void TestTextExport::initTestCase()
{
    const QString word = m_dir.filePath(QStringLiteral("notes.docx"));
    QVERIFY(QFile::copy(QStringLiteral(TW_TEST_DATA_DIR "/word/notes.docx"), word));
    PdfMaker pdf;
    // One PDF page with two lines, holding a tab and a number, so the number switch has something
    // to drop.
    pdf.pages = {{QStringLiteral("Portable text, 2 lines."), QStringLiteral("Second\tline 45.")}};
    const QString pdfPath = m_dir.filePath(QStringLiteral("page.pdf"));
    QFile f(pdfPath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(pdf.build());
    f.close();
    const QString text = m_dir.filePath(QStringLiteral("plain.txt"));
    // CRLF line ends and non-ASCII UTF-8 bytes test how line breaks and encoding come through the
    // export.
    writeText(text, "Plain text with 3 numbers: 12, 4.5 and 2024.\r\nGr\xC3\xB6\xC3\x9F" "e.\r\n");
    m_files = {word, pdfPath, text};
}

void TestTextExport::init()
{
    DialogHooks::clear();
    // A known clipboard text shows whether a command touched the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestTextExport::cleanup()
{
    // Drops the message-box callback and the window before the check, so a queued answer nobody
    // used, meaning a question that was expected but never asked, fails the test.
    setBeforeMessageBox(nullptr);
    m_window.reset();
    QVERIFY2(!DialogHooks::pending(), "an answer queued for the test was not used");
}

bool TestTextExport::windowWithFiles()
{
    m_window = makeWindow();
    m_window->addFiles(m_files);
    // False also when fewer rows were listed than files given, e.g. one input failed to load.
    return waitForBatch(*m_window) && m_window->listModel()->rowCount() == m_files.size();
}

tw::TextExportStatus TestTextExport::runCommand(const char* name)
{
    auto* commands = m_window->findChild<TextExportCommands*>();
    if (!commands)
        qFatal("no export commands");
    // The spy is made before trigger() so a signal emitted inside it is kept.
    QSignalSpy done(commands, &TextExportCommands::exportFinished);
    QAction* a = action(*m_window, name);
    // A disabled command would do nothing; it is reported as Refused instead of waiting two
    // minutes.
    if (!a->isEnabled())
        return tw::TextExportStatus::Refused;
    a->trigger();
    // The signal may already have come during trigger(); wait only when it has not, and report a
    // timeout as Refused too.
    if (done.isEmpty() && !done.wait(120000))
        return tw::TextExportStatus::Refused;
    return done.takeFirst().at(0).value<tw::TextExportStatus>();
}

void TestTextExport::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("withoutNumbers");
    QTest::addColumn<bool>("toClipboard");
    // One row per command: with or without numbers, into a file or onto the clipboard.
    QTest::newRow("with numbers") << "AExportSelectedWithNums" << false << false;
    QTest::newRow("without numbers") << "AExportSelectedWithoutNums" << true << false;
    QTest::newRow("with numbers to clipboard") << "AExportSelectedWithNumsToCB" << false << true;
    QTest::newRow("without numbers to clipboard") << "AExportSelectedWithoutNumsToCB" << true << true;
}

void TestTextExport::commands()
{
    QFETCH(QString, command);
    QFETCH(bool, withoutNumbers);
    QFETCH(bool, toClipboard);
    QVERIFY(windowWithFiles());
    // The command line's output is the reference; the checks make sure it holds text from the word
    // file and the PDF, and keeps 2024 only with numbers.
    const QString expected = cliExport(m_files, withoutNumbers);
    QVERIFY(expected.contains(QStringLiteral("First paragraph with a note")));
    QVERIFY(expected.contains(QStringLiteral("Portable text")));
    QCOMPARE(expected.contains(QStringLiteral("2024")), !withoutNumbers);

    const QString target = m_out.filePath(command + QStringLiteral(".txt"));
    // A file name is queued only for file commands; the clipboard commands ask none, and cleanup()
    // would fail on an unused answer.
    if (!toClipboard)
        DialogHooks::queueFileName(target);
    QAction* a = action(*m_window, command.toLatin1().constData());
    auto* commands = m_window->findChild<TextExportCommands*>();
    QSignalSpy done(commands, &TextExportCommands::exportFinished);
    a->trigger();
    // The files are read off the window's thread: it stays live, locked, with its progress.
    QVERIFY(m_window->controlsLocked());
    QVERIFY(m_window->progressPanel()->isVisible());
    QVERIFY(done.wait(120000));
    QCOMPARE(done.at(0).at(0).value<tw::TextExportStatus>(), tw::TextExportStatus::Done);
    QVERIFY(!m_window->controlsLocked());
    // A normal export shows no message box.
    QCOMPARE(DialogHooks::messages(), QStringList());
    // Each destination leaves the other alone: no file for the clipboard, the clipboard unchanged
    // for a file.
    if (toClipboard) {
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QVERIFY(!QFile::exists(target));
    } else {
        QCOMPARE(utf16FileText(target), expected);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
    QCOMPARE(m_window->listModel()->rowCount(), 3);  // the list is as it was
    // After the export, the session's options still agree with what the option binder shows.
    QCOMPARE(m_window->session().ctx.options.checked("BoxAutoAnalyzeFiles"),
             m_window->binder()->snapshot().checked("BoxAutoAnalyzeFiles"));
}

void TestTextExport::uncheckedRowsLeftOut()
{
    QVERIFY(windowWithFiles());
    // Selecting row 1 and toggling the check of the selection leaves only the PDF checked, as the
    // count confirms.
    m_window->list()->selectRows({1});
    action(*m_window, "ACheckSelected")->trigger();  // only the PDF stays checked
    QCOMPARE(m_window->session().List.CheckedCount(), 1);
    QCOMPARE(runCommand("AExportSelectedWithNumsToCB"), tw::TextExportStatus::Done);
    QCOMPARE(QGuiApplication::clipboard()->text(), cliExport({m_files[1]}, false));
}

void TestTextExport::destinationQuestions()
{
    QVERIFY(windowWithFiles());
    const QString existing = m_out.filePath(QStringLiteral("existing.txt"));
    writeText(existing, "keep me");
    // An input file is refused and the dialog comes again; an existing file is asked about: No
    // shows the dialog again, Cancel ends the command.
    DialogHooks::queueFileNames({m_files[2]});
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
    DialogHooks::queueFileNames({existing});
    DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
    DialogHooks::queueFileNames({existing});
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Cancel);
    QSignalSpy done(m_window->findChild<TextExportCommands*>(), &TextExportCommands::exportFinished);
    action(*m_window, "AExportSelectedWithNums")->trigger();
    // The command ends before any export starts: no lock, no finished signal, existing.txt
    // unchanged.
    QVERIFY(!m_window->controlsLocked());  // nothing started
    QCOMPARE(DialogHooks::messages(),
             (QStringList{tw::kExportTargetInListText, tw::kExportReplaceText, tw::kExportReplaceText}));
    QCOMPARE(readBytes(existing), QByteArray("keep me"));
    QVERIFY(done.isEmpty());

    // Yes replaces it.
    DialogHooks::clear();
    DialogHooks::queueFileNames({existing});
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
    QCOMPARE(runCommand("AExportSelectedWithoutNums"), tw::TextExportStatus::Done);
    QCOMPARE(utf16FileText(existing), cliExport(m_files, true));
}

void TestTextExport::missingFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QVector<int>>("exported");  // indexes into m_files
    // Which inputs reach the clipboard: Abort stops at the missing PDF after the word file, Retry
    // gets all three once the PDF is back, Ignore skips only the PDF.
    QTest::newRow("Abort") << int(QMessageBox::Abort) << QVector<int>{0};
    QTest::newRow("Retry") << int(QMessageBox::Retry) << QVector<int>{0, 1, 2};
    QTest::newRow("Ignore") << int(QMessageBox::Ignore) << QVector<int>{0, 2};
}

void TestTextExport::missingFile()
{
    QFETCH(int, answer);
    QFETCH(QVector<int>, exported);
    QVERIFY(windowWithFiles());
    // The PDF goes away after it was listed; for Retry it comes back while the question is open.
    const QString pdf = m_files[1];
    const QByteArray pdfBytes = readBytes(pdf);
    QVERIFY(QFile::remove(pdf));
    // The destructor restores the PDF even if a check fails early, because m_dir is shared; it
    // removes first, so a copy rewritten for Retry is replaced by the saved bytes.
    struct PutBack {
        QString path;
        QByteArray bytes;
        ~PutBack()
        {
            QFile::remove(path);
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    } putBack{pdf, pdfBytes};
    int asked = 0;
    if (answer == QMessageBox::Retry) {
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Retry);  // still missing
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Retry);  // there now
        // Runs before each question; at the second one the PDF is written back, so the first Retry
        // finds it still missing and the second finds it.
        setBeforeMessageBox([&] {
            if (++asked == 2)
                writeText(pdf, pdfBytes);
        });
    } else {
        DialogHooks::queueMessageBoxAnswer(QMessageBox::StandardButton(answer));
    }
    QCOMPARE(runCommand("AExportSelectedWithNumsToCB"), tw::TextExportStatus::Done);
    const QString question = QStringLiteral("File <%1> doesn't exist!").arg(pdf);
    // Retry asks the same question twice; the other answers ask it once.
    QCOMPARE(DialogHooks::messages(), QStringList(answer == QMessageBox::Retry ? 2 : 1, question));
    QStringList files;
    for (int e : exported)
        files << m_files[e];
    QCOMPARE(QGuiApplication::clipboard()->text(), cliExport(files, false));
}

void TestTextExport::cancelKeepsEarlierFile()
{
    QTemporaryDir dir;
    writeText(dir.filePath(QStringLiteral("a.txt")), "A small first file.");
    writeSlowText(dir.filePath(QStringLiteral("b.txt")));
    writeText(dir.filePath(QStringLiteral("c.txt")), "A small last file.");
    m_window = makeWindow();
    tw::AnalysisSession& s = m_window->session();
    // Auto-analysis is off, so the files are listed without being read and the export reads them
    // itself.
    s.ctx.options.set(QStringLiteral("BoxAutoAnalyzeFiles.Checked"), false);
    m_window->binder()->apply(s.ctx.options);  // listed without reading them
    m_window->addFolder(dir.path());
    QVERIFY(waitForBatch(*m_window));
    QCOMPARE(m_window->listModel()->rowCount(), 3);

    const QString target = m_out.filePath(QStringLiteral("earlier.txt"));
    writeText(target, "earlier export");
    DialogHooks::queueFileName(target);
    // Yes replaces the earlier file; Ok answers the cancellation notice.
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);  // replace it
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);   // "Operation canceled!"
    auto* cancel = m_window->progressPanel()->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
    QVERIFY(cancel);
    // Cancel once the first file is done, while the big one is read.
    connect(m_window->batch(), &BatchRunner::progressChanged, cancel, [cancel](const ProgressState& p) {
        if (p.position >= 100 && cancel->isEnabled() && cancel->isVisible())
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    QCOMPARE(runCommand("AExportSelectedWithNums"), tw::TextExportStatus::Cancelled);
    QCOMPARE(DialogHooks::messages(), (QStringList{tw::kExportReplaceText, tw::kOperationCanceledText}));
    // The replaced target still holds its old text after Cancel.
    QCOMPARE(readBytes(target), QByteArray("earlier export"));
    // No other file with "earlier" in its name, hidden ones included, is left in the folder after
    // the cancelled export.
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("earlier")),
             QStringList{QStringLiteral("earlier.txt")});
    QVERIFY(!m_window->controlsLocked());
}

QTEST_MAIN(TestTextExport)
#include "tst_textexport.moc"
