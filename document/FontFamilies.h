// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace vk
{

// A font family's name without the " [foundry]" that Qt adds when several
// foundries make a family of that name: "Nimbus Sans [urw]" is "Nimbus Sans".
// Projects store the plain name, so they name the same font on every machine.
QString plainFamilyName(const QString& family);

// The installed scalable font families, each once under its plain name,
// sorted without regard to letter case: the list the Numbers page offers.
QStringList installedScalableFamilies();

// The installed scalable family a project's font name stands for, spelled as
// installedScalableFamilies() spells it: matched without regard to letter
// case, with or without a foundry suffix. Empty when none is installed.
QString installedScalableFamily(const QString& name);

} // namespace vk
