// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How paths reach the list: folder searches, prepared path lists, the duplicate test of each
// command, pasted text saved as a file, and removal.
#include "common/RecordingHost.h"

#include "workflow/ListItem.h"
#include "io/TextFile.h"
#include "settings/Paths.h"
#include "workflow/PathList.h"
#include "workflow/Pipeline.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tw;
using twtest::RecordingHost;

// The temporary folders live for the whole run. The fixture tree is built once in initTestCase and
// shared by every test. duplicateTests adds the case folder on top of it.
class TestAddingFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void findFiles();
    void prepare_data();
    void prepare();
    void duplicateTests_data();
    void duplicateTests();
    void pasteText_data();
    void pasteText();
    void pasteNothing();
    void removing();

private:
    // Writes `text` in the wide-string format and creates any missing parent folders. It returns
    // the absolute path. A write failure aborts the whole run, because every later test relies on
    // the fixtures.
    QString file(const QString& rel, const QString& text = QStringLiteral("word"));
    QString root() const { return m_dir.path(); }
    // Set as TALLYWISE_HOME, so settings paths such as the content temporary folder resolve inside
    // a throwaway folder.
    QTemporaryDir m_home;
    QTemporaryDir m_dir;
};

QString TestAddingFiles::file(const QString& rel, const QString& text)
{
    const QString path = QDir(root()).filePath(rel);
    QDir().mkpath(QFileInfo(path).path());
    if (!SaveWideStringToFile(text, path))
        qFatal("cannot write fixture");
    return path;
}

void TestAddingFiles::initTestCase()
{
    // The C locale keeps number formatting predictable, so counts compare as plain strings such as
    // "3" or "1".
    QLocale::setDefault(QLocale::c());
    qputenv("TALLYWISE_HOME", m_home.path().toUtf8());
    // root: b.txt, a.txt, .hidden, sub/c.txt, sub/deep/d.txt, sub/loop -> root
    file(QStringLiteral("b.txt"));
    file(QStringLiteral("a.txt"));
    file(QStringLiteral(".hidden"));
    file(QStringLiteral("sub/c.txt"));
    file(QStringLiteral("sub/deep/d.txt"));
    // The link points back at root. The expected lists hold no entries under sub/loop, so the
    // recursive search must not walk through it.
    QVERIFY(QFile::link(root(), QDir(root()).filePath(QStringLiteral("sub/loop"))));
}

void TestAddingFiles::findFiles()
{
    // Converts results to root-relative paths, so the expectations do not depend on where the
    // temporary folder lives.
    auto rel = [this](const QStringList& l) {
        QStringList out;
        for (const QString& p : l)
            out << QDir(root()).relativeFilePath(p);
        return out;
    };
    QStringList found;
    QVERIFY(FindFiles(root(), true, found));
    // The result is sorted, so a.txt comes before b.txt even though b.txt was written first. The
    // hidden file is left out.
    QCOMPARE(rel(found), QStringList({"a.txt", "b.txt", "sub/c.txt", "sub/deep/d.txt"}));
    found.clear();
    QVERIFY(FindFiles(root(), false, found));
    // Without subfolders, only the two top-level files are found.
    QCOMPARE(rel(found), QStringList({"a.txt", "b.txt"}));
    QString error;
    // A folder that does not exist returns false and fills the optional error text.
    QVERIFY(!FindFiles(QDir(root()).filePath(QStringLiteral("nope")), true, found, &error));
    QVERIFY(!error.isEmpty());
}

