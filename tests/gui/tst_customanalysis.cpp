// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The custom text analysis window: opened from the main window, its script area (load, save,
// the overwrite question, files that cannot be read or written), "Analysis" over the checked
// files giving the counts of `tallywise-cli count` with the same blocks, its stored states, the
// export menu and a file that went missing before the run.
#include "MainWindowTest.h"
#include "automation/CliColumns.h"  // runs tallywise-cli (TW_CLI_PATH)
#include "testpaths.h"

#include "custom/CustomTextAnalysis.h"
#include "io/TextFile.h"
#include "progress/ProgressPanel.h"
#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"
#include "settings/ShippedFiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace tw::gui;
using namespace twtest;

namespace {

TfrmCustomTextAnalysis* dialogOf(TfrmMain& w)
{
    // qFatal stops the whole run, so callers never have to handle a null window.
    auto* d = w.findChild<TfrmCustomTextAnalysis*>(QStringLiteral("TfrmCustomTextAnalysis"));
    if (!d)
        qFatal("no custom text analysis window");
    return d;
}

template <typename T> T* child(QWidget* d, const char* name)
{
    // Looks the control up by object name; a missing name is a fatal error rather than a null
    // pointer that would crash later in the test.
    T* c = d->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void click(QWidget* d, const char* button)
{
    child<QPushButton>(d, button)->click();
}

QString script(QWidget* d)
{
    return child<QPlainTextEdit>(d, "MemoScript")->toPlainText();
}

void setScript(QWidget* d, const QString& text)
{
    child<QPlainTextEdit>(d, "MemoScript")->setPlainText(text);
}

QStringList rowTexts(const FileListModel& m, int row)
{
    // Copies every column of the row into a QStringList, so that a whole row can be compared with
    // the columns printed by the command line.
    const tw::TLisItemRecord& v = m.row(row).Values;
    return QStringList(v.begin(), v.end());
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be read yields a marker text rather than empty bytes, so a comparison
    // with an expected empty content cannot pass by mistake.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Opens the window through its command; handler works in it, its answer closes it.
void openDialog(TfrmMain& w, std::function<int(TfrmCustomTextAnalysis*)> handler)
{
    // The check after trigger relies on the hook being called inside trigger, because it sets this
    // local through a reference.
    bool ran = false;
    DialogHooks::queueDialog(QStringLiteral("TfrmCustomTextAnalysis"), [&ran, handler](QDialog* d) {
        ran = true;
        // Whatever the handler returns is passed back as the window's answer.
        return handler(static_cast<TfrmCustomTextAnalysis*>(d));
    });
    action(w, "ACustomTextAnalysis")->trigger();
    QVERIFY2(ran, "the window did not open");
}

// The export commands come with work of their own; for these tests they stay available.
void keepAvailable(QAction* command, QObject* context)
{
    // Enables the command now and again after every change that turns it off; the connection ends
    // with the context object.
    command->setEnabled(true);
    QObject::connect(command, &QAction::changed, context, [command] {
        if (!command->isEnabled())
            command->setEnabled(true);
    });
}

// One list of files in a fresh window, every file counted.
std::unique_ptr<TfrmMain> windowWith(const QStringList& files)
{
    // Adds the files and waits for their counting, so every test starts from a list that is
    // already counted.
    auto w = makeWindow();
    w->addFiles(files);
    // Only warns, so a batch that hangs shows up in the comparisons that follow rather than here.
    if (!waitForBatch(*w))
        qWarning("the batch did not end");
    return w;
}

// Two blocks after a line of plain words: action:1 removes text between "[" and "]", and action:0
// extracts from "Note" with case matched, trailing spaces removed and line by line, leaving out
// the end line. The same script is saved to a file and run through the command line.
const char* const kTwoCommands = "Some words before\n"
                                 "[begin]\n"
                                 "  action:1\n"
                                 "  removespaces:0\n"
                                 "  linebreaks:0\n"
                                 "  start:[\n"
                                 "  end:]\n"
                                 "[end]\n"
                                 "[begin]\n"
                                 "  action:0\n"
                                 "  matchcase:1\n"
                                 "  removespaces:1\n"
                                 "  linebreaks:1\n"
                                 "  start:Note\n"
                                 "[end]\n";

}  // namespace

class TestCustomAnalysis : public QObject {
    Q_OBJECT
private:
    // One folder for the whole test object, so files written by one test function are still there
    // for the next; every test writes the files it needs under its own names.
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    // Deletes the settings file and reloads the store, so each test opens the window with its
    // default stored states.
    void init()
    {
        DialogHooks::clear();
        QFile::remove(tw::Paths::settingsFilePath());
        SettingsStore::reload();
    }

    // Fails the test if an answer it queued was never taken by a dialog, which would mean that the
    // expected question or file dialog never came.
    void cleanup() { QVERIFY2(!DialogHooks::pending(), "an answer queued by the test was not used"); }

    void openedByItsCommandShortAtFirst()
    {
        auto w = makeWindow();
        QAction* command = action(*w, "ACustomTextAnalysis");
        QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
        QCOMPARE(child<QToolButton>(w.get(), "BtnAdvanced")->defaultAction(), command);
        // The list is empty, so the command is off until a file has been counted.
        QVERIFY(!command->isEnabled());  // nothing to analyse yet
        // "one {two} three" counts 3 words, the number checked once the window has been closed.
        writeText(path("one.txt"), "one {two} three");
        w->addFiles({path("one.txt")});
        QVERIFY(waitForBatch(*w));
        QVERIFY(command->isEnabled());

        openDialog(*w, [](TfrmCustomTextAnalysis* d) {
            // QCOMPARE and QVERIFY leave the function they are in with a plain return, but the
            // handler has to return an int, so the checks sit in a void lambda that is called at
            // once.
            [&] {
                QCOMPARE(d->windowTitle(), QStringLiteral("Custom text analysis"));
                QCOMPARE(d->height(), TfrmCustomTextAnalysis::kShortHeight);
                QVERIFY(!d->batchShown());
                QCOMPARE(child<QPushButton>(d, "BtnBatch")->text(), QStringLiteral("Batch>>"));
                QVERIFY(child<QRadioButton>(d, "RadioExtractCustomBlock")->isChecked());
                QCOMPARE(child<QLineEdit>(d, "EditCustomBlockStart")->text(), QStringLiteral("{"));
                QCOMPARE(child<QLineEdit>(d, "EditCustomBlockEnd")->text(), QStringLiteral("}"));
                QVERIFY(!child<QCheckBox>(d, "BoxBlockMatchCase")->isEnabled());
                QVERIFY(!child<QCheckBox>(d, "BoxEnableBatch")->isChecked());
                QVERIFY(child<QPushButton>(d, "BtnAnalyze")->isDefault());
                click(d, "BtnBatch");
                QCOMPARE(d->height(), TfrmCustomTextAnalysis::kFullHeight);
                QVERIFY(d->batchShown());
                QCOMPARE(child<QPushButton>(d, "BtnBatch")->text(), QStringLiteral("Batch<<"));
                click(d, "BtnBatch");
                QCOMPARE(d->height(), TfrmCustomTextAnalysis::kShortHeight);
                QCOMPARE(child<QPushButton>(d, "BtnBatch")->text(), QStringLiteral("Batch>>"));
            }();
            return int(QDialog::Rejected);
        });
        // Closing it started nothing.
        QVERIFY(!w->controlsLocked());
        // Still 3 words: closing the window left the whole text counted, without any block rule.
        QCOMPARE(columnOf(*w->listModel(), tw::ColWords), QStringList{QStringLiteral("3")});

        // Escape closes the window.
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTRY_COMPARE(QApplication::activeWindow(), d);
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        // The Escape key is handled by the window itself and does not reach the main window, whose
        // own Escape would send it to the tray.
        QVERIFY(!w->hiddenInTray());  // the main window's Escape stays with the main window
    }

    void exportKeysBelongToTheWindow()
    {
        // Ctrl+E exports to a file here and to the clipboard in the main window: while this
        // window is active, its own item runs.
        writeText(path("k.txt"), "a {b} c");
        auto w = windowWith({path("k.txt")});
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        QAction* own = d->findChild<QAction*>(QStringLiteral("WithNumbers1"));
        QAction* mains = action(*w, "AExportSelectedWithNumsToCB");
        // Both items share one key sequence, so which one runs depends only on the active window.
        QCOMPARE(own->shortcut(), mains->shortcut());
        // Both export commands are kept on, so that neither of them can be skipped merely because
        // it is disabled.
        keepAvailable(action(*w, "AExportSelectedWithNums"), d);
        keepAvailable(mains, d);
        QSignalSpy ownRuns(own, &QAction::triggered);
        QSignalSpy mainRuns(mains, &QAction::triggered);
        d->show();
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTRY_COMPARE(QApplication::activeWindow(), d);
        QTest::keyClick(d, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(ownRuns.count(), 1);
        QCOMPARE(mainRuns.count(), 0);
        QVERIFY(!d->isVisible());  // it closes for the export
    }

    void matchCaseFollowsTheBlockTexts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("braces") << "{"
                                << "}" << false;
        QTest::newRow("letter in start") << "<b"
                                         << ">" << true;
        QTest::newRow("letter in end") << "["
                                       << "x]" << true;
        QTest::newRow("digits and marks") << "#12"
                                          << "" << false;
        QTest::newRow("non-Latin letter") << ""
                                          << "Ж" << true;
        QTest::newRow("caseless script") << "「"
                                         << "」" << false;
    }

    void matchCaseFollowsTheBlockTexts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, enabled);
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        child<QLineEdit>(d, "EditCustomBlockStart")->setText(start);
        child<QLineEdit>(d, "EditCustomBlockEnd")->setText(end);
        QCOMPARE(child<QCheckBox>(d, "BoxBlockMatchCase")->isEnabled(), enabled);
    }

