// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorDialog.h"

#include "ErrorWindows.h"
#include "StackTrace.h"
#include "reports/ProgramInfo.h"
#include "settings/Logger.h"
#include "settings/Paths.h"
#include "shell/DialogHooks.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#include <time.h>
#include <typeinfo>

namespace tw::gui {

namespace {

// Lower bounds for the error window's fixed height: collapsed without the details panel, expanded
// with it. toggleDetails and showEvent raise them when the layout's minimum size hint needs more.
constexpr int kCollapsedHeight = 64;
constexpr int kExpandedHeight = 227;

// Shared state of the error windows, reached only through state(). The QPointer fields turn null
// once their window is deleted, so the accessor functions build a new window on next use.
struct ErrorState {
    QString pending;
    QString lastReport;
    std::function<bool()> oleProcessing;
    std::function<void()> after;
    // The default ends the process with std::_Exit, which skips destructors and atexit handlers.
    // setTerminateFunction can replace it.
    std::function<void(int)> terminate = [](int code) { std::_Exit(code); };
    QPointer<TfrmError> error;
    QPointer<TfrmErrorReport> report;
};

// A function-local static, so the state is created on first use, whichever function comes first.
ErrorState& state()
{
    static ErrorState s;
    return s;
}

// adjustSize runs first so rect() has the content's size before the centre is taken. A widget
// without a screen keeps its position.
void centre(QWidget* w)
{
    w->adjustSize();
    if (const QScreen* s = w->screen())
        w->move(s->availableGeometry().center() - w->rect().center());
}

// The millisecond tick as 8 upper-case hex digits; a second dump in the same millisecond gets
// the next free name instead of overwriting the first.
QString dumpPath(const QString& folder)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The tick is cut to 32 bits and only needs to differ between dumps. Example: tick 255 gives
    // "000000ff", and toUpper turns "/000000ff.dump" into "/000000FF.DUMP".
    quint32 tick = quint32(quint64(ts.tv_sec) * 1000 + quint64(ts.tv_nsec) / 1000000);
    QString path;
    do {
        path = folder + QStringLiteral("/%1.dump").arg(tick++, 8, 16, QLatin1Char('0')).toUpper();
        // Puts the extension back to lower case after toUpper, so the name above ends as
        // "000000FF.dump".
        path.replace(QStringLiteral(".DUMP"), QStringLiteral(".dump"));
    } while (QFile::exists(path));
    return path;
}

} // namespace

QString errorReportAddress() { return QStringLiteral("errors@tallywise.example"); }

// A pending text replaces the message taken from the report for the next shown error.
// handleErrorReport clears it once it has been shown.
void setPendingErrorText(const QString& text) { state().pending = text; }
QString pendingErrorText() { return state().pending; }
// While this check returns true, handleErrorReport drops reports without writing a dump or showing
// anything.
void setOleProcessingCheck(std::function<bool()> check) { state().oleProcessing = std::move(check); }
void setAfterErrorHook(std::function<void()> hook) { state().after = std::move(hook); }
void setTerminateFunction(std::function<void(int)> terminate) { state().terminate = std::move(terminate); }

// Returns the dump's path, or an empty string when the folder cannot be made, the file cannot be
// opened or the write fails. The text is written as UTF-8.
QString writeDump(const QString& text)
{
    const QString folder = Paths::programFolder() + QStringLiteral("/Debug");
    if (!QDir().mkpath(folder))
        return {};
    const QString path = dumpPath(folder);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    return f.error() == QFileDevice::NoError ? path : QString();
}

TfrmError* errorWindow()
{
    ErrorState& s = state();
    // The window is rebuilt after deletion, and the connection is made once per instance. Asking
    // for a report hides this window and runs the report window modally; the report window's
    // showEvent then closes this one.
    if (!s.error) {
        s.error = new TfrmError;
        QObject::connect(s.error, &TfrmError::reportRequested, s.error, [] {
            errorWindow()->hide();
            execDialog(errorReportWindow());
        });
    }
    return s.error;
}

TfrmErrorReport* errorReportWindow()
{
    ErrorState& s = state();
    if (!s.report)
        s.report = new TfrmErrorReport;
    return s.report;
}

// Format: "<short date> Exception <class> occurred <where>", an optional "Message:" line, then the
// call stack. A null message omits the Message line, while an empty but non-null one still adds
// "Message: ".
QString buildErrorReport(const QString& className, const QString& message, const QString& callStack,
                         const QString& where)
{
    QString report = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
                     QStringLiteral(" Exception ") + className + QStringLiteral(" occurred ") + where;
    if (!message.isNull())
        report += QStringLiteral("\nMessage: ") + message;
    report += QStringLiteral("\nCall stack:\n") + callStack;
    return report;
}

