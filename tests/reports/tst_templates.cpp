// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Report template files: the built-in default template, the list of the templates folder,
// loading, renaming and deleting, the template builder's text and saving, and the tag help.

#include "settings/Paths.h"
#include "reports/ReportResources.h"
#include "reports/ReportTags.h"
#include "common/RecordingHost.h"
#include "reports/TemplateBuilder.h"
#include "reports/TemplateFiles.h"
#include "io/TextFile.h"
#include "batch/Host.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tw;

namespace {

// QVERIFY in a void helper only returns from the helper, so the calling test records the failure
// and goes on; the default content is the single byte "x".
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestTemplates : public QObject {
    Q_OBJECT

private slots:
    void folders();
    void defaultTemplate();
    void listing();
    void loading();
    void rename_data();
    void rename();
    void remove();
    void builderDefaultSet();
    void builderChoices();
    void saveTemplate();
    void tagHelp();
};

void TestTemplates::folders()
{
    const QString home = qEnvironmentVariable("TALLYWISE_HOME");
    // The paths below are compared with the cleaned TALLYWISE_HOME, so they only hold when ctest
    // sets that variable.
    if (home.isEmpty())
        QSKIP("run by ctest, which sets TALLYWISE_HOME");
    // The documents and program folders both resolve to the home folder, while templates sit two
    // levels below it.
    QCOMPARE(Paths::documentsFolder(), QDir::cleanPath(home));
    QCOMPARE(Paths::programFolder(), QDir::cleanPath(home));
    QCOMPARE(Paths::templatesFolder(), QDir::cleanPath(home) + QStringLiteral("/Tallywise/Templates"));
    // Template tag help goes into the program's subfolder, invoice tag help into the home folder
    // itself.
    QCOMPARE(TagHelpFolder(TagHelpKind::Template), QDir::cleanPath(home) + QStringLiteral("/Tallywise"));
    QCOMPARE(TagHelpFolder(TagHelpKind::Invoice), QDir::cleanPath(home));
}

void TestTemplates::defaultTemplate()
{
    const QString t = DefaultReportTemplate();
    // The pattern finds an LF with some character other than CR before it, or a CR followed by
    // anything but LF.
    QVERIFY(!t.contains(QRegularExpression(QStringLiteral("[^\r]\n|\r[^\n]"))));  // CR LF only
    // With CR LF only, the split yields the exact lines; the last one is "</html>", so no CR LF
    // follows it.
    const QStringList lines = t.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.mid(0, 3), (QStringList{"<html>", "<head>", "<style>"}));
    // styleEnd is the index of "</style>"; the style body is the lines between "<style>" at index
    // 2 and that index.
    const int styleEnd = int(lines.indexOf(QStringLiteral("</style>")));
    QCOMPARE(lines.mid(styleEnd, 4), (QStringList{"</style>", "", "</head>", "<body>"}));
    QCOMPARE(lines.mid(lines.size() - 4), (QStringList{"", "</div>", "</body>", "</html>"}));

    // Four classes; cell classes carry the paddings and border-collapse, the footer class does not.
    const QString style = lines.mid(3, styleEnd - 3).join(QLatin1Char('\n'));
    // A rule is a tab, ".name {", declaration lines indented by two tabs and a tab before the
    // closing brace; group 2 is the body.
    const QRegularExpression rule(QStringLiteral("\t\\.(\\w+) \\{\n((?:\t\t[^\n]+\n)+)\t\\}"));
    QStringList classes;
    for (auto it = rule.globalMatch(style); it.hasNext();) {
        const auto m = it.next();
        classes << m.captured(1);
        const QString body = m.captured(2);
        QVERIFY(body.contains(QLatin1String("font-family: Arial;")) && body.contains(QLatin1String("font-size: 9pt;")));
        // Every class except txt counts as a cell class.
        const bool cell = m.captured(1) != QLatin1String("txt");
        // Each padding and border-collapse declaration must be present in a cell class and absent
        // from txt.
        for (const char* d : {"padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;", "border-collapse: collapse;"})
            QCOMPARE(body.contains(QLatin1String(d)), cell);
    }
    QCOMPARE(classes, (QStringList{"td1", "td2", "td3", "txt"}));
    QVERIFY(style.contains(QLatin1String("background-color: #D4D0C8;")));
    QVERIFY(style.contains(QLatin1String("color: #082D57;")));
    QVERIFY(style.contains(QLatin1String("color:#666666;")));

