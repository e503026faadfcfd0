/*
 * Turns each host call into a short text line in `events`, so a test can check the order of
 * progress, lock and unlock, file, row and totals calls. Errors and notices are kept in their own
 * fields instead. The two optional callbacks let a test act while the workflow is running, either
 * when it processes messages or when it shows a file name. `only` then filters the log by prefix.
 */
#pragma once
// A host that writes down what the workflow asks of it, and can act at chosen moments.

#include "workflow/Host.h"
#include "workflow/Totals.h"

#include <QStringList>
#include <functional>

class RecordingHost : public tw::IHost {
public:
    QStringList events;
    bool altPressed = false;
    std::function<void()> onProcessMessages;
    std::function<void(const QString&)> onFileName;
    QString lastNotice;
    QStringList errors;

    void DoProgress(const QString& m, qint64 p, qint64 max) override
    {
        // A negative position logs the message alone; otherwise it reads like "Counting 3/10".
        events << (p < 0 ? m : QStringLiteral("%1 %2/%3").arg(m).arg(p).arg(max));
    }
    void DoProcessMessages() override
    {
        events << QStringLiteral("messages");
        if (onProcessMessages)
            onProcessMessages();
    }
    void SetControlEnable(bool value) override { events << (value ? QStringLiteral("unlock") : QStringLiteral("lock")); }
    bool LeftAltIsPressed() override { return altPressed; }
    void ShowFileName(const QString& path) override
    {
        // Only the part after the last '/' is logged, so expected events do not depend on the
        // temporary folder.
        events << QStringLiteral("file ") + path.section(QLatin1Char('/'), -1);
        if (onFileName)
            onFileName(path);
    }
    void RowAdded(int index) override { events << QStringLiteral("row %1").arg(index); }
    // Only the file count from the totals is logged, e.g. "totals 2".
    void TotalsChanged(const tw::TotalsDisplay& t) override { events << QStringLiteral("totals ") + t.FileCount; }
    // Only the pending text is kept; the second argument is dropped.
    void ReportError(const QString& pending, const QString&) override { errors << pending; }
    void Notice(tw::MessageKind, const QString& text) override { lastNotice = text; }

    // The events that start with one of the prefixes, in order.
    QStringList only(const QStringList& prefixes) const
    {
        QStringList out;
        for (const QString& e : events)
            for (const QString& p : prefixes)
                if (e.startsWith(p)) {
                    out << e;
                    // Stops at the first matching prefix, so an event that matches two prefixes
                    // still appears once.
                    break;
                }
        return out;
    }
};
