// kelvane-db: builds, queries, dumps, loads and re-keys control databases.
//
// The password comes from the same setting as the program's (the build default,
// or KELVANE_DB_PASSWORD in the environment) and is never printed. A shared
// database's login password comes from KELVANE_SERVER_PASSWORD or is asked for,
// never from the command line, which every user of the computer can read.

#include "calc/StandardSeries.h"
#include "calc/StandardValues.h"
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Quantity.h"
#include "core/ServerCatalogue.h"
#include "core/Startup.h"
#include "platform/NoCoreDumps.h"
#include "reports/PrintReports.h"
#include "reports/Report.h"
#include "reports/ReportOutput.h"
#include "tools/ToolLogin.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Printed with status 2 when run() finds no command that fits both the name and the number of
// arguments.
const char *Usage =
    "usage: kelvane-db COMMAND ...\n"
    "  create FILE [DATA_FOLDER]   build a new control database from a seed folder (default ./data)\n"
    "  query FILE SQL              print the rows of an Access-style query, tab-separated\n"
    "  dump FILE FOLDER            write schema.sql and one .tsv file per table\n"
    "  load FILE FOLDER            replace the rows of each table that has a .tsv file\n"
    "  rekey FILE                  change the password; the new one is read from standard input\n"
    "  series FILE resistors SERIES [--from R] [--to R] [--preview]\n"
    "  series FILE capacitors SERIES --kind KIND [--from C] [--to C] [--preview]\n"
    "                              add the values of a standard series (E3, E6, E12, E24,\n"
    "                              E48, E96, E192) the catalogue lacks, in one transaction;\n"
    "                              nothing is removed. Resistors from 10 to 1M ohms unless\n"
    "                              given; capacitors of KIND electrolytic (0.1u to 10000u),\n"
    "                              ceramic (1p to 10u) or polypropylene (100p to 10u), a value\n"
    "                              there of another kind marked as made in KIND too.\n"
    "                              --preview lists what would change and writes nothing\n"
    "  report FILE N OUT           write report N (1 standard resistors, 2 standard capacitors,\n"
    "                              3 empty amplifier sheet) as PDF (OUT.pdf) or text (OUT.txt)\n"
    "The password is KELVANE_DB_PASSWORD when set, else the build's default.\n"
    "In place of FILE, create, query, dump, load and series take the ODBC connection string of a\n"
    "shared database, for example\n"
    "  \"DRIVER={MariaDB Unicode};SERVER=localhost;DATABASE=kelvane;UID=user;\"\n"
    "without its password: that is KELVANE_SERVER_PASSWORD when set, else it is asked for\n"
    "when standard input is a terminal (KELVANE_DB_PASSWORD does not apply).\n";

// Opens a control database file with the configured password. The commands that work on an open
// file come through here; create, load and rekey pass the path and password to the catalogue
// functions instead.
std::shared_ptr<kv::Connection> openFile(const QString &file)
{
    // Copies left beside the file by a killed create, load or re-key go first.
    kv::RemoveStaleCopies(file);
    auto db = std::make_shared<kv::Connection>();
    // Both values go into one arg() call, which replaces the markers in a single pass: a folder
    // named "%2" stays as it is and does not receive the password. Quoting keeps a semicolon in
    // the path or password from ending its field early.
    db->setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;JET OLEDB:Database Password=%2;Mode=ReadWrite;")
                                .arg(kv::quoteConnectionValue(QFileInfo(file).absoluteFilePath()),
                                     kv::quoteConnectionValue(kv::ConfiguredDbPassword())));
    db->open();
    return db;
}

// The options after "series FILE TABLE SERIES": --from, --to, --kind and
// --preview; a usage error for anything else.
struct SeriesOptions
{
    // Kept as typed, with an empty string for an option not given. The bounds become numbers only
    // in fillSeries, because their unit depends on the table.
    QString from, to, kind;
    bool preview = false;
};

SeriesOptions seriesOptions(const QStringList &args)
{
    SeriesOptions o;
    // Positions 0 to 3 hold "series", the target, the table and the series name, so options begin
    // at 4. An option given twice keeps its last value.
    for (qsizetype i = 4; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that takes a value needs another argument after it; "--from" as the last word
        // fails that test and ends in the usage error, so args[++i] stays inside the list.
        if (a == QLatin1String("--preview")) {
            o.preview = true;
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to") || a == QLatin1String("--kind")) && i + 1 < args.size()) {
            (a == QLatin1String("--from") ? o.from : a == QLatin1String("--to") ? o.to : o.kind) = args[++i];
        } else {
            throw kv::tools::UsageError{"kelvane-db: series takes --from, --to, --kind and --preview; not " + a.toStdString() + "\n"};
        }
    }
    return o;
}

