// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogHooks.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QQueue>

namespace tw::gui {

namespace {

// One store shared by every wrapper in this file. The queues are first-in first-out, so answers
// are used in the order a test queued them. Dialog handlers get one queue per object name, so
// handlers for different dialogs never take each other's turn.
struct HookState {
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QStringList> files;
    QHash<QString, QQueue<std::function<int(QDialog*)>>> dialogs;
    QStringList messages;
    std::function<void()> beforeMessageBox;
};

// The function-local static is built on first use and lives for the rest of the process, so
// answers queued before any window exists are still there when the window opens.
HookState& state()
{
    static HookState s;
    return s;
}

QString titleText()
{
    return QStringLiteral("Tallywise");
}

} // namespace

void DialogHooks::queueMessageBoxAnswer(QMessageBox::StandardButton button) { state().answers.enqueue(button); }
void DialogHooks::queueFileNames(const QStringList& paths) { state().files.enqueue(paths); }
void DialogHooks::queueDialog(const QString& objectName, std::function<int(QDialog*)> handler)
{
    state().dialogs[objectName].enqueue(std::move(handler));
}
QStringList DialogHooks::messages() { return state().messages; }

// Emptying a dialog's queue through takeDialog leaves its name in the hash with an empty queue.
// The loop therefore checks each queue rather than whether the hash is empty.
bool DialogHooks::pending()
{
    const HookState& s = state();
    if (!s.answers.isEmpty() || !s.files.isEmpty())
        return true;
    for (const auto& q : s.dialogs)
        if (!q.isEmpty())
            return true;
    return false;
}

// Empties every queue and the recorded texts. beforeMessageBox stays set, so the main window's
// hook survives between tests.
void DialogHooks::clear()
{
    HookState& s = state();
    s.answers.clear();
    s.files.clear();
    s.dialogs.clear();
    s.messages.clear();
}

// When nothing is queued, *button is left untouched and false tells the caller to show the real
// box.
bool DialogHooks::takeMessageBoxAnswer(QMessageBox::StandardButton* button)
{
    if (state().answers.isEmpty())
        return false;
    *button = state().answers.dequeue();
    return true;
}

bool DialogHooks::takeFileNames(QStringList* paths)
{
    if (state().files.isEmpty())
        return false;
    *paths = state().files.dequeue();
    return true;
}

// find, not operator[]: asking for a name with nothing queued adds no empty entry to the hash.
bool DialogHooks::takeDialog(const QString& objectName, std::function<int(QDialog*)>* handler)
{
    auto it = state().dialogs.find(objectName);
    if (it == state().dialogs.end() || it->isEmpty())
        return false;
    *handler = it->dequeue();
    return true;
}

void DialogHooks::recordMessage(const QString& text) { state().messages.append(text); }

void setBeforeMessageBox(std::function<void()> hook) { state().beforeMessageBox = std::move(hook); }

// The order matters. The hook runs first, then the text is recorded even when a queued answer
// follows, so messages() holds every text. A queued answer is returned as it stands, whichever
// buttons were asked for.
QMessageBox::StandardButton AppMessageBox(const QString& text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    if (state().beforeMessageBox)
        state().beforeMessageBox();
    DialogHooks::recordMessage(text);
    QMessageBox::StandardButton answer;
    if (DialogHooks::takeMessageBoxAnswer(&answer))
        return answer;
    // With no active window the parent is null and the box has no owner window.
    QMessageBox box(icon, titleText(), text, buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // For standard buttons, exec() returns the clicked button's StandardButton value, which is why
    // the cast holds.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool AppQuestion(const QString& text)
{
    // Only Yes gives true. A queued No, or a queued Cancel that the real box would never offer,
    // both give false.
    return AppMessageBox(text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QStringList paths;
    // value(0) of an empty list is an empty string, so a queued empty list reads as a cancelled
    // dialog.
    if (DialogHooks::takeFileNames(&paths))
        return paths.value(0);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QStringList paths;
    // Unlike the single-path wrappers, every queued path is returned.
    if (DialogHooks::takeFileNames(&paths))
        return paths;
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QStringList paths;
    if (DialogHooks::takeFileNames(&paths))
        return paths.value(0);
    // The program asks its own overwrite question where one is due.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QStringList paths;
    if (DialogHooks::takeFileNames(&paths))
        return paths.value(0);
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

// The handler works on the dialog without it ever being shown. Its result is stored with
// setResult, and accepted (only for Accepted) and finished are emitted by hand, so slots connected
// to them run as after a real exec().
int execDialog(QDialog* dialog)
{
    std::function<int(QDialog*)> handler;
    // Matched by object name: a dialog with no name, or one that nothing was queued for, always
    // runs modally.
    if (DialogHooks::takeDialog(dialog->objectName(), &handler)) {
        const int result = handler(dialog);
        dialog->setResult(result);
        if (result == QDialog::Accepted)
            emit dialog->accepted();
        emit dialog->finished(result);
        return result;
    }
    return dialog->exec();
}

} // namespace tw::gui

#include <QDesktopServices>
#include <QUrl>

namespace tw::gui {

namespace {
// A static like state(): empty until a test sets it, and kept for the rest of the process.
std::function<bool(const QUrl&)>& urlCatcher()
{
    static std::function<bool(const QUrl&)> catcher;
    return catcher;
}
} // namespace

bool openExternalUrl(const QUrl& url)
{
    // An empty std::function tests false, so setting nullptr brings back the desktop handler.
    if (urlCatcher())
        return urlCatcher()(url);
    return QDesktopServices::openUrl(url);
}

void setExternalUrlCatcher(std::function<bool(const QUrl&)> catcher) { urlCatcher() = std::move(catcher); }

} // namespace tw::gui
