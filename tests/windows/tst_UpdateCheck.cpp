// The update check against an update site on the loopback address: the
// description variants, the offer, the download in the browser and the signed
// package; the version code, the field splitting, the schedule and the menu
// switch.
#include "windows/UpdateCheck.h"

#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "platform/Clock.h"
#include "support/PackageSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// A small HTTP server on the loopback address serving files from memory;
// anything else is answered 404.
class UpdateSite : public QObject
{
public:
    // The content is looked up anew for each request, so a test may change or remove an entry up
    // to the moment the check runs.
    QHash<QString, QByteArray> files;  // path ("/KELVANE/version.txt") -> content
    // Paths are recorded in order of arrival, before the kind of answer is chosen, so redirected
    // and missing files count as well.
    QStringList requests;
    QString stalled;  // a path whose answer stops halfway and never ends
    QString dripping;  // a path answered one byte at a time, without end
    QHash<QString, QString> redirects;  // path -> the address it is sent on to

    UpdateSite()
    {
        // Port 0 lets the system pick a free port, so test programs running side by side do not
        // collide.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // One signal may stand for several waiting connections, hence the loop. Each socket is the
        // context of its own handler, so the handler ends with the socket.
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    // There is no slash at the end. check() appends one and PackageSite does not, so both
    // spellings of the setting are exercised.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

private:
    // A request can arrive in pieces. They are collected per socket until the blank line that ends
    // the headers, and until then the function returns without answering.
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The request line "GET /KELVANE/version.txt HTTP/1.1" split at spaces has the path at
        // index 1; value() gives an empty path where there is none.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        requests << path;
        // The entry is removed only after the path was copied out, because `request` refers into
        // this hash and must not be used from here on.
        pending.remove(socket);
        if (redirects.contains(path)) {
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirects.value(path).toLatin1()
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        // No Content-Length is sent, so the client cannot tell that the answer will never end. At
        // one byte every 100 ms about ten bytes arrive in a second, so a time bound is reached
        // long before a size bound of 64 KiB.
        if (path == dripping) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
            // The timer is a child of the socket and stops with it when the client gives up.
            auto *drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("1"); });
            drip->start(100);
            return;
        }
        // A file stored with empty content is still found and answered 200 with length 0; only a
        // path without an entry gets the 404 page.
        const bool found = files.contains(path);
        const QByteArray body = found ? files.value(path) : QByteArray("<html><body>404 Not Found</body></html>");
        const QByteArray head = (found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                                + QByteArray("Content-Type: text/plain\r\nContent-Length: ") + QByteArray::number(body.size())
                                + "\r\nConnection: close\r\n\r\n";
        // The header promises the full length but half the body follows and the connection stays
        // open, so the client goes on waiting for the rest.
        if (path == stalled) {
            socket->write(head + body.left(body.size() / 2));
            return;
        }
        socket->write(head + body);
        // disconnectFromHost closes the connection after the buffered bytes are written, so the
        // answer is not cut short.
        socket->disconnectFromHost();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server;
    // Holds what has arrived so far of requests whose headers are not yet complete.
    QHash<QTcpSocket *, QByteArray> pending;
};