// "series TARGET resistors|capacitors SERIES ...": adds the series' values the
// catalogue lacks and says what it did, or with --preview what it would do.
int fillSeries(kv::Connection &db, const QStringList &args, QTextStream &out)
{
    // Lower case lets "Resistors" pass as well. The table name, series, options, kind and bounds
    // are checked in turn before either fill function is called, so a usage error leaves the
    // tables as they were.
    const QString table = args[2].toLower();
    const std::optional<kv::ESeries> series = kv::SeriesNamed(args[3]);
    const bool resistors = table == QLatin1String("resistors");
    if (!resistors && table != QLatin1String("capacitors"))
        throw kv::tools::UsageError{"kelvane-db: series fills resistors or capacitors\n"};
    if (!series)
        throw kv::tools::UsageError{"kelvane-db: the series is E3, E6, E12, E24, E48, E96 or E192\n"};
    const SeriesOptions o = seriesOptions(args);
    std::optional<kv::CapacitorKind> kind;
    // A kind is required for capacitors and refused for resistors. From here on kind is set
    // exactly when resistors is false, and the later uses of *kind rely on that.
    if (!resistors) {
        kind = kv::CapacitorKindNamed(o.kind);
        if (!kind)
            throw kv::tools::UsageError{"kelvane-db: capacitors need --kind electrolytic, ceramic or polypropylene\n"};
    } else if (!o.kind.isEmpty()) {
        throw kv::tools::UsageError{"kelvane-db: --kind is for capacitors\n"};
    }
    // The kinds' usual ranges when none is given, in the table's units.
    const kv::Unit unit = resistors ? kv::Ohms : kv::Microfarads;
    // The empty kind of a resistor run selects the resistor range here, so this has to follow the
    // checks above.
    const kv::SeriesRange usual = kv::UsualSeriesRange(kind);
    // Turns the text of an option into a number in the table's unit, or gives the usual bound when
    // the option is absent. For resistors "4k7" is 4700; for capacitors "100n" is 0.1, since the
    // table counts in microfarads.
    const auto bound = [&](const QString &text, double fallback, const char *name) {
        if (text.isEmpty())
            return fallback;
        const std::optional<double> value = kv::ReadQuantity(text, unit);
        // Written as a negated comparison so that a value that is not a number is refused together
        // with zero and negatives.
        if (!value || !(*value > 0))
            throw kv::tools::UsageError{std::string("kelvane-db: --") + name + " is a positive " + (resistors ? "resistance, such as 10 or 4k7" : "capacitance, such as 100n or 4.7u") + "\n"};
        return *value;
    };
    const double from = bound(o.from, usual.from, "from"), to = bound(o.to, usual.to, "to");
    const QVector<double> values = kv::SeriesValues(*series, from, to);
    // The summary calls first() and last(), which need at least one value, so an empty list has to
    // stop here.
    if (values.isEmpty())
        throw kv::tools::UsageError{"kelvane-db: --from is above --to: no values\n"};
    // The same fill functions serve both modes, with the preview flag telling them not to write.
    // The lists they return therefore describe either what was done or what would be done.
    const kv::SeriesFill fill = resistors ? kv::FillResistors(db, values, o.preview) : kv::FillCapacitors(db, values, *kind, o.preview);
    const auto text = [resistors](double v) { return resistors ? kv::ResistorText(v) : kv::CapacitorText(v); };
    if (o.preview) {
        // One line per value of the series, in series order. The lookups compare doubles exactly,
        // so a value counts as added or marked only if the fill's lists hold the identical number;
        // otherwise it is shown as already there.
        for (const double v : values)
            out << (fill.added.contains(v) ? "add\t" : fill.marked.contains(v) ? "mark\t" : "there\t") << text(v) << "\n";
    }
    // The closing line comes in both modes, with "to add" in a preview and "added" after a real
    // run. The part about marked values is for capacitors alone.
    out << kv::SeriesName(*series) << " " << (resistors ? QStringLiteral("resistors") : kv::CapacitorKindColumn(*kind).toLower() + QStringLiteral(" capacitors"))
        << " from " << text(values.first()) << " to " << text(values.last()) << ": " << values.size() << " values, " << fill.present.size()
        << " already there, " << fill.added.size() << (o.preview ? " to add" : " added");
    if (!resistors)
        out << ", " << fill.marked.size() << (o.preview ? " to mark" : " marked") << " as " << kv::CapacitorKindColumn(*kind).toLower();
    out << (o.preview ? " (nothing written)\n" : "\n");
    return 0;
}

