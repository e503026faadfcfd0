// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Tagscrubber window: its fields, limits and stored values, "Process files" over the
// checked rows of the list (on a worker thread, each file's result listed), and automatic
// processing of the files the main window analyses.

#include "MainWindowTest.h"
#include "tools/MetadataFixtures.h"

#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"
#include "tools/Tagscrubber.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <sys/stat.h>

using namespace tw::gui;
using namespace twtest;

namespace {

bool marked(const QString& path)
{
    return streamNames(path).contains(QStringLiteral("user.xdg.origin.url"));
}

// Looks the window up by object name among the main window's children without opening it, so the
// window and its stored values already exist once the main window is built.
TfrmTagscrubber* scrubberOf(TfrmMain& w)
{
    return w.findChild<TfrmTagscrubber*>(QStringLiteral("TfrmTagscrubber"));
}

// Aborts the whole run with qFatal instead of returning null, so a renamed widget fails at once
// rather than crashing later on a null pointer.
template <class T>
T* field(QWidget* d, const char* name)
{
    T* t = d->findChild<T*>(QLatin1String(name));
    if (!t)
        qFatal("no %s", name);
    return t;
}

// Opens the window through its command; handler runs on it while it is "shown".
void openScrubber(TfrmMain& w, std::function<void(TfrmTagscrubber*)> handler)
{
    // Set by the hook, so a command that never opened the window fails the check after trigger()
    // instead of passing silently.
    bool ran = false;
    // The hook takes the place of the modal run: the handler works on the window while it counts
    // as shown, and returning Rejected ends it as Close or Escape would. The check after trigger()
    // shows the hook ran within that call, so capturing by reference is sound.
    DialogHooks::queueDialog(QStringLiteral("TfrmTagscrubber"), [&](QDialog* d) {
        ran = true;
        handler(static_cast<TfrmTagscrubber*>(d));
        return int(QDialog::Rejected);
    });
    // The command is only enabled while the list has rows, so every caller lists a file first.
    QVERIFY(action(w, "ATagscrubber")->isEnabled());
    action(w, "ATagscrubber")->trigger();
    QVERIFY(ran);
}

} // namespace

