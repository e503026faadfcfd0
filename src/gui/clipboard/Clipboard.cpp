// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace tw::gui {

namespace {

QClipboard* clipboard()
{
    // Null when the application object is not a QGuiApplication; each function below then does
    // nothing, returns empty or returns false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The formats of the last save, in the clipboard's order.
QVector<std::pair<QString, QByteArray>>& savedFormats()
{
    // A single copy for the whole program, shared by SaveClipboardFormats and
    // RestoreClipboardFormats.
    static QVector<std::pair<QString, QByteArray>> saved;
    return saved;
}

} // namespace

QString GetClipboardPlainText()
{
    QClipboard* cb = clipboard();
    return cb ? cb->text() : QString();
}

bool SetClipboardPlainText(const QString& text)
{
    QClipboard* cb = clipboard();
    if (!cb)
        return false;
    cb->setText(text);
    return true;
}

QStringList GetClipboardFileNames()
{
    QStringList files;
    QClipboard* cb = clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

void PutHtmlOnClipboard(const QString& html)
{
    QClipboard* cb = clipboard();
    if (!cb)
        return;
    // A new QMimeData is built from all the clipboard's formats except text/html and then given
    // the HTML. The clipboard takes ownership at setMimeData, hence the release.
    auto data = std::make_unique<QMimeData>();
    if (const QMimeData* current = cb->mimeData()) {
        const QStringList formats = current->formats();
        for (const QString& f : formats)
            if (f != QLatin1String("text/html"))
                data->setData(f, current->data(f));
    }
    data->setHtml(html);
    cb->setMimeData(data.release());
}

bool ClipboardHasPasteContent()
{
    QClipboard* cb = clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data)
        return false;
    // Text is tested first; the file list is checked only when there is no text.
    if (!cb->text().isEmpty())
        return true;
    return !GetClipboardFileNames().isEmpty();
}

void SaveClipboardFormats()
{
    auto& saved = savedFormats();
    // A second save replaces the first, so only one set of formats is ever held.
    saved.clear();
    QClipboard* cb = clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data)
        return;
    const QStringList formats = data->formats();
    for (const QString& f : formats)
        saved.push_back({f, data->data(f)});
}

void RestoreClipboardFormats()
{
    auto& saved = savedFormats();
    QClipboard* cb = clipboard();
    if (cb) {
        auto data = std::make_unique<QMimeData>();
        // With nothing saved, the clipboard is left with an empty QMimeData.
        for (const auto& [format, bytes] : saved)
            data->setData(format, bytes);
        cb->setMimeData(data.release());
    }
    // The copy is dropped even when there is no clipboard.
    saved.clear();
}

} // namespace tw::gui
