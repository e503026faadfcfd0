// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics export of the main window: when its commands can run, the popup of "Export
// stats", the panel's figures on the clipboard, in a text file and in an HTML file (built-in
// and user templates, the overwrite question, a place that cannot be written), and editing
// the templates in the user's editor.
#include "MainWindowTest.h"

#include "clipboard/Clipboard.h"
#include "common/FileContents.h"
#include "settings/Paths.h"
#include "stats/StatsPanel.h"
#include "testpaths.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace tw::gui;
using namespace twtest;

namespace {

// A file the program wrote: UTF-16 LE behind its byte-order mark.
QString wideText(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    // Without the mark, the result is a marker string holding the first 40 bytes in hex, so a
    // failing QCOMPARE shows what was actually written; a missing or empty file gives the marker
    // with nothing after the colon.
    if (!bytes.startsWith("\xFF\xFE"))
        return QStringLiteral("<no UTF-16 LE byte-order mark: %1>").arg(QString::fromLatin1(bytes.left(40).toHex()));
    // The two mark bytes are skipped and the rest is read as 16-bit units; halving drops an odd
    // trailing byte, so 9 bytes give (9 - 2) / 2 = 3 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

QString panelText(TfrmMain& w, const char* edit)
{
    // Reads the figure shown in the named edit of the statistics panel, so tests compare against
    // what the panel shows rather than against a number fixed in the test.
    return w.statsPanel()->edit(edit)->text();
}

}  // namespace

// Each test builds its own main window; the temporary folders last for the whole run, and m_opened
// collects every URL the program asked to open outside itself.
class TestStatsExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsNeedFigures();
    void popupAtTheButton();
    void toClipboard();
    void toFile_data();
    void toFile();
    void userTemplates_data();
    void userTemplates();
    void existingFileAskedFirst();
    void placeThatCannotBeWritten();
    void editTemplateInTheUsersEditor_data();
    void editTemplateInTheUsersEditor();
    void editTemplateWithoutEditor();

private:
    // Passes the two files written in initTestCase to makeCountedWindow; the tests then expect the
    // panel to show 2 files and 9 words.
    std::unique_ptr<TfrmMain> countedWindow() { return makeCountedWindow(m_files); }
    // The user templates Statistics.txt and Statistics.htm live in the program folder, which init
    // clears of both before every test.
    QString programFile(const QString& name) const { return QDir(tw::Paths::programFolder()).filePath(name); }

    // The space in the folder name carries into the paths under it; the editor test checks that
    // the template path holds a space.
    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/tw stats home XXXXXX")};
    QTemporaryDir m_work;
    QStringList m_files;
    QList<QUrl> m_opened;
};

void TestStatsExport::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    // Set before any window is made, so the program's home is the temporary folder;
    // TALLYWISE_SHARE is cleared so no shipped templates are found unless a test sets it.
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    qunsetenv("TALLYWISE_SHARE");
    // Three words and five words, no numbers: the panel's figures are known.
    m_files << m_work.filePath(QStringLiteral("one.txt")) << m_work.filePath(QStringLiteral("two.txt"));
    // Together 3 + 6 = 9 words and 1 + 2 = 3 sentences, matching the "Only words" and "Sentences"
    // lines the exports are checked against.
    writeText(m_files[0], "Alpha beta gamma.");
    writeText(m_files[1], "One two three four five. Done");
}

void TestStatsExport::init()
{
    DialogHooks::clear();
    m_opened.clear();
    // Every external open is recorded and reported as handled, so no real viewer starts and a test
    // can check which file, if any, was shown.
    setExternalUrlCatcher([this](const QUrl& url) {
        m_opened << url;
        return true;
    });
    // Cleared so the edit commands see no editor variables unless a test sets them.
    qunsetenv("VISUAL");
    qunsetenv("EDITOR");
    // Removing both user templates makes each test start from the built-in ones, whatever an
    // earlier test wrote.
    for (const char* name : {"Statistics.txt", "Statistics.htm"})
        QFile::remove(programFile(QLatin1String(name)));
}

void TestStatsExport::cleanup()
{
    setExternalUrlCatcher(nullptr);
    // A queued file name or answer left over means a dialog that the test expected was never
    // shown.
    QVERIFY(!DialogHooks::pending());
}