    QVERIFY(t.contains(QLatin1String("<table style=\"border-collapse=collapse\" border=\"1\" id=\"table1\" "
                                     "cellspacing=\"0\" cellpadding=\"0\">")));
    // Captures the class and content of each cell line indented by two tabs; marker comments are
    // collected too, so the list also checks where the block starts and ends.
    const QRegularExpression cellRe(QStringLiteral("^\t\t<td class=\"(td\\d)\"[^>]*>(.*)</td>$"));
    QStringList cells;
    for (const QString& l : lines) {
        const auto m = cellRe.match(l);
        if (m.hasMatch())
            cells << m.captured(1) + QLatin1Char(':') + m.captured(2);
        else if (l.trimmed().startsWith(QLatin1String("<!--")))
            cells << l.trimmed();
    }
    // Seven headings, seven document cells between the markers and seven totals cells, with &nbsp;
    // in the rate column's totals cell.
    QCOMPARE(cells, (QStringList{
                        "td1:Document", "td1:Characters", "td1:Words", "td1:Lines", "td1:Pages", "td1:Rate",
                        "td1:Total amount", "<!--%document_lines_start%-->", "td2:%document_file_name%",
                        "td2:%document_characters%", "td2:%document_words_with_numbers%", "td2:%document_lines%",
                        "td2:%document_pages%", "td2:%document_rate%", "td2:%document_amount_all%",
                        "<!--%document_lines_end%-->", "td3:Total: %totals_file_count% file(s)",
                        "td3:%totals_characters%", "td3:%totals_words_with_numbers%", "td3:%totals_lines%",
                        "td3:%totals_pages%", "td3:&nbsp;", "td3:<b>%currency% %totals_amount_all%</b>"}));
    QVERIFY(t.contains(QLatin1String("<td class=\"td1\" width=\"250\">Document</td>")));
    QVERIFY(t.contains(QLatin1String("<td class=\"td1\" width=\"80\" nowrap>Total amount</td>")));
    // Left-aligned for real: the class's right alignment would win over the align attribute.
    QVERIFY(t.contains(QLatin1String("<td class=\"td2\" align=\"left\" style=\"text-align: left\">%document_file_name%</td>")));
    // The link target may be any text without a quote; only the visible text and the CR LF after
    // the anchor are fixed.
    QVERIFY(t.contains(QRegularExpression(QStringLiteral(
        "<div class=\"txt\">Rating type: words, report is created by <a href=\"[^\"]+\" target=\"_blank\">Tallywise</a>\r\n"))));
}

