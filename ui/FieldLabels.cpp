// SPDX-License-Identifier: MIT
#include "ui/FieldLabels.h"

#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace vk
{

namespace
{

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vk::FieldLabels)
};

} // namespace

QString spokenLabel(const QString& text)
{
    QString spoken;
    spoken.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" is a written '&'; a single one marks the mnemonic.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        spoken += text[i];
    }
    spoken = spoken.trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}

void labelField(QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    field->setAccessibleName(spokenLabel(label->text()));
}

QString colorDescription(WinColor color)
{
    if (color > kWhite)
        return Texts::tr("no valid color");
    const QRgb rgb = toQRgb(color);
    return Texts::tr("red %1, green %2, blue %3 (%4)")
        .arg(qRed(rgb))
        .arg(qGreen(rgb))
        .arg(qBlue(rgb))
        .arg(QColor(rgb).name(QColor::HexRgb).toUpper());
}

} // namespace vk
