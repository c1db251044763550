#include "app/TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Orvella Vesterkit");
    vk::TForm1 form;
    form.show();
    return QApplication::exec();
}