void TestStatsExport::commandsNeedFigures()
{
    auto w = makeWindow();
    const char* exports[] = {"AExportStatsClipboard", "AExportStatsAsText", "AExportStatsAsHTML"};
    QPushButton* button = w->statsPanel()->exportButton();
    QCOMPARE(button->objectName(), QStringLiteral("BtnExportStats"));
    QCOMPARE(button->text(), QStringLiteral("Export stats"));
    // With nothing counted, the file count shows tw::kNotAvailable, and the three export commands
    // and the button are all off.
    QCOMPARE(panelText(*w, "EditFileCount"), tw::kNotAvailable);
    for (const char* name : exports)
        QVERIFY2(!action(*w, name)->isEnabled(), name);
    QVERIFY(!button->isEnabled());
    // Editing the templates needs no figures.
    QVERIFY(action(*w, "AStatTextTemplateEdit")->isEnabled());
    QVERIFY(action(*w, "AStatHTMLTemplateEdit")->isEnabled());

    // addFiles runs as a batch, so the figures exist only after waitForBatch returns.
    w->addFiles(m_files);
    QVERIFY(waitForBatch(*w));
    QCOMPARE(panelText(*w, "EditFileCount"), QStringLiteral("2"));
    for (const char* name : exports)
        QVERIFY2(action(*w, name)->isEnabled(), name);
    QVERIFY(button->isEnabled());
    // Tools > Export statistics follows its commands.
    auto* item = w->findChild<QAction*>(QStringLiteral("AExportStatsAsTextItem"));
    QVERIFY(item && item->isEnabled());

    // No rows checked: the panel shows 0 files, still figures.
    action(*w, "ACheckNone")->trigger();
    // Unchecking every row still leaves figures (a count of 0), so exporting stays possible; only
    // removing every row brings back kNotAvailable.
    QCOMPARE(panelText(*w, "EditFileCount"), QStringLiteral("0"));
    QVERIFY(action(*w, "AExportStatsAsText")->isEnabled());

    action(*w, "ARemoveAll")->trigger();
    QCOMPARE(panelText(*w, "EditFileCount"), tw::kNotAvailable);
    for (const char* name : exports)
        QVERIFY2(!action(*w, name)->isEnabled(), name);
    QVERIFY(!button->isEnabled());
    // The Tools menu item is disabled together with its command.
    QVERIFY(!item->isEnabled());
}

void TestStatsExport::popupAtTheButton()
{
    auto w = countedWindow();
    QPushButton* button = w->statsPanel()->exportButton();
    auto* menu = w->findChild<QMenu*>(QStringLiteral("PopupExportStats"));
    QVERIFY(menu);
    // The popup holds exactly the three export commands in this order, compared as the same
    // QAction objects.
    QCOMPARE(menu->actions(),
             (QList<QAction*>{action(*w, "AExportStatsClipboard"), action(*w, "AExportStatsAsText"),
                              action(*w, "AExportStatsAsHTML")}));
    const QStringList captions = {menu->actions().at(0)->text(), menu->actions().at(1)->text(),
                                  menu->actions().at(2)->text()};
    QCOMPARE(captions,
             (QStringList{QStringLiteral("To clipboard"), QStringLiteral("As text"), QStringLiteral("As HTML")}));

    // The mouse press opens it with its top left corner on the button's (moved left only as far
    // as the screen's edge asks).
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    // Expected x is the button's left edge unless the menu would pass the screen's right edge: on
    // an 800-pixel-wide screen, a 200-pixel menu at x 700 goes to 799 + 1 - 200 = 600.
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    QCOMPARE(menu->y(), corner.y());
    QCOMPARE(menu->x(), qMin(corner.x(), button->screen()->geometry().right() + 1 - menu->width()));
    menu->hide();
    // Waits until the button is drawn released again after the menu closes.
    QTRY_VERIFY(!button->isDown());  // not left drawn pressed

    // The space bar does the same; other keys do not.
    button->setFocus();
    // Return is pressed and released but must not open the menu, while Space opens it on the press
    // alone.
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(!menu->isVisible());
    QTest::keyPress(button, Qt::Key_Space);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();
    QTRY_VERIFY(!button->isDown());
}

