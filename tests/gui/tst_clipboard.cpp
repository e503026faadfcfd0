// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard: the helpers (text, file lists, HTML, saving and restoring every format), the
// paste command following the clipboard's content, and what pasting adds to the list.
#include "MainWindowTest.h"

#include "clipboard/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

using namespace tw::gui;
using namespace twtest;

namespace {

// Builds a fresh QMimeData with only the formats asked for: a null text adds no text format and an
// empty list adds no URLs, so a call with a null string puts a file list alone on the clipboard.
// The clipboard takes ownership of the data through setMimeData, so nothing here deletes it.
void putOnClipboard(const QString& text, const QStringList& files)
{
    auto* data = new QMimeData;
    if (!text.isNull())
        data->setText(text);
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    if (!urls.isEmpty())
        data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    // Clears the queued dialog answers before each test so that an answer left over from one test
    // is never used by the next.
    void init() { DialogHooks::clear(); }

    void htmlJoinsTheTextAlreadyThere()
    {
        // The clipboard is first set to plain text only, so the HTML call must add its format next
        // to that text rather than replace it.
        QVERIFY(SetClipboardPlainText(QStringLiteral("plain")));
        PutHtmlOnClipboard(QStringLiteral("<b>fett \u00fc</b>"));
        const QMimeData* d = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(d->text(), QStringLiteral("plain"));
        QCOMPARE(d->html(), QStringLiteral("<b>fett \u00fc</b>"));
    }

    void savingAndRestoringKeepsEveryFormat()
    {
        // Puts both a text and two file URLs on the clipboard; the second path has a space, to
        // check that it survives the URL round trip.
        putOnClipboard(QStringLiteral("some text"), {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.doc")});
        SaveClipboardFormats();
        // Borrowing the clipboard for plain text drops every other format, which is why no file
        // names are left until the restore.
        QVERIFY(SetClipboardPlainText(QStringLiteral("borrowed")));
        QCOMPARE(GetClipboardFileNames(), QStringList());
        RestoreClipboardFormats();
        QCOMPARE(GetClipboardPlainText(), QStringLiteral("some text"));
        QCOMPARE(GetClipboardFileNames(), (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.doc")}));
    }

    void pasteFollowsTheClipboard()
    {
        auto w = makeWindow();
        QAction* paste = action(*w, "APasteAsText");
        putOnClipboard(QStringLiteral("copied words"), {});
        // QTRY because the command's state follows the clipboard's change signal, which is
        // delivered through the event loop rather than at once.
        QTRY_VERIFY(paste->isEnabled());
        auto* image = new QMimeData;
        image->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(image);
        QTRY_VERIFY(!paste->isEnabled());  // an image alone cannot be pasted
        putOnClipboard(QString(), {QStringLiteral("/tmp/x.txt")});
        QTRY_VERIFY(paste->isEnabled());
    }

    void pastingTextAddsACheckedDocumentAndFilesAddTheFiles()
    {
        auto w = makeWindow();
        putOnClipboard(QStringLiteral("Two words. And three more words!"), {});
        QTRY_VERIFY(action(*w, "APasteAsText")->isEnabled());
        action(*w, "APasteAsText")->trigger();
        QVERIFY(waitForBatch(*w));
        FileListModel& m = *w->listModel();
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(m.row(0).Checked);
        // A pasted text becomes a file named "Clipboard" followed by digits and ".txt", whose path
        // must exist on disk.
        QVERIFY(QRegularExpression(QStringLiteral("^Clipboard \\d+\\.txt$")).match(m.row(0).Values[tw::ColFileName]).hasMatch());
        // "Two words. And three more words!" gives Two, words, And, three, more and words: 6.
        QCOMPARE(m.row(0).Values[tw::ColWords], QStringLiteral("6"));
        QVERIFY(QFile::exists(m.row(0).Values[tw::ColFilePath]));

        // Copied files come with their paths as text too: the files are added, once.
        QTemporaryDir dir;
        writeText(dir.filePath(QStringLiteral("one.txt")), "one");
        writeText(dir.filePath(QStringLiteral("two.txt")), "two words");
        const QStringList files{dir.filePath(QStringLiteral("one.txt")), dir.filePath(QStringLiteral("two.txt"))};
        // Copied files carry the same paths as newline-separated text and as URLs, as a file
        // manager would put them.
        putOnClipboard(files.join(QLatin1Char('\n')), files);
        action(*w, "APasteAsText")->trigger();
        QVERIFY(waitForBatch(*w));
        // Pasting the same files a second time must not add them again.
        action(*w, "APasteAsText")->trigger();
        QVERIFY(waitForBatch(*w));
        // mid(1) skips the text pasted earlier, so exactly two rows follow it and each file
        // appears once.
        QCOMPARE(columnOf(m, tw::ColFileName).mid(1), (QStringList{QStringLiteral("one.txt"), QStringLiteral("two.txt")}));
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
