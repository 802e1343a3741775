// kelvane-calc: the calculators without their windows, for scripts and batch
// design. It uses the control database beside it.
#include "core/AppError.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "core/ControlDatabase.h"
#include "tools/calc/CalcCommands.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const char *Usage =
    "usage: kelvane-calc COMMAND [OPTIONS]\n"
    "  ohms [--resistance R] [--voltage V] [--current I] [--power P]   (any two)\n"
    "  led --led-id N --supply V [--standard]\n"
    "  power --arrangement-id N --vac V --amps I\n"
    "  regulator --model-id N --supply V [--vout V] [--standard]\n"
    "  std-resistor OHMS\n"
    "  std-capacitor MICROFARADS [--kind 1|2|3]\n"
    "Each result prints as: field<TAB>text, with exit status 0. A message the window would show goes to\n"
    "standard error with exit status 1. A run without its full result (a usage error, a number beyond the\n"
    "range of numbers, a calculation that ends early, a result without a value) says why in one line on\n"
    "standard error, with exit status 2.\n";

// The working connection on the control database beside the program.
void openCatalogue()
{
    kv::ProgramValues &p = kv::app().program;
    p.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    p.ProgramName = QStringLiteral("Kelvane");
    p.DefaultDbPassword = kv::ConfiguredDbPassword();
    p.ConfigFileName = kv::ChooseConfigFileName(p.ProgramFolder, p.ProgramName);
    kv::DatabaseState &db = kv::app().db;
    db.CurrentConnect = kv::BuildConnectionString(2, kv::LocalControlFile(), p.DefaultDbPassword, {}, {});
    db.DbType = 2;
    db.DbConnection = std::make_shared<kv::Connection>();
    db.DbConnection->setConnectionString(db.CurrentConnect);
    db.DbConnection->open();
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const kv::calc::Streams io{out, err};
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        if (command == QLatin1String("ohms"))
            return kv::calc::ohmsCommand(args, io);
        openCatalogue();
        if (command == QLatin1String("led"))
            return kv::calc::ledCommand(args, io);
        if (command == QLatin1String("power"))
            return kv::calc::powerCommand(args, io);
        if (command == QLatin1String("regulator"))
            return kv::calc::regulatorCommand(args, io);
        if (command == QLatin1String("std-resistor"))
            return kv::calc::standardResistorCommand(args, io);
        if (command == QLatin1String("std-capacitor"))
            return kv::calc::standardCapacitorCommand(args, io);
    } catch (const kv::calc::Failure &failure) {
        return kv::calc::printFailure(failure.reason, err);
    } catch (const kv::AppError &e) {
        err << "kelvane-calc: error " << e.number() << ": " << e.description() << '\n';
        return kv::calc::Failed;
    }
    err << Usage;
    return 2;
}