// An address where nothing listens.
QString closedAddress()
{
    // Listening briefly yields a port that was free a moment ago, and closing it makes a
    // connection there fail at once instead of waiting for a timeout.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port must be read before close(), since a server that is not listening reports 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

const QString NoConnectionText = QStringLiteral(
    "There was a problem accessing the internet update web site.\n\nMake sure that you have an active internet connection and try again.\n\n"
    "Should the problem persist, please contact Technical Support by going to our web site.\n");
// The update site's description offering 1.10.0000 with the automatic update.
const QByteArray AutomaticDescription("1.10.0000\tKelvane-1.10.deb\tUpgrade.txt\t\t\t\tauto\n");

// An update site with a package whose updater leaves a marker file in the
// program folder (the updater runs in the folder's Updates/).
struct PackageSite
{
    // The archive is built as the object is created, before the constructor body signs it. Tests
    // that alter the archive must sign it again with `maker` if the signature is to hold.
    UpdateSite site;
    SigningKey maker;
    // The script finds its own folder through $0 and writes one level up: from Updates/UKelvane it
    // creates updated.txt in the program folder. Mode 0755 matters, as the updater is later
    // started directly.
    QByteArray package = ZipArchive({{QStringLiteral("UKelvane"), "#!/bin/sh\necho updated > \"$(dirname \"$0\")/../updated.txt\"\n", 0755},
                                     {QStringLiteral("ReadMe.txt"), "Kelvane 1.10\n"},
                                     {QStringLiteral("VERSION"), "1.10.0000\n"}});

    PackageSite()
    {
        // The seventh field of this description is "auto", which selects the signed package over
        // the plain browser download.
        site.files.insert(QStringLiteral("/KELVANE/version.txt"), AutomaticDescription);
        site.files.insert(QStringLiteral("/KELVANE/Update.zip"), package);
        site.files.insert(QStringLiteral("/KELVANE/Update.zip.sig"), maker.sign(package));
        site.files.insert(QStringLiteral("/KELVANE/ReadMe.txt"), "Kelvane 1.10\n");
        // The program is given this maker's public key, so a signature from any other SigningKey
        // fails.
        setUpdatePublicKey(maker.publicKey());
        // The package's VERSION is 1.10.0000, so against this program version it counts as newer.
        app().program.ProgramVersion = QStringLiteral("1.00.0000");
        app().settings.WebSite2 = site.address();
    }
    // The key is shared by the whole process; clearing it keeps the next test from inheriting it.
    ~PackageSite() { setUpdatePublicKey({}); }
};

// Runs the check the user asked for; true when it ended the program.
bool checkEndsProgram()
{
    // The argument false marks a check asked for by the user, which reports a missing connection
    // that an automatic check keeps to itself.
    return endsProgram([] { mnuUpdateCheck_Click(false); });
}

const QString NoUpdatesText = QStringLiteral("There are no program updates available for Kelvane Circuit Desk.\n\nPlease check back another time");

}  // namespace

