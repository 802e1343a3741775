// The program's entry point: Main() starts the program, then window events drive it.
#include "app/ReadyPixmap.h"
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
    // Opening the control database (deriving its key, the first time) runs on a
    // worker thread while this thread builds the splash and the windows.
    kv::StartOpeningControlDatabase();
    // The splash picture too, while the splash window is built.
    kv::StartReadingPicture(QStringLiteral(":/pictures/SplashBackground.png"));
    QApplication::setApplicationName(QStringLiteral("Kelvane"));
    kv::InstallWidgetSeams();
    kv::Main();
    return QApplication::exec();
}