    void addToBatchWritesTheCommandOfTheControls()
    {
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        setScript(d, QStringLiteral("; my script"));
        // With the defaults the added block has start "{" and end "}" and no matchcase line,
        // because the box is disabled for braces.
        click(d, "BtnAddValues");  // the defaults: extract { }, match case not applicable
        child<QRadioButton>(d, "RadioRemoveCustomBlock")->setChecked(true);
        child<QLineEdit>(d, "EditCustomBlockStart")->setText(QStringLiteral("Note:"));
        child<QLineEdit>(d, "EditCustomBlockEnd")->clear();
        child<QCheckBox>(d, "BoxBlockMatchCase")->setChecked(true);
        child<QCheckBox>(d, "BoxAllowLineBreaks")->setChecked(true);
        click(d, "BtnAddValues");
        // Blocks are added on new lines after the existing text, and the last block has no
        // trailing newline; the empty end gives no end line, and the now-enabled box gives
        // matchcase:1.
        QCOMPARE(script(d),
                 QStringLiteral("; my script\n"
                                "[begin]\n  action:0\n  removespaces:0\n  linebreaks:0\n  start:{\n  end:}\n[end]\n"
                                "[begin]\n  action:1\n  matchcase:1\n  removespaces:0\n  linebreaks:1\n"
                                "  start:Note:\n[end]"));
        // What was added is what runs.
        const QVector<tw::CustomBlockCommand> commands = tw::ParseScript(script(d));
        // The comment line is skipped and each block gives one command; linebreaks:1 is read back
        // as lineByLine.
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands.at(1).action, tw::BlockAction::Remove);
        QVERIFY(commands.at(1).matchCase && commands.at(1).lineByLine);
        QCOMPARE(commands.at(1).block.Opening, QStringLiteral("Note:"));
        QCOMPARE(commands.at(1).block.Closing, QString());
        // Clear empties the script area entirely.
        click(d, "BtnClear");
        QCOMPARE(script(d), QString());
    }

    void scriptAreaRoundTrip()
    {
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        // The window's scripts folder is the one from the paths settings, and it already exists
        // when the window is made.
        QCOMPARE(TfrmCustomTextAnalysis::scriptsFolder(), tw::Paths::scriptsFolder());
        QVERIFY(QFileInfo(tw::Paths::scriptsFolder()).isDir());

        // A comment line with non-ASCII characters checks that saving and loading keep the text as
        // UTF-8.
        const QString text = QString::fromUtf8(kTwoCommands) + QStringLiteral("  ; Ünïcode — 「quotes」\n");
        setScript(d, text);
        // A name without the extension gets ".tas".
        DialogHooks::queueFileName(path("mine"));
        click(d, "BtnSave");
        QVERIFY(QFile::exists(path("mine.tas")));
        QVERIFY(!QFile::exists(path("mine")));
        // The file holds the text followed by one added newline.
        QCOMPARE(QString::fromUtf8(fileBytes(path("mine.tas"))), text + QLatin1Char('\n'));
        click(d, "BtnClear");
        DialogHooks::queueFileName(path("mine.tas"));
        click(d, "BtnLoad");
        // Loading gives back exactly the text, so the newline added on save is dropped again on
        // load.
        QCOMPARE(script(d), text);

        // Saving over it asks first; No keeps the file as it was, Yes replaces it.
        DialogHooks::clear();
        setScript(d, QStringLiteral("[begin]\naction:0\nremovespaces:0\nlinebreaks:0\n[end]"));
        const QByteArray before = fileBytes(path("mine.tas"));
        // With the file renamed to an upper-case ".TAS", saving under that name must not add a
        // second extension.
        QVERIFY(QFile::rename(path("mine.tas"), path("mine.TAS")));  // the extension in any case is kept
        DialogHooks::queueFileName(path("mine.TAS"));
        DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
        click(d, "BtnSave");
        QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("File already exist! Replace?")});
        QCOMPARE(fileBytes(path("mine.TAS")), before);
        DialogHooks::queueFileName(path("mine.TAS"));
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        click(d, "BtnSave");
        // Yes wrote the new script, again with one trailing newline.
        QCOMPARE(fileBytes(path("mine.TAS")), QByteArray("[begin]\naction:0\nremovespaces:0\nlinebreaks:0\n[end]\n"));
        QVERIFY(!QFile::exists(path("mine.TAS.tas")));

        // A cancelled dialog changes nothing.
        DialogHooks::queueFileName(QString());
        click(d, "BtnLoad");
        QCOMPARE(script(d), QStringLiteral("[begin]\naction:0\nremovespaces:0\nlinebreaks:0\n[end]"));
    }

    void shippedScriptsLoadFromTheScriptsFolder()
    {
        // SeedFolders copies the shipped files from the source tree into the user's folders; every
        // error it reports fails the test with its text.
        const QString share = QStringLiteral(TW_SOURCE_DIR "/resources/share");
        const tw::SeedOutcome seeded = tw::SeedFolders(share, tw::UserSeedAreas(), tw::SeedRecordPath());
        QVERIFY2(seeded.errors.isEmpty(), qPrintable(seeded.errors.join(QLatin1Char('\n'))));
        const QString shipped = QDir(tw::Paths::scriptsFolder()).filePath(QStringLiteral("Remove-bracketed-notes.tas"));
        QVERIFY(QFile::exists(shipped));
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        DialogHooks::queueFileName(shipped);
        click(d, "BtnLoad");
        // The shipped file may use CRLF line endings, so CRs are removed, and the loaded text
        // lacks the file's final newline.
        QCOMPARE(script(d) + QLatin1Char('\n'), QString::fromUtf8(fileBytes(shipped)).remove(QLatin1Char('\r')));
        // The shipped script parses into 2 commands.
        QCOMPARE(tw::ParseScript(script(d)).size(), 2);
    }

    void scriptsThatCannotBeReadOrWritten_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "missing.tas"
                                 << "Failed to load script file!";
        QTest::newRow("a folder") << false << "folder.tas"
                                  << "Failed to load script file!";
        QTest::newRow("too large") << false << "huge.tas"
                                   << "Failed to load script file!";
        QTest::newRow("save into a file's name") << true << "plain.txt/new.tas"
                                                 << "Failed to save script file!";
        QTest::newRow("save into a missing folder") << true << "nowhere/new.tas"
                                                    << "Failed to save script file!";
    }

    void scriptsThatCannotBeReadOrWritten()
    {
        QFETCH(bool, save);
        QFETCH(QString, file);
        QFETCH(QString, message);
        // Every row builds the same fixtures, since the shared folder may not yet hold them.
        QDir(m_dir.path()).mkpath(QStringLiteral("folder.tas"));
        writeText(path("plain.txt"), "not a folder");
        {
            QFile huge(path("huge.tas"));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // 64 << 20 is 67,108,864 bytes, 64 MiB, which the load must refuse as too large.
            QVERIFY(huge.resize(qint64(64) << 20));
        }
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        setScript(d, QStringLiteral("kept as it is"));
        QString shown;
        // The error window's text is collected into shown instead of being displayed.
        expectErrorWindow(&shown);
        DialogHooks::queueFileName(m_dir.filePath(file));
        click(d, save ? "BtnSave" : "BtnLoad");
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // The message also names the file that failed.
        QVERIFY2(shown.contains(QFileInfo(file).fileName()), qPrintable(shown));
        // A failed load or save leaves the script area untouched.
        QCOMPARE(script(d), QStringLiteral("kept as it is"));
        // After a failed save no file may exist at the target, unless that target is a folder.
        QVERIFY(!QFile::exists(m_dir.filePath(file)) || QFileInfo(m_dir.filePath(file)).isDir() || !save);
    }

    void analysisGivesTheCountsOfTheCommandLine_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("trailingSpaces");
        QTest::addColumn<bool>("lineByLine");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("flags");
        const QStringList none;
        QTest::newRow("script of two commands") << true << false << false << false << false << ""
                                                << "" << QStringList{"--script", "@script"};
        QTest::newRow("extract braces") << false << false << false << false << false << "{"
                                        << "}" << QStringList{"--blocks-start", "{", "--blocks-end", "}"};
        QTest::newRow("remove braces, trailing spaces")
            << false << true << false << true << false << "{"
            << "}"
            << QStringList{"--blocks-start", "{", "--blocks-end", "}", "--blocks-remove", "--remove-trailing-spaces"};
        QTest::newRow("line by line from a mark")
            << false << false << false << false << true << "#"
            << "" << QStringList{"--blocks-start", "#", "--blocks-end=", "--line-by-line"};
        QTest::newRow("match case") << false << false << true << false << false << "Note"
                                    << "."
                                    << QStringList{"--blocks-start", "Note", "--blocks-end", ".", "--block-match-case"};
    }

    void analysisGivesTheCountsOfTheCommandLine()
    {
        QFETCH(bool, batch);
        QFETCH(bool, remove);
        QFETCH(bool, matchCase);
        QFETCH(bool, trailingSpaces);
        QFETCH(bool, lineByLine);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, flags);

        // The files mix braces, brackets, "Note" in several cases, trailing spaces, CRLF line ends
        // and HTML, so each of the rows' options changes at least some count.
        writeText(path("a.txt"), "abc {hello} def {world} ghi [skip this] Note one. note two.\r\n");
        writeText(path("b.txt"), "# heading words   \r\nplain line {x}  \r\nNote: [a] b {c} #tail\r\nNOTE three.");
        writeText(path("c.html"), "<html><body><p>Price {list} 42 [draft]</p><p># Note the end.</p></body></html>");
        writeText(path("d.txt"), "Unchecked file {with} many words # here. Note it.");
        writeText(path("script.tas"), kTwoCommands);
        const QStringList files{path("a.txt"), path("b.txt"), path("c.html"), path("d.txt")};
        auto w = windowWith(files);
        FileListModel& m = *w->listModel();
        QCOMPARE(m.rowCount(), 4);
        // Row 3 is unchecked, so the run must leave its counts alone.
        QVERIFY(m.setData(m.index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
        const QStringList before = rowTexts(m, 3);

        openDialog(*w, [&](TfrmCustomTextAnalysis* d) {
            // In batch rows the panel is opened and batch is enabled before the script file is
            // loaded; the single-block controls are still set afterwards.
            if (batch) {
                click(d, "BtnBatch");
                child<QCheckBox>(d, "BoxEnableBatch")->setChecked(true);
                DialogHooks::queueFileName(path("script.tas"));
                click(d, "BtnLoad");
            }
            child<QRadioButton>(d, remove ? "RadioRemoveCustomBlock" : "RadioExtractCustomBlock")->setChecked(true);
            child<QLineEdit>(d, "EditCustomBlockStart")->setText(start);
            child<QLineEdit>(d, "EditCustomBlockEnd")->setText(end);
            child<QCheckBox>(d, "BoxBlockMatchCase")->setChecked(matchCase);
            child<QCheckBox>(d, "BoxRemoveSpaces")->setChecked(trailingSpaces);
            child<QCheckBox>(d, "BoxAllowLineBreaks")->setChecked(lineByLine);
            click(d, "BtnAnalyze");
            // Returns the answer the window gave itself when Analyze closed it.
            return d->result();
        });
        // The run goes on off the window's thread, with its progress panel.
        QVERIFY(w->controlsLocked());
        QVERIFY(waitForBatch(*w));
        // The custom analysis flag is set for that run only and is off again once it ends.
        QVERIFY(!w->session().ctx.CustomAnalysisOn);  // for that run only

        flags.replaceInStrings(QStringLiteral("@script"), path("script.tas"));
        QCOMPARE(m.rowCount(), 4);
        for (int r = 0; r < 3; ++r) {
            const QStringList expected = cliColumns(files.at(r), flags);
            // Checks that the command-line output splits into all list columns before the rows are
            // compared field by field.
            QCOMPARE(expected.size(), tw::kListColumnCount);
            QCOMPARE(rowTexts(m, r), expected);
        }
        // The unchecked file keeps its counts.
        QCOMPARE(rowTexts(m, 3), before);
        QCOMPARE(m.checkStates(), (QVector<bool>{true, true, true, false}));
        // Something was really left out, and a plain refresh counts everything again.
        const QStringList whole = cliColumns(files.at(0));
        QVERIFY(rowTexts(m, 0) != whole);
        action(*w, "ARefreshList")->trigger();
        QVERIFY(waitForBatch(*w));
        QCOMPARE(rowTexts(m, 0), whole);
    }

    void storedStatesSurviveACloseAndReopen()
    {
        writeText(path("s.txt"), "a {b} c");
        {
            auto w = windowWith({path("s.txt")});
            openDialog(*w, [](TfrmCustomTextAnalysis* d) {
                child<QRadioButton>(d, "RadioRemoveCustomBlock")->setChecked(true);
                // The leading and trailing spaces in these texts must survive storage; they are
                // written quoted, as the checks below show.
                child<QLineEdit>(d, "EditCustomBlockStart")->setText(QStringLiteral(" <Note"));
                child<QLineEdit>(d, "EditCustomBlockEnd")->setText(QStringLiteral("> "));
                child<QCheckBox>(d, "BoxBlockMatchCase")->setChecked(true);
                child<QCheckBox>(d, "BoxRemoveSpaces")->setChecked(true);
                child<QCheckBox>(d, "BoxAllowLineBreaks")->setChecked(true);
                click(d, "BtnBatch");
                // A geometry that fits the small test screen, so the stored size is exactly 590 by
                // 380.
                d->setGeometry(20, 20, 590, 380);  // on the small test screen
                child<QCheckBox>(d, "BoxEnableBatch")->setChecked(true);
                setScript(d, QStringLiteral("[begin]\naction:0\n[end]"));
                // Rejecting still stores the states; only the main window's close writes them to
                // the settings file.
                d->reject();
                return d->result();
            });
            QVERIFY(w->close());  // the settings file is written at the end
        }
        tw::IniFile ini;
        QVERIFY(ini.load(tw::Paths::settingsFilePath()));
        const QString section = QStringLiteral("frmCustomTextAnalysis");
        QCOMPARE(ini.value(section, QStringLiteral("FormVersion")), QStringLiteral("1"));
        // The keys are spelled EditCustomTextBlockStart and End, and values with spaces at their
        // edges are enclosed in double quotes.
        QCOMPARE(ini.value(section, QStringLiteral("EditCustomTextBlockStart")), QStringLiteral("\" <Note\""));
        QCOMPARE(ini.value(section, QStringLiteral("EditCustomTextBlockEnd")), QStringLiteral("\"> \""));
        QCOMPARE(ini.value(section, QStringLiteral("RadioRemoveCustomBlock_Checked")), QStringLiteral("TRUE"));
        QCOMPARE(ini.value(section, QStringLiteral("RadioExtractCustomBlock_Checked")), QStringLiteral("FALSE"));
        // The batch box is never stored, which is why it starts off again after the reopen.
        QVERIFY(!ini.contains(section, QStringLiteral("BoxEnableBatch_Checked")));

        // Reloads the store so that the next window reads the file just written.
        SettingsStore::reload();
        {
            auto w = windowWith({path("s.txt")});
            openDialog(*w, [](TfrmCustomTextAnalysis* d) {
                [&] {
                    QVERIFY(child<QRadioButton>(d, "RadioRemoveCustomBlock")->isChecked());
                    QVERIFY(!child<QRadioButton>(d, "RadioExtractCustomBlock")->isChecked());
                    QCOMPARE(child<QLineEdit>(d, "EditCustomBlockStart")->text(), QStringLiteral(" <Note"));
                    QCOMPARE(child<QLineEdit>(d, "EditCustomBlockEnd")->text(), QStringLiteral("> "));
                    QVERIFY(child<QCheckBox>(d, "BoxBlockMatchCase")->isEnabled());
                    QVERIFY(child<QCheckBox>(d, "BoxBlockMatchCase")->isChecked());
                    QVERIFY(child<QCheckBox>(d, "BoxRemoveSpaces")->isChecked());
                    QVERIFY(child<QCheckBox>(d, "BoxAllowLineBreaks")->isChecked());
                    QCOMPARE(d->size(), QSize(590, 380));
                    QVERIFY(d->batchShown());
                    QCOMPARE(child<QPushButton>(d, "BtnBatch")->text(), QStringLiteral("Batch<<"));
                    // Batch processing and the script start afresh with every run of the program.
                    QVERIFY(!child<QCheckBox>(d, "BoxEnableBatch")->isChecked());
                    QCOMPARE(script(d), QString());
                    // Short again, and so it comes back.
                    click(d, "BtnBatch");
                }();
                d->reject();
                return d->result();
            });
            QVERIFY(w->close());
        }
        SettingsStore::reload();
        auto w = makeWindow();
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        // The height returns to the short one while the width keeps the stored 590.
        QCOMPARE(d->height(), TfrmCustomTextAnalysis::kShortHeight);
        QCOMPARE(d->width(), 590);
        QVERIFY(!d->batchShown());
    }

    void exportMenuRunsTheMainWindowsCommands_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("menu");
        QTest::newRow("with numbers") << "WithNumbers1"
                                      << "AExportSelectedWithNums"
                                      << "Ctrl+E"
                                      << "PopupExport";
        QTest::newRow("without numbers") << "WithOutNumbers1"
                                         << "AExportSelectedWithoutNums"
                                         << "Ctrl+W"
                                         << "PopupExport";
        QTest::newRow("to clipboard with numbers") << "WithNumbers2"
                                                   << "AExportSelectedWithNumsToCB"
                                                   << "Ctrl+Alt+E"
                                                   << "PopupExportToClipboard";
        QTest::newRow("to clipboard without numbers") << "WithoutNumbers2"
                                                      << "AExportSelectedWithoutNumsToCB"
                                                      << "Ctrl+Alt+W"
                                                      << "PopupExportToClipboard";
    }

    void exportMenuRunsTheMainWindowsCommands()
    {
        QFETCH(QString, item);
        QFETCH(QString, command);
        QFETCH(QString, keys);
        QFETCH(QString, menu);
        writeText(path("e.txt"), "keep {this} only");
        auto w = windowWith({path("e.txt")});
        TfrmCustomTextAnalysis* d = dialogOf(*w);
        QAction* entry = d->findChild<QAction*>(item);
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(keys));
        QMenu* owner =
            menu == QLatin1String("PopupExport") ? d->exportMenu() : d->exportMenu()->findChild<QMenu*>(menu);
        QVERIFY(owner && owner->actions().contains(entry));
        QCOMPARE(child<QPushButton>(d, "BtnExport")->menu(), d->exportMenu());

        // The item follows its command: off while the command cannot run.
        QAction* target = action(*w, command.toLatin1().constData());
        // The item's enabled state follows the command at once, with no event loop in between.
        target->setEnabled(false);
        QVERIFY(!entry->isEnabled());
        target->setEnabled(true);
        QVERIFY(entry->isEnabled());
        keepAvailable(target, d);

        auto* autoAnalyze = child<QCheckBox>(w.get(), "BoxAutoAnalyzeFiles");
        // Unchecked first, so the check below shows that the export turned auto-analysis back on.
        autoAnalyze->setChecked(false);
        int runs = 0;
        bool customOn = false;
        QString opening;
        // Records the session at the moment the main command runs: the custom analysis must be on
        // and use the opening text typed into the window, here "{".
        connect(target, &QAction::triggered, d, [&] {
            ++runs;
            customOn = w->session().ctx.CustomAnalysisOn;
            opening = w->session().ctx.customBlocks.command.block.Opening;
        });
        // Where the command, once it exports, puts the text.
        const bool toClipboard = command.endsWith(QLatin1String("ToCB"));
        const QString out = path("exported.txt");
        QFile::remove(out);
        // Only the file exports ask for a name, so only they get one queued.
        if (!toClipboard)
            DialogHooks::queueFileName(out);
        // "before" marks the clipboard: if the export wrote nothing it stays, and the content
        // checks below are skipped.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        openDialog(*w, [&](TfrmCustomTextAnalysis* dlg) {
            child<QLineEdit>(dlg, "EditCustomBlockStart")->setText(QStringLiteral("{"));
            dlg->findChild<QAction*>(item)->trigger();
            return dlg->result();
        });
        QCOMPARE(runs, 1);
        QVERIFY(customOn);
        QCOMPARE(opening, QStringLiteral("{"));
        QVERIFY(autoAnalyze->isChecked());  // checked for the export, and left so
        QVERIFY(waitForBatch(*w));
        // The custom flag is off again once the export's batch ends.
        QVERIFY(!w->session().ctx.CustomAnalysisOn);
        // Whatever the export wrote holds only the block.
        QString exported = QStringLiteral("before");
        if (toClipboard)
            exported = QGuiApplication::clipboard()->text();
        else if (QFile::exists(out))
            QVERIFY(tw::LoadWideStringFromFile(out, exported));
        // Only text that was really exported is checked: it keeps "{this}" and leaves out "keep".
        if (exported != QLatin1String("before")) {
            QVERIFY2(exported.contains(QLatin1String("{this}")), qPrintable(exported));
            QVERIFY2(!exported.contains(QLatin1String("keep")), qPrintable(exported));
        }
        // The queued file name may be unused when the export writes nothing, and cleanup would
        // fail on a pending answer.
        DialogHooks::clear();
    }

    void aMissingFileInTheBatch()
    {
        writeText(path("m1.txt"), "first {one two} file");
        writeText(path("m2.txt"), "second {three} file");
        writeText(path("m3.txt"), "third {four five six} file");
        writeText(path("m4.txt"), "unchecked {seven} file");
        const QStringList files{path("m1.txt"), path("m2.txt"), path("m3.txt"), path("m4.txt")};
        auto w = windowWith(files);
        FileListModel& m = *w->listModel();
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(m.setData(m.index(3, 0), Qt::Unchecked, Qt::CheckStateRole));
        // m2 is gone but checked, so the run must report it; m4 is gone too but unchecked, so it
        // is never read.
        QVERIFY(QFile::remove(path("m2.txt")));
        QVERIFY(QFile::remove(path("m4.txt")));  // unchecked: not read, so not missed

        // Answers the message about the missing file so that the batch can go on.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
        openDialog(*w, [](TfrmCustomTextAnalysis* d) {
            click(d, "BtnAnalyze");
            return d->result();
        });
        QVERIFY(waitForBatch(*w));
        // The batch went on past the gone file, and said which one it was.
        QTRY_COMPARE(DialogHooks::messages(),
                     QStringList{QStringLiteral("File <%1> doesn't exist!").arg(path("m2.txt"))});
        QCOMPARE(columnOf(m, tw::ColFileName),
                 (QStringList{QStringLiteral("m1.txt"), QStringLiteral("m2.txt"), QStringLiteral("m3.txt"),
                              QStringLiteral("m4.txt")}));
        // Only text in braces is counted: "{one two}" gives 2 and "{four five six}" 3; the gone
        // file gets 0, and the unchecked m4 keeps the 3 words of its earlier full count.
        QCOMPARE(columnOf(m, tw::ColWords),
                 (QStringList{QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("3")}));
        // The remaining checked rows match the command-line count with the same block start.
        QCOMPARE(rowTexts(m, 0), cliColumns(path("m1.txt"), {QStringLiteral("--blocks-start"), QStringLiteral("{")}));
        QCOMPARE(rowTexts(m, 2), cliColumns(path("m3.txt"), {QStringLiteral("--blocks-start"), QStringLiteral("{")}));
        QVERIFY(!w->controlsLocked());
    }

    void cancelStopsTheAnalysis()
    {
        writeText(path("small.txt"), "small {file}");
        {
            // Big enough that counting it takes a while on any machine.
            QFile big(path("big.txt"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // Each block is 45 bytes repeated 20,000 times, 900,000 bytes; written 120 times the
            // file is about 108 MB.
            const QByteArray block = QByteArray("Many {words} stand here, and 12 numbers too. ").repeated(20000);
            for (int i = 0; i < 120; ++i)
                big.write(block);
        }
        auto w = windowWith({path("small.txt"), path("big.txt")});
        QCOMPARE(w->listModel()->rowCount(), 2);
        openDialog(*w, [](TfrmCustomTextAnalysis* d) {
            click(d, "BtnAnalyze");
            return d->result();
        });
        QVERIFY(w->controlsLocked());
        QVERIFY(w->progressPanel()->isVisible());
        auto* cancel = w->progressPanel()->findChild<QPushButton*>(QStringLiteral("BtnCancel"));
        QVERIFY(cancel && cancel->isVisible());
        // Clicks Cancel while the run is still going, which the locked controls and visible panel
        // above confirm.
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(waitForBatch(*w));
        QVERIFY(!w->progressPanel()->isVisible());
        QVERIFY(!w->session().ctx.CustomAnalysisOn);
        // After cancelling, the panel hides, the custom flag is off and the commands are usable
        // again.
        QVERIFY(action(*w, "AAddFile")->isEnabled());
    }
};

QTEST_MAIN(TestCustomAnalysis)
#include "tst_customanalysis.moc"
