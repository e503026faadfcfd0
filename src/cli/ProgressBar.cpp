// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressBar.h"

#include <QFileInfo>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tw::cli {

namespace {
// The shortest time between two redraws that are not forced.
constexpr int kRedrawMs = 100;
}

// Widths below 20 are raised to 20 so the bar and the count still have room.
ProgressBar::ProgressBar(QTextStream& err, int columns) : m_err(err), m_columns(columns < 20 ? 20 : columns) { }

// The ioctl fails when fd is not a terminal (a pipe or a file), and a reported width of 0 is
// handled the same way, so fallback is returned in both cases.
int ProgressBar::TerminalColumns(int fd, int fallback)
{
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0)
        return ws.ws_col;
    return fallback;
}

QString ProgressBar::Line(int done, int total, const QString& fileName, double percent, int columns)
{
    const QString count = QStringLiteral("%1/%2").arg(done).arg(total);
    // The bar takes a quarter of the width, kept between 10 and 30: 80 columns give 20.
    const int barWidth = qBound(10, columns / 4, 30);
    // done is capped at total so the bar never overfills, and the product is taken in 64 bits.
    // Example: 20 wide with 7 of 10 done gives 14 '#'.
    const int filled = total > 0 ? int(qint64(barWidth) * qMin(done, total) / total) : 0;
    QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char('.'))
        + QLatin1String("] ") + count;
    if (!fileName.isEmpty()) {
        const QString pct = percent >= 0 ? QStringLiteral(" %1%").arg(int(percent)) : QString();
        // The room left for the name after the bar, the two spaces and the percentage, with one
        // column kept free. Below 5 the name and the percentage are both left out.
        const int room = columns - 1 - int(line.size()) - 2 - int(pct.size());
        if (room >= 5) {
            QString name = fileName;
            if (name.size() > room)  // keep the end: the extension tells most
                name = QStringLiteral("...") + name.right(room - 3);
            line += QLatin1String("  ") + name + pct;
        }
    }
    // The final cut keeps the line below columns even when the bar and count alone are wider.
    return line.left(columns - 1);
}

void ProgressBar::setTotal(int total)
{
    m_total = total;
    draw(true);
}

void ProgressBar::setDone(int done)
{
    m_done = done;
    // Reaching the total draws at once, however recent the last redraw, so the final count is
    // always shown.
    draw(done >= m_total);
}

void ProgressBar::setFile(const QString& path)
{
    m_file = QFileInfo(path).fileName();
    m_percent = -1;
    draw(false);
}

void ProgressBar::setFilePercent(double percent)
{
    m_percent = percent;
    draw(false);
}

void ProgressBar::clear()
{
    if (!m_shown)
        return;
    // A carriage return, then the escape that erases to the end of the line.
    m_err << "\r\x1b[K";
    m_err.flush();
    m_shown = false;
}

void ProgressBar::draw(bool force)
{
    // After a clear the line comes back at the next change, whatever the time.
    if (!force && m_shown && m_lastDraw.isValid() && m_lastDraw.elapsed() < kRedrawMs)
        return;
    m_err << "\r\x1b[K" << Line(m_done, m_total, m_file, m_percent, m_columns);
    m_err.flush();
    m_shown = true;
    m_lastDraw.start();
}

} // namespace tw::cli