void TestTemplates::listing()
{
    QTemporaryDir dir;
    // An empty folder and a folder that does not exist both list only the default entry.
    QCOMPARE(LoadTemplateFiles(dir.path()), QStringList{kDefaultTemplateEntry});
    QCOMPARE(LoadTemplateFiles(dir.filePath(QStringLiteral("missing"))), QStringList{kDefaultTemplateEntry});
    // Only .htm and .html names count, in any letter case and hidden ones included; the .txt and
    // .bak names are left out.
    for (const char* name : {"b.htm", "A.html", "Report.HTML", ".hidden.htm", "notes.txt", "c.htm.bak"})
        touch(dir.filePath(QLatin1String(name)));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    // A folder named like a template and a file in a subfolder are not listed: only plain files
    // directly in the folder count.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder.htm")));
    touch(dir.filePath(QStringLiteral("sub/a.htm")));
    const QStringList entries = LoadTemplateFiles(dir.path());
    // After the default entry, names are sorted ignoring case: ".hidden.htm", "A.html", "b.htm",
    // "Report.HTML".
    QCOMPARE(entries, (QStringList{"<Default template>", ".hidden.htm", "A.html", "b.htm", "Report.HTML"}));
    // FindTemplateEntry compares whole names ignoring case and gives -1 when none matches.
    QCOMPARE(FindTemplateEntry(entries, QStringLiteral("REPORT.html")), 4);
    QCOMPARE(FindTemplateEntry(entries, QStringLiteral("nothing.htm")), -1);
    // FindTemplateByName compares names without extension, so "report" finds Report.HTML and
    // "a.htm" matches no base name.
    QCOMPARE(FindTemplateByName(entries, QStringLiteral("report")), 4);
    QCOMPARE(FindTemplateByName(entries, QStringLiteral("B")), 3);
    QCOMPARE(FindTemplateByName(entries, QStringLiteral("a.htm")), -1);
    // With no new name the old entry is found ignoring case, and one that has vanished falls back
    // to 0, the default entry.
    QCOMPARE(EntryToReselect(entries, QStringLiteral("b.HTM")), 3);
    QCOMPARE(EntryToReselect(entries, QStringLiteral("gone.htm")), 0);
    QCOMPARE(EntryToReselect(entries, QStringLiteral("b.htm"), QStringLiteral("REPORT")), 0);  // .htm only
    QCOMPARE(EntryToReselect(entries, QStringLiteral("b.htm"), QStringLiteral("a")), 0);
    // "new" finds the appended New.htm at index 5.
    QCOMPARE(EntryToReselect(entries + QStringList{"New.htm"}, QStringLiteral("b.htm"), QStringLiteral("new")), 5);
}

void TestTemplates::loading()
{
    QTemporaryDir dir;
    QVERIFY(SaveWideStringToFile(QStringLiteral("<p>%date%</p>"), dir.filePath(QStringLiteral("Report.HTML"))));
    // The text starts out non-empty to show that the call overwrites it.
    QString text = QStringLiteral("old");
    QVERIFY(LoadTemplateText(dir.path(), QStringLiteral("Report.HTML"), text));
    QCOMPARE(text, QStringLiteral("<p>%date%</p>"));
    // The default entry and an empty name both give the built-in template.
    QVERIFY(LoadTemplateText(dir.path(), kDefaultTemplateEntry, text));
    QCOMPARE(text, DefaultReportTemplate());
    QVERIFY(LoadTemplateText(dir.path(), QString(), text));
    QCOMPARE(text, DefaultReportTemplate());
    // A template that cannot be read leaves the text empty: reports then use the default.
    QVERIFY(!LoadTemplateText(dir.path(), QStringLiteral("gone.htm"), text));
    QVERIFY(text.isEmpty());
}

