// The program's entry point: Main() starts the program, then window events drive it.
#include "app/StartupSequence.h"
#include "forms/WidgetSeams.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    kv::InstallWidgetSeams();
    kv::Main();
    return QApplication::exec();
}
