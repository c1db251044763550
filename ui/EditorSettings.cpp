// SPDX-License-Identifier: MIT
#include "ui/EditorSettings.h"

#include <QFileInfo>

namespace vk
{

namespace
{

// Keeps the recent projects and the last dialog folder in the editor's settings. Each function
// opens a QSettings of its own, which writes its changes out when it is destroyed, so no list is
// held in memory between calls. Changes to the list go one way: read it with keptProjects(), alter
// the copy, store it through keepProjects(), which cuts it to kRecentProjects.
const QString kRecentKey = QStringLiteral("recent/projects");
const QString kFolderKey = QStringLiteral("dialogs/folder");

QStringList keptProjects(QSettings& settings)
{
    return settings.value(kRecentKey).toStringList();
}

void keepProjects(QSettings& settings, QStringList projects)
{
    while (projects.size() > kRecentProjects)
        projects.removeLast();
    if (projects.isEmpty())
        settings.remove(kRecentKey);
    else
        settings.setValue(kRecentKey, projects);
}

} // namespace

std::unique_ptr<QSettings> openEditorSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Orvella"), QStringLiteral("Vesterkit"));
}

QStringList recentProjects()
{
    const auto settings = openEditorSettings();
    const QStringList kept = keptProjects(*settings);
    QStringList existing;
    for (const QString& path : kept)
        if (QFileInfo(path).isFile() && !existing.contains(path))
            existing.append(path);
    if (existing != kept)
        keepProjects(*settings, existing);
    // keepProjects() cut only its own copy, and is not called when nothing was dropped, so the
    // result is cut here too: ten existing files give eight.
    while (existing.size() > kRecentProjects)
        existing.removeLast();
    return existing;
}

void addRecentProject(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const auto settings = openEditorSettings();
    QStringList projects = keptProjects(*settings);
    // Taking the path out first moves a known project to the front instead of listing it twice.
    projects.removeAll(absolute);
    projects.prepend(absolute);
    keepProjects(*settings, projects);
}

void removeRecentProject(const QString& path)
{
    const auto settings = openEditorSettings();
    QStringList projects = keptProjects(*settings);
    projects.removeAll(QFileInfo(path).absoluteFilePath());
    keepProjects(*settings, projects);
}

void clearRecentProjects()
{
    openEditorSettings()->remove(kRecentKey);
}

QString lastDialogFolder()
{
    const QString folder = openEditorSettings()->value(kFolderKey).toString();
    return QFileInfo(folder).isDir() ? folder : QString();
}

void setLastDialogFolder(const QString& folder)
{
    openEditorSettings()->setValue(kFolderKey, folder);
}

} // namespace vk