class TestTagscrubber : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: drops queued dialog answers and deletes and reloads the settings, so
    // values stored by an earlier test cannot show up as defaults here.
    void init()
    {
        DialogHooks::clear();
        QFile::remove(tw::Paths::settingsFilePath());
        SettingsStore::reload();
        // A fresh directory per test; assigning destroys the previous one and its files.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void windowAsDescribed()
    {
        auto w = makeWindow();
        TfrmTagscrubber* d = scrubberOf(*w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Tagscrubber\u2122"));
        const QList<QPair<const char*, const char*>> edits = {
            {"EditTitle", "Title"},       {"EditSubject", "Subject"},       {"EditCategory", "Category"},
            {"EditAuthor", "Author name"}, {"EditManager", "Manager name"}, {"EditCompany", "Company name"},
            {"EditKeywords", "Keywords"}};
        for (const auto& [name, text] : edits) {
            QCOMPARE(field<QLineEdit>(d, name)->text(), QLatin1String(text));
            QCOMPARE(field<QLineEdit>(d, name)->maxLength(), 255);
        }
        auto* comments = field<QPlainTextEdit>(d, "EditComments");
        // 300 characters go in but only 255 may stay, the same limit the line edits get from
        // maxLength; QPlainTextEdit has no such property, so the window has to enforce it.
        comments->setPlainText(QString(300, QLatin1Char('c')));
        QCOMPARE(comments->toPlainText().size(), 255);
        QVERIFY(field<QCheckBox>(d, "BoxClearStreams")->isChecked());
        QCOMPARE(field<QCheckBox>(d, "BoxClearStreams")->text(), QStringLiteral("Clear NTFS streams"));
        QVERIFY(!field<QCheckBox>(d, "BoxAutoProcess")->isChecked());
        QCOMPARE(field<QCheckBox>(d, "BoxAutoProcess")->text(),
                 QStringLiteral("Automatically process files when they are loaded"));
        // isVisibleTo(d) rather than isVisible(), because the window is never actually shown in
        // this test.
        QVERIFY(!field<QProgressBar>(d, "Progress")->isVisibleTo(d));
        QCOMPARE(field<QPushButton>(d, "BtnProcess")->text(), QStringLiteral("Process files"));
        QVERIFY(field<QPushButton>(d, "BtnClose")->isDefault());
        QCOMPARE(action(*w, "ATagscrubber")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
        // Like the list's other commands: only with rows.
        QVERIFY(!action(*w, "ATagscrubber")->isEnabled());
    }

    void valuesAreStored()
    {
        const QString file = m_dir->filePath(QStringLiteral("a.txt"));
        writeText(file, "one two");
        {
            auto w = makeWindow();
            w->addFiles({file});
            QVERIFY(waitForBatch(*w));
            openScrubber(*w, [](TfrmTagscrubber* d) {
                // Non-Latin characters check that the stored form round-trips beyond ASCII.
                field<QLineEdit>(d, "EditTitle")->setText(QStringLiteral("Titel \u00fc\u4e2d"));
                field<QLineEdit>(d, "EditAuthor")->setText(QStringLiteral("Ann"));
                field<QLineEdit>(d, "EditCompany")->setText(QStringLiteral("ACME & Co"));
                // An emptied field must come back empty rather than fall back to its default text;
                // Subject, left alone, must keep its default (both checked below).
                field<QLineEdit>(d, "EditKeywords")->setText(QString());
                // A newline and a backslash check that the comments survive the stored form's
                // escaping.
                field<QPlainTextEdit>(d, "EditComments")->setPlainText(QStringLiteral("first\nsecond \\ line"));
                field<QCheckBox>(d, "BoxClearStreams")->setChecked(false);
                field<QCheckBox>(d, "BoxAutoProcess")->setChecked(true);
            });
            // The value is in the settings under section frmTagscrubber as soon as the window
            // closes, before anything is flushed.
            QCOMPARE(SettingsStore::ini().value(QStringLiteral("frmTagscrubber"), QStringLiteral("Author")),
                     QStringLiteral("Ann"));
            // flush writes to disk; the reload below then reads only what was written.
            QVERIFY(SettingsStore::flush());
        }
        SettingsStore::reload();
        auto w = makeWindow();
        TfrmTagscrubber* d = scrubberOf(*w);
        QCOMPARE(field<QLineEdit>(d, "EditTitle")->text(), QStringLiteral("Titel \u00fc\u4e2d"));
        QCOMPARE(field<QLineEdit>(d, "EditCompany")->text(), QStringLiteral("ACME & Co"));
        QCOMPARE(field<QLineEdit>(d, "EditKeywords")->text(), QString());
        QCOMPARE(field<QLineEdit>(d, "EditSubject")->text(), QStringLiteral("Subject"));
        QCOMPARE(field<QPlainTextEdit>(d, "EditComments")->toPlainText(), QStringLiteral("first\nsecond \\ line"));
        QVERIFY(!field<QCheckBox>(d, "BoxClearStreams")->isChecked());
        QVERIFY(field<QCheckBox>(d, "BoxAutoProcess")->isChecked());
        // With auto-processing stored as checked, the session's processMetaFile is set when the
        // window is built, before the window is ever opened.
        QVERIFY(w->session().ctx.processMetaFile);  // analysed files are treated from the start
    }

    void processesTheCheckedRows()
    {
        const QString first = m_dir->filePath(QStringLiteral("first.txt"));
        const QString skipped = m_dir->filePath(QStringLiteral("skipped.txt"));
        const QString letter = m_dir->filePath(QStringLiteral("letter.docx"));
        const QString locked = m_dir->filePath(QStringLiteral("locked.txt"));
        writeText(first, "first text");
        writeText(skipped, "skipped text");
        writeText(locked, "locked text");
        QVERIFY(writeDocx(letter) && ageOfficePackage(letter));
        for (const QString& f : {first, skipped, letter, locked})
            QVERIFY(markDownload(f));
        // Mode 0444 makes this file read-only, so its result line is a failure and its marker
        // stays.
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0444) == 0);
        auto w = makeWindow();
        w->addFiles({first, skipped, letter, locked});
        QVERIFY(waitForBatch(*w));
        QCOMPARE(w->listModel()->rowCount(), 4);
        // Unchecking row 1 (skipped.txt) leaves three checked rows, hence a progress maximum of 3
        // and three result lines.
        QVERIFY(w->listModel()->setData(w->listModel()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));

        openScrubber(*w, [&](TfrmTagscrubber* d) {
            field<QLineEdit>(d, "EditAuthor")->setText(QStringLiteral("Ann"));
            // The spy exists before the click so the finished signal cannot be emitted unseen.
            QSignalSpy done(d, &TfrmTagscrubber::processingFinished);
            QTest::mouseClick(field<QPushButton>(d, "BtnProcess"), Qt::LeftButton);
            QVERIFY(d->processing());
            QVERIFY(!field<QWidget>(d, "PanelFields")->isEnabled());
            QVERIFY(!field<QPushButton>(d, "BtnProcess")->isVisibleTo(d));
            QVERIFY(!field<QPushButton>(d, "BtnClose")->isVisibleTo(d));
            QVERIFY(field<QProgressBar>(d, "Progress")->isVisibleTo(d));
            QCOMPARE(field<QProgressBar>(d, "Progress")->maximum(), 3);
            // reject() while processing does not end the run; the test still waits for
            // processingFinished, and the rows are compared only afterwards.
            d->reject();  // Escape waits while files are processed
            QVERIFY(done.wait(60000));
            QVERIFY(!d->processing());
            QVERIFY(!field<QProgressBar>(d, "Progress")->isVisibleTo(d));
            QVERIFY(field<QPushButton>(d, "BtnProcess")->isVisibleTo(d));
            QVERIFY(field<QWidget>(d, "PanelFields")->isEnabled());
            const auto* list = field<QTreeWidget>(d, "ListResults");
            // One line per checked row in list order: first.txt, letter.docx, locked.txt; the
            // unchecked row gets none.
            QCOMPARE(list->topLevelItemCount(), 3);
            QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("first.txt"));
            QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("no document properties; 1 stream removed"));
            QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("letter.docx"));
            QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("properties rewritten; 1 stream removed"));
            QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("not changed: the file is read-only"));
            QCOMPARE(d->results().size(), 3);
            QVERIFY(!d->results().at(2).ok());
        });
        // On disk: processed files lose the marker, while the unchecked and the read-only file
        // keep it.
        QVERIFY(!marked(first));
        QVERIFY(marked(skipped));  // not checked: not touched
        QVERIFY(!marked(letter));
        QVERIFY(marked(locked));
        // The Author field ends up as dc:creator in the package's core properties.
        QVERIFY(packageParts(letter).value(QStringLiteral("docprops/core.xml")).contains("<dc:creator>Ann</dc:creator>"));
    }

    void noCheckedRowDoesNothing()
    {
        const QString file = m_dir->filePath(QStringLiteral("a.txt"));
        writeText(file, "text");
        QVERIFY(markDownload(file));
        auto w = makeWindow();
        w->addFiles({file});
        QVERIFY(waitForBatch(*w));
        // With the only row unchecked, Process files must start nothing and list nothing.
        QVERIFY(w->listModel()->setData(w->listModel()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        openScrubber(*w, [](TfrmTagscrubber* d) {
            QTest::mouseClick(field<QPushButton>(d, "BtnProcess"), Qt::LeftButton);
            QVERIFY(!d->processing());
            QVERIFY(!field<QProgressBar>(d, "Progress")->isVisibleTo(d));
            QVERIFY(d->results().isEmpty());
        });
        QVERIFY(marked(file));
    }

    void autoProcessTreatsAnalysedFiles()
    {
        // A seed file is listed first only so the command is enabled.
        const QString seed = m_dir->filePath(QStringLiteral("seed.txt"));
        writeText(seed, "seed");
        auto w = makeWindow();
        w->addFiles({seed});
        QVERIFY(waitForBatch(*w));
        openScrubber(*w, [](TfrmTagscrubber* d) {
            field<QLineEdit>(d, "EditAuthor")->setText(QStringLiteral("Auto Author"));
            field<QCheckBox>(d, "BoxAutoProcess")->setChecked(true);
        });
        const QString letter = m_dir->filePath(QStringLiteral("letter.docx"));
        const QString download = m_dir->filePath(QStringLiteral("download.txt"));
        QVERIFY(writeDocx(letter) && ageOfficePackage(letter));
        writeText(download, "downloaded words");
        QVERIFY(markDownload(download));
        // Both files are added after auto-processing was switched on, so they are treated during
        // this batch without the window being opened again.
        w->addFiles({letter, download});
        QVERIFY(waitForBatch(*w));
        QCOMPARE(w->listModel()->rowCount(), 3);
        QVERIFY(!marked(download));
        const QByteArray core = packageParts(letter).value(QStringLiteral("docprops/core.xml"));
        QVERIFY2(core.contains("<dc:creator>Auto Author</dc:creator>"), core.constData());
        // Auto-processing writes the core properties but must not add a custom properties part.
        QVERIFY(!packageParts(letter).contains(QStringLiteral("docprops/custom.xml")));

        // Unchecking the box stops the treatment of later batches: the next file keeps its marker.
        openScrubber(*w, [](TfrmTagscrubber* d) { field<QCheckBox>(d, "BoxAutoProcess")->setChecked(false); });
        const QString later = m_dir->filePath(QStringLiteral("later.txt"));
        writeText(later, "later words");
        QVERIFY(markDownload(later));
        w->addFiles({later});
        QVERIFY(waitForBatch(*w));
        QVERIFY(marked(later));
    }

private:
    // Replaced in init() for every test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestTagscrubber)
#include "tst_tagscrubber.moc"
