// kelvane-calc: the calculators without their windows, for scripts and batch
// design. It uses the catalogue beside it, or the one named by --database.
#include "platform/AppError.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "core/ControlDatabase.h"
#include "core/CatalogueFiles.h"
#include "core/ProgramFiles.h"
#include "core/ServerCatalogue.h"
#include "platform/NoCoreDumps.h"
#include "tools/ToolLogin.h"
#include "tools/calc/CalcCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

// Printed when no command name matches and when --database is given an empty value; both cases end
// with the Failed status.
const char *Usage =
    "usage: kelvane-calc [--database FILE|CONNECTION] COMMAND [OPTIONS]\n"
    "  ohms [--resistance R] [--voltage V] [--current I] [--power P]   (any two)\n"
    "  led --led-id N --supply V [--standard]\n"
    "  power --arrangement-id N --vac V --amps I\n"
    "  regulator --model-id N --supply V [--vout V] [--standard]\n"
    "  amplifier [--transistor-type 1|2] --vcc V --impedance-in OHMS --impedance-out OHMS --beta B --hz-low HZ [--gain G]\n"
    "  capacitor [--frequency F] [--c C] [--units 0|1|2] [--phase-angle D] [--reactance X] [--impedance Z]\n"
    "            [--resistance R] [--dissipation-factor D] [--power-factor PF]   (any known ones)\n"
    "  zener --vcc V --vz V --wz MW --imin MA --imax MA [--tolerance 0|5|10|20]\n"
    "  timer --calculation-type 1|2|3 [--hz F] [--c1 UF] [--r1 OHMS] [--r2 OHMS] [--duty PERCENT]\n"
    "        [--tolerance PERCENT] [--capacitors UF]   (type 3: --capacitors picks from the catalogue list)\n"
    "  std-resistor OHMS\n"
    "  std-capacitor MICROFARADS [--kind 1|2|3]\n"
    "  --batch   read commands from standard input, one per line\n"
    "--database takes the catalogue from a database file or from a shared database's ODBC connection\n"
    "string (\"DRIVER=...;\" or \"DSN=...;\", without its password: that is KELVANE_SERVER_PASSWORD when\n"
    "set, else it is asked for at a terminal); without it the catalogue beside the program serves.\n"
    "Each result prints as: field<TAB>text, with exit status 0. A message the window would show goes to\n"
    "standard error with exit status 1. A run without its full result (a usage error, a number beyond the\n"
    "range of numbers, a calculation that ends early, a result without a value) says why in one line on\n"
    "standard error, with exit status 2.\n"
    "With --batch each line of standard input is one command as it would follow kelvane-calc (quotes group\n"
    "words); its answer (result lines, then message or reason lines) is written to standard output and ended\n"
    "by an empty line. The exit status is the highest status of the answers.\n";

// The catalogue named by --database; empty for the one beside the program.
QString catalogueTarget;

// The working connection on the catalogue; opened once per process, by the
// first command that needs it.
void openCatalogue()
{
    // Set only after the connection has opened. If anything below throws, it stays false, and the
    // next command of a batch that needs the catalogue tries again from the start.
    static bool opened = false;
    if (opened)
        return;
    kv::ProgramValues &p = kv::app().program;
    // The folder and name have to be set first, because ChooseConfigFileName is given both.
    p.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    p.ProgramName = QStringLiteral("Kelvane");
    p.DefaultDbPassword = kv::ConfiguredDbPassword();
    p.ConfigFileName = kv::ChooseConfigFileName(p.ProgramFolder, p.ProgramName);
    kv::DatabaseState &db = kv::app().db;
    // The target decides the path: a connection string goes to the shared server, with the dialect
    // taken from the string itself; anything else, the empty target included, is handled as a file
    // name.
    if (kv::IsConnectionString(catalogueTarget)) {
        db.DbConnection = kv::tools::OpenServerForTool(catalogueTarget, "kelvane-calc");
        db.CurrentConnect = catalogueTarget;
        db.DbType = kv::SqlDialectOf(catalogueTarget);
    } else {
        // Only the catalogue tables are read: the shipped catalogue serves, even
        // where the program uses a copy of its own.
        const QString file = catalogueTarget.isEmpty() ? kv::ProgramFilePath(kv::ProgramFile::ShippedCatalogue)
                                                       : QFileInfo(catalogueTarget).absoluteFilePath();
        db.CurrentConnect = kv::BuildConnectionString(2, file, p.DefaultDbPassword, {}, {});
        db.DbType = 2;
        // A new connection replaces whatever a failed earlier attempt left in the shared state, so
        // a retry does not reuse a half-opened one.
        db.DbConnection = std::make_shared<kv::Connection>();
        db.DbConnection->setConnectionString(db.CurrentConnect);
        db.DbConnection->open();
    }
    opened = true;
}