class tst_UpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    // This runs once before all tests and removes the check's waiting time, which would otherwise
    // be added to each of them.
    void initTestCase() { setUpdateCheckPause(0); }

    // The code is six digits: the major number padded to two, the minor number, and the last two
    // digits of the revision. "12.03.0045" gives 12, 03 and 45, so "120345".
    void versionCode_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("code");
        QTest::newRow("one-digit major") << "1.02.0000" << "010200";
        QTest::newRow("two-digit major") << "12.03.0045" << "120345";
        QTest::newRow("revision's last two digits") << "1.00.0010" << "010010";
    }

    void versionCode()
    {
        QFETCH(QString, version);
        QFETCH(QString, code);
        QCOMPARE(VersionCode(version), code);
    }

    void fields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("three") << "1.10.0000\tKelvane.deb\tUpgrade.txt" << 3 << QStringList{"1.10.0000", "Kelvane.deb", "Upgrade.txt"};
        // Six tabs make seven fields. The empty ones must be kept, or "auto" would move from the
        // seventh place to the second.
        QTest::newRow("empty ones kept") << "1.10.0000\t\t\t\t\t\tauto" << 7 << QStringList{"1.10.0000", "", "", "", "", "", "auto"};
        QTest::newRow("one") << "1.10.0000" << 1 << QStringList{"1.10.0000"};
    }

    void fields()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QStringList, fields);
        QCOMPARE(CountFields(text, QStringLiteral("\t")), count);
        QCOMPARE(SplitFields(text, QStringLiteral("\t")), fields);
        // The separator "x" also matches the capital X: "aXbxc" falls into a, b and c.
        QCOMPARE(CountFields(QStringLiteral("aXbxc"), QStringLiteral("x")), 3);  // without regard to case
    }

    void schedule_data()
    {
        QTest::addColumn<QDate>("lastDate");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");
        // Thirty days after 30 December is 29 January: two days lead to 1 January and 28 more to
        // the 29th. On the 28th the check is not due yet; on the 29th it is.
        QTest::newRow("day before") << QDate(2026, 12, 30) << 30 << QDate(2027, 1, 28) << false;
        QTest::newRow("30 December + 30 days") << QDate(2026, 12, 30) << 30 << QDate(2027, 1, 29) << true;
        QTest::newRow("later") << QDate(2026, 12, 30) << 30 << QDate(2027, 3, 1) << true;
        // An invalid date means no check was made so far, and that is due at once whatever the
        // interval.
        QTest::newRow("never checked") << QDate() << 30 << QDate(2027, 1, 1) << true;
    }

    void schedule()
    {
        QFETCH(QDate, lastDate);
        QFETCH(int, interval);
        QFETCH(QDate, today);
        QFETCH(bool, due);
        QCOMPARE(AutoUpdateDue(lastDate, interval, today), due);
    }

    // What the site's description makes the check do; the user answers `answer`.
    void check_data()
    {
        QTest::addColumn<QString>("programVersion");
        QTest::addColumn<QByteArray>("description");  // empty QByteArray(): no version.txt on the site
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("opened");  // the package opened in the browser, relative to the site

        // A null array and an empty one are different cases: null leaves version.txt off the site
        // and brings a 404, while QByteArray("") is served as a file of length 0. They lead to
        // different messages.
        const QByteArray none;
        const QString offer = QStringLiteral(
            "A new version (V1.10.0000)  of the Kelvane Circuit Desk has been released.\n\nThis program version is V%1.\n\n"
            "Would you like to download an update for this application now?");
        // The %1 stays open here because the program folder does not exist yet; check() fills it
        // in.
        const QString instructions = QStringLiteral("Install the package.\nWe suggest using the following download directory: %1Updates/\n");
        // The line ends in CR LF and has a fourth field, so the line end must not become part of
        // the notification path.
        QTest::newRow("newer, taken") << "1.00.0000" << QByteArray("1.10.0000\tKelvane-1.10.deb\tUpgrade.txt\tnotify.txt\r\n") << Msg::AnswerYes
                                      << QStringList{offer.arg("1.00.0000"), instructions} << "/KELVANE/Kelvane-1.10.deb";
        QTest::newRow("newer, declined") << "1.00.0000" << QByteArray("1.10.0000\tKelvane-1.10.deb\tUpgrade.txt") << Msg::AnswerNo
                                         << QStringList{offer.arg("1.00.0000")} << "";
        // In text order "1.10" comes after "1.09" because the minor number has two digits. With
        // just two fields there is no instructions file, so the offer is the only message.
        QTest::newRow("compared as text: 1.10 after 1.09")
            << "1.09.0000" << QByteArray("1.10.0000\tKelvane-1.10.deb") << Msg::AnswerYes << QStringList{offer.arg("1.09.0000")}
            << "/KELVANE/Kelvane-1.10.deb";
        QTest::newRow("fewer than 3 fields: no instructions") << "1.00.0000" << QByteArray("1.10.0000\tKelvane.deb\n") << Msg::AnswerYes
                                                              << QStringList{offer.arg("1.00.0000")} << "/KELVANE/Kelvane.deb";
        // For an equal or older version the check ends without a message, even though the user
        // asked for it.
        QTest::newRow("equal") << "1.00.0000" << QByteArray("1.00.0000\tKelvane.deb\tUpgrade.txt") << 0 << QStringList{} << "";
        QTest::newRow("older") << "1.00.0000" << QByteArray("0.99.0000\tKelvane.deb") << 0 << QStringList{} << "";
        // This page arrives with status 200, so the check has to recognise the words in its text
        // to treat it like a missing description.
        QTest::newRow("page saying File Not Found") << "1.00.0000" << QByteArray("<html>File Not Found</html>") << 0
                                                    << QStringList{NoUpdatesText} << "";
        QTest::newRow("no description on the site") << "1.00.0000" << none << 0 << QStringList{NoUpdatesText} << "";
        QTest::newRow("empty description") << "1.00.0000" << QByteArray("") << 0 << QStringList{NoConnectionText} << "";
        // "<" sorts after the digits, so comparing as text alone would take this page for a newer
        // version. The row demands that it is ignored and nothing is offered.
        QTest::newRow("not a version") << "1.00.0000" << QByteArray("<html>welcome</html>\tx") << 0 << QStringList{} << "";
    }

    void check()
    {
        QFETCH(QString, programVersion);
        QFETCH(QByteArray, description);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, opened);
        ProgramFolder folder;
        UpdateSite site;
        // isNull() and not isEmpty() is needed here, or the row with an empty description would
        // turn into the 404 case.
        if (!description.isNull())
            site.files.insert(QStringLiteral("/KELVANE/version.txt"), description);
        site.files.insert(QStringLiteral("/KELVANE/Upgrade.txt"), "Install the package.\n");
        app().program.ProgramVersion = programVersion;
        // The added slash must not show up doubled in the addresses compared below.
        app().settings.WebSite2 = site.address() + QLatin1Char('/');
        app().settings.ProductFamily = QStringLiteral("KCD");
        // Rows that expect no question carry the answer 0, which stands for none of the buttons.
        folder.dialogs().answers = {answer};

        mnuUpdateCheck_Click(false);

        QStringList shown;
        for (const MessageRequest &m : folder.dialogs().shown) {
            shown << m.text;
            QCOMPARE(m.title, QStringLiteral("Kelvane Circuit Desk - Checking for Updates"));
        }
        // Calling arg() on a text without a place marker would log a warning, so only the
        // instructions are filled in. They read "%1Updates/", so the folder's path has to end in a
        // slash.
        for (QString &m : messages)
            if (m.contains(QStringLiteral("%1")))
                m = m.arg(folder.path());
        QCOMPARE(shown, messages);
        // This address is opened in every row, whether or not an update is offered. For version
        // 1.00.0000 it ends in "product=KCD-010000-U".
        QStringList expectedDocuments{site.address() + QStringLiteral("/cgi/updates.pl?product=KCD-") + VersionCode(programVersion)
                                      + QStringLiteral("-U")};
        if (!opened.isEmpty())
            expectedDocuments << site.address() + opened;
        QCOMPARE(folder.shell().documents, expectedDocuments);
        // The notification address is fetched once the offer is taken.
        QCOMPARE(site.requests.contains(QStringLiteral("/KELVANE/notify.txt")), QTest::currentDataTag() == QByteArray("newer, taken"));
    }

    // The automatic update: only a package signed with the maker's key is
    // unpacked and its updater run; anything else is refused, the log says why
    // and the package is opened in the browser instead.
    void signedPackage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("logged");  // empty: the updater runs
        QTest::newRow("signed by the maker") << "" << "";
        QTest::newRow("signed with another key") << "other key" << "Update package refused, the signature does not match";
        QTest::newRow("truncated") << "truncated" << "Update package refused, the signature does not match";
        QTest::newRow("altered after signing") << "altered" << "Update package refused, the signature does not match";
        // The package itself is intact here; a missing signature file counts as a failed download
        // and not as a mismatch.
        QTest::newRow("no signature on the site")
            << "no signature" << "An error occured while downloading the application update files.\r\nPlease try the Update Process again.";
        QTest::newRow("signed, but without an updater") << "no updater" << "Update package refused, it holds no updater UKelvane";
        QTest::newRow("signed, with a name leaving the folder") << "escaping" << "Update package refused, it cannot be unpacked";
        QTest::newRow("no key in this build") << "no key" << "Automatic update not used: this build has no update key";
        // A package the maker signed long ago is no update: the signed VERSION decides.
        QTest::newRow("signed, but not newer") << "old" << "Update package refused, its version 1.00.0000 is not newer than this program's 1.00.0000";
        QTest::newRow("signed, without a version") << "no version" << "Update package refused, it names no version";
    }

    void signedPackage()
    {
        QFETCH(QString, change);
        QFETCH(QString, logged);
        ProgramFolder folder;
        PackageSite p;
        // Both entries exist already, so neither lookup inserts and both references stay valid.
        // The row "no signature" removes an entry, after which neither reference is used again.
        QByteArray &package = p.site.files[QStringLiteral("/KELVANE/Update.zip")];
        QByteArray &signature = p.site.files[QStringLiteral("/KELVANE/Update.zip.sig")];
        if (change == QLatin1String("other key"))
            signature = SigningKey().sign(package);
        else if (change == QLatin1String("truncated"))
            package.chop(40);
        else if (change == QLatin1String("altered"))
            package[package.size() / 2] = char(package[package.size() / 2] ^ 1);
        else if (change == QLatin1String("no signature"))
            p.site.files.remove(QStringLiteral("/KELVANE/Update.zip.sig"));
        else if (change == QLatin1String("no key"))
            setUpdatePublicKey({});
        else if (change == QLatin1String("no updater") || change == QLatin1String("escaping")) {
            // Both archives are signed correctly afterwards, so the refusal must come from their
            // content. The name "../UKelvane" would place the file in the program folder, next to
            // Updates/ instead of inside it.
            const QString name = change == QLatin1String("escaping") ? QStringLiteral("../UKelvane") : QStringLiteral("Other");
            package = ZipArchive({{name, "#!/bin/sh\n", 0755}, {QStringLiteral("VERSION"), "1.10.0000\n"}});
            signature = p.maker.sign(package);
        } else if (change == QLatin1String("old") || change == QLatin1String("no version")) {
            // For "no version" the list keeps just the updater; for "old" it gains a VERSION equal
            // to the program's own.
            QList<ArchiveEntry> entries{{QStringLiteral("UKelvane"), "#!/bin/sh\n", 0755}};
            if (change == QLatin1String("old"))
                entries.append({QStringLiteral("VERSION"), "1.00.0000\n"});
            package = ZipArchive(entries);
            signature = p.maker.sign(package);
        }
        folder.dialogs().answers = {Msg::AnswerYes};

        // True is expected only when the updater is started, since the program ends to make way
        // for it.
        const bool ended = checkEndsProgram();

        const QString updater = folder.file(QStringLiteral("Updates/UKelvane"));
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        if (logged.isEmpty()) {
            QVERIFY(ended);
            // The recorded command is the updater's path and a space, with no arguments after it.
            QCOMPARE(folder.shell().programs, QStringList{updater + QLatin1Char(' ')});
            QVERIFY(log.contains(QStringLiteral("Calling '") + updater));
            QCOMPARE(folder.shell().documents.size(), 1);  // only the check request
            // The updater that would have been started is a real program.
            QCOMPARE(QProcess::execute(updater, {}), 0);
            // The marker shows that the unpacked file kept its execute permission and its content.
            QCOMPARE(readText(folder.file(QStringLiteral("updated.txt"))), QStringLiteral("updated\n"));
            return;
        }
        QVERIFY(!ended);
        QVERIFY(folder.shell().programs.isEmpty());
        QVERIFY2(log.contains(logged), qPrintable(log));
        // After a refusal the user still gets the package named in the description, opened as the
        // last document.
        QCOMPARE(folder.shell().documents.last(), p.site.address() + QStringLiteral("/KELVANE/Kelvane-1.10.deb"));
        // Every refusal, a failed download included, leaves Updates/ empty.
        if (change != QLatin1String("no key"))
            QVERIFY(QDir(folder.file(QStringLiteral("Updates"))).isEmpty());
        QVERIFY(!QFileInfo::exists(updater));
        // This is the place where the entry "../UKelvane" would have landed.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("UKelvane"))));
    }

    // A site that sends too much, too slowly or on to another site is given up
    // within its bounds: no offer, nothing installed, Updates/ empty, the log
    // says why.
    void misbehavingSiteIsGivenUp_data()
    {
        QTest::addColumn<QString>("misbehaviour");
        QTest::addColumn<QString>("logged");
        // The 200 KiB of padding are far above the 64 KiB set as the bound below.
        QTest::newRow("description far too large") << "large description" << "Update site answer refused: the answer is larger than";
        QTest::newRow("description dripping") << "dripping" << "Update site answer refused: the answer took longer than 1 s";
        // The target is the same server on the same port, but under the name localhost instead of
        // 127.0.0.1. A different host name is enough to count as another site.
        QTest::newRow("sent on to another site") << "redirect" << "Update site answer refused: it sends the request on to another site";
        QTest::newRow("package larger than the bound") << "large package" << "Download refused, the answer is larger than 4096 bytes";
    }

    void misbehavingSiteIsGivenUp()
    {
        QFETCH(QString, misbehaviour);
        QFETCH(QString, logged);
        ProgramFolder folder;
        PackageSite p;
        // The bounds are made small so that the rows finish quickly: one second and 64 KiB for the
        // description, 4096 bytes for the package.
        setUpdateLimits({InternetTimeout, 1000, 64 * 1024}, {InternetTimeout, 0, 4096});
        // The bounds apply to the whole process. The guard restores them on every way out,
        // including the early return of a failing check.
        const auto restore = qScopeGuard([] { setUpdateLimits(ReadLimits, DownloadLimits); });
        QByteArray &description = p.site.files[QStringLiteral("/KELVANE/version.txt")];
        if (misbehaviour == QLatin1String("large description"))
            description = AutomaticDescription + QByteArray(200 * 1024, ' ');
        else if (misbehaviour == QLatin1String("dripping"))
            p.site.dripping = QStringLiteral("/KELVANE/version.txt");
        else if (misbehaviour == QLatin1String("redirect"))
            p.site.redirects.insert(QStringLiteral("/KELVANE/version.txt"),
                                    QStringLiteral("http://localhost:%1/KELVANE/version.txt").arg(p.site.address().section(':', -1)));
        else if (misbehaviour == QLatin1String("large package")) {
            QByteArray &package = p.site.files[QStringLiteral("/KELVANE/Update.zip")];
            QByteArray filler(8192, Qt::Uninitialized);  // random, so it does not shrink in the archive
            // fillRange writes 32-bit numbers, so its count is a quarter of the bytes: 8192 bytes
            // are 2048 numbers.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(filler.data()), filler.size() / 4);
            package = ZipArchive({{QStringLiteral("UKelvane"), "#!/bin/sh\n", 0755},
                                  {QStringLiteral("VERSION"), "1.10.0000\n"},
                                  {QStringLiteral("filler"), filler}});
            // The signature is valid for the enlarged package, so its size is the only reason left
            // to refuse it.
            p.site.files[QStringLiteral("/KELVANE/Update.zip.sig")] = p.maker.sign(package);
        }
        folder.dialogs().answers = {Msg::AnswerYes};
        QElapsedTimer took;
        took.start();
        QVERIFY(!checkEndsProgram());
        // A wide ceiling, meant to catch a check that hangs and not to measure its speed.
        QVERIFY(took.elapsed() < 20000);
        QVERIFY(folder.shell().programs.isEmpty());
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        QVERIFY2(log.contains(logged), qPrintable(log));
        QVERIFY(QDir(folder.file(QStringLiteral("Updates"))).isEmpty());
        // Only a package too large was ever offered; then the browser download follows.
        const bool offered = misbehaviour == QLatin1String("large package");
        // first() needs at least one dialog, so these rows also require that the user was told
        // something. Only the offer has Yes and No buttons.
        QCOMPARE(folder.dialogs().shown.first().buttons() == Msg::YesNo, offered);
    }

    // The download shows its progress and can be cancelled: nothing is kept,
    // nothing runs and the browser is not opened.
    void cancelledDownload()
    {
        ProgramFolder folder;
        PackageSite p;
        // With the path stalled, 256 of the 512 KiB arrive and then nothing more, so the download
        // is still open when the timer looks for its dialog.
        p.site.files[QStringLiteral("/KELVANE/Update.zip")] = QByteArray(512 * 1024, 'x');
        p.site.stalled = QStringLiteral("/KELVANE/Update.zip");
        folder.dialogs().answers = {Msg::AnswerYes};
        QString label;
        QTimer cancel;
        // The dialog exists only inside the call below, so it cannot be reached from here
        // directly. The timer fires in the event loop that runs during the download and searches
        // the top-level windows every 20 ms.
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && progress->isVisible()) {
                    label = progress->labelText();
                    // A picture of the dialog is saved when KELVANE_SHOTS names a folder; the
                    // test's result does not depend on it.
                    if (!qEnvironmentVariableIsEmpty("KELVANE_SHOTS"))
                        progress->grab().save(qEnvironmentVariable("KELVANE_SHOTS") + QStringLiteral("/download-progress.png"));
                    progress->cancel();
                }
        });
        cancel.start(20);

        QVERIFY(!checkEndsProgram());

        // The label is filled in only when a visible dialog was found, so this also proves that
        // the progress was shown.
        QCOMPARE(label, QStringLiteral("Downloading Program Updates...\nUpdate.zip"));
        QVERIFY(folder.shell().programs.isEmpty());
        // Unlike a refused package, a cancelled one is not opened in the browser afterwards.
        QCOMPARE(folder.shell().documents.size(), 1);  // only the check request
        QVERIFY(QDir(folder.file(QStringLiteral("Updates"))).isEmpty());
        QVERIFY(readText(folder.file(QStringLiteral("Kelvane.log"))).contains(QStringLiteral("Application update download cancelled")));
    }

    void noSiteSaysSoOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("asked by the user") << false;
        QTest::newRow("automatic") << true;
    }

    void noSiteSaysSoOnlyWhenAsked()
    {
        QFETCH(bool, automatic);
        ProgramFolder folder;
        // The connection is refused at once, so both rows run without waiting for a timeout.
        app().settings.WebSite2 = closedAddress();
        mnuUpdateCheck_Click(automatic);
        // An automatic check stays silent about the missing connection, because the user did not
        // ask for anything.
        QCOMPARE(folder.dialogs().shown.size(), automatic ? 0 : 1);
        if (!automatic) {
            QCOMPARE(folder.dialogs().shown[0].text, NoConnectionText);
            QCOMPARE(folder.dialogs().shown[0].style, Msg::Exclamation);
        }
    }

    // The start-up step: the switch's caption, and the check once it is due.
    void automaticCheckWhenDue_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("checks");
        QTest::newRow("off") << false << QDate(2027, 2, 1) << false;
        QTest::newRow("on, not yet due") << true << QDate(2027, 1, 28) << false;
        QTest::newRow("on, due") << true << QDate(2027, 1, 29) << true;
    }

    void automaticCheckWhenDue()
    {
        QFETCH(bool, on);
        QFETCH(QDate, today);
        QFETCH(bool, checks);
        ProgramFolder folder;
        UpdateSite site;
        site.files.insert(QStringLiteral("/KELVANE/version.txt"), "1.00.0000\tKelvane.deb");
        // The menu is started before the settings are filled in, so the start-up itself cannot run
        // the check under test.
        MainMenu *menu = folder.startToMainMenu();
        setClock([today] { return QDateTime(today, QTime(9, 0)); });
        // A reference and not a copy: the date that the check writes is read back through it
        // below.
        SettingsRecord &s = app().settings;
        s.WebSite2 = site.address();
        s.Opt3 = on;
        s.Interval = 30;
        s.LastDate = QDate(2026, 12, 30);
        auto *entry = menu->findChild<QAction *>(QStringLiteral("mnuAutoUpdate"));
        // Documents opened during the start are dropped, so the count below covers this step
        // alone.
        folder.shell().documents.clear();

        QCOMPARE(rtnSetAutoUpdates(entry), on);
        // The caption names what a click would do, so it is the opposite of the current state.
        QCOMPARE(entry->text(), on ? QStringLiteral("&Disable Automatic Updates") : QStringLiteral("&Enable Automatic Updates"));
        QCOMPARE(site.requests.contains(QStringLiteral("/KELVANE/version.txt")), checks);
        QCOMPARE(folder.shell().documents.size(), checks ? 1 : 0);
        // The date moves to today only when a check was made; otherwise the next due day would be
        // pushed back without one.
        QCOMPARE(s.LastDate, checks ? today : QDate(2026, 12, 30));
        if (checks) {
            // The new date is kept in the settings row.
            auto db = folder.open();
            Recordset rs = db->query(QStringLiteral("SELECT LastDate, Interval FROM INIFile"));
            rs.moveFirst();
            QCOMPARE(rs.field(QStringLiteral("LastDate")).toDate(), today);
            QCOMPARE(rs.field(QStringLiteral("Interval")).toInt(), 30);
        }
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    // The main menu's switch turns automatic updates on (checking at once, as
    // none was made yet) and off; "Check for updates" checks.
    void mainMenuEntries()
    {
        ProgramFolder folder;
        UpdateSite site;
        site.files.insert(QStringLiteral("/KELVANE/version.txt"), "1.00.0000\tKelvane.deb");
        // The address is written to the row before the start, since the menu reads its settings
        // from there.
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET WebSite2 = ?"), {site.address()});
        MainMenu *menu = folder.startToMainMenu();
        auto *entry = menu->findChild<QAction *>(QStringLiteral("mnuAutoUpdate"));
        QCOMPARE(entry->text(), QStringLiteral("&Enable Automatic Updates"));
        // Automatic updates are off in a new folder, so starting the program contacts no site.
        QVERIFY(site.requests.isEmpty());

        // No date of a last check is stored, so switching on is due immediately and sends the one
        // request expected below.
        entry->trigger();
        QCOMPARE(entry->text(), QStringLiteral("&Disable Automatic Updates"));
        QVERIFY(app().settings.Opt3);
        QCOMPARE(site.requests, QStringList{QStringLiteral("/KELVANE/version.txt")});
        {
            // The row is read again from the database to show that the switch was saved and not
            // just changed in memory. The block closes the recordset before the next click changes
            // the settings.
            Recordset rs = folder.open()->query(QStringLiteral("SELECT Opt3 FROM INIFile"));
            rs.moveFirst();
            QVERIFY(rs.field(QStringLiteral("Opt3")).toBool());
        }
        entry->trigger();
        QCOMPARE(entry->text(), QStringLiteral("&Enable Automatic Updates"));
        QVERIFY(!app().settings.Opt3);

        menu->findChild<QAction *>(QStringLiteral("mnuUpdateCheck"))->trigger();
        // One request came from switching on and one from this entry, so switching off sent none.
        QCOMPARE(site.requests.size(), 2);
        QVERIFY(folder.dialogs().shown.isEmpty());  // the same version: nothing to say
    }
};

QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
