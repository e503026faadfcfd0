// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal window of the program opens through these functions. Tests queue the next
// answers here, so that a test never waits on a window: a queued answer is taken instead of
// showing the window, and every message text is recorded for the test to read.

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace tw::gui {

class DialogHooks {
public:
    // The next message box returns this button without being shown.
    static void queueMessageBoxAnswer(QMessageBox::StandardButton button);
    // The next file or folder dialog returns these paths without being shown (empty = cancelled).
    static void queueFileNames(const QStringList& paths);
    static void queueFileName(const QString& path) { queueFileNames(path.isEmpty() ? QStringList() : QStringList{path}); }
    // The next exec of the dialog with this object name runs the handler on the ready dialog
    // (it may fill its fields) and takes the handler's result as the dialog's result.
    static void queueDialog(const QString& objectName, std::function<int(QDialog*)> handler);

    // Texts of the message boxes shown (or answered from the queue) since the last clear().
    static QStringList messages();
    // True while answers are queued: tests check that each one was used.
    static bool pending();
    static void clear();

    // Used by the wrappers below.
    static bool takeMessageBoxAnswer(QMessageBox::StandardButton* button);
    static bool takeFileNames(QStringList* paths);
    static bool takeDialog(const QString& objectName, std::function<int(QDialog*)>* handler);
    static void recordMessage(const QString& text);
};

// Called before a message box appears (the main window sets it: it leaves the tray first).
void setBeforeMessageBox(std::function<void()> hook);

// The program's common message box, captioned with the application title "Tallywise".
// Questions are Yes/No with No as the default.
QMessageBox::StandardButton AppMessageBox(const QString& text, QMessageBox::Icon icon = QMessageBox::Information,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// Yes/No with No as default; true for Yes.
bool AppQuestion(const QString& text);

QString openFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QString saveFileName(QWidget* parent, const QString& caption, const QString& dir = {}, const QString& filter = {});
QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});

// Runs a modal dialog, or answers it from the queue.
int execDialog(QDialog* dialog);

} // namespace tw::gui

class QUrl;

namespace tw::gui {

// Opens a web address or mail link with the desktop's handler; while a test has set a catcher,
// the catcher gets it instead (and its answer is the result).
bool openExternalUrl(const QUrl& url);
void setExternalUrlCatcher(std::function<bool(const QUrl&)> catcher);

} // namespace tw::gui
