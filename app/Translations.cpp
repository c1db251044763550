// SPDX-License-Identifier: MIT
#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace vk
{

// Loads the translators for a locale and installs them in the application, replacing those of an
// earlier call.
void installTranslations(const QLocale& locale)
{
    // The editor's own, compiled into it, and Qt's, from the system's Qt.
    static std::unique_ptr<QTranslator> editor, qt;
    for (auto* translator : {&editor, &qt})
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            // The slot is emptied first, so a failed load does not leave the previous locale's
            // texts in use.
            translator->reset();
        }
    const auto install = [&locale](std::unique_ptr<QTranslator>& slot, const QString& name,
                                   const QString& folder) {
        auto translator = std::make_unique<QTranslator>();
        // Only a translator that both loads and installs is kept; otherwise it is destroyed here,
        // without affecting the other slot.
        if (translator->load(locale, name, QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            slot = std::move(translator);
    };
    install(editor, QStringLiteral("vesterkit"), QStringLiteral(":/i18n"));
    install(qt, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace vk
