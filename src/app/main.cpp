// The program's entry point: Main() starts the program, then window events drive it.
#include "app/StartupSequence.h"
#include "core/ControlDatabase.h"
#include "forms/WidgetSeams.h"
#include "platform/NoCoreDumps.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    kv::ForbidCoreDumps();
    // Qt takes the first thread that uses it for its main thread, so the
    // application object comes before any worker that might touch Qt.
    QApplication application(argc, argv);
    // Deriving the control database's key is the slowest step of start-up: it
    // runs on a worker thread while this thread builds the splash and the windows.
    kv::StartOpeningControlDatabase();
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    kv::InstallWidgetSeams();
    kv::Main();
    return QApplication::exec();
}
