// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace tw::automation {

namespace {

// A switch matches when it starts with "-" or "/" and the rest equals name, ignoring case:
// "-regserver" and "/RegServer" both match "REGSERVER", but "--regserver" does not, because mid(1)
// leaves "-regserver". A lone "-" fails the size check.
bool hasSwitch(const QStringList& arguments, QLatin1StringView name)
{
    for (const QString& a : arguments) {
        if (a.size() > 1 && (a.front() == u'-' || a.front() == u'/')
            && QStringView(a).mid(1).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// dbus-daemon splits Exec like a shell: quote what a shell would not take as one word.
QString shellWord(const QString& s)
{
    // A word made only of these characters is returned unchanged; any other word is wrapped in
    // single quotes.
    static const QRegularExpression plain(u"^[A-Za-z0-9_./+,:@%=-]+$"_s);
    if (plain.match(s).hasMatch())
        return s;
    // Each embedded quote becomes '\'' (close, escaped quote, reopen): /opt/it's/tw comes out as
    // '/opt/it'\''s/tw'.
    return u'\'' + QString(s).replace(u"'"_s, u"'\\''"_s) + u'\'';
}

} // namespace

StartMode startModeFromArguments(const QStringList& arguments)
{
    // The order decides when several switches are given: an automation switch beats any
    // registration switch, and REGSERVER beats UNREGSERVER. Names must match whole, so
    // "-REGSERVERPERUSER" never counts as REGSERVER.
    if (hasSwitch(arguments, "AUTOMATION"_L1) || hasSwitch(arguments, "EMBEDDING"_L1))
        return StartMode::Automation;
    if (hasSwitch(arguments, "REGSERVER"_L1))
        return StartMode::Register;
    if (hasSwitch(arguments, "UNREGSERVER"_L1))
        return StartMode::Unregister;
    if (hasSwitch(arguments, "REGSERVERPERUSER"_L1))
        return StartMode::RegisterPerUser;
    if (hasSwitch(arguments, "UNREGSERVERPERUSER"_L1))
        return StartMode::UnregisterPerUser;
    return StartMode::Normal;
}

// Every mode other than Normal and Automation writes or removes the activation file.
bool isRegistration(StartMode mode)
{
    return mode != StartMode::Normal && mode != StartMode::Automation;
}

bool startedByAutomation(const QStringList& arguments)
{
    // Unlike startModeFromArguments, this looks for the exact spelling that serviceFileText puts
    // on the Exec line.
    return arguments.contains(u"-Embedding"_s);
}

QString serviceFileText(const QString& program)
{
    return u"[D-BUS Service]\nName=%1\nExec=%2 -Embedding\n"_s.arg(kBusName, shellWord(program));
}

QString serviceFolder(bool perUser)
{
    QString base;
    if (perUser) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    } else {
        // For all users the first XDG_DATA_DIRS entry is used; when the variable is unset or holds
        // only empty entries, /usr/local/share is used.
        const QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
        base = dirs.isEmpty() ? u"/usr/local/share"_s : dirs.first();
    }
    return QDir(base).filePath(u"dbus-1/services"_s);
}

QString serviceFilePath(bool perUser)
{
    return QDir(serviceFolder(perUser)).filePath(kBusName + u".service"_s);
}

bool registerServer(bool perUser, const QString& program, QString* error)
{
    const QString folder = serviceFolder(perUser);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        *error = u"Cannot create the folder %1."_s.arg(folder);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier activation file untouched.
    QSaveFile f(serviceFilePath(perUser));
    if (!f.open(QIODevice::WriteOnly)) {
        *error = u"Cannot write %1: %2"_s.arg(f.fileName(), f.errorString());
        return false;
    }
    // The program path is made absolute, so the Exec line does not depend on the folder the
    // registration was run from.
    f.write(serviceFileText(QFileInfo(program).absoluteFilePath()).toUtf8());
    if (!f.commit()) {
        *error = u"Cannot write %1: %2"_s.arg(f.fileName(), f.errorString());
        return false;
    }
    return true;
}

bool unregisterServer(bool perUser, QString* error)
{
    QFile f(serviceFilePath(perUser));
    // A file that is not there counts as removed, so unregistering twice returns true both times.
    if (!f.exists() || f.remove())
        return true;
    *error = u"Cannot remove %1: %2"_s.arg(f.fileName(), f.errorString());
    return false;
}

int runRegistration(StartMode mode, const QString& program, QTextStream& out, QTextStream& err)
{
    // Register and Unregister work in the folder for all users; the PerUser modes work in the
    // user's data folder.
    const bool perUser = mode == StartMode::RegisterPerUser || mode == StartMode::UnregisterPerUser;
    const bool add = mode == StartMode::Register || mode == StartMode::RegisterPerUser;
    QString error;
    if (!(add ? registerServer(perUser, program, &error) : unregisterServer(perUser, &error))) {
        err << "tallywise: " << error << '\n';
        err.flush();
        return 1;
    }
    out << (add ? "Registered " : "Unregistered ") << kBusName << ": " << serviceFilePath(perUser) << '\n';
    out.flush();
    return 0;
}

int runRegistrationStart(int argc, char** argv, StartMode mode)
{
    // A console application is enough here: it supplies applicationFilePath without a window.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runRegistration(mode, QCoreApplication::applicationFilePath(), out, err);
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    // Starts at 1 to leave out argv[0]; each argument is decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool prepareDisplay(StartMode mode)
{
    if (mode != StartMode::Automation)
        return false;
    // A QT_QPA_PLATFORM that is already set is kept; the result only reports whether it names
    // offscreen.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return qEnvironmentVariable("QT_QPA_PLATFORM") == "offscreen"_L1;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Set before the application object exists, because the platform is chosen when that object is
    // created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

} // namespace tw::automation
