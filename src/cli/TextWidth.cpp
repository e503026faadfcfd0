// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWidth.h"

#include "ProgressBar.h"
#include "io/NativePath.h"

#include <QIODevice>
#include <QList>
#include <clocale>
#include <locale.h>
#include <unistd.h>
#include <wchar.h>

namespace tw::cli {

namespace {
// wcwidth() knows the wide characters only in a UTF-8 locale; the process locale is left alone.
locale_t utf8Locale()
{
    static const locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return l;
}
} // namespace

int DisplayWidth(const QString& text)
{
    const locale_t utf8 = utf8Locale();
    const locale_t previous = utf8 ? uselocale(utf8) : locale_t(nullptr);
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const int w = wcwidth(wchar_t(c));
        width += w < 0 ? 1 : w;  // control characters and unknown code points take a column
    }
    if (utf8)
        uselocale(previous);
    return width;
}

QString PadToWidth(const QString& text, int width, bool alignLeft)
{
    const int missing = width - DisplayWidth(text);
    if (missing <= 0)
        return text;
    const QString pad(missing, QLatin1Char(' '));
    return alignLeft ? text + pad : pad + text;
}

int TerminalWidth()
{
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    if (ok && columns > 0)
        return columns;
    return ProgressBar::TerminalColumns(STDOUT_FILENO, 80);
}

void WriteNativeLine(QTextStream& out, const QString& text)
{
    if (hasRawBytes(text) && out.device()) {
        out.flush();
        out.device()->write(encodeNativePath(text) + '\n');
        return;
    }
    out << displayPath(text) << "\n";
}

} // namespace tw::cli
