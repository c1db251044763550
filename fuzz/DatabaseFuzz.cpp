// SPDX-License-Identifier: MIT
// Arbitrary bytes as a theme database, read as vesterkit-inspect reads it:
// the container, the theme records, the printed summary and the project
// that --extract makes. Each must refuse or succeed, never crash or hang.
// Described from its file one record at a time, it reads the same.
// A project made without a note builds again into the very same bytes.

#include "FuzzSupport.h"

#include "cli/InspectTool.h"
#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "platform/UserError.h"

#include <QFile>

#include <cstdio>
#include <optional>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString name = QStringLiteral("fuzz.pdb");

    // Described from its file, the database is read one record at a time; it
    // must be found exactly as the reader of the whole file finds it.
    const QString file = fuzz::scratchPath(name);
    if (!fuzz::writePlainFile(file, fuzz::inputBytes(data, size)))
        fuzz::Broken("the input could be written");
    std::optional<QString> described;
    try {
        described = themeSummary(readThemeDatabaseFile(file, false), name);
    } catch (const UserError&) {
    }

    ThemeDatabase theme;
    try {
        theme = readThemeDatabase(readPalmDatabase(fuzz::inputBytes(data, size), name), name);
    } catch (const UserError&) {
        if (described)
            fuzz::Broken("a database refused whole is refused when described from its file");
        return 0;
    }
    if (described != themeSummary(theme, name))
        fuzz::Broken("a database described from its file is described as when read whole");
    const QString folder = fuzz::scratchFolder();
    ThemeProject project;
    try {
        project = makeThemeProject(theme, folder);
    } catch (const UserError&) {
        return 0;
    }
    if (!project.Notes.isEmpty())
        return 0;

    for (const ExtractedPicture& picture : project.Pictures)
        if (!picture.Picture.save(picture.Path, "BMP"))
            fuzz::Broken("an extracted picture could be written");
    if (!fuzz::writePlainFile(project.ProjectPath,
                              newProjectFileContents(project.Document, project.ProjectPath)))
        fuzz::Broken("the extracted project could be written");
    const QString output = fuzz::scratchPath(QStringLiteral("rebuilt.pdb"));
    try {
        TThemeDocument document;
        LoadProject(document, project.ProjectPath);
        CreateThemeDatabase(document, output, nullptr);
    } catch (const UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        fuzz::Broken("a project extracted without a note builds");
    }
    QFile rebuilt(output);
    if (!rebuilt.open(QIODevice::ReadOnly) || rebuilt.readAll() != fuzz::inputBytes(data, size))
        fuzz::Broken("a project extracted without a note builds the same bytes");
    return 0;
}