void TestTemplates::rename_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("after");
    const QStringList start{"<Default template>", "Monthly.htm", "Old.html", "Taken.htm"};
    // QTest data columns need a registered type; int is one, so outcomes are stored and compared
    // as ints.
    const int renamed = int(RenameOutcome::Renamed), unchanged = int(RenameOutcome::Unchanged),
              failed = int(RenameOutcome::Failed);
    // A renamed file always gets .htm and the list is re-sorted, so Weekly.htm ends up last.
    QTest::newRow("to a new name") << "Monthly.htm" << "Weekly" << renamed
                                   << QStringList{"<Default template>", "Old.html", "Taken.htm", "Weekly.htm"};
    QTest::newRow(".html becomes .htm") << "Old.html" << "New" << renamed
                                        << QStringList{"<Default template>", "Monthly.htm", "New.htm", "Taken.htm"};
    // "monthly.htm" and "Monthly" count as the same file and leave it untouched, whereas "MONTHLY"
    // differs only in case and is renamed to MONTHLY.htm.
    QTest::newRow("same name ignoring case") << "Monthly.htm" << "monthly.htm" << unchanged << start;
    QTest::newRow("same file") << "Monthly.htm" << "Monthly" << unchanged << start;
    QTest::newRow("only the letter case") << "Monthly.htm" << "MONTHLY" << renamed
                                          << QStringList{"<Default template>", "MONTHLY.htm", "Old.html", "Taken.htm"};
    // A clash fails even when the existing file differs only in letter case, and the list stays as
    // it was.
    QTest::newRow("target exists") << "Monthly.htm" << "Taken" << failed << start;
    QTest::newRow("target exists in another letter case") << "Monthly.htm" << "TAKEN" << failed << start;
    // A path separator, an empty name, a missing file and the default entry each fail with the
    // list unchanged.
    QTest::newRow("separator in the name") << "Monthly.htm" << "../Escaped" << failed << start;
    QTest::newRow("empty name") << "Monthly.htm" << "" << failed << start;
    QTest::newRow("file gone") << "Gone.htm" << "Other" << failed << start;
    QTest::newRow("default entry") << "<Default template>" << "Mine" << failed << start;
}

void TestTemplates::rename()
{
    QFETCH(QString, entry);
    QFETCH(QString, newName);
    QFETCH(int, outcome);
    QFETCH(QStringList, after);
    QTemporaryDir base;
    // Templates is a subfolder so that a "../Escaped" rename would land in base, where the check
    // below looks.
    const QString dir = base.filePath(QStringLiteral("Templates"));
    QVERIFY(QDir().mkpath(dir));
    for (const char* name : {"Monthly.htm", "Old.html", "Taken.htm"})
        touch(dir + QLatin1Char('/') + QLatin1String(name), name);
    QString newEntry, error;
    QCOMPARE(int(RenameTemplate(dir, entry, newName, &newEntry, &error)), outcome);
    QCOMPARE(LoadTemplateFiles(dir), after);
    // error is filled exactly when the outcome is Failed.
    QCOMPARE(error.isEmpty(), outcome != int(RenameOutcome::Failed));
    QVERIFY(!QFile::exists(base.filePath(QStringLiteral("Escaped.htm"))));
    if (outcome == int(RenameOutcome::Renamed)) {
        QFile moved(dir + QLatin1Char('/') + newEntry);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), entry.toLatin1());  // the same file, moved
    }
    // The prompt names the template without its extension.
    QCOMPARE(RenamePrompt(QStringLiteral("Monthly.htm")), QStringLiteral("Rename \"Monthly\" to..."));
    // A name with no extension is its own base name.
    QCOMPARE(TemplateBaseName(QStringLiteral("noext")), QStringLiteral("noext"));
}

