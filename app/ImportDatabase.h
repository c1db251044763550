// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vk
{

class Dialogs;
struct ThemeProject;

// Whether a file is a theme database to import rather than a project to
// open: a name ending in .pdb, or a Palm database with a theme's type and
// creator in its header, whatever its name.
bool isThemeDatabaseFile(const QString& path);

// The name of the folder a theme is imported into: its name made safe as a
// file name, as the project file inside it is named (no separator, no
// leading dot, no "..", "theme" when nothing is left).
QString importFolderName(const QString& themeName);

// The folder proposed for a theme imported from `databasePath`: beside the
// database, named after the theme; "<name> 2", "<name> 3" ... when that
// name is taken.
QString proposedImportFolder(const QString& databasePath, const QString& themeName);

// Throws UserError unless every file of `project` lies directly in
// `folder`, none of them hidden: the names come from the database, which
// anyone can write.
void checkInsideFolder(const ThemeProject& project, const QString& folder);

// A theme database made into a project.
struct ImportedProject {
    QString projectPath; // the project file written
    QStringList notes;   // where a build of the project would differ, and why
};

// File > Import theme database once the database is chosen: reads it (a file
// that is not a theme database, or one a project cannot express, throws
// UserError with the reader's message, before anything is asked), asks for
// the folder to make (a new one: a name that is taken is refused and asked
// again), makes it and writes the project and its pictures into it, all of
// them or, on a failure, none and no folder. Nothing is written outside that
// folder. Empty when the user cancelled.
std::optional<ImportedProject> importThemeDatabase(Dialogs& dialogs, QWidget* parent,
                                                   const QString& databasePath);

// The one message that tells the notes of an import.
QString importNotesText(const QStringList& notes);

} // namespace vk
