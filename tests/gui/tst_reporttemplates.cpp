// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The "Report" page: the template list and its commands, the template builder, the tag help
// windows and the invoice template field; a template chosen there is the one the preview shows.
#include "ReportPreviewTest.h"

#include "reports/NewReportTemplate.h"
#include "reports/TagHelp.h"
#include "reports/TemplateBuilder.h"
#include "reports/TemplateFiles.h"
#include "settings/FormStorage.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"
#include "io/TextFile.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tw::gui;
using namespace twtest;

class TestReportTemplates : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<TfrmMain> m_w;
    QString m_folder;

    // Every template the tests write, select or check is joined onto m_folder here, so a
    // template's name in the list is also its file name inside the templates folder.
    QString templateFile(const QString& name) const { return QDir(m_folder).filePath(name); }
    ReportSettingsPage* page() const { return m_w->reportSettings(); }
    QComboBox* list() const { return page()->templateList(); }
    // Collects the combo box texts in their shown order, so a whole list, default entry first, can
    // be compared in one QCOMPARE.
    QStringList entries() const
    {
        QStringList l;
        for (int i = 0; i < list()->count(); ++i)
            l << list()->itemText(i);
        return l;
    }
    // Refreshes the list from the folder before searching, because a file written since the last
    // refresh is not in the combo box until ComboTemplateFilesDropDown runs; an entry that is not
    // found records a failure and returns before any index is set.
    void select(const QString& entry)
    {
        page()->ComboTemplateFilesDropDown();
        const int i = list()->findText(entry);
        QVERIFY2(i >= 0, qPrintable(entry));
        list()->setCurrentIndex(i);
    }
    // Builder output is read back through tw::LoadWideStringFromFile rather than as raw bytes; on
    // failure it only warns and returns an empty string, so the contains checks that follow fail
    // in place of a stop here.
    QString readUtf16(const QString& path) const
    {
        QString text;
        if (!tw::LoadWideStringFromFile(path, text))
            qWarning("cannot read %s", qPrintable(path));
        return text;
    }