// Writes report `number` of the catalogue `file` to `output` (.pdf or .txt).
int writeReport(const QString &file, const QString &number, const QString &output)
{
    // Report n has its title at index n - 1, and the length of the list is also the highest number
    // accepted. A title added here therefore lets a further number through to NumberedReport.
    static const QStringList titles = {QStringLiteral("Standard Resistor Values"),
                                       QStringLiteral("Standard Capacitor Values"),
                                       QStringLiteral("Common Emitter Amplifier Values")};
    bool isNumber = false;
    // Text such as "2x" leaves isNumber false, so it is refused and not read as 2.
    const int n = number.toInt(&isNumber);
    if (!isNumber || n < 1 || n > titles.size()) {
        std::fputs("kelvane-db: the report number is 1 (standard resistors), 2 (standard capacitors) "
                   "or 3 (amplifier sheet)\n", stderr);
        return 2;
    }
    // The ending picks the format in either case, so "list.PDF" is a PDF. Number and ending are
    // both checked before the database is opened, so a mistyped command never touches it.
    const bool pdf = output.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !output.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
        std::fputs("kelvane-db: the output file ends in .pdf or .txt\n", stderr);
        return 2;
    }
    const auto db = openFile(file);
    // NumberedReport and the writers take no connection; they can reach this one only through the
    // program's shared state, which must be filled in before the report is made.
    kv::app().program.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    kv::app().db.DbConnection = db;
    kv::app().db.CurrentConnect = db->connectionString();
    const auto report = kv::NumberedReport(static_cast<short>(n), titles[n - 1]);
    const bool written = pdf ? kv::WriteReportPdf(*report, output) : kv::WriteReportText(*report, output);
    // False means the report unloaded itself. That gives status 1, apart from the 2 of wrong
    // arguments; a file that cannot be written throws and is reported by main().
    if (!written) {
        std::fputs("kelvane-db: nothing to report; no file written\n", stderr);
        return 1;
    }
    return 0;
}

