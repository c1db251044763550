// SPDX-License-Identifier: MIT
// Arbitrary bytes as a theme database, read as vesterkit-inspect reads it:
// the container, the theme records, the printed summary and the project
// that --extract makes. Each must refuse or succeed, never crash or hang.
// A project made without a note builds again into the very same bytes.

#include "FuzzSupport.h"

#include "cli/VesterkitInspect.h"
#include "database/PDBReader.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "platform/UserError.h"

#include <QFile>

#include <cstdio>

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::startQt();
    const QString name = QStringLiteral("fuzz.pdb");
    ThemeDatabase theme;
    try {
        theme = readThemeDatabase(readPalmDatabase(fuzz::inputBytes(data, size), name), name);
    } catch (const UserError&) {
        return 0;
    }
    (void)themeSummary(theme, name);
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
