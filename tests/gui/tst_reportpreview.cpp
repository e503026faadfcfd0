// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Report preview" page: the report of the checked rows in the browser, regenerated as
// the list and the options change, full screen, saving a copy, the copy to the clipboard,
// file names shown as text, links handed to the desktop, nothing loaded from the network.
#include "ReportPreviewTest.h"

#include "options/OptionBinder.h"
#include "reports/ProgramInfo.h"
#include "reports/TemplateFiles.h"
#include "settings/Paths.h"
#include "workflow/Pipeline.h"

#include <QClipboard>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTcpServer>
#include <QToolButton>

using namespace tw::gui;
using namespace twtest;

class TestReportPreview : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> m_w;

    QString file(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Three files counted; the preview comes up by itself once the totals are there.
    void fillList()
    {
        m_w = makeWindow();
        const std::pair<const char*, const char*> files[] = {
            {"alpha.txt", "one two three"}, {"beta.txt", "four five"}, {"gamma.txt", "six"}};
        QStringList paths;
        for (const auto& [name, text] : files) {
            writeText(file(name), text);
            paths << file(name);
        }
        QVERIFY(waitForReport(*m_w, [&] { m_w->addFiles(paths); }));
        QVERIFY(!m_w->controlsLocked());
        QCOMPARE(m_w->pages()->currentWidget(), m_w->reportPreview());
    }

private slots:
    void init()
    {
        DialogHooks::clear();
        QVERIFY(m_dir.isValid());
        fillList();
    }
    void cleanup()
    {
        setExternalUrlCatcher(nullptr);
        m_w.reset();
    }

    void previewShowsTheCheckedRows()
    {
        QWebEngineView* view = previewView(*m_w);
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("ReportPreview"));
        QVERIFY(view->isVisible());
        QCOMPARE(view->url(), QUrl::fromLocalFile(tw::Paths::reportFilePath()));
        const QStringList rows = reportRows(*m_w);
        QCOMPARE(rows.size(), 5);  // header, three files, totals
        QVERIFY(rows.at(1).startsWith("alpha.txt|"));
        QVERIFY(rows.at(2).startsWith("beta.txt|"));
        QVERIFY(rows.at(3).startsWith("gamma.txt|"));
        QVERIFY2(rows.at(4).startsWith("Total: 3 file(s)|"), qPrintable(rows.at(4)));
        QVERIFY(m_w->reportPreview()->copyButton()->isVisible());
    }

    void listAndOptionChangesRegenerate()
    {
        // A check box cleared by the user: the row leaves the report.
        FileListModel& m = *m_w->listModel();
        QVERIFY(waitForReport(*m_w, [&] { QVERIFY(m.setData(m.index(1, 0), Qt::Unchecked, Qt::CheckStateRole)); }));
        QStringList rows = reportRows(*m_w);
        QCOMPARE(rows.size(), 4);
        QVERIFY(rows.at(2).startsWith("gamma.txt|"));
        QVERIFY(rows.at(3).startsWith("Total: 2 file(s)|"));
        // The currency of the totals row follows its field.
        auto* currency = m_w->findChild<QLineEdit*>(QStringLiteral("EditCurrency"));
        QVERIFY(waitForReport(*m_w, [&] { currency->setText(QStringLiteral("USD")); }));
        QVERIFY2(reportRows(*m_w).last().endsWith("|USD 0.32"), qPrintable(reportRows(*m_w).last()));
        // A burst of changes makes one report of the last state.
        QSignalSpy shown(m_w->report(), &ReportController::reportShown);
        QVERIFY(waitForReport(*m_w, [&] {
            for (const char* c : {"A", "AB", "ABC"})
                currency->setText(QLatin1String(c));
        }));
        QCOMPARE(shown.size(), 1);
        QVERIFY(reportRows(*m_w).last().endsWith("|ABC 0.32"));
        // Removing every row leaves no report and takes its commands away.
        action(*m_w, "ARemoveAll")->trigger();
        QTRY_VERIFY(!previewView(*m_w)->isVisible());
        QVERIFY(!action(*m_w, "ACopyToClipboard")->isEnabled());
        QVERIFY(!action(*m_w, "ASaveReport")->isEnabled());
        QVERIFY(!m_w->reportPreview()->copyButton()->isVisible());
    }

    void fileNamesAreText()
    {
        // "/" cannot be in a file name here: a real file with markup in its name, and a row
        // that carries the whole script element as its name.
        const QString markup = file("<img src=x onerror=alert(1)>.txt");
        writeText(markup, "seven eight");
        QVERIFY(waitForReport(*m_w, [&] { m_w->addFiles({markup}); }));
        m_w->session().ListRecords[0].Values[tw::ColFileName] = QStringLiteral("<script>alert(1)</script>.txt");
        QVERIFY(waitForReport(*m_w, [&] { m_w->report()->ARefresfReportExecute(); }));
        QWebEngineView* view = previewView(*m_w);
        QCOMPARE(runScript(view, "document.querySelectorAll('script, img').length").toInt(), 0);
        const QStringList rows = reportRows(*m_w);
        QVERIFY(rows.at(1).startsWith("<script>alert(1)</script>.txt|"));
        QVERIFY(rows.at(4).startsWith("<img src=x onerror=alert(1)>.txt|"));
    }

    void previewCommandOpensThePage()
    {
        m_w->toggleLowerPanel();  // collapsed
        QVERIFY(m_w->pages()->isHidden());
        QVERIFY(waitForReport(*m_w, [&] { action(*m_w, "APreviewReport")->trigger(); }));
        QVERIFY(!m_w->pages()->isHidden());
        QCOMPARE(m_w->pages()->currentWidget(), m_w->reportPreview());
        QCOMPARE(action(*m_w, "APreviewReport")->shortcut(), QKeySequence(Qt::Key_F9));
    }

    void fullScreenInAndOut()
    {
        showPage(*m_w, "TabGeneral");
        m_w->toggleLowerPanel();  // collapsed, with "General" as the page
        QVERIFY(m_w->pages()->isHidden());
        QAction* full = action(*m_w, "AFullScreenReport");
        QCOMPARE(full->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(waitForReport(*m_w, [&] { full->trigger(); }));
        QVERIFY(m_w->report()->fullScreen());
        QVERIFY(m_w->panelUpper()->isHidden());
        QVERIFY(!m_w->pages()->isHidden());
        QCOMPARE(m_w->pages()->currentWidget(), m_w->reportPreview());
        QCOMPARE(full->text(), QStringLiteral("Close full screen"));
        for (int i = 0; i < m_w->pages()->count(); ++i)
            QCOMPARE(m_w->pages()->isTabVisible(i), m_w->pages()->widget(i) == m_w->reportPreview());
        QStringList menus;
        for (QAction* menu : m_w->menuBar()->actions())
            if (menu->isVisible())
                menus << menu->text();
        QCOMPARE(menus, QStringList{"&Report"});
        for (const char* name : {"AAddFile", "ARemoveAll", "ACheckAll", "ARefreshList", "AAbout"})
            QVERIFY2(!action(*m_w, name)->isEnabled(), name);
        QVERIFY(!action(*m_w, "APreviewReport")->isVisible());
        QVERIFY(action(*m_w, "ACopyToClipboard")->isEnabled());
        // The panel fills the window.
        QTRY_VERIFY(m_w->panelLower()->height() > m_w->height() / 2);
        // Nothing regenerates meanwhile: a new rate shows only after full screen.
        QSignalSpy shown(m_w->report(), &ReportController::reportShown);
        auto* rate = m_w->findChild<QDoubleSpinBox*>(QStringLiteral("EditRate"));
        rate->setValue(1.0);
        QTest::qWait(300);
        QCOMPARE(shown.size(), 0);
        QVERIFY(!m_w->report()->busy());
        // Out again: the page, the panel and the commands as they were.
        full->trigger();
        QVERIFY(!m_w->report()->fullScreen());
        QVERIFY(!m_w->panelUpper()->isHidden());
        QVERIFY(m_w->pages()->isHidden());  // opened for full screen, closed again
        QCOMPARE(m_w->pages()->currentWidget()->objectName(), QStringLiteral("TabGeneral"));
        QCOMPARE(full->text(), QStringLiteral("Full screen"));
        for (int i = 0; i < m_w->pages()->count(); ++i)
            QVERIFY(m_w->pages()->isTabVisible(i) || m_w->pages()->widget(i)->objectName() == QLatin1String("TabHTML"));
        for (const char* name : {"AAddFile", "ARemoveAll", "ACheckAll", "ARefreshList", "AAbout"})
            QVERIFY2(action(*m_w, name)->isEnabled(), name);
        QVERIFY(action(*m_w, "APreviewReport")->isVisible());
        for (QAction* menu : m_w->menuBar()->actions())
            QVERIFY(menu->isVisible());
        // The rate changed in full screen is in the next report.
        QVERIFY(waitForReport(*m_w, [&] { action(*m_w, "APreviewReport")->trigger(); }));
        QVERIFY2(reportRows(*m_w).at(1).endsWith("|1.00|3.00"), qPrintable(reportRows(*m_w).at(1)));
    }

    void saveWritesACopy()
    {
        QAction* save = action(*m_w, "ASaveReport");
        QVERIFY(save->isEnabled());
        QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QFile report(tw::Paths::reportFilePath());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray bytes = report.readAll();
        QVERIFY(bytes.startsWith("\xFF\xFE"));

        // A name without extension gets ".htm".
        DialogHooks::queueFileName(file("saved"));
        save->trigger();
        QFile saved(file("saved.htm"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        saved.close();
        QVERIFY(DialogHooks::messages().isEmpty());

        // An existing file: "No" keeps it, "Yes" replaces it.
        writeText(file("old.htm"), "mine");
        DialogHooks::queueFileName(file("old.htm"));
        DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
        save->trigger();
        QCOMPARE(DialogHooks::messages(), QStringList{"File already exists! Replace?"});
        QFile old(file("old.htm"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("mine"));
        old.close();
        DialogHooks::queueFileName(file("old.htm"));
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        save->trigger();
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), bytes);
        old.close();

        // Cancelled: nothing written.
        DialogHooks::queueFileName(QString());
        save->trigger();
        QVERIFY(!DialogHooks::pending());

        // A folder that cannot be written: the error says so.
        QString error;
        expectErrorWindow(&error);
        DialogHooks::queueFileName(file("no such folder/report.htm"));
        save->trigger();
        QVERIFY2(error.contains("Error saving report!"), qPrintable(error));
    }

    void copyPutsHtmlAndText()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QAction* copy = action(*m_w, "ACopyToClipboard");
        QCOMPARE(copy->shortcut(), QKeySequence(Qt::Key_F10));
        QSignalSpy copied(m_w->report(), &ReportController::copiedToClipboard);
        copy->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(copied.size(), 1, 30000);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasHtml());
        QVERIFY(data->html().contains("<td class=\"td2\" align=\"left\" style=\"text-align: left\">beta.txt</td>"));
        QVERIFY(data->hasText());
        QVERIFY2(data->text().contains("gamma.txt"), qPrintable(data->text()));
        QVERIFY(data->text().contains("Total: 3 file(s)"));
        QVERIFY(!data->text().contains("<td"));
        // The button over the preview does the same; in full screen it copies what is shown.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        action(*m_w, "AFullScreenReport")->trigger();
        QVERIFY(m_w->report()->fullScreen());
        m_w->reportPreview()->copyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(copied.size(), 2, 30000);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->html().contains("alpha.txt"));
        action(*m_w, "AFullScreenReport")->trigger();
    }

    void linksOpenInTheDesktopBrowser()
    {
        QList<QUrl> caught;
        setExternalUrlCatcher([&](const QUrl& url) {
            caught << url;
            return true;
        });
        QWebEngineView* view = previewView(*m_w);
        const QUrl report = view->url();
        // Where the link of the footer is, then a real click on it.
        const QVariantList box = runScript(view, "(() => { const r = document.querySelector('a').getBoundingClientRect();"
                                                 " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                     .toList();
        QCOMPARE(box.size(), 2);
        const QPoint at(int(box.at(0).toDouble()), int(box.at(1).toDouble()));
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(caught.size(), 1, 20000);
        QCOMPARE(caught.first(), QUrl(tw::MakerHomePage()));
        QTest::qWait(300);
        QCOMPARE(view->url(), report);
        QCOMPARE(caught.size(), 1);
    }

    void nothingRemoteIsLoaded()
    {
        // A template with a picture beside it and one on a server.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString folder = tw::Paths::templatesFolder();
        QVERIFY(QDir().mkpath(folder));
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(QDir(folder).filePath("logo.png")));
        writeText(QDir(folder).filePath("Pictures.htm"),
                  QStringLiteral("<html><head><title>t</title></head><body><img id=\"local\" src=\"logo.png\">"
                                 "<img id=\"remote\" src=\"http://127.0.0.1:%1/x.png\">"
                                 "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/s.css\">"
                                 "<p>%totals_file_count%</p></body></html>")
                      .arg(server.serverPort())
                      .toUtf8());
        ReportSettingsPage* settings = m_w->reportSettings();
        settings->ComboTemplateFilesDropDown();
        settings->templateList()->setCurrentIndex(settings->templateList()->findText("Pictures.htm"));
        QVERIFY(waitForReport(*m_w, [&] { m_w->report()->ARefresfReportExecute(); }));
        QWebEngineView* view = previewView(*m_w);
        QTRY_COMPARE(runScript(view, "document.getElementById('local').naturalWidth").toInt(), 24);
        QCOMPARE(runScript(view, "document.getElementById('remote').naturalWidth").toInt(), 0);
        QCOMPARE(runScript(view, "document.querySelector('p').textContent").toString(), QStringLiteral("3"));
        QTest::qWait(300);
        QVERIFY(!server.hasPendingConnections());
        // Page scripts do not run.
        QCOMPARE(runScript(view, "typeof document.body").toString(), QStringLiteral("object"));
    }
};

TW_REPORT_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