void TestStatsExport::toClipboard()
{
    auto w = countedWindow();
    QCOMPARE(panelText(*w, "EditWordCount"), QStringLiteral("9"));
    // Something else is put on the clipboard first, so the test shows that the export replaced it.
    SetClipboardPlainText(QStringLiteral("what was there"));
    action(*w, "AExportStatsClipboard")->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString text = data->text();
    // The text starts with a title line and 35 dashes; each figure line pads its label to a fixed
    // column before the value.
    QVERIFY2(text.startsWith(QStringLiteral("Tallywise generated statistics\r\n") + QString(35, QLatin1Char('-'))),
             qPrintable(text));
    for (const QString& line : QStringList{
             QStringLiteral("Files:                2\r\n"), QStringLiteral("Only words:           9\r\n"),
             QStringLiteral("Sentences:            3\r\n"),
             QStringLiteral("Total amount:         ") + panelText(*w, "EditTotalAmount") + QStringLiteral("\r\n")})
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in\n") + text));
    // The same figures as HTML, in the built-in table.
    const QString html = data->html();
    // The HTML flavour of the same clipboard data carries the built-in table, found by its id,
    // with each value placed after a non-breaking space.
    QVERIFY2(html.contains(QStringLiteral("id=\"table1\"")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("&nbsp;9</font>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("&nbsp;") + panelText(*w, "EditTotalAmount")));
    // Copying to the clipboard opens nothing.
    QVERIFY(m_opened.isEmpty());
}

void TestStatsExport::toFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");  // what the save dialog returns
    QTest::addColumn<QString>("written");
    QTest::addColumn<QStringList>("expected");
    // These are parts searched for in the written file rather than the whole file: padded labels
    // and the zero discount line of the text template.
    const QStringList text = {"Files:                2\r\n", "Characters:           ", "Only words:           9\r\n",
                              "Discount:               0.00\r\n"};
    const QStringList html = {"id=\"table1\"", "<b><font face=\"Arial\" size=\"2\">Files</font></b>", "&nbsp;2</font>",
                              "&nbsp;9</font>", "color=\"#FF0000\""};
    QTest::newRow("text") << "AExportStatsAsText"
                          << "figures.txt"
                          << "figures.txt" << text;
    QTest::newRow("text, the extension added") << "AExportStatsAsText"
                                               << "figures"
                                               << "figures.txt" << text;
    QTest::newRow("html") << "AExportStatsAsHTML"
                          << "figures.html"
                          << "figures.html" << html;
    // The name has a non-ASCII letter and a space but no extension; the HTML export adds .htm, not
    // .html.
    QTest::newRow("html, the extension added") << "AExportStatsAsHTML"
                                               << "März figures"
                                               << "März figures.htm" << html;
}

void TestStatsExport::toFile()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QStringList, expected);
    auto w = countedWindow();
    const QString target = m_work.filePath(written);
    QFile::remove(target);
    // The save dialog is answered from the queue with this path; the command then writes the
    // target and asks for it to be opened.
    DialogHooks::queueFileName(m_work.filePath(typed));
    action(*w, command.toLatin1().constData())->trigger();
    const QString text = wideText(target);
    for (const QString& part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in\n") + text));
    QVERIFY(text.contains(panelText(*w, "EditTotalAmount")));
    // There is exactly one external open, and it is for the written file.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(target)});
    QVERIFY(DialogHooks::messages().isEmpty());  // a new file: no question
    // Removed so the next data row finds no existing file and gets no overwrite question.
    QFile::remove(target);
}

void TestStatsExport::userTemplates_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QByteArray>("templateBytes");
    QTest::addColumn<QString>("expected");
    // Each placeholder is replaced wherever it occurs, so %words% appearing twice gives 9 twice.
    QTest::newRow("text, UTF-8") << "AExportStatsAsText"
                                 << "Statistics.txt" << QByteArray("%words% words, %words% again; %file_count% files")
                                 << "9 words, 9 again; 2 files";
    // The length is passed so the embedded zero bytes stay in the array; the output is checked as
    // UTF-16 whatever encoding the template used.
    QTest::newRow("html, UTF-16 with its mark")
        << "AExportStatsAsHTML"
        << "Statistics.htm" << QByteArray("\xFF\xFE%\0w\0o\0r\0d\0s\0%\0 \0w\0\xF6\0r\0t\0e\0r\0", 30)
        << "9 w\u00f6rter";
    // Values go in as they are; a tag that is no tag stays.
    QTest::newRow("html, not escaped") << "AExportStatsAsHTML"
                                       << "Statistics.htm" << QByteArray("<p>%amount% &amp; %nothing%</p>")
                                       << "<p>%1 &amp; %nothing%</p>";
}