void TestTemplates::remove()
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("a.htm")));
    // Deleting succeeds once; the second call fails because the file is gone, and the default
    // entry cannot be deleted.
    QVERIFY(DeleteTemplate(dir.path(), QStringLiteral("a.htm")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.htm"))));
    QVERIFY(!DeleteTemplate(dir.path(), QStringLiteral("a.htm")));
    QVERIFY(!DeleteTemplate(dir.path(), kDefaultTemplateEntry));
}

void TestTemplates::builderDefaultSet()
{
    // The initial states, written out line by line.
    const QString i8(8, QLatin1Char(' '));
    // Declarations in the expected style rules are indented by eight spaces.
    QStringList l{"<html>", "<head>", "<style>", ".td1{"};
    for (const char* d : {"font-family: Arial;", "font-size: 11pt;", "font-weight: bold;", "text-align: center;",
                          "background-color: #D4D0C8;", "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;",
                          "border-collapse: collapse;"})
        l << i8 + QLatin1String(d);
    l << "}" << ".td2{";
    for (const char* d : {"background-color: #F2F2F2;", "font-family: Arial;", "font-size: 11pt;", "text-align: right;",
                          "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;", "border-collapse: collapse;"})
        l << i8 + QLatin1String(d);
    l << "}" << ".td3{";
    for (const char* d : {"background-color: #CCCCCC;", "font-family: Arial;", "font-size: 11pt;", "color: #082D57;",
                          "padding-left: 3px;", "padding-right: 3px;", "padding-top: 2px;", "border-collapse: collapse;"})
        l << i8 + QLatin1String(d);
    l << "}" << ".txt {";
    for (const char* d : {"font-family: Arial;", "font-size: 11pt;", "color: #666666;"})
        l << i8 + QLatin1String(d);
    // The opening <tr> of the heading row is followed by an empty line.
    l << "}" << "</style>" << "</head>" << "<body>" << "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
      << i8 + "<tr>" << "";
    // Nine headings, matching the nine document cells and the nine totals cells below.
    for (const char* t : {"Document", "Characters & spaces", "Words & numbers", "Lines", "Pages", "Rate", "Tax amount",
                          "Amount", "Total amount"})
        l << QStringLiteral("  <td class=\"td1\">%1</td>").arg(QLatin1String(t));
    // The start marker is tab-indented here, unlike the end marker.
    l << "\t</tr>" << "\t<!--%document_lines_start%-->" << "" << "<tr>"
      << "<td class=\"td2\" align=\"center\"><p style=\"text-align: left\">%document_file_name%</p></td>";
    for (const char* t : {"characters_with_spaces", "words_with_numbers", "lines", "pages", "rate", "tax_amount", "amount",
                          "amount_all"})
        l << QStringLiteral("<td class=\"td2\" align=\"right\">%document_%1%</td>").arg(QLatin1String(t));
    // Totals row: the label cell, four count cells, &nbsp; for the rate column and three amount
    // cells, nine in all like the headings.
    l << "</tr>" << "<!--%document_lines_end%-->" << "<tr>" << "" << "<td class=\"td3\">Total: %totals_file_count% file(s)</td>";
    for (const char* t : {"characters_with_spaces", "words_with_numbers", "lines", "pages"})
        l << QStringLiteral("<td class=\"td3\" align=\"right\">%totals_%1%</td>").arg(QLatin1String(t));
    l << "<td class=\"td3\">&nbsp;</td>";
    for (const char* t : {"tax_amount", "amount", "amount_all"})
        l << QStringLiteral("<td class=\"td3\" align=\"right\">%totals_%1%</td>").arg(QLatin1String(t));
    l << "</tr>" << "</table>";
    // The output of the default choices must begin with exactly these lines.
    const QString text = BuildReportTemplateText(DefaultTemplateChoices());
    const QStringList got = text.split(QStringLiteral("\r\n"));
    QCOMPARE(got.mid(0, l.size()), l);
    // The link target is not fixed; only the start and end of the footer line are.
    QVERIFY(got.at(l.size()).startsWith(QLatin1String("<div class=\"txt\">Created by <a href=\"")));
    QVERIFY(got.at(l.size()).endsWith(QLatin1String("\" target=\"_blank\">Tallywise</a></div>")));
    QCOMPARE(got.mid(l.size() + 1), (QStringList{"</body>", "</html>", "", ""}));  // ends with an empty line
}

void TestTemplates::builderChoices()
{
    // Default-constructed choices select nothing, as the empty table below shows; there is one
    // entry for each of the builder's 22 columns.
    QVector<TemplateColumnChoice> c(TemplateColumns().size());
    QCOMPARE(TemplateColumns().size(), 22);
    // No column at all: an empty table, still a well-formed template.
    QString text = BuildReportTemplateText(c);
    QVERIFY(!text.contains(QLatin1String("<td")));
    // The markers and an empty row are still written, so the block keeps its shape.
    QVERIFY(text.contains(QLatin1String("<!--%document_lines_start%-->\r\n\r\n<tr>\r\n</tr>\r\n<!--%document_lines_end%-->")));

    // Totals box alone: the column is in the table with an empty document cell and a filled totals cell.
    c[1].totals = true;
    // Index 1 is the characters column; any custom title becomes its heading.
    c[1].title = QStringLiteral("Zeichen");
    // A column without totals box ignores its totals choice; its totals cell stays empty.
    c[16].column = true;  // Rate
    c[16].totals = true;
    c[16].title = QStringLiteral("Rate");
    c[14].totals = true;  // File path: totals only, but it has no totals box: not in the table
    text = BuildReportTemplateText(c);
    // Headings follow column order, index 1 before index 16.
    QVERIFY(text.contains(QLatin1String("  <td class=\"td1\">Zeichen</td>\r\n  <td class=\"td1\">Rate</td>\r\n\t</tr>")));
    // In the document row, column 1 has only its totals box and gets &nbsp; in the td3 style,
    // while rate gets its value.
    QVERIFY(text.contains(QLatin1String(
        "<tr>\r\n<td class=\"td3\">&nbsp;</td>\r\n<td class=\"td2\" align=\"right\">%document_rate%</td>\r\n</tr>")));
    // In the totals row, characters get their total and rate only &nbsp;; the empty line after
    // <tr> is there as in the default output.
    QVERIFY(text.contains(QLatin1String(
        "<tr>\r\n\r\n<td class=\"td3\" align=\"right\">%totals_characters%</td>\r\n<td class=\"td3\">&nbsp;</td>\r\n</tr>")));
    QVERIFY(!text.contains(QLatin1String("file_path")));
}

void TestTemplates::saveTemplate()
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("docs/Tallywise/Templates"));  // created on demand
    twtest::RecordingHost host;
    QString path, error;
    // kNewTemplateName is saved as "New template.htm" in the folder, and the full path is handed
    // back.
    QCOMPARE(SaveReportTemplate(folder, kNewTemplateName, QStringLiteral("one"), &host, &path, &error),
             SaveTemplateOutcome::Saved);
    QCOMPARE(path, folder + QStringLiteral("/New template.htm"));
    QCOMPARE(LoadTemplateFiles(folder), (QStringList{"<Default template>", "New template.htm"}));
    // A new file needs no confirmation.
    QVERIFY(host.questions.isEmpty());

    host.yes = false;
    // With host.yes false the overwrite question is answered No, and the file keeps "one".
    QCOMPARE(SaveReportTemplate(folder, kNewTemplateName, QStringLiteral("two"), &host), SaveTemplateOutcome::Cancelled);
    QCOMPARE(host.questions, QStringList{"Template file already exists! Replace?"});
    QString text;
    QVERIFY(LoadWideStringFromFile(path, text));
    QCOMPARE(text, QStringLiteral("one"));
    // With no host there is no one to confirm, so the existing file is not replaced.
    QCOMPARE(SaveReportTemplate(folder, kNewTemplateName, QStringLiteral("two"), nullptr), SaveTemplateOutcome::Cancelled);

    host.yes = true;
    QCOMPARE(SaveReportTemplate(folder, kNewTemplateName, QStringLiteral("two"), &host), SaveTemplateOutcome::Saved);
    QVERIFY(LoadWideStringFromFile(path, text));
    QCOMPARE(text, QStringLiteral("two"));

    // A parent reference, a separator and a 300-character name each fail with one error message;
    // the lists are cleared first so the count is per name.
    for (const QString& bad : {QStringLiteral("../outside"), QStringLiteral("a/b"), QString(QLatin1Char('x')).repeated(300)}) {
        host.errors.clear();
        host.details.clear();
        QCOMPARE(SaveReportTemplate(folder, bad, QStringLiteral("x"), &host, nullptr, &error), SaveTemplateOutcome::Failed);
        QCOMPARE(host.errors.size(), 1);
        QCOMPARE(host.errors.first(), QStringLiteral("Error saving template! Filename may be incorrect!"));
    }
    // The "../outside" save did not land in the parent folder.
    QVERIFY(!QFile::exists(base.filePath(QStringLiteral("docs/Tallywise/outside.htm"))));
}

