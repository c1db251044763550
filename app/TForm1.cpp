#include "app/TForm1.h"

#include <QLabel>

namespace vk
{

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Form1");
    setWindowTitle(tr("Orvella Vesterkit"));
    m_document.ResetToDefaults();
    // The pages of the editor take this place; until then the window says so.
    auto* label = new QLabel(tr("The theme editor's pages are not built yet.\n"
                                "Use vesterkit-build to compile a theme project."),
                             this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    setFixedSize(415, 312);
}

} // namespace vk
