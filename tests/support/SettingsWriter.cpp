// Saves the settings row again and again until it is killed, for the test that
// kills the program while it writes its settings:
//
//   kelvane_settings_writer FOLDER PASSWORD
//
// FOLDER holds Kelvane.cfg. Save n writes Interval n and LastDate 2000-01-01
// plus n days together (group 4, as the automatic update check saves them),
// then prints "saved n". A row whose two values do not belong together is a
// torn save.
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

using namespace kv;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_settings_writer FOLDER PASSWORD\n");
        return 2;
    }
    ProgramValues &p = app().program;
    p.ProgramFolder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    p.ProgramName = QStringLiteral("Kelvane");
    p.ConfigFileName = QStringLiteral("Kelvane.cfg");
    p.DefaultDbPassword = QString::fromLocal8Bit(argv[2]);
    DatabaseState &db = app().db;
    db.ControlDatabase = std::make_shared<Connection>();
    db.ControlDatabase->setConnectionString(
        BuildConnectionString(2, p.ProgramFolder + p.ConfigFileName, p.DefaultDbPassword, {}, {}));
    db.ControlDatabase->open();
    db.ControlConnection = db.ControlDatabase;
    LoadINIFileArrays();
    ReadSettingsRecord();

    const QDate first(2000, 1, 1);
    for (int n = 1;; ++n) {
        app().settings.Interval = n;
        app().settings.LastDate = first.addDays(n);
        rtnSaveINIData(4, 0);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
