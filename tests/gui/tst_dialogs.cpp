// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Enter new rate" and "Unknown file format", answered through the dialog hooks; the About box.
#include "dialogs/FileFormatSelection.h"
#include "dialogs/InputRate.h"
#include "shell/AboutBox.h"
#include "shell/DialogHooks.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tw;
using namespace tw::gui;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { DialogHooks::clear(); }
    // cleanup fails any test that leaves a queued handler unused, so every queueDialog below must
    // be matched by exactly one showing of that dialog.
    void cleanup() { QVERIFY(!DialogHooks::pending()); }

    void rateDialogStartsWithTheCurrentRate();
    void rateDialogOkTakesTypedValue();
    void rateDialogEscapeOrCancelChangesNothing_data();
    void rateDialogEscapeOrCancelChangesNothing();
    void formatDialogAnswers_data();
    void formatDialogAnswers();
    void formatDialogEscapeGivesNoAnswer();
    void aboutBoxNamesTheMakerAndTheLicence();
};

void DialogsTest::rateDialogStartsWithTheCurrentRate()
{
    TfrmInputRate dialog;
    QString shown;
    // The handler reads the spin box text before it rejects, so it sees what ask() put there from
    // *rate. The expected text is 0.08 formatted by the current QLocale with two decimals, so the
    // check holds in any locale.
    DialogHooks::queueDialog(QStringLiteral("TfrmInputRate"), [&](QDialog* d) {
        shown = d->findChild<QDoubleSpinBox*>(QStringLiteral("EditNewRate"))->text();
        return int(QDialog::Rejected);
    });
    double rate = 0.08;
    // A Rejected result makes ask() return false.
    QVERIFY(!dialog.ask(&rate));
    QCOMPARE(shown, QLocale().toString(0.08, 'f', 2));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter new rate"));
}

void DialogsTest::rateDialogOkTakesTypedValue()
{
    TfrmInputRate dialog;
    // The value is typed as a user would, in the locale's own form with four decimals, and then OK
    // is clicked. Returning d->result() hands back whatever the button set, so the real OK path is
    // tested instead of a forced Accepted.
    DialogHooks::queueDialog(QStringLiteral("TfrmInputRate"), [](QDialog* d) {
        auto* edit = d->findChild<QDoubleSpinBox*>(QStringLiteral("EditNewRate"));
        edit->selectAll();
        QTest::keyClicks(edit, QLocale().toString(0.1234, 'f', 4));
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        return d->result();
    });
    double rate = 0.08;
    QVERIFY(dialog.ask(&rate));
    // An exact compare. The typed 0.1234 must come back as the same double, so the field has to
    // keep all four typed decimals.
    QCOMPARE(rate, 0.1234);
}

void DialogsTest::rateDialogEscapeOrCancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel") << false;
}

void DialogsTest::rateDialogEscapeOrCancelChangesNothing()
{
    QFETCH(bool, escape);
    TfrmInputRate dialog;
    DialogHooks::queueDialog(QStringLiteral("TfrmInputRate"), [escape](QDialog* d) {
        auto* edit = d->findChild<QDoubleSpinBox*>(QStringLiteral("EditNewRate"));
        // The field is changed to 5 before leaving. The rate still being 0.08 afterwards shows
        // that ask() writes *rate only when the dialog is accepted.
        edit->setValue(5);
        // Escape is sent to the spin box, not to the dialog, so it has to reach the dialog's
        // reject handling from the focused child.
        if (escape)
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
        return d->result();
    });
    double rate = 0.08;
    QVERIFY(!dialog.ask(&rate));
    QCOMPARE(rate, 0.08);
}

void DialogsTest::formatDialogAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("answer");
    // Each row pairs a button with a format index. The format is set through setFormat before the
    // click, and ask() must return both the button's answer and that same format.
    QTest::newRow("for this file as text") << "BtnThis" << 0 << int(FileFormatAnswer::ForThisFile);
    QTest::newRow("for all files as HTML") << "BtnAll" << 1 << int(FileFormatAnswer::ForAllFiles);
    QTest::newRow("skip file") << "BtnSkip" << 2 << int(FileFormatAnswer::SkipFile);
    QTest::newRow("skip all files") << "BtnSkipAll" << 0 << int(FileFormatAnswer::SkipAllFiles);
}

void DialogsTest::formatDialogAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, format);
    QFETCH(int, answer);
    TfrmFileFormatSelection dialog;
    QString shownName;
    int preselected = -1;
    DialogHooks::queueDialog(QStringLiteral("TfrmFileFormatSelection"), [&](QDialog* d) {
        // The cast relies on the handler being called with the TfrmFileFormatSelection that ask()
        // shows, which the object name key ties it to.
        auto* f = static_cast<TfrmFileFormatSelection*>(d);
        shownName = d->findChild<QLineEdit*>(QStringLiteral("EditFileName"))->text();
        // Read before setFormat, so preselected records what ask() set up. The compare below
        // requires 0 at every showing.
        preselected = int(f->format());
        f->setFormat(FileFormatChoice(format));
        d->findChild<QPushButton*>(button)->click();
        return d->result();
    });
    // Only the file name part of this path, notes.xyz, is expected in EditFileName.
    const FileFormatDecision decision = dialog.ask(QStringLiteral("/data/in/notes.xyz"));
    QCOMPARE(shownName, QStringLiteral("notes.xyz"));
    QCOMPARE(preselected, 0);  // "Normal text" at every showing
    QCOMPARE(int(decision.answer), answer);
    QCOMPARE(int(decision.format), format);
}

void DialogsTest::formatDialogEscapeGivesNoAnswer()
{
    TfrmFileFormatSelection dialog;
    DialogHooks::queueDialog(QStringLiteral("TfrmFileFormatSelection"), [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    // Escape closes without any button, and the test expects the answer None. BtnThis must also
    // still be the default button after ask() returns.
    QCOMPARE(int(dialog.ask(QStringLiteral("a.bin")).answer), int(FileFormatAnswer::None));
    QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("BtnThis"))->isDefault());
}

void DialogsTest::aboutBoxNamesTheMakerAndTheLicence()
{
    TfrmAbout about;
    about.show();
    const auto* maker = about.findChild<QLabel*>(QStringLiteral("LabelMaker"));
    const auto* licence = about.findChild<QLabel*>(QStringLiteral("LabelLicense"));
    QVERIFY(maker && licence);
    // QVERIFY2 prints the label's actual text when a check fails. Both labels must exist first, or
    // the dereferences below would crash.
    QVERIFY2(maker->text().endsWith(QStringLiteral(" The Tallywise developers")), qPrintable(maker->text()));
    QVERIFY2(licence->text().contains(QStringLiteral("GNU General Public License, version 3 or later")),
             qPrintable(licence->text()));
    QVERIFY(licence->text().contains(QStringLiteral("href=\"https://www.gnu.org/licenses/gpl-3.0.html\"")));
    // isVisible is true only because about.show() was called above. A widget is visible only when
    // it and all its ancestors are shown.
    QVERIFY(licence->isVisible());
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
