// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Seeding the user's folders from the installed share folder: first start, later versions,
// and files the user changed, removed or made.
#include "settings/Paths.h"
#include "settings/ShippedFiles.h"

#include <QtTest>

using namespace tw;

namespace {

const QString kAbsent = QStringLiteral("<absent>");

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : kAbsent;
}

// Writes text to path (parents created), or removes path when text is kAbsent.
void put(const QString& path, const QString& text)
{
    if (text == kAbsent) {
        QFile::remove(path);
        return;
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

class TestShippedFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString share() const { return m_dir.filePath(QStringLiteral("share")); }
    QList<SeedArea> areas() const
    {
        return {{QStringLiteral("program"), m_dir.filePath(QStringLiteral("home"))},
                {QStringLiteral("templates"), m_dir.filePath(QStringLiteral("docs/Templates"))}};
    }
    QString record() const { return m_dir.filePath(QStringLiteral("home/.shipped")); }
    SeedOutcome seed() { return SeedFolders(share(), areas(), record()); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString& sub : {QStringLiteral("share"), QStringLiteral("home"), QStringLiteral("docs")})
            QVERIFY(QDir(m_dir.filePath(sub)).removeRecursively());
    }

    void firstStartCopiesEveryAreaOnceThenSkips()
    {
        put(share() + QStringLiteral("/program/Statistics.txt"), QStringLiteral("stats"));
        put(share() + QStringLiteral("/program/Scripts/a.tas"), QStringLiteral("script"));
        put(share() + QStringLiteral("/templates/Plain.htm"), QStringLiteral("<html>"));

        const SeedOutcome first = seed();
        QVERIFY2(first.errors.isEmpty(), qPrintable(first.errors.join(u'\n')));
        QCOMPARE(first.copied, 3);
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("home/Statistics.txt"))), QStringLiteral("stats"));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("home/Scripts/a.tas"))), QStringLiteral("script"));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("docs/Templates/Plain.htm"))), QStringLiteral("<html>"));

        // Nothing installed changed: the next start does not touch the folders.
        put(m_dir.filePath(QStringLiteral("home/Statistics.txt")), QStringLiteral("mine"));
        const SeedOutcome second = seed();
        QVERIFY(second.skipped);
        QCOMPARE(second.copied + second.updated, 0);
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("home/Statistics.txt"))), QStringLiteral("mine"));

        // The user removed the whole folder: the next start seeds it afresh.
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("home"))).removeRecursively());
        QCOMPARE(seed().copied, 2);  // the template copy is still there, the same
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("home/Statistics.txt"))), QStringLiteral("stats"));
    }

    // One file through an upgrade: what version 1 shipped, what the user did to the copy,
    // what version 2 ships, and what the user finds afterwards.
    void laterVersionKeepsUserChanges_data()
    {
        QTest::addColumn<QString>("v1");
        QTest::addColumn<QString>("user");  // the user's copy after version 1; "=" leaves it
        QTest::addColumn<QString>("v2");
        QTest::addColumn<QString>("expected");
        const QString eq = QStringLiteral("=");
        const QString A = QStringLiteral("A"), A2 = QStringLiteral("A2"), U = QStringLiteral("U");
        QTest::newRow("new in version 2 is added") << kAbsent << eq << A2 << A2;
        QTest::newRow("untouched copy follows the new version") << A << eq << A2 << A2;
        QTest::newRow("edited copy is kept") << A << U << A2 << U;
        QTest::newRow("removed copy stays removed") << A << kAbsent << A2 << kAbsent;
        QTest::newRow("user's own file of a newly shipped name is kept") << kAbsent << U << A2 << U;
        QTest::newRow("no longer shipped stays") << A << eq << kAbsent << A;
        QTest::newRow("unchanged version leaves an edit") << A << U << A << U;
    }
    void laterVersionKeepsUserChanges()
    {
        QFETCH(QString, v1);
        QFETCH(QString, user);
        QFETCH(QString, v2);
        QFETCH(QString, expected);
        const QString shipped = share() + QStringLiteral("/templates/Report.htm");
        const QString copy = m_dir.filePath(QStringLiteral("docs/Templates/Report.htm"));
        // Another shipped file, so that version 1 always seeds something.
        put(share() + QStringLiteral("/program/Statistics.htm"), QStringLiteral("stats"));
        put(shipped, v1);
        QVERIFY(seed().errors.isEmpty());
        if (user != QStringLiteral("="))
            put(copy, user);
        put(shipped, v2);
        // Same size and time as version 1 must still be seen as a new installation.
        put(share() + QStringLiteral("/program/Version"), QStringLiteral("2"));

        const SeedOutcome o = seed();
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.join(u'\n')));
        QCOMPARE(readAll(copy), expected);

        // And a third start with the same installation changes nothing further.
        if (expected != kAbsent)
            put(copy, expected);
        QVERIFY(seed().skipped);
        QCOMPARE(readAll(copy), expected);
    }

    void failedCopyIsReportedAndRetried()
    {
        put(share() + QStringLiteral("/templates/Report.htm"), QStringLiteral("report"));
        // A file where the templates folder should be: the folder cannot be made.
        put(m_dir.filePath(QStringLiteral("docs/Templates")), QStringLiteral("in the way"));

        const SeedOutcome o = seed();
        QCOMPARE(o.copied, 0);
        QCOMPARE(o.errors.size(), 1);
        QVERIFY2(o.errors.first().contains(QStringLiteral("Templates")), qPrintable(o.errors.first()));
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("docs/Templates"))), QStringLiteral("in the way"));

        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("docs/Templates"))));
        const SeedOutcome retry = seed();
        QVERIFY(retry.errors.isEmpty());
        QCOMPARE(retry.copied, 1);
    }

    void userFoldersFollowTheHomeOverride()
    {
        const QByteArray oldHome = qgetenv("TALLYWISE_HOME");
        const QString home = m_dir.filePath(QStringLiteral("portable"));
        qputenv("TALLYWISE_HOME", home.toUtf8());
        qputenv("TALLYWISE_SHARE", share().toUtf8());
        put(share() + QStringLiteral("/program/Scripts/a.tas"), QStringLiteral("script"));
        put(share() + QStringLiteral("/templates/Plain.htm"), QStringLiteral("<html>"));

        QCOMPARE(ShippedDataFolder(), QDir::cleanPath(share()));
        const SeedOutcome o = SeedUserFolders();
        qunsetenv("TALLYWISE_SHARE");
        QVERIFY(o.errors.isEmpty());
        QCOMPARE(readAll(Paths::scriptsFolder() + QStringLiteral("/a.tas")), QStringLiteral("script"));
        QCOMPARE(readAll(Paths::templatesFolder() + QStringLiteral("/Plain.htm")), QStringLiteral("<html>"));
        QVERIFY(SeedRecordPath().startsWith(home));
        qputenv("TALLYWISE_HOME", oldHome);

        // No share folder (a program run from its build tree): nothing happens.
        qputenv("TALLYWISE_SHARE", m_dir.filePath(QStringLiteral("missing")).toUtf8());
        QVERIFY(ShippedDataFolder().isEmpty());
        QVERIFY(SeedUserFolders().skipped);
        qunsetenv("TALLYWISE_SHARE");
    }
};

QTEST_GUILESS_MAIN(TestShippedFiles)
#include "tst_shippedfiles.moc"
