// The program's entry point: everything happens in Main().
#include "core/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    kv::Main();
    kv::ProgramExit();
}
