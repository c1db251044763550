// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>

namespace vk
{

// Shows the editor's texts and those of Qt's own dialogs in the language of
// the locale, as far as translations of it exist; the English texts of the
// code stay where none does. A second call replaces what the first
// installed.
void installTranslations(const QLocale& locale = QLocale::system());

} // namespace vk