void TestAddingFiles::prepare_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("duplicates");
    // Folders are replaced by their files at the end of the list.
    QTest::newRow("folder with subfolders") << QStringList{"sub", "a.txt"} << QStringList{} << true
                                            << QStringList{"a.txt", "sub/c.txt", "sub/deep/d.txt"} << 0 << 0;
    QTest::newRow("folder without subfolders") << QStringList{"sub", "a.txt"} << QStringList{} << false
                                               << QStringList{"a.txt", "sub/c.txt"} << 0 << 0;
    // Worked case: nothing.txt does not exist (1 missing), and a.txt is already a row. sub/deep
    // expands to d.txt, which is also a row, making 2 duplicates. Only b.txt is left to add.
    QTest::newRow("missing and listed paths dropped")
        << QStringList{"nothing.txt", "a.txt", "sub/deep", "b.txt"} << QStringList{"a.txt", "sub/deep/d.txt"}
        << true << QStringList{"b.txt"} << 1 << 2;
}

void TestAddingFiles::prepare()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, rows);
    QFETCH(bool, subfolders);
    QFETCH(QStringList, files);
    QFETCH(int, missing);
    QFETCH(int, duplicates);
    const QDir d(root());
    QStringList abs;
    // Paths and row keys are compared as absolute paths, so both are joined to root.
    for (const QString& p : paths)
        abs << d.filePath(p);
    QSet<QString> keys;
    for (const QString& r : rows)
        keys.insert(d.filePath(r));
    // The exact duplicate test is used here, so only identical paths count as listed.
    const PreparedPaths p = PreparePathList(abs, keys, DuplicateTest::Exact, subfolders);
    QStringList rel;
    for (const QString& f : p.files)
        rel << d.relativeFilePath(f);
    QCOMPARE(rel, files);
    QCOMPARE(p.missing.size(), missing);
    QCOMPARE(p.duplicates.size(), duplicates);
}

// Each command compares a path against existing rows in its own way. This test checks both the
// effect and the mapping reported by duplicateTestFor.
void TestAddingFiles::duplicateTests_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("added");
    // A row for case/x.txt exists; case/X.TXT is another file that differs only in case.
    QTest::newRow("Add: case ignored") << int(AddCommand::AddFiles) << 0;
    QTest::newRow("Paste files: case ignored") << int(AddCommand::PasteFiles) << 0;
    QTest::newRow("Add folder: exact") << int(AddCommand::AddFolder) << 1;
    QTest::newRow("Drop: exact") << int(AddCommand::Drop) << 1;
}

void TestAddingFiles::duplicateTests()
{
    QFETCH(int, command);
    QFETCH(int, added);
    // The two files differ only in the case of their names. The tests assume the file system keeps
    // both as separate files.
    const QString lower = file(QStringLiteral("case/x.txt"));
    const QString upper = file(QStringLiteral("case/X.TXT"));
    AnalysisSession s;
    // This first add creates the existing row that each command is checked against.
    QCOMPARE(s.AddFiles({lower}).added, 1);
    BatchResult r;
    switch (AddCommand(command)) {
    // lower is an exact duplicate for every command, so only upper can ever be added: `added` is 0
    // or 1.
    case AddCommand::AddFiles: r = s.AddFiles({upper, lower}); break;
    case AddCommand::PasteFiles: r = s.PasteFiles({upper, lower}); break;
    // The folder holds both files, so the folder search offers upper and lower together.
    case AddCommand::AddFolder: r = s.AddFolder(QFileInfo(upper).path()); break;
    case AddCommand::Drop: r = s.AddDroppedFiles({QFileInfo(upper).path()}); break;
    }
    QCOMPARE(r.added, added);
    QCOMPARE(s.List.size(), 1 + added);
    // A command that added upper must be using the exact test; one that refused it must be
    // ignoring case.
    QCOMPARE(duplicateTestFor(AddCommand(command)),
             added ? DuplicateTest::Exact : DuplicateTest::IgnoreCase);
}

void TestAddingFiles::pasteText_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("prefix");
    // The prefix is matched at the start of the saved file's name.
    QTest::newRow("clipboard") << false << "Clipboard ";
    QTest::newRow("web page") << true << "Web ";
}

