// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSettings.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace tw::gui {

namespace {

// Looks for a QLineEdit, then a QPlainTextEdit, then a QTextEdit with that name; returns an empty
// string when none exists.
QString textOf(QWidget* window, const QString& name)
{
    if (auto* e = window->findChild<QLineEdit*>(name))
        return e->text();
    if (auto* m = window->findChild<QPlainTextEdit*>(name))
        return m->toPlainText();
    if (auto* t = window->findChild<QTextEdit*>(name))
        return t->toPlainText();
    return {};
}

// Uses the same search order as textOf, so the control that was read is the one written; nothing
// happens when none matches.
void setTextOf(QWidget* window, const QString& name, const QString& text)
{
    if (auto* e = window->findChild<QLineEdit*>(name))
        e->setText(text);
    else if (auto* m = window->findChild<QPlainTextEdit*>(name))
        m->setPlainText(text);
    else if (auto* t = window->findChild<QTextEdit*>(name))
        t->setPlainText(text);
}

// The returned named value stores the control's text under key. With quoted set, the escaped text
// is wrapped in double quotes, so leading and trailing spaces are kept when the line is read back.
FormStorage::NamedValue textValue(const QString& key, const QString& control, bool quoted)
{
    return {key,
            [control, quoted](QWidget* w) {
                const QString t = escapeSettingsText(textOf(w, control));
                return quoted ? QLatin1Char('"') + t + QLatin1Char('"') : t;
            },
            [control, quoted](QWidget* w, const QString& stored) {
                // A quoted text loses its first and last character, the quotes.
                const QString t = quoted ? stored.mid(1).chopped(stored.size() >= 2 ? 1 : 0) : stored;
                setTextOf(w, control, unescapeSettingsText(t));
            }};
}

} // namespace

// The backslash is doubled so that unescapeSettingsText can tell a real backslash from the start
// of an escape: a line break becomes a backslash followed by n, and a backslash becomes two
// backslashes.
QString escapeSettingsText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeSettingsText(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // A single trailing backslash is kept as it stands; any other escaped character, such as a
        // backslash before x, gives just that character.
        if (c != QLatin1Char('\\') || i + 1 == stored.size()) {
            out += c;
            continue;
        }
        const QChar n = stored.at(++i);
        out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n == QLatin1Char('r') ? QChar(QLatin1Char('\r')) : n;
    }
    return out;
}

FormStorage customTextAnalysisStorage()
{
    // Version 1 with size only: the stored position is ignored and the window opens where it is
    // placed.
    FormStorage fs(QStringLiteral("frmCustomTextAnalysis"), 1, PlacementPart::Size,
                   {QStringLiteral("BoxBlockMatchCase.Checked"), QStringLiteral("BoxRemoveSpaces.Checked"),
                    QStringLiteral("RadioExtractCustomBlock.Checked"), QStringLiteral("RadioRemoveCustomBlock.Checked"),
                    QStringLiteral("BoxAllowLineBreaks.Checked")});
    fs.addNamedValue(textValue(QStringLiteral("EditCustomTextBlockStart"), QStringLiteral("EditCustomBlockStart"), true));
    fs.addNamedValue(textValue(QStringLiteral("EditCustomTextBlockEnd"), QStringLiteral("EditCustomBlockEnd"), true));
    return fs;
}

FormStorage tagscrubberStorage()
{
    FormStorage fs(QStringLiteral("frmTagscrubber"), 1, PlacementPart::Position,
                   {QStringLiteral("BoxClearStreams.Checked"), QStringLiteral("BoxAutoProcess.Checked")});
    // The file is UTF-8, so every character survives as it stands.
    for (const char* key : {"Title", "Subject", "Author", "Keywords", "Category", "Manager", "Company", "Comments"})
        fs.addNamedValue(textValue(QLatin1String(key), QStringLiteral("Edit") + QLatin1String(key), false));
    return fs;
}

FormStorage newReportTemplateStorage()
{
    QStringList boxes;
    // 16 column boxes (0 to 15), 6 BoxM, 12 listed totals boxes and 6 BoxTotalsM make the 40
    // properties.
    for (int i = 0; i <= 15; ++i)
        boxes << QStringLiteral("Box%1.Checked").arg(i);
    for (int i = 1; i <= 6; ++i)
        boxes << QStringLiteral("BoxM%1.Checked").arg(i);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14})
        boxes << QStringLiteral("BoxTotals%1.Checked").arg(i);
    for (int i = 1; i <= 6; ++i)
        boxes << QStringLiteral("BoxTotalsM%1.Checked").arg(i);
    // Version 0 with position only, and no named values.
    return FormStorage(QStringLiteral("frmNewReportTemplate"), 0, PlacementPart::Position, boxes);
}

FormStorage siteGrabberStorage()
{
    // Version 0; state, size and position are all restored.
    return FormStorage(QStringLiteral("frmSiteGrabber"), 0,
                       PlacementPart::State | PlacementPart::Size | PlacementPart::Position,
                       {QStringLiteral("BoxAnalyzeFrames.Checked")});
}

} // namespace tw::gui