void TestStatsExport::userTemplates()
{
    QFETCH(QString, command);
    QFETCH(QString, templateName);
    QFETCH(QByteArray, templateBytes);
    QFETCH(QString, expected);
    auto w = countedWindow();
    // The amount is known only from the panel, so the %1 in the expected text is filled with it.
    if (expected.contains(QStringLiteral("%1")))
        expected = expected.arg(panelText(*w, "EditTotalAmount"));
    writeText(programFile(templateName), templateBytes);
    const QString target = m_work.filePath(QStringLiteral("from template"));
    // The target is named without an extension, so the command adds .txt or .htm to match the kind
    // of template.
    const QString written =
        target + (templateName.endsWith(QLatin1String(".txt")) ? QStringLiteral(".txt") : QStringLiteral(".htm"));
    QFile::remove(written);
    DialogHooks::queueFileName(target);
    action(*w, command.toLatin1().constData())->trigger();
    QCOMPARE(wideText(written), expected);

    // The HTML template stays loaded while the program runs: a file removed since is not missed.
    if (templateName.endsWith(QLatin1String(".htm"))) {
        // A second export after the template file is removed: the existing output gets the
        // overwrite question, answered Yes, and still holds the template's result.
        QFile::remove(programFile(templateName));
        DialogHooks::queueFileName(written);
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        action(*w, command.toLatin1().constData())->trigger();
        QCOMPARE(wideText(written), expected);
    }
}

void TestStatsExport::existingFileAskedFirst()
{
    auto w = countedWindow();
    const QString target = m_work.filePath(QStringLiteral("existing.txt"));
    // Plain bytes, so after the No answer the untouched file compares equal byte for byte.
    writeText(target, "keep me");

    DialogHooks::queueFileName(target);
    DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
    action(*w, "AExportStatsAsText")->trigger();
    QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("File already exists! Replace?")});
    QCOMPARE(fileBytes(target), QByteArray("keep me"));
    QVERIFY(m_opened.isEmpty());

    DialogHooks::clear();
    DialogHooks::queueFileName(target);
    DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
    action(*w, "AExportStatsAsText")->trigger();
    QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("File already exists! Replace?")});
    QVERIFY(wideText(target).contains(QStringLiteral("Only words:           9")));
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(target)});

    // Cancelling the dialog does nothing at all.
    m_opened.clear();
    // The queue answers the save dialog with an empty name, as a cancel: no file, no question,
    // nothing opened.
    DialogHooks::queueFileName(QString());
    action(*w, "AExportStatsAsHTML")->trigger();
    QVERIFY(m_opened.isEmpty());
}

void TestStatsExport::placeThatCannotBeWritten()
{
    auto w = countedWindow();
    // A folder in place of the file's folder: nothing can be written there, whoever runs this.
    const QString blocker = m_work.filePath(QStringLiteral("plain file"));
    writeText(blocker, "a file, not a folder");
    // The target's folder is a plain file, so creating the output fails and the error window must
    // name the file.
    const QString target = blocker + QStringLiteral("/figures.htm");
    QString shown;
    // expectErrorWindow puts the error window's text into shown.
    expectErrorWindow(&shown);
    DialogHooks::queueFileName(target);
    action(*w, "AExportStatsAsHTML")->trigger();
    QVERIFY2(shown.contains(QStringLiteral("figures.htm")), qPrintable(shown));
    QVERIFY(m_opened.isEmpty());
    // The blocking file is left as it was.
    QCOMPARE(fileBytes(blocker), QByteArray("a file, not a folder"));
}

