// SPDX-License-Identifier: MIT
#include "ui/FieldLabels.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QColor>
#include <QComboBox>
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

// A drop-down list with a name of its own, as a screen reader meets it: its
// name, its choice as value, the list of choices as its one child, and the
// opening of that list as its action.
class NamedComboAccessible : public QAccessibleWidget
{
public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        const QString text = QAccessibleWidget::text(t);
        // Unnamed, it says its choice, as Qt's own does.
        return t == QAccessible::Name && text.isEmpty() ? box()->currentText() : text;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(ChoiceList::staticMetaObject.className()) || !object ||
        !object->isWidgetType())
        return nullptr;
    return new NamedComboAccessible(static_cast<ChoiceList*>(object));
}

} // namespace

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboAccessible);
        return true;
    }();
    (void)installed;
    // QComboBox's constructor, which announces its first choice, has made
    // the interface of a plain QComboBox already; the next one asked for is
    // this list's.
    if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(this);
        early && early->role() == QAccessible::ComboBox &&
        !dynamic_cast<NamedComboAccessible*>(early))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

void nameField(QWidget* field, const QString& name)
{
    field->setAccessibleName(name);
}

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
    nameField(field, spokenLabel(label->text()));
}

QLabel* placeLabel(const QString& text, QWidget* parent, QPoint at, QWidget* field)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    if (field)
        labelField(label, field);
    label->adjustSize();
    return label;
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
