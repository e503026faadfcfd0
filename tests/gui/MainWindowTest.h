// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: a fresh main window on screen, waiting for its batch, small
// files to count, and a record of what was handed to the desktop.

#include "list/FileListModel.h"
#include "list/FileListView.h"
#include "clipboard/Desktop.h"
#include "progress/BatchRunner.h"
#include "shell/DialogHooks.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace twtest {

inline QStringList& openedUrls()
{
    static QStringList urls;
    return urls;
}

inline bool recordOpen(const QString& url)
{
    openedUrls() << url;
    return true;
}

// A shown main window; nothing it opens reaches the desktop.
inline std::unique_ptr<tw::gui::TfrmMain> makeWindow()
{
    tw::gui::setDesktopOpener(&recordOpen);
    auto w = std::make_unique<tw::gui::TfrmMain>();
    w->setTrayUsable(true);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("main window not exposed");
    return w;
}

// Waits until the window's batch has ended (true) or the time is up.
inline bool waitForBatch(tw::gui::TfrmMain& w, int timeoutMs = 120000)
{
    return w.batch()->waitForFinished(timeoutMs) && !w.controlsLocked();
}

// A shown main window with files added and counted.
inline std::unique_ptr<tw::gui::TfrmMain> makeCountedWindow(const QStringList& files)
{
    auto w = makeWindow();
    w->addFiles(files);
    if (!waitForBatch(*w))
        qWarning("the batch did not end");
    return w;
}

inline void writeText(const QString& path, const QByteArray& utf8)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(utf8);
}

// A text big enough that reading and counting it takes a while on any machine (about 100 MB).
inline void writeSlowText(const QString& path)
{
    QFile big(path);
    if (!big.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray block = QByteArray("Many words stand here, and 12 numbers too. ").repeated(20000);
    for (int i = 0; i < 120; ++i)
        big.write(block);
}

// The next error window is answered (closed) at once; what it said is appended to *text.
inline void expectErrorWindow(QString* text)
{
    tw::gui::DialogHooks::queueDialog(QStringLiteral("TfrmError"), [text](QDialog* d) {
        for (const QLabel* l : d->findChildren<QLabel*>())
            *text += l->text() + QLatin1Char('\n');
        return int(QDialog::Rejected);
    });
}

inline QStringList columnOf(const tw::gui::FileListModel& m, int recordIndex)
{
    QStringList out;
    for (const tw::TListRecord& r : m.rows())
        out << r.Values[size_t(recordIndex)];
    return out;
}

inline QAction* action(tw::gui::TfrmMain& w, const char* name)
{
    QAction* a = w.action(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

} // namespace twtest
