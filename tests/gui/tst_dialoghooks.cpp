// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "shell/DialogHooks.h"

using namespace tw::gui;

class TestDialogHooks : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each test starts from the state
    // DialogHooks::clear() leaves rather than from answers or handlers left by the test before.
    void init() { DialogHooks::clear(); }

    void messageBoxTakesQueuedAnswerAndRecordsText()
    {
        // One queued Yes. The test expects AppQuestion to use it up, so pending() turns false. It
        // also expects AppQuestion to return true for Yes and to record the question text in
        // messages().
        DialogHooks::queueMessageBoxAnswer(QMessageBox::Yes);
        QVERIFY(DialogHooks::pending());
        QVERIFY(AppQuestion(QStringLiteral("Exit?")));
        QVERIFY(!DialogHooks::pending());
        QCOMPARE(DialogHooks::messages(), QStringList{QStringLiteral("Exit?")});
    }

    void fileDialogsTakeQueuedPathsInOrder()
    {
        // Queue order matters. The two-path list answers the open dialog first. The null string
        // queued next answers the save dialog, which the test expects to come back empty, as a
        // cancel does.
        DialogHooks::queueFileNames({QStringLiteral("/a"), QStringLiteral("/b")});
        DialogHooks::queueFileName(QString());
        QCOMPARE(openFileNames(nullptr, QStringLiteral("Add")), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
        QVERIFY(saveFileName(nullptr, QStringLiteral("Save")).isEmpty());  // cancelled
    }

    void dialogHandlerFillsAndAnswers()
    {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("TfrmInputRate"));
        bool seen = false;
        // The handler is matched by the object name set just above and is called with the dialog
        // itself. Its return value becomes execDialog's result, and the spy checks that accepted
        // was emitted exactly once.
        DialogHooks::queueDialog(dialog.objectName(), [&](QDialog* d) {
            seen = d == &dialog;
            return int(QDialog::Accepted);
        });
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        QCOMPARE(execDialog(&dialog), int(QDialog::Accepted));
        QVERIFY(seen);
        QCOMPARE(accepted.count(), 1);
    }
};

QTEST_MAIN(TestDialogHooks)
#include "tst_dialoghooks.moc"