QString buildErrorReport(const QString& className, const QString& message)
{
    // The stack and its "where" text come from the point where this overload runs, unlike notify,
    // which uses the stack of the last throw.
    const StackTrace trace = StackTrace::current(1);
    return buildErrorReport(className, message, trace.text(), trace.whereText());
}

void handleErrorReport(const QString& reportText)
{
    ErrorState& s = state();
    // A second error while either window is visible, or while the processing check reports busy,
    // is dropped entirely: no dump, no window and no after-hook.
    if ((s.error && s.error->isVisible()) || (s.report && s.report->isVisible()) ||
        (s.oleProcessing && s.oleProcessing()))
        return;
    writeDump(reportText);  // failures here are ignored: the dialog matters more
    // Only the immediately previous report is compared, so an identical report after a different
    // one is shown again.
    if (reportText == s.lastReport) {
        // The same report twice in a row is shown once.
    } else {
        s.lastReport = reportText;
        errorReportWindow()->setReport(reportText);
        centre(errorReportWindow());
        QString message = s.pending;
        // Without a pending text, the last "Message:" line of the report becomes the message.
        // Example: "Message: Disk full" shows as "Error: Disk full". With no such line the label
        // stays empty.
        if (message.isEmpty()) {
            const QStringList lines = reportText.split(QLatin1Char('\n'));
            for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
                if (it->startsWith(QLatin1String("Message:"))) {
                    message = QString(*it).replace(QLatin1String("Message: "), QLatin1String("Error: "));
                    break;
                }
            }
        }
        TfrmError* w = errorWindow();
        if (w->detailsShown())
            w->toggleDetails();  // every showing starts with the details hidden
        w->setMessage(message, reportText);
        centre(w);
        // Cleared before the modal run, so a pending text applies to this one report only.
        s.pending.clear();
        execDialog(w);
    }
    // An operation broken by the error leaves no busy display behind.
    if (s.after)
        s.after();
}

void showError(const QString& pendingText, const QString& details)
{
    if (!pendingText.isEmpty())
        setPendingErrorText(pendingText);
    handleErrorReport(buildErrorReport(QStringLiteral("Error"), details));
}

ErrorCatchingApplication::ErrorCatchingApplication(int& argc, char** argv) : QApplication(argc, argv) { }

// Any exception escaping an event handler becomes a report instead of ending the program.
// Returning false reports the event as unhandled.
bool ErrorCatchingApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        const StackTrace trace = StackTrace::ofLastThrow();
        handleErrorReport(buildErrorReport(demangledName(typeid(e)), QString::fromLocal8Bit(e.what()), trace.text(),
                                           trace.whereText()));
    } catch (...) {
        const StackTrace trace = StackTrace::ofLastThrow();
        // A QString() (null) message leaves the Message line out, since nothing is known of the
        // thrown value.
        handleErrorReport(buildErrorReport(QStringLiteral("(unknown)"), QString(), trace.text(), trace.whereText()));
    }
    return false;
}

// ---- TfrmError