void TestStatsExport::editTemplateInTheUsersEditor_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("shareFolder");  // empty: no installation beside the program
    QTest::addColumn<QString>("firstContent");
    // TW_SOURCE_DIR leads to the source tree, whose resources/share folder is given as the share
    // folder.
    const QString share = QStringLiteral(TW_SOURCE_DIR "/resources/share");
    QTest::newRow("text, VISUAL, shipped copy") << "AStatTextTemplateEdit"
                                                << "Statistics.txt"
                                                << "VISUAL" << share << "Files:                %file_count%\r\n";
    QTest::newRow("text, EDITOR, built-in") << "AStatTextTemplateEdit"
                                            << "Statistics.txt"
                                            << "EDITOR" << QString() << "Only words:           %words%\r\n";
    QTest::newRow("html, VISUAL, built-in") << "AStatHTMLTemplateEdit"
                                            << "Statistics.htm"
                                            << "VISUAL" << share << "&nbsp;%amount%";
}

void TestStatsExport::editTemplateInTheUsersEditor()
{
    QFETCH(QString, command);
    QFETCH(QString, templateName);
    QFETCH(QString, variable);
    QFETCH(QString, shareFolder);
    QFETCH(QString, firstContent);
    if (shareFolder.isEmpty())
        qunsetenv("TALLYWISE_SHARE");
    else
        qputenv("TALLYWISE_SHARE", shareFolder.toUtf8());

    // An "editor" that writes down the arguments it was given, one per line.
    const QString record = m_work.filePath(QStringLiteral("editor args"));
    const QString script = m_work.filePath(QStringLiteral("my editor.sh"));
    // The script writes its arguments to a temporary file and then renames it to record, so the
    // test's wait for record ends only once the whole list is written.
    writeText(script,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0 args.tmp\"\n"
              "mv \"$0 args.tmp\" \""
                  + record.toUtf8() + "\"\n");
    // The owner must be able to run the script, or the program cannot start it as an editor.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString otherVariable =
        variable == QLatin1String("VISUAL") ? QStringLiteral("EDITOR") : QStringLiteral("VISUAL");
    // The variable's own words stay words: the quoted program path, then its option.
    qputenv(variable.toLatin1().constData(), "\"" + script.toUtf8() + "\" --wait");
    // The other variable names a program that does not exist; in the EDITOR row this is VISUAL, so
    // EDITOR is reached only after VISUAL fails to start.
    if (variable == QLatin1String("EDITOR"))
        qputenv("VISUAL", "/nonexistent/editor");  // cannot start: the next choice is taken
    else
        qputenv(otherVariable.toLatin1().constData(), "/nonexistent/editor");

    auto w = makeWindow();
    // Cleared so the check below proves that no URL was opened when an editor was found.
    openedUrls().clear();
    const QString file = programFile(templateName);
    QFile::remove(record);
    action(*w, command.toLatin1().constData())->trigger();
    // The editor runs as a separate process, so up to 10 seconds are allowed for its record to
    // appear.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    // The path (with its spaces) arrived as one argument after the editor's own.
    QCOMPARE(QString::fromUtf8(fileBytes(record)), QStringLiteral("--wait\n") + file + QLatin1Char('\n'));
    QVERIFY2(file.contains(QLatin1Char(' ')), qPrintable(file));
    QVERIFY(openedUrls().isEmpty());
    // The first edit creates the template from the shipped copy or from the built-in text, so the
    // expected line depends on the data row.
    QVERIFY2(QString::fromUtf8(fileBytes(file)).contains(firstContent), fileBytes(file).constData());

    // An existing template is edited as it is, never replaced.
    writeText(file, "%words% mine");
    QFile::remove(record);
    action(*w, command.toLatin1().constData())->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    // A second edit leaves the user's own template bytes untouched.
    QCOMPARE(fileBytes(file), QByteArray("%words% mine"));
    // Cleared so later tests see no share folder.
    qunsetenv("TALLYWISE_SHARE");
}

void TestStatsExport::editTemplateWithoutEditor()
{
    auto w = makeWindow();
    openedUrls().clear();
    // With VISUAL and EDITOR cleared by init, the template is written and then opened by its URL
    // instead of in an editor.
    action(*w, "AStatHTMLTemplateEdit")->trigger();
    const QString file = programFile(QStringLiteral("Statistics.htm"));
    QCOMPARE(openedUrls(), QStringList{QUrl::fromLocalFile(file).toString()});
    QVERIFY(fileBytes(file).contains("id=\"table1\""));
}

// QTEST_MAIN creates the application and runs every private slot in declaration order, with init
// and cleanup around each one.
QTEST_MAIN(TestStatsExport)
#include "tst_statsexport.moc"
