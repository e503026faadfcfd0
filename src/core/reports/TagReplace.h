// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one replacement rule of every tag language here: a tag that occurs gets its value
// computed once and every occurrence replaced, left to right; inserted text is not searched
// again for the same tag, so a value holding its own tag cannot loop. Later tags do see
// text inserted for earlier ones.

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace tw {

template <class ValueFn>
void replaceTag(QString& text, QLatin1String tag, ValueFn&& value)
{
    if (text.contains(tag))
        text.replace(tag, value(), Qt::CaseSensitive);
}

// A table entry: the tag and how to compute its value from a context.
template <class Context>
struct TagDef {
    const char* tag;
    QString (*value)(const Context&);
};

template <class Context, size_t N>
void replaceTags(QString& text, const TagDef<Context> (&defs)[N], const Context& ctx)
{
    for (const TagDef<Context>& d : defs)
        replaceTag(text, QLatin1String(d.tag), [&] { return d.value(ctx); });
}

template <class Context, size_t N>
QStringList tagNames(const TagDef<Context> (&defs)[N])
{
    QStringList names;
    for (const TagDef<Context>& d : defs)
        names << QLatin1String(d.tag);
    return names;
}

// Text put into HTML: <, >, &, " and ' become entities (file names may hold any of them).
QString HtmlEscape(const QString& s);

} // namespace tw
