// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>
#include <QStringList>

#include <memory>

namespace vk
{

// The editor's own settings (~/.config/Orvella/Vesterkit.conf on Linux). They
// hold window state only, never anything of a theme: the projects opened
// last and the folder the file dialogs showed last.
std::unique_ptr<QSettings> openEditorSettings();

// The projects opened or saved last, newest first, at most kRecentProjects.
inline constexpr int kRecentProjects = 8;

// The list as kept, without the projects that no longer exist (which are
// dropped from the settings as well).
QStringList recentProjects();
// Puts a project at the front of the list.
void addRecentProject(const QString& path);
// Takes one project off the list.
void removeRecentProject(const QString& path);
void clearRecentProjects();

// The folder the file dialogs start in when they have not been used in this
// run; empty when none is kept.
QString lastDialogFolder();
void setLastDialogFolder(const QString& folder);

} // namespace vk