private slots:
    // The folder is removed before the window is made so each test starts with only the default
    // entry; the isDir check then shows that making the window creates the folder again.
    void init()
    {
        DialogHooks::clear();
        QVERIFY(m_dir.isValid());
        m_folder = tw::Paths::templatesFolder();
        QDir(m_folder).removeRecursively();
        m_w = makeWindow();
        QVERIFY(QFileInfo(m_folder).isDir());  // made with the window
        showPage(*m_w, "TabReport");
    }
    // The window goes first, then the editor variables set by editOpensTheUsersEditor are cleared,
    // so a later ATemplatesEdit is not sent to a script in a removed temporary folder.
    void cleanup()
    {
        m_w.reset();
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");
    }

    // Only .htm and .html files directly in the folder are offered, whatever the case of the
    // extension; notes.txt and sub/c.htm are written to be left out, and the files follow the
    // default entry as A.HTML, then b.htm.
    void listOffersTheFolder()
    {
        QCOMPARE(entries(), QStringList{"<Default template>"});
        for (const char* name : {"b.htm", "A.HTML", "notes.txt"})
            writeText(templateFile(QLatin1String(name)), "<p>x</p>");
        QDir(m_folder).mkpath("sub");
        writeText(templateFile("sub/c.htm"), "<p>x</p>");
        page()->ComboTemplateFilesDropDown();
        QCOMPARE(entries(), (QStringList{"<Default template>", "A.HTML", "b.htm"}));
        // While the default entry is current there is no file to delete, rename or edit, so the
        // three commands stay disabled until a real template is selected.
        for (const char* name : {"ATemplatesDelete", "ATemplatesRename", "ATemplatesEdit"})
            QVERIFY(!action(*m_w, name)->isEnabled());
        select("b.htm");
        for (const char* name : {"ATemplatesDelete", "ATemplatesRename", "ATemplatesEdit"})
            QVERIFY(action(*m_w, name)->isEnabled());
        // Selecting an entry loads that file's text into the page, here the "<p>x</p>" every file
        // was given.
        QCOMPARE(page()->templateText(), QStringLiteral("<p>x</p>"));
        // Opening the list again keeps the selection.
        page()->ComboTemplateFilesDropDown();
        QCOMPARE(list()->currentText(), QStringLiteral("b.htm"));
    }

    void switchingTemplatesChangesThePreview()
    {
        QStringList paths;
        for (const char* name : {"one.txt", "two.txt"}) {
            writeText(m_dir.filePath(QLatin1String(name)), "some words here");
            paths << m_dir.filePath(QLatin1String(name));
        }
        writeText(templateFile("Mine.htm"),
                  "<html><body><p id=\"mine\">%totals_file_count% files</p>"
                  "<!--%document_lines_start%--><i>%document_file_name%</i><!--%document_lines_end%--></body></html>");
        QVERIFY(waitForReport(*m_w, [&] { m_w->addFiles(paths); }));
        // The default template's report has an element with id table1, which Mine.htm lacks;
        // checking it first shows the switch below really changes the page.
        QVERIFY(runScript(previewView(*m_w), "document.getElementById('table1') !== null").toBool());
        showPage(*m_w, "TabReport");
        select("Mine.htm");
        QVERIFY(waitForReport(*m_w, [&] { action(*m_w, "ATemplatesPreview")->trigger(); }));
        QCOMPARE(m_w->pages()->currentWidget(), m_w->reportPreview());
        QWebEngineView* view = previewView(*m_w);
        // %totals_file_count% becomes the number of rows, 2, and the part between the
        // document_lines markers is written once for each file, giving "one.txt,two.txt".
        QCOMPARE(runScript(view, "document.getElementById('mine').textContent").toString(), QStringLiteral("2 files"));
        QCOMPARE(runScript(view, "Array.from(document.querySelectorAll('i')).map(e => e.textContent).join(',')").toString(),
                 QStringLiteral("one.txt,two.txt"));
        // Back to the default.
        showPage(*m_w, "TabReport");
        select("<Default template>");
        // Only the page switch runs inside waitForReport, so showing the preview page is enough to
        // regenerate the report with the newly selected template.
        QVERIFY(waitForReport(*m_w, [&] { showPage(*m_w, "TabReportPreview"); }));
        QVERIFY(runScript(previewView(*m_w), "document.getElementById('mine') === null").toBool());
        // Four rows: the header, the two files and the totals.
        QCOMPARE(reportRows(*m_w).size(), 4);
        // A template that cannot be read gives the default report.
        showPage(*m_w, "TabReport");
        select("Mine.htm");
        // The file goes after it is selected, so the next report must fall back to the default
        // template and give the same four rows.
        QVERIFY(QFile::remove(templateFile("Mine.htm")));
        QVERIFY(waitForReport(*m_w, [&] { showPage(*m_w, "TabReportPreview"); }));
        QCOMPARE(reportRows(*m_w).size(), 4);
    }

    // fill makes a handler per template name; its checks sit in an immediately called void lambda
    // because QCOMPARE and QVERIFY expand to a plain return, which a handler returning int could
    // not hold.
    void builderMakesATemplateTheListOffers()
    {
        // The dialog as the user fills it: a name, one column less, one title changed.
        auto fill = [](const QString& name) {
            return [name](QDialog* d) {
                auto* dialog = static_cast<TfrmNewReportTemplate*>(d);
                [&] {
                    QCOMPARE(dialog->windowTitle(), QStringLiteral("New report template"));
                    auto* edit = dialog->findChild<QLineEdit*>("EditTemplateName");
                    QCOMPARE(edit->text(), QStringLiteral("New template"));
                    QCOMPARE(dialog->findChild<QLineEdit*>("Edit2")->text(), QStringLiteral("Characters & spaces"));
                    // The edit shows "&" but the check box "&&", since in a QCheckBox text a
                    // single "&" marks a mnemonic and "&&" shows one ampersand.
                    QCOMPARE(dialog->findChild<QCheckBox*>("Box2")->text(), QStringLiteral("Characters && spaces"));
                    edit->setText(name);
                    dialog->findChild<QLineEdit*>("Edit2")->setText("Chars+sp");
                    // Unticking a column unticks its totals.
                    auto* pages = dialog->findChild<QCheckBox*>("Box7");
                    if (pages->isChecked())
                        pages->click();
                    QVERIFY(!dialog->findChild<QCheckBox*>("BoxTotals7")->isChecked());
                }();
                dialog->findChild<QPushButton*>("BtnCreate")->click();
                return dialog->result();
            };
        };
        DialogHooks::queueDialog("TfrmNewReportTemplate", fill("Weekly"));
        action(*m_w, "ATemplatesNew")->trigger();
        // No pending entry means the queued handler was used up by the dialog the action opened.
        QVERIFY(!DialogHooks::pending());
        const QString file = templateFile("Weekly.htm");
        QVERIFY(QFileInfo::exists(file));
        const QString text = readUtf16(file);
        // The edited title "Chars+sp" is written into the first header cell of the new file.
        QVERIFY(text.contains("<td class=\"td1\">Chars+sp</td>"));
        QVERIFY(!text.contains("%document_pages%"));
        QCOMPARE(list()->currentText(), QStringLiteral("Weekly.htm"));
        QCOMPARE(page()->templateText(), text);
        QCOMPARE(entries(), (QStringList{"<Default template>", "Weekly.htm"}));
        // The boxes are kept, the titles are not.
        QCOMPARE(tw::gui::SettingsStore::ini().value("frmNewReportTemplate", "Box7_Checked"), QStringLiteral("FALSE"));
        QCOMPARE(tw::gui::SettingsStore::ini().value("frmNewReportTemplate", "Box2_Checked"), QStringLiteral("TRUE"));

        // The same name again: Cancel keeps the dialog open and the file; OK replaces it.
        writeText(file, "old");
        DialogHooks::queueDialog("TfrmNewReportTemplate", [this](QDialog* d) {
            d->findChild<QLineEdit*>("EditTemplateName")->setText("Weekly");
            // The answer is queued before each click because the replace question is asked during
            // the click; two clicks give the two identical messages checked after the dialog.
            DialogHooks::queueMessageBoxAnswer(QMessageBox::Cancel);
            d->findChild<QPushButton*>("BtnCreate")->click();
            [&] {
                QCOMPARE(d->result(), int(QDialog::Rejected));  // still open
                QCOMPARE(QFileInfo(templateFile("Weekly.htm")).size(), 3);
            }();
            DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
            d->findChild<QPushButton*>("BtnCreate")->click();
            return d->result();
        });
        action(*m_w, "ATemplatesNew")->trigger();
        QCOMPARE(DialogHooks::messages(),
                 (QStringList{"Template file already exists! Replace?", "Template file already exists! Replace?"}));
        QVERIFY(readUtf16(file).contains("<td class=\"td1\">Characters & spaces</td>"));
        QVERIFY(!readUtf16(file).contains("%document_pages%"));  // the kept box state

        // A name that is no file name: the error, and the dialog closes.
        QString error;
        expectErrorWindow(&error);
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Ok);
        DialogHooks::queueDialog("TfrmNewReportTemplate", fill("a/b"));
        action(*m_w, "ATemplatesNew")->trigger();
        QVERIFY(DialogHooks::messages().contains("Error saving template! Filename may be incorrect!"));
        QVERIFY(error.contains("Error saving template! Filename may be incorrect!"));
        QVERIFY(!DialogHooks::pending());
    }

    void renameAndDelete()
    {
        writeText(templateFile("Monthly.htm"), "m");
        writeText(templateFile("Other.htm"), "o");
        select("Monthly.htm");
        // Each call queues one InputQuery handler; the prompt and start value show the name
        // without its ".htm", and the typed name gets ".htm" added back, so "Zeta" becomes
        // Zeta.htm.
        auto answer = [](const QString& text) {
            DialogHooks::queueDialog("InputQuery", [text](QDialog* d) {
                auto* input = static_cast<QInputDialog*>(d);
                [&] {
                    QCOMPARE(input->labelText(), QStringLiteral("Rename \"Monthly\" to..."));
                    QCOMPARE(input->textValue(), QStringLiteral("Monthly"));
                }();
                input->setTextValue(text);
                return int(QDialog::Accepted);
            });
        };
        // A name taken by another template: the error, nothing moves.
        QString error;
        expectErrorWindow(&error);
        // "Other" would become Other.htm, which exists, so the rename fails and Monthly.htm stays.
        answer("Other");
        action(*m_w, "ATemplatesRename")->trigger();
        QVERIFY2(error.contains("Failed to rename file!"), qPrintable(error));
        QVERIFY(QFileInfo::exists(templateFile("Monthly.htm")));
        // A new name: the file moves and stays selected.
        answer("Zeta");
        action(*m_w, "ATemplatesRename")->trigger();
        QVERIFY(!QFileInfo::exists(templateFile("Monthly.htm")));
        QVERIFY(QFileInfo::exists(templateFile("Zeta.htm")));
        QCOMPARE(entries(), (QStringList{"<Default template>", "Other.htm", "Zeta.htm"}));
        QCOMPARE(list()->currentText(), QStringLiteral("Zeta.htm"));

        // Delete: "No" keeps the file, "Yes" moves it to the trash.
        DialogHooks::queueMessageBoxAnswer(QMessageBox::No);
        action(*m_w, "ATemplatesDelete")->trigger();
        QCOMPARE(DialogHooks::messages().last(), QStringLiteral("Delete template?"));
        QVERIFY(QFileInfo::exists(templateFile("Zeta.htm")));
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        action(*m_w, "ATemplatesDelete")->trigger();
        QVERIFY(!QFileInfo::exists(templateFile("Zeta.htm")));
        // A deleted template goes to the trash under XDG_DATA_HOME/Trash/files rather than being
        // erased.
        const QString trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Trash/files/Zeta.htm");
        QVERIFY2(QFileInfo::exists(trash), qPrintable(trash));
        // With the selected file gone, the list falls back to the default entry at index 0 and the
        // delete command is disabled again.
        QCOMPARE(list()->currentIndex(), 0);
        QVERIFY(!action(*m_w, "ATemplatesDelete")->isEnabled());
    }

    // The script writes its argument count and its second argument; with VISUAL set to the quoted
    // script path plus "--flag", the expected "2|path" shows the flag is $1 and the template path,
    // space included, arrives whole as $2.
    void editOpensTheUsersEditor()
    {
        writeText(templateFile("My report.htm"), "r");
        select("My report.htm");
        // The editor gets the path as one argument, spaces and all, without a shell between.
        const QString script = m_dir.filePath("editor.sh");
        const QString out = m_dir.filePath("editor.out");
        writeText(script, QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$2\" > '%1'\n").arg(out).toUtf8());
        // Without the owner's execute bit the script could not be started.
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
        qputenv("VISUAL", QStringLiteral("\"%1\" --flag").arg(script).toUtf8());
        action(*m_w, "ATemplatesEdit")->trigger();
        // Polled, because the editor runs as a separate process and its output file appears later.
        QTRY_VERIFY(QFileInfo(out).size() > 0);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), "2|" + templateFile("My report.htm"));
        // Without an editor set: the desktop's application for the file.
        qunsetenv("VISUAL");
        // openedUrls collects what is handed to the desktop; cleared first so only this trigger's
        // URL is compared.
        openedUrls().clear();
        action(*m_w, "ATemplatesEdit")->trigger();
        QCOMPARE(openedUrls(), QStringList{QUrl::fromLocalFile(templateFile("My report.htm")).toString()});
    }

    void tagHelpWindowsOpen()
    {
        // The help page and its picture are written into the documents folder; a natural width of
        // 32 shows the image beside Tags.htm loads from there.
        page()->findChild<QToolButton*>("BtnShowTemplateTags")->click();
        TfrmTags* tags = page()->tagHelp();
        QVERIFY(tags);
        QVERIFY(tags->isVisible());
        const QString help = QDir(tw::Paths::tallywiseDocumentsFolder()).filePath("Tags.htm");
        QVERIFY(QFileInfo::exists(help));
        QVERIFY(QFileInfo::exists(QDir(tw::Paths::tallywiseDocumentsFolder()).filePath("Tallywise32.bmp")));
        QCOMPARE(tags->browser()->objectName(), QStringLiteral("HTMLTags"));
        QTRY_COMPARE(tags->browser()->url(), QUrl::fromLocalFile(help));
        QTRY_VERIFY_WITH_TIMEOUT(runScript(tags->browser(), "document.body ? document.body.textContent : ''")
                                     .toString()
                                     .contains("%document_file_name%"),
                                 20000);
        QCOMPARE(runScript(tags->browser(), "document.images.length > 0 && document.images[0].naturalWidth").toInt(), 32);
        // The invoice tags come from the program's folder.
        page()->findChild<QToolButton*>("BtnShowInvoiceTags")->click();
        const QString invoiceHelp = QDir(tw::Paths::programFolder()).filePath("Tags.htm");
        QTRY_COMPARE(tags->browser()->url(), QUrl::fromLocalFile(invoiceHelp));
        QTRY_VERIFY_WITH_TIMEOUT(runScript(tags->browser(), "document.body ? document.body.textContent : ''")
                                     .toString()
                                     .contains("files_data"),
                                 20000);
    }

    void invoiceTemplateField()
    {
        auto* field = m_w->findChild<QLineEdit*>("EditInvoiceFile");
        QAction* edit = action(*m_w, "AEditReportFileBtn");
        // A path to no file leaves the edit command disabled.
        field->setText(m_dir.filePath("missing.dotx"));
        QVERIFY(!edit->isEnabled());
        const QString chosen = m_dir.filePath("Invoice form.dotx");
        writeText(chosen, "not checked here");
        // Browse takes the queued file name as the user's choice, fills the field and enables the
        // edit command, which opens the file through the desktop.
        DialogHooks::queueFileName(chosen);
        page()->findChild<QToolButton*>("BtnReportBrowse")->click();
        QCOMPARE(field->text(), chosen);
        QVERIFY(edit->isEnabled());
        openedUrls().clear();
        edit->trigger();
        QCOMPARE(openedUrls(), QStringList{QUrl::fromLocalFile(chosen).toString()});
        // A double click on the field browses too; Cancel leaves it.
        DialogHooks::queueFileName(QString());
        QTest::mouseDClick(field, Qt::LeftButton);
        QVERIFY(!DialogHooks::pending());
        QCOMPARE(field->text(), chosen);
        // A name without folder is a file of the program's folder.
        writeText(QDir(tw::Paths::programFolder()).filePath("Local.dotx"), "x");
        // "Local.dotx" has no folder, yet the command enables because the file exists in the
        // program folder.
        field->setText("Local.dotx");
        QVERIFY(edit->isEnabled());
    }
};

TW_REPORT_TEST_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
