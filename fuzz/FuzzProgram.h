// A program folder for the targets that need the program around them: the
// control database built from data/ once per process (its key derived once),
// opened as ControlDatabase and as the working connection, so the catalogue
// look-ups are real queries. Any program ending or message box on the way
// stops the run as a finding.
#pragma once

#include "FuzzSupport.h"

#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/WorkingConnection.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace kv::fuzz {

// A message box in the middle of a calculation is a finding: show it, stop.
class FailingDialogs : public DialogSeam
{
public:
    int message(const MessageRequest &request) override { fail("a message box opened", request.text); }
    QString fileName(const FileDialogRequest &) override { fail("a file dialog opened"); }
    void textFile(const TextFileRequest &request) override { fail("a text window opened", request.path); }
};

inline const QString &fuzzPassword()
{
    static const QString password = QStringLiteral("fuzz-catalogue-password");
    return password;
}

// Sets up the program once; later calls do nothing.
inline void openFuzzProgram()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir folder(scratchTemplate());
    check(folder.isValid(), "no temporary folder");

    app() = Globals{};
    ProgramValues &p = app().program;
    p.ProgramFolder = folder.path() + QLatin1Char('/');
    p.ProgramName = QStringLiteral("Kelvane");
    p.ProgramTitle = QStringLiteral("Kelvane Circuit Desk");
    p.ProgramVersion = QStringLiteral("1.00.0000");
    p.DefaultDbPassword = fuzzPassword();
    p.ConfigFileName = QStringLiteral("Kelvane.cfg");
    setDialogs(std::make_unique<FailingDialogs>());
    setTermination([](int code) { fail("the program ended", QString::number(code)); });

    const QString file = p.ProgramFolder + p.ConfigFileName;
    CreateCatalogue(file, fuzzPassword(), QStringLiteral(KV_DATA_DIR));
    DatabaseState &db = app().db;
    db.CurrentConnect = BuildConnectionString(2, file, fuzzPassword(), {}, {});
    db.ControlDatabase = std::make_shared<Connection>();
    db.ControlDatabase->setConnectionString(db.CurrentConnect);
    db.ControlDatabase->open();
    db.ControlConnection = db.ControlDatabase;
    check(rtnOpenConnection() == 0, "the catalogue does not open");
}

}  // namespace kv::fuzz