// Runs one command (its name first, then its arguments) and gives its status.
int runCommand(QStringList args, kv::calc::Streams io)
{
    // takeFirst() needs a non-empty list, hence the check. No arguments, as from a blank batch
    // line, give an empty command name, which matches nothing below and is answered with the usage
    // text.
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    try {
        // The ohms, capacitor and zener commands run without openCatalogue(), so they work even
        // where the catalogue is missing or its password is wrong. The others open it before their
        // arguments are looked at, so a catalogue error is reported ahead of a mistake in the
        // options.
        if (command == QLatin1String("ohms"))
            return kv::calc::ohmsCommand(args, io);
        if (command == QLatin1String("led")) {
            openCatalogue();
            return kv::calc::ledCommand(args, io);
        }
        if (command == QLatin1String("power")) {
            openCatalogue();
            return kv::calc::powerCommand(args, io);
        }
        if (command == QLatin1String("regulator")) {
            openCatalogue();
            return kv::calc::regulatorCommand(args, io);
        }
        if (command == QLatin1String("amplifier")) {
            openCatalogue();
            return kv::calc::amplifierCommand(args, io);
        }
        if (command == QLatin1String("capacitor"))
            return kv::calc::capacitorCommand(args, io);
        if (command == QLatin1String("zener"))
            return kv::calc::zenerCommand(args, io);
        // The catalogue is opened for each calculation type, although the usage text ties only
        // type 3 to the catalogue list.
        if (command == QLatin1String("timer")) {
            openCatalogue();
            return kv::calc::timerCommand(args, io);
        }
        if (command == QLatin1String("std-resistor")) {
            openCatalogue();
            return kv::calc::standardResistorCommand(args, io);
        }
        if (command == QLatin1String("std-capacitor")) {
            openCatalogue();
            return kv::calc::standardCapacitorCommand(args, io);
        }
    } catch (const kv::calc::Failure &failure) {
        // The handlers sit here and not in main() so that a failed line of a batch becomes that
        // line's answer and the loop in runBatch goes on to the next one.
        return kv::calc::printFailure(failure.reason, io.err);
    } catch (const kv::tools::UsageError &e) {
        io.err << QString::fromStdString(e.text);
        return kv::calc::Failed;
    } catch (const kv::AppError &e) {
        // A database error can repeat the connection string it was given, so the description is
        // masked before it is printed.
        io.err << "kelvane-calc: error " << e.number() << ": " << kv::MaskSecrets(e.description()) << '\n';
        return kv::calc::Failed;
    }
    io.err << Usage;
    return kv::calc::Failed;
}

// Answers the command lines of standard input in order. Each answer is what the
// command prints, its messages after its results, ended by an empty line.
int runBatch(QTextStream &in, QTextStream &out)
{
    // Holds the highest status so far: answers with 0, 2 and 1 give 2 at the end, and an empty
    // input gives Done.
    int status = kv::calc::Done;
    QString line;
    while (in.readLineInto(&line)) {
        // Fresh strings for each line keep one answer out of the next. Messages are collected
        // apart from results so that they come after them, whatever order the command wrote them
        // in.
        QString results;
        QString messages;
        QTextStream resultStream(&results);
        QTextStream messageStream(&messages);
        // Splits as a command line would be split, so a quoted group with spaces stays one
        // argument.
        const QStringList args = QProcess::splitCommand(line);
        status = std::max(status, runCommand(args, {resultStream, messageStream}));
        resultStream.flush();
        messageStream.flush();
        out << results << messages << '\n';
    }
    return status;
}

}  // namespace

// Sets up the process, takes off --database, then runs either one command or the batch. Core dumps
// are forbidden before anything else, so that no password read later can end up in a dump.
int main(int argc, char *argv[])
{
    kv::ForbidCoreDumps();
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Recognised only in front of the command. A lone --database without a value is left in the
    // list, matches no command and brings up the usage text.
    if (args.size() >= 2 && args.first() == QLatin1String("--database")) {
        args.removeFirst();
        catalogueTarget = args.takeFirst();
        // An empty target means the catalogue beside the program, so an empty value, such as an
        // unset shell variable in quotes, is refused here instead of silently selecting that
        // catalogue.
        if (catalogueTarget.isEmpty()) {
            err << Usage;
            return kv::calc::Failed;
        }
    }
    int status = kv::calc::Failed;
    // The list must hold --batch and nothing else; "--batch ohms" goes to runCommand, which knows
    // no command of that name and prints the usage text.
    if (args == QStringList{QStringLiteral("--batch")}) {
        QTextStream in(stdin);
        status = runBatch(in, out);
    } else {
        status = runCommand(args, {out, err});
    }
    // The connection closes while its driver is still loaded.
    kv::app().db.DbConnection.reset();
    kv::Connection::releaseSharedConnections();
    return status;
}