// Chooses the command by its name and number of arguments and returns the exit status. The server
// forms of create, dump, load and rekey come first, so a connection string given to them is not
// taken for a file name further down.
int run(const QStringList &args)
{
    // Local to this function on purpose of order: its destructor hands the buffered text to stdout
    // before main() flushes stdout and checks it for errors.
    QTextStream out(stdout);
    const QString command = args.value(0);
    const bool server = args.size() >= 2 && kv::IsConnectionString(args[1]);
    if (server && command == QLatin1String("create") && (args.size() == 2 || args.size() == 3)) {
        auto db = kv::tools::OpenServerForTool(args[1], "kelvane-db");
        kv::CreateServerCatalogue(*db, args.value(2, QStringLiteral("data")));
        return 0;
    }
    if (server && command == QLatin1String("dump") && args.size() == 3) {
        auto db = kv::tools::OpenServerForTool(args[1], "kelvane-db");
        // The dump function returns true when the files it wrote hold passwords. The warning goes
        // to standard error, away from regular output.
        if (kv::DumpServerCatalogue(*db, args[2]))
            std::fputs("kelvane-db: the dump holds stored connection strings with their passwords; keep it private\n", stderr);
        return 0;
    }
    if (server && command == QLatin1String("load") && args.size() == 3) {
        auto db = kv::tools::OpenServerForTool(args[1], "kelvane-db");
        out << kv::LoadServerCatalogue(*db, args[2]) << " rows loaded\n";
        return 0;
    }
    // Answered for any number of arguments, since no form of rekey applies to a server.
    if (server && command == QLatin1String("rekey")) {
        std::fputs("kelvane-db: a server database keeps the passwords of its own users; change them on the server\n", stderr);
        return 2;
    }
    if (command == QLatin1String("create") && (args.size() == 2 || args.size() == 3)) {
        kv::CreateCatalogue(args[1], kv::ConfiguredDbPassword(), args.value(2, QStringLiteral("data")));
        return 0;
    }
    if (command == QLatin1String("query") && args.size() == 3) {
        // The recordset is declared after the connection it reads from, so it is destroyed first.
        auto db = server ? kv::tools::OpenServerForTool(args[1], "kelvane-db") : openFile(args[1]);
        kv::Recordset rs = db->openRecordset(args[2]);
        kv::WriteRecordset(rs, out);
        return 0;
    }
    if (command == QLatin1String("dump") && args.size() == 3) {
        auto db = openFile(args[1]);
        if (kv::DumpCatalogue(*db, args[2]))
            std::fputs("kelvane-db: the dump holds stored connection strings with their passwords; keep it private\n", stderr);
        return 0;
    }
    if (command == QLatin1String("load") && args.size() == 3) {
        const long rows = kv::LoadCatalogueFile(QFileInfo(args[1]).absoluteFilePath(), kv::ConfiguredDbPassword(), args[2]);
        out << rows << " rows loaded\n";
        return 0;
    }
    if (command == QLatin1String("rekey") && args.size() == 2) {
        // Read as a secret and not taken as an argument, because other users of the computer can
        // see command lines.
        const QString fresh = kv::tools::ReadSecret("New password: ");
        // Stops before the file is touched, with status 1.
        if (fresh.isEmpty()) {
            std::fputs("kelvane-db: the new password is empty; nothing changed\n", stderr);
            return 1;
        }
        // The configured password opens the file and the fresh one replaces it. The setting itself
        // is not changed, so the next command fails to open the file until KELVANE_DB_PASSWORD or
        // the default matches.
        kv::RekeyCatalogueFile(QFileInfo(args[1]).absoluteFilePath(), kv::ConfiguredDbPassword(), fresh);
        std::fputs("Password changed. Set KELVANE_DB_PASSWORD (or the build default) to the new one.\n", stderr);
        return 0;
    }
    // At least four arguments, because a varying number of options may follow; seriesOptions
    // checks those.
    if (command == QLatin1String("series") && args.size() >= 4) {
        auto db = server ? kv::tools::OpenServerForTool(args[1], "kelvane-db") : openFile(args[1]);
        return fillSeries(*db, args, out);
    }
    if (command == QLatin1String("report") && args.size() == 4)
        return writeReport(args[1], args[2], args[3]);
    // Reached by an unknown command and by a known one with the wrong number of arguments, such as
    // "query FILE" without its SQL.
    std::fputs(Usage, stderr);
    return 2;
}

}  // namespace

// Prepares the process, runs the command and turns exceptions into a message and an exit status.
// The raw argv is looked at first because the kind of application object must be settled before
// one exists.
int main(int argc, char *argv[])
{
    kv::ForbidCoreDumps();
    // Only the report command draws: it gets a display-less GUI application.
    const bool drawing = argc > 1 && std::strcmp(argv[1], "report") == 0;
    // Has to be set before the QGuiApplication is constructed, which is when Qt chooses its
    // platform plugin. With "offscreen" a report can be made on a machine without a display.
    if (drawing)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application(drawing ? new QGuiApplication(argc, argv)
                                                                : new QCoreApplication(argc, argv));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        const int status = run(args);
        // What could not be printed (a full disk) is a failure too.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            // A status that already tells of a failure is kept: 2 stays 2, while 0 becomes 1.
            std::fprintf(stderr, "kelvane-db: the output could not be written: %s\n", std::strerror(errno));
            return status == 0 ? 1 : status;
        }
        return status;
    } catch (const kv::tools::UsageError &e) {
        // The text is printed as it stands, since the usage errors thrown here bring their own
        // prefix and line end.
        std::fputs(e.text.c_str(), stderr);
        return 2;
    } catch (const kv::AppError &e) {
        // The description is masked because it may quote a connection string. The converted bytes
        // are a temporary that lives until the end of the statement, long enough for fprintf to
        // read them.
        std::fprintf(stderr, "kelvane-db: error %ld: %s\n", e.number(), kv::MaskSecrets(e.description()).toLocal8Bit().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kelvane-db: %s\n", kv::MaskSecrets(QString::fromLocal8Bit(e.what())).toLocal8Bit().constData());
        return 1;
    }
}