void TestTemplates::tagHelp()
{
    // The template page lists every tag in bold with a description, and the two markers.
    const QString page = QString::fromUtf8(TagHelpPage(TagHelpKind::Template));
    QVERIFY(page.contains(QLatin1String("Please note that all tags are case sensitive!")));
    QVERIFY(page.contains(QLatin1String("src=\"Tallywise32.bmp\"")));
    QStringList listed;
    // A tag entry is bold text followed by " - " and a description that starts with a non-space;
    // other bold text is not counted.
    const QRegularExpression bold(QStringLiteral("<b>([^<]+)</b> - \\S"));
    for (auto it = bold.globalMatch(page); it.hasNext();)
        listed << it.next().captured(1);
    const QStringList markers{"&lt;!--%document_lines_start%--&gt;", "&lt;!--%document_lines_end%--&gt;"};
    // Markers first, then global, document and totals tags in the order the name lists give, so
    // the page lists each exactly once in that order.
    QCOMPARE(listed, markers + GlobalTagNames() + DocumentTagNames() + TotalsTagNames());

    const QString invoice = QString::fromUtf8(TagHelpPage(TagHelpKind::Invoice));
    QStringList invoiceTags;
    for (auto it = bold.globalMatch(invoice); it.hasNext();)
        invoiceTags << it.next().captured(1);
    // The invoice page has its own list of 58 entries, each tag shown inside escaped angle
    // brackets.
    QCOMPARE(invoiceTags.size(), 58);
    for (const char* t : {"&lt;%date%&gt;", "&lt;%files_data%&gt;", "&lt;%totals_ms_characters_with_spaces%&gt;",
                          "&lt;%rating_object_item_size%&gt;"})
        QVERIFY2(invoiceTags.contains(QLatin1String(t)), t);

    const QByteArray bmp = ProgramBitmap();
    // "BM" starts a BMP file; the little-endian 32-bit fields at offsets 18 and 22 are its width
    // and height, both 32.
    QVERIFY(bmp.startsWith("BM"));
    QCOMPARE((qFromLittleEndian<qint32>(bmp.constData() + 18)), 32);
    QCOMPARE((qFromLittleEndian<qint32>(bmp.constData() + 22)), 32);

    // Writing: an old page is replaced, an existing bitmap is kept.
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("Tallywise"));
    QVERIFY(QDir().mkpath(folder));
    // An existing page and bitmap let the test tell what is replaced from what is kept.
    touch(folder + QStringLiteral("/Tags.htm"), "old page");
    touch(folder + QStringLiteral("/Tallywise32.bmp"), "own picture");
    QString written, error;
    QVERIFY2(WriteTagHelp(TagHelpKind::Invoice, folder, &written, &error), qPrintable(error));
    QCOMPARE(written, folder + QStringLiteral("/Tags.htm"));
    QFile f(written);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The page is written byte for byte as TagHelpPage returns it.
    QCOMPARE(f.readAll(), TagHelpPage(TagHelpKind::Invoice));
    QFile pic(folder + QStringLiteral("/Tallywise32.bmp"));
    QVERIFY(pic.open(QIODevice::ReadOnly));
    QCOMPARE(pic.readAll(), QByteArray("own picture"));
    // A missing folder is created, with the picture.
    const QString fresh = base.filePath(QStringLiteral("new/Tallywise"));
    // new/Tallywise does not exist yet; both levels are created and the program bitmap is written
    // in full.
    QVERIFY(WriteTagHelp(TagHelpKind::Template, fresh));
    QCOMPARE(QFileInfo(fresh + QStringLiteral("/Tallywise32.bmp")).size(), qint64(bmp.size()));
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
