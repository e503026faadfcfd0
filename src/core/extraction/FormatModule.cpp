// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormatModule.h"

#include "settings/ShippedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

// Where a module may be, in order: lib/tallywise beside the installed programs, the program's
// own folder, and the build tree's module folder while the program runs from that tree.
QStringList moduleFolders()
{
    // The first folder is the program's folder joined with the configured relative module path,
    // cleaned so that ".." parts resolve before the path is searched or shown in an error.
    const QString bin = RunningProgramFolder();
    QStringList folders{QDir::cleanPath(QDir(bin).filePath(QLatin1String(TALLYWISE_MODULES_FROM_BIN))), bin};
    const QString buildRoot = QDir::cleanPath(QLatin1String(TALLYWISE_BUILD_ROOT));
    // The appended slash keeps a folder whose name merely begins with the build root's (a sibling
    // such as "build2" beside "build") from counting as inside the build tree.
    if (bin == buildRoot || bin.startsWith(buildRoot + QLatin1Char('/')))
        folders << QDir::cleanPath(QLatin1String(TALLYWISE_BUILD_MODULES));
    // When two candidates clean to the same folder, it is searched once and named once in the "not
    // found" message.
    folders.removeDuplicates();
    return folders;
}

}  // namespace

FormatModule::FormatModule(const char* name, const char* what) : m_name(name), m_what(what)
{ }

void FormatModule::load()
{
    const QString file = QLatin1String(m_name) + QLatin1String(".so");
    const QStringList folders = moduleFolders();
    QString path;
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(file);
        // isFile() passes over a directory that happens to carry the module's name, so the search
        // goes on to the next folder.
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    const QString what = QLatin1String(m_what);
    if (path.isEmpty()) {
        m_error = QStringLiteral("The %1 of this installation is missing (%2 not found in %3).")
                      .arg(what, file, folders.join(QStringLiteral(", ")));
        return;
    }
    m_library.setFileName(path);
    if (!m_library.load()) {
        m_error = QStringLiteral("The %1 (%2) cannot be loaded: %3").arg(what, path, m_library.errorString());
        return;
    }
    using AbiFunction = int (*)();
    const auto abi = reinterpret_cast<AbiFunction>(m_library.resolve("tallywise_module_abi"));
    // A missing ABI symbol and a different ABI number are both refused. The library is unloaded,
    // and the error set here makes every later resolve() return null.
    if (!abi || abi() != kFormatModuleAbi) {
        m_error = QStringLiteral("The %1 (%2) belongs to another version of Tallywise.").arg(what, path);
        m_library.unload();
    }
}

QFunctionPointer FormatModule::resolve(const char* symbol)
{
    // call_once runs load() exactly once. Concurrent first callers wait until it finishes, so none
    // of them sees a half-loaded library.
    std::call_once(m_once, [this] { load(); });
    // The lock covers m_error, which a missing symbol below writes, and error() reads it from
    // other threads.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_error.isEmpty())
        return nullptr;
    const QFunctionPointer f = m_library.resolve(symbol);
    // A single missing symbol sets m_error, so from then on resolve() returns null for every
    // symbol of this module, including ones it does hold.
    if (!f)
        m_error = QStringLiteral("The %1 (%2) lacks %3.")
                      .arg(QLatin1String(m_what), m_library.fileName(), QLatin1String(symbol));
    return f;
}

QString FormatModule::error() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

}  // namespace tw
