// SPDX-License-Identifier: MIT
#include "app/ImportDatabase.h"

#include "database/ThemeFormat.h"
#include "database/ThemeReader.h"
#include "platform/UserError.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::ImportDatabase)
};

// Where a Palm database keeps its type and creator.
constexpr int kTypeOffset = 60;

bool exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void checkInsideFolder(const ThemeProject& project, const QString& folder)
{
    const QString inside = QFileInfo(folder).absoluteFilePath();
    QStringList files{project.ProjectPath};
    for (const ExtractedPicture& picture : project.Pictures)
        files.append(picture.Path);
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.absolutePath() != inside || info.fileName().startsWith(QLatin1Char('.')))
            throw UserError(
                Texts::tr("The theme would write %1, outside the folder %2; nothing "
                          "was written.")
                    .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder)));
    }
}

namespace
{

// Writes the project into the folder `folder`, just made and still empty,
// which is removed again when a file cannot be written.
void writeIntoNewFolder(ThemeDatabase& theme, const ThemeProject& project, const QString& folder,
                        const QString& databasePath)
{
    try {
        writeThemeProject(theme, project, databasePath);
    } catch (...) {
        QDir().rmdir(folder); // empty again: no file was put in place
        throw;
    }
}

FileDialogRequest folderRequest(const QString& proposed)
{
    FileDialogRequest request;
    request.dialog = QStringLiteral("ImportFolderDialog");
    request.title = Texts::tr("New folder for the imported theme");
    request.fileName = proposed;
    return request;
}

} // namespace

bool isThemeDatabaseFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("pdb"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a plain file is read: a FIFO would keep the editor waiting.
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kTypeOffset + 8);
    return head.size() == kTypeOffset + 8 &&
           head.mid(kTypeOffset) == QByteArray(kThemeType) + QByteArray(kThemeCreator);
}

QString importFolderName(const QString& themeName)
{
    QString name = projectFileName(themeName);
    name.chop(4); // ".ovt"
    return name;
}

QString proposedImportFolder(const QString& databasePath, const QString& themeName)
{
    const QDir beside = QFileInfo(databasePath).absoluteDir();
    const QString name = importFolderName(themeName);
    QString folder = beside.filePath(name);
    for (int n = 2; exists(folder); ++n)
        folder = beside.filePath(QStringLiteral("%1 %2").arg(name).arg(n));
    return folder;
}

std::optional<ImportedProject> importThemeDatabase(Dialogs& dialogs, QWidget* parent,
                                                   const QString& databasePath)
{
    ThemeDatabase theme = readThemeDatabaseFile(databasePath);
    // A database a project cannot express is refused before a folder is
    // asked for.
    const QString themeName = makeThemeProject(theme, QString()).Document.Name;

    QString proposed = proposedImportFolder(databasePath, themeName);
    for (;;) {
        const std::optional<QString> chosen = dialogs.saveFile(parent, folderRequest(proposed));
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        const QString folder = QFileInfo(*chosen).absoluteFilePath();
        const ThemeProject project = makeThemeProject(theme, folder);
        checkInsideFolder(project, folder);
        // A new folder only: made here, so that no file of an earlier
        // project or of anyone else is replaced or mixed in.
        if (exists(folder) || !QDir().mkdir(folder)) {
            dialogs.error(parent,
                          exists(folder)
                              ? Texts::tr("%1 already exists. A theme is imported into a new "
                                          "folder; choose a name that is not taken.")
                                    .arg(QDir::toNativeSeparators(folder))
                              : Texts::tr("Cannot create the folder %1.")
                                    .arg(QDir::toNativeSeparators(folder)));
            proposed = proposedImportFolder(folder, themeName);
            continue;
        }
        writeIntoNewFolder(theme, project, folder, databasePath);
        return ImportedProject{project.ProjectPath, project.Notes};
    }
}

QString importNotesText(const QStringList& notes)
{
    QString text = Texts::tr("The theme was imported, with these notes:");
    for (const QString& note : notes)
        text += QStringLiteral("\n\n\u2022 ") + note;
    return text;
}

} // namespace vk