TfrmError::TfrmError(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmError"));
    setWindowTitle(QStringLiteral("Tallywise"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("LabelText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setMinimumWidth(300);
    top->addWidget(m_text, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_details = new QPushButton(QStringLiteral("Advanced>>"), this);
    m_details->setObjectName(QStringLiteral("BtnDetails"));
    m_details->setAutoDefault(false);
    connect(m_details, &QPushButton::clicked, this, &TfrmError::toggleDetails);
    buttons->addWidget(ok);
    buttons->addWidget(m_details);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelDetails"));
    auto* pl = new QVBoxLayout(m_panel);
    pl->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(m_panel);
    m_memo->setObjectName(QStringLiteral("MemoDetails"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pl->addWidget(m_memo, 1);
    auto* panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    auto* report = new QPushButton(QStringLiteral("Report error"), m_panel);
    report->setObjectName(QStringLiteral("BtnReport"));
    report->setAutoDefault(false);
    connect(report, &QPushButton::clicked, this, &TfrmError::reportRequested);
    auto* terminate = new QPushButton(QStringLiteral("Terminate"), m_panel);
    terminate->setObjectName(QStringLiteral("BtnTerminate"));
    terminate->setAutoDefault(false);
    // Goes through the replaceable terminate function with exit code 1 rather than calling exit
    // directly.
    connect(terminate, &QPushButton::clicked, this, [] { state().terminate(1); });
    panelButtons->addWidget(report);
    panelButtons->addWidget(terminate);
    pl->addLayout(panelButtons);
    layout->addWidget(m_panel, 1);
    // Starts collapsed; toggleDetails and showEvent keep the panel's visibility and the fixed
    // height consistent.
    m_panel->hide();
    resize(520, kCollapsedHeight);
}

void TfrmError::setMessage(const QString& message, const QString& details)
{
    m_text->setText(message);
    m_memo->setPlainText(details);
}

bool TfrmError::detailsShown() const { return !m_panel->isHidden(); }

void TfrmError::toggleDetails()
{
    const bool show = !detailsShown();
    m_details->setText(show ? QStringLiteral("Advanced<<") : QStringLiteral("Advanced>>"));
    m_panel->setVisible(show);
    // The stated client heights, or more when the text needs it.
    const int wanted = show ? kExpandedHeight : kCollapsedHeight;
    // The layout must be activated after the panel's visibility changes; otherwise minimumSizeHint
    // still reflects the old state. setFixedHeight also stops vertical resizing by the user.
    layout()->activate();
    setFixedHeight(qMax(wanted, show ? minimumSizeHint().height() + 120 : minimumSizeHint().height()));
}

void TfrmError::showEvent(QShowEvent* event)
{
    // Every showing starts with the details hidden.
    if (detailsShown())
        toggleDetails();
    else
        setFixedHeight(qMax(kCollapsedHeight, minimumSizeHint().height()));
    QDialog::showEvent(event);
}

// ---- TfrmErrorReport

TfrmErrorReport::TfrmErrorReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmErrorReport"));
    setWindowTitle(QStringLiteral("Tallywise error reporting"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Tallywise has encounered unhandled exception! Please help us to improve our product!"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_exception = new QPlainTextEdit(this);
    m_exception->setObjectName(QStringLiteral("MemoException"));
    m_exception->setReadOnly(true);
    m_exception->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* l1 = new QLabel(QStringLiteral("Exception details:"), this);
    l1->setBuddy(m_exception);
    layout->addWidget(l1);
    layout->addWidget(m_exception, 2);
    m_steps = new QPlainTextEdit(this);
    m_steps->setObjectName(QStringLiteral("MemoDetails"));
    m_steps->setTabChangesFocus(false);
    // Edits longer than 1024 characters are cut, keeping the first 1024; a 1500-character paste
    // keeps 1024. The signal blocker stops setPlainText from re-entering this handler, and the
    // cursor moves to the end because setPlainText resets it.
    connect(m_steps, &QPlainTextEdit::textChanged, this, [this] {
        // At most 1024 characters.
        const QString t = m_steps->toPlainText();
        if (t.size() > 1024) {
            QSignalBlocker block(m_steps);
            m_steps->setPlainText(t.left(1024));
            m_steps->moveCursor(QTextCursor::End);
        }
    });
    auto* l2 = new QLabel(QStringLiteral("Additionally, please provide detailed steps that led to this incident:"), this);
    l2->setBuddy(m_steps);
    layout->addWidget(l2);
    layout->addWidget(m_steps, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* send = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("BtnSend"));
    send->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(send, &QPushButton::clicked, this, &TfrmErrorReport::send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 420);
    // Whether sent or cancelled, closing the report window runs the after-hook, as
    // handleErrorReport does after its own window.
    connect(this, &QDialog::finished, this, [] {
        if (state().after)
            state().after();
    });
}

void TfrmErrorReport::setReport(const QString& report) { m_exception->setPlainText(report); }
QString TfrmErrorReport::report() const { return m_exception->toPlainText(); }

QUrl TfrmErrorReport::mailUrl() const
{
    const QString subject = QStringLiteral("Tallywise ") + tw::ProgramVersion() + QStringLiteral(" Error report");
    // Body lines use CRLF: the user's steps first, then the full report.
    const QString body = m_steps->toPlainText() + QStringLiteral("\r\nException:\r\n") + m_exception->toPlainText();
    QUrl url(QStringLiteral("mailto:") + errorReportAddress());
    // Subject and body are percent-encoded by hand and set in StrictMode, so QUrl keeps the
    // encoding as given instead of re-parsing it.
    url.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject)) +
                     QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body)),
                 QUrl::StrictMode);
    return url;
}

void TfrmErrorReport::send()
{
    // When the mail program cannot be started the window stays open.
    if (openExternalUrl(mailUrl()))
        accept();
}

void TfrmErrorReport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the steps box, since the report text is read-only. Closing the error window
    // here leaves only the report window on screen.
    m_steps->setFocus();
    if (state().error)
        state().error->close();
}

} // namespace tw::gui