void TestAddingFiles::pasteText()
{
    QFETCH(bool, web);
    QFETCH(QString, prefix);
    AnalysisSession s;
    RecordingHost host;
    // The host is attached so that lock and unlock events are recorded.
    s.ctx.host = &host;
    const PasteResult r = s.PasteText(QStringLiteral("Pasted words here."), web);
    QVERIFY2(r.added, qPrintable(r.error));
    QCOMPARE(QFileInfo(r.path).path(), Paths::contentTmpFolder());
    // The name must be the prefix, then one to ten digits, then .txt, e.g. "Web 48213.txt".
    QVERIFY(QRegularExpression(QStringLiteral("^%1\\d{1,10}\\.txt$").arg(prefix)).match(QFileInfo(r.path).fileName()).hasMatch());
    QString saved;
    QVERIFY(LoadWideStringFromFile(r.path, saved));
    QCOMPARE(saved, QStringLiteral("Pasted words here."));
    QCOMPARE(s.ListRecords.size(), 1);
    QVERIFY(s.ListRecords.at(0).Checked);
    // "Pasted words here." has three words.
    QCOMPARE(s.ListRecords.at(0).Values[ColWords], QStringLiteral("3"));
    QCOMPARE(s.Totals.FileCount, QStringLiteral("1"));
    // Pasting locks the controls first and unlocks them last.
    QCOMPARE(host.events.first(), QStringLiteral("lock"));
    QCOMPARE(host.events.last(), QStringLiteral("unlock"));

    // Two pastes in the same millisecond still get files of their own.
    const PasteResult again = s.PasteText(QStringLiteral("Other."), web);
    QVERIFY(again.added);
    QVERIFY(again.path != r.path);
    // The first file is read again to prove that the second paste did not overwrite it.
    QVERIFY(LoadWideStringFromFile(r.path, saved));
    QCOMPARE(saved, QStringLiteral("Pasted words here."));
}

void TestAddingFiles::pasteNothing()
{
    AnalysisSession s;
    // An empty text adds nothing.
    QVERIFY(!s.PasteText(QString(), false).added);
    s.ctx.CustomAnalysisOn = true;  // a text without blocks becomes empty
    QVERIFY(!s.PasteText(QStringLiteral("no blocks at all"), false).added);
    // Neither refused paste leaves a row, and neither leaves the controls locked.
    QVERIFY(s.ListRecords.isEmpty());
    QVERIFY(!s.ControlsLocked);
    s.ControlsLocked = true;  // a batch runs: paste does nothing
    s.ctx.CustomAnalysisOn = false;
    QVERIFY(!s.PasteText(QStringLiteral("text"), false).added);
    // Dropped files are refused too while the controls are locked.
    QVERIFY(!s.AddDroppedFiles({QDir(root()).filePath(QStringLiteral("a.txt"))}).added);
}

void TestAddingFiles::removing()
{
    AnalysisSession s;
    const QDir d(root());
    // Four rows are added, with indices 0 to 3.
    s.AddFiles({d.filePath(QStringLiteral("a.txt")), d.filePath(QStringLiteral("b.txt")),
                d.filePath(QStringLiteral("sub/c.txt")), d.filePath(QStringLiteral("sub/deep/d.txt"))});
    QVERIFY(!s.GlobalStatistics.StatWords().isEmpty());
    QCOMPARE(s.RemoveFiles({2, 3}), 1);  // the last two: the row before them is selected
    QCOMPARE(s.List.size(), 2);
    // Removing rows clears the word statistics; they are not recomputed from the rows that remain.
    QVERIFY(s.GlobalStatistics.StatWords().isEmpty());
    QCOMPARE(s.Totals.FileCount, QStringLiteral("2"));
    // An empty selection removes nothing and returns -1, meaning there is no row to select.
    QCOMPARE(s.RemoveFiles({}), -1);
    s.RemoveAll();
    QVERIFY(s.ListRecords.isEmpty());
    // An empty list shows kNotAvailable as its file count, not "0".
    QCOMPARE(s.Totals.FileCount, kNotAvailable);
}

QTEST_GUILESS_MAIN(TestAddingFiles)
#include "tst_addingfiles.moc"
