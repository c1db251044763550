// SPDX-License-Identifier: MIT
// Arbitrary bytes as a theme database, read as vesterkit-inspect reads it:
// the container, the theme records, the printed summary and the project
// that --extract makes. Each must refuse or succeed, never crash or hang.

#include "FuzzSupport.h"

#include "cli/VesterkitInspect.h"
#include "database/PDBReader.h"
#include "database/ThemeReader.h"
#include "platform/UserError.h"

using namespace vk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::StartQt();
    const QString name = QStringLiteral("fuzz.pdb");
    TThemeDatabase theme;
    try {
        theme = ReadThemeDatabase(ReadPalmDatabase(fuzz::Input(data, size), name), name);
    } catch (const UserError&) {
        return 0;
    }
    (void)themeSummary(theme, name);
    try {
        (void)MakeThemeProject(theme, fuzz::ScratchFolder());
    } catch (const UserError&) {
        return 0;
    }
    return 0;
}
