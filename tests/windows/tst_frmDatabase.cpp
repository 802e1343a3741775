// The database window: the provider list and its fields, the checks of "Make
// Connection", the previous database reopened after a failure, and a real
// connection to a MariaDB server (skipped without one).
#include "windows/dbadmin/frmDatabase.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/Settings.h"
#include "core/WorkingConnection.h"
#include "forms/FieldState.h"
#include "platform/Termination.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Finds a child by object name and type together, so a name that belongs to another widget class
// counts as missing. A missing control ends the whole test program through qFatal, which is why
// callers use the pointer without a null check.
template <typename T>
T *control(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

QLineEdit *field(QWidget *window, const char *name) { return control<QLineEdit>(window, name); }
QComboBox *providers(QWidget *window) { return control<QComboBox>(window, "cboDataProvider"); }

// Chooses a provider in the list as the user does.
void choose(frmDatabase *window, int provider)
{
    // The list keeps the provider's number as item data, so the search goes by number and does not
    // depend on order or wording. findData gives -1 for a provider that is not listed. A failed
    // check returns from this helper only, not from the test that called it.
    QComboBox *list = providers(window);
    const int index = list->findData(provider);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("provider %1 is not listed").arg(provider)));
    list->setCurrentIndex(index);
    // Setting the index from code does not emit activated, the signal of a user's choice, so the
    // window's handler is called directly. It therefore runs even when the same provider is chosen
    // again, which changingProviderClearsTheFields depends on.
    window->providerSelected();
}

// The settings record's stored connection, read from the file.
QString storedConnection(const ProgramFolder &folder)
{
    // Opens the folder's database anew rather than looking at app().db, so that the tests compare
    // what was really written with what the program holds in memory.
    return folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).toString();
}

bool unloaded(QPointer<frmDatabase> &window)
{
    // A widget released with deleteLater is destroyed only when its DeferredDelete event is
    // handled. The tests do not return to an event loop here, so those events are delivered by
    // hand, and the QPointer turns null if the window was among them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !window || !window->isVisible();
}

}  // namespace

// Qt Test runs these slots in order, and a slot that has a partner ending in _data runs once for
// each of its rows. Each test creates its own ProgramFolder, so changes to the tables or the
// stored connection are made in that folder's files.
class tst_frmDatabase : public QObject
{
    Q_OBJECT

private slots:
    void oneSupportedProviderHidesTheList();
    void fieldsOfEachProvider_data();
    void fieldsOfEachProvider();
    void changingProviderClearsTheFields();
    void passwordNeverShown();
    void checksBeforeConnecting_data();
    void checksBeforeConnecting();
    void unsupportedProviderIsRefused();
    void browseOffersCatalogueFiles();
    void connectsToAnotherFile();
    void failedConnectionKeepsThePrevious_data();
    void failedConnectionKeepsThePrevious();
    void endingAfterFailedConnectionKeepsTheSettings();
    void ownCatalogueNeedsNoPassword();
    void previousDatabaseGoneTooStays();
    void connectsToMariaDb();
    void twoFoldersShareOneServerDatabase();
    void wrongLoginNeverShowsThePassword_data();
    void wrongLoginNeverShowsThePassword();
};

void tst_frmDatabase::oneSupportedProviderHidesTheList()
{
    ProgramFolder folder;
    // Leaves provider 2 as the only supported one. The change is made before the window is built,
    // because the list is examined straight after construction with no reload in between.
    folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 0 WHERE ID <> 2"));
    QCOMPARE(OpenControlDatabase(), 0);
    frmDatabase window;
    QCOMPARE(providers(&window)->count(), 1);
    // The window is never shown in this test, so isVisible would be false for every child.
    // isHidden tells whether the control itself was hidden, which is the question here.
    QVERIFY(providers(&window)->isHidden());
    QVERIFY(control<QLabel>(&window, "lblDataProvider")->isHidden());
    // The hidden list must still hold a selection, since the user has no way left to make one.
    QCOMPARE(providers(&window)->currentData().toInt(), 2);
    QCOMPARE(window.providerType(), 2);
    QVERIFY(!control<QPushButton>(&window, "cmdBrowse")->isHidden());
}

// Which fields each provider shows, and the login's background.
void tst_frmDatabase::fieldsOfEachProvider_data()
{
    // The columns location and server stand for the field and its label together. In the rows,
    // Browse is offered exactly where there is no server field (providers 1 and 2), and provider 4
    // is the only one without a location.
    QTest::addColumn<int>("provider");
    QTest::addColumn<bool>("location");
    QTest::addColumn<bool>("server");
    QTest::addColumn<bool>("browse");
    QTest::addColumn<bool>("highlightedLogin");
    QTest::newRow("Access 3.51") << 1 << true << false << true << true;
    QTest::newRow("Access 4.0") << 2 << true << false << true << true;
    QTest::newRow("SQL Server") << 3 << true << true << false << false;
    QTest::newRow("Oracle") << 4 << false << true << false << false;
    QTest::newRow("ODBC") << 5 << true << true << false << false;
}

void tst_frmDatabase::fieldsOfEachProvider()
{
    QFETCH(int, provider);
    QFETCH(bool, location);
    QFETCH(bool, server);
    QFETCH(bool, browse);
    QFETCH(bool, highlightedLogin);
    ProgramFolder folder;
    // Every provider is marked as supported so that each row finds its number in the list;
    // otherwise choose would fail for one that is left out.
    folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
    QCOMPARE(OpenControlDatabase(), 0);
    frmDatabase window;
    QVERIFY(!providers(&window)->isHidden());
    choose(&window, provider);
    QCOMPARE(!field(&window, "txtDataSource")->isHidden(), location);
    QCOMPARE(!control<QLabel>(&window, "lblDataSource")->isHidden(), location);
    QCOMPARE(!field(&window, "txtServer")->isHidden(), server);
    QCOMPARE(!control<QLabel>(&window, "lblServer")->isHidden(), server);
    QCOMPARE(!control<QPushButton>(&window, "cmdBrowse")->isHidden(), browse);
    // The login's background depends on the provider, while the password field is expected to be
    // highlighted in every row.
    QCOMPARE(BackColor(field(&window, "txtLoginID")),
             highlightedLogin ? app().program.HighlightBackColor : app().program.NormalBackColor);
    QCOMPARE(BackColor(field(&window, "txtPassword")), app().program.HighlightBackColor);
}

void tst_frmDatabase::changingProviderClearsTheFields()
{
    ProgramFolder folder;
    folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
    QCOMPARE(OpenControlDatabase(), 0);
    frmDatabase window;
    choose(&window, 2);
    const char *names[] = {"txtDataSource", "txtLoginID", "txtPassword", "txtServer"};
    // All four fields are filled, including the server field, which provider 2 keeps hidden. A
    // hidden field must be cleared as well, or its old text would come back into view with
    // provider 3.
    for (const char *name : names)
        field(&window, name)->setText(QStringLiteral("typed"));
    choose(&window, 2);  // the same provider again keeps them
    for (const char *name : names)
        QCOMPARE(field(&window, name)->text(), QStringLiteral("typed"));
    choose(&window, 3);
    for (const char *name : names)
        QVERIFY2(field(&window, name)->text().isEmpty(), name);
}

// The stored connection fills location, server and login, never the password.
void tst_frmDatabase::passwordNeverShown()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    // The connection is put into the program's state by hand, after OpenControlDatabase and before
    // the window is built, because the window fills its fields while loading. Nothing is
    // connected, so neither the driver nor the server has to exist.
    app().db.CurrentProvider = 5;
    app().db.CurrentConnect = QStringLiteral("DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=reader;PWD=s3cret-Pw;OPTION=165932");
    app().db.DatabasePath = QStringLiteral("kel");
    frmDatabase window;
    QCOMPARE(window.providerType(), 5);
    // The location "kel" stands both in DatabasePath and in the DATABASE part of the string, so
    // this check holds whichever of the two the window reads. Server and login appear in the
    // connection string alone.
    QCOMPARE(field(&window, "txtDataSource")->text(), QStringLiteral("kel"));
    QCOMPARE(field(&window, "txtServer")->text(), QStringLiteral("db1"));
    QCOMPARE(field(&window, "txtLoginID")->text(), QStringLiteral("reader"));
    QVERIFY(field(&window, "txtPassword")->text().isEmpty());
    QCOMPARE(field(&window, "txtPassword")->echoMode(), QLineEdit::Password);
    // Goes through every line edit and, below, every label instead of a list of names, so that a
    // control added to the window later is covered too.
    for (const QLineEdit *any : window.findChildren<QLineEdit *>())
        QVERIFY(!any->text().contains(QLatin1String("s3cret")));
    for (const QLabel *any : window.findChildren<QLabel *>())
        QVERIFY(!any->text().contains(QLatin1String("s3cret")));
}

void tst_frmDatabase::checksBeforeConnecting_data()
{
    QTest::addColumn<int>("provider");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Location and server are both filled in, so the missing provider is the only thing left to
    // complain about.
    QTest::newRow("no provider") << 0 << "x" << "y" << "You must select a Provider Name" << "cboDataProvider";
    QTest::newRow("SQL Server without server") << 3 << "db" << "" << "You must enter a SQL Server Name" << "txtServer";
    // The server is empty here as well, yet the message is about the data source: provider 2 must
    // not ask for a server.
    QTest::newRow("Access without file") << 2 << "" << "" << "You must enter a Datasource" << "txtDataSource";
    QTest::newRow("ODBC without database") << 5 << "" << "srv" << "You must enter a Datasource" << "txtDataSource";
}

void tst_frmDatabase::checksBeforeConnecting()
{
    QFETCH(int, provider);
    QFETCH(QString, location);
    QFETCH(QString, server);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    ProgramFolder folder;
    folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
    QCOMPARE(OpenControlDatabase(), 0);
    const QString before = app().db.CurrentConnect;
    const QString stored = storedConnection(folder);
    frmDatabase window;
    // The focus is checked below, and a widget can hold the application's focus only in a window
    // that is on screen.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Provider 0 stands for no choice. It has no entry to look up, so the selection is removed by
    // setting the index to -1.
    if (provider == 0)
        providers(&window)->setCurrentIndex(-1);
    else
        choose(&window, provider);
    // The texts go in after the provider is chosen, because a change of provider empties the
    // fields.
    field(&window, "txtDataSource")->setText(location);
    field(&window, "txtServer")->setText(server);
    window.makeConnection();
    QCOMPARE(folder.dialogs().shown.size(), 1);
    QCOMPARE(folder.dialogs().shown[0].text, message);
    QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Exclamation);
    // focusWidget is null when no window of the program has the focus. The empty name then makes
    // the comparison fail with a readable message instead of crashing.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    // A refused attempt must leave no trace, neither in the connection string in memory nor in the
    // settings record on disk.
    QCOMPARE(app().db.CurrentConnect, before);
    QCOMPARE(storedConnection(folder), stored);
}

void tst_frmDatabase::unsupportedProviderIsRefused()
{
    ProgramFolder folder;
    // Provider 9 is marked as supported in the table, so the list offers it. The flag decides only
    // what is listed; the window still has to know the type itself, and it does not know 9.
    folder.open()->executeNative(QStringLiteral("INSERT INTO DataProviders (ID, Description, IsSupported) VALUES (9, 'Other', 1)"));
    QCOMPARE(OpenControlDatabase(), 0);
    frmDatabase window;
    // The refusal comes from the choice itself, before any attempt to connect. The selection is
    // then dropped to -1, so the refused provider cannot stay chosen.
    choose(&window, 9);
    QCOMPARE(folder.dialogs().shown.size(), 1);
    QCOMPARE(folder.dialogs().shown[0].text,
             QStringLiteral("The selected Database Type is not currently supported\nPlease make another selection"));
    QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Information);
    QCOMPARE(providers(&window)->currentIndex(), -1);
}

// The dialog offers the files the local provider opens, and Cancel leaves the
// location empty.
void tst_frmDatabase::browseOffersCatalogueFiles()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    // No provider is chosen in this test: browse works with the one that the window selects while
    // loading.
    frmDatabase window;
    struct Recording : ScriptedDialogs
    {
        QList<FileDialogRequest> requests;
        QString fileName(const FileDialogRequest &request) override
        {
            // Keeps each request for the checks below, then lets the base class give the next
            // scripted answer, so the window sees ordinary dialog behaviour.
            requests << request;
            return ScriptedDialogs::fileName(request);
        }
    };
    auto recording = std::make_unique<Recording>();
    // setDialogs takes over the object, so a plain pointer is kept for reading the requests
    // afterwards. It is valid only as long as these dialogs stay installed.
    Recording *dialogs = recording.get();
    // One answer for each call of browse: first the catalogue file, then an empty name, which is
    // what a cancelled dialog returns.
    dialogs->fileNames = {folder.databaseFile(), QString()};
    setDialogs(std::move(recording));
    window.browse();
    QCOMPARE(field(&window, "txtDataSource")->text(), folder.databaseFile());
    QCOMPARE(dialogs->requests.size(), 1);
    QCOMPARE(dialogs->requests[0].title, QStringLiteral("Open a Database"));
    // The filter is a chain of description and pattern pairs separated by bars. Only the first
    // pair is fixed here, so further file types may follow it.
    QVERIFY2(dialogs->requests[0].filter.startsWith(QLatin1String("Catalogue Files (*.cfg)|*.cfg|")), qPrintable(dialogs->requests[0].filter));
    QCOMPARE(dialogs->requests[0].fileName, QStringLiteral("Kelvane.cfg"));
    QVERIFY(!control<QLabel>(&window, "lblNote")->text().isEmpty());
    // The field still holds the path from the first call, so an empty text afterwards shows that
    // Cancel clears the location and does not merely leave it alone.
    window.browse();
    QVERIFY(field(&window, "txtDataSource")->text().isEmpty());
}

// A copy of the catalogue in another folder: the connection opens, the
// settings record keeps it, the window unloads.
void tst_frmDatabase::connectsToAnotherFile()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    QTemporaryDir other;
    const QString copy = other.filePath(QStringLiteral("Shared.cfg"));
    QVERIFY(QFile::copy(folder.databaseFile(), copy));
    // The window is created on the heap and watched by a QPointer, since it may delete itself when
    // it unloads. The pointer then reads as null instead of dangling.
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 2);
    field(window, "txtDataSource")->setText(copy);
    // The copy keeps the password of the catalogue it was made from, and it lies outside the
    // program's folder, so here the password is typed in.
    field(window, "txtPassword")->setText(folder.password());
    window->makeConnection();
    QVERIFY(folder.dialogs().shown.isEmpty());
    QVERIFY(unloaded(window));
    QCOMPARE(app().db.DatabasePath, copy);
    QCOMPARE(app().db.CurrentProvider, 2);
    QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
    // Only the Data Source part is compared, because the stored string has other parts that this
    // test makes no claim about.
    QCOMPARE(connectionValue(storedConnection(folder), QStringLiteral("Data Source")), copy);
    // The working connection was opened on the copy inside the temporary folder, so the shared
    // connections are released before that folder is removed at the end of the scope.
    Connection::releaseSharedConnections();
}

void tst_frmDatabase::failedConnectionKeepsThePrevious_data()
{
    // The value goes straight to leave(): false stands for the CANCEL button, true for closing by
    // the window's frame.
    QTest::addColumn<bool>("byFrame");
    QTest::newRow("CANCEL") << false;
    QTest::newRow("window frame") << true;
}

// A file that does not open: the retry question, then the previous connection
// string is back, the previous database still open and working, the settings
// record unchanged; leaving by CANCEL or by the window's frame reopens the
// previous database and unloads the window.
void tst_frmDatabase::failedConnectionKeepsThePrevious()
{
    QFETCH(bool, byFrame);
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    // Opens the previous database for real, so that there is a working connection to fall back to
    // when the new one fails.
    QCOMPARE(rtnOpenNetworkDatabase(), 0);
    const QString previous = app().db.CurrentConnect;
    const QString stored = storedConnection(folder);
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 2);
    field(window, "txtDataSource")->setText(folder.file(QStringLiteral("missing.cfg")));
    // OK at the retry question keeps the program running. CANCEL would end it, which is the case
    // of endingAfterFailedConnectionKeepsTheSettings.
    folder.dialogs().answers = {Msg::AnswerOk};
    window->makeConnection();
    QCOMPARE(folder.dialogs().shown.size(), 1);
    QVERIFY(folder.dialogs().shown[0].text.endsWith(QLatin1String("Respond 'OK' to try again, or 'CANCEL' to exit program")));
    QVERIFY(window && window->isVisible());
    QCOMPARE(app().db.CurrentConnect, previous);
    QCOMPARE(window->savedConnect(), previous);
    QCOMPARE(storedConnection(folder), stored);
    QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
    QCOMPARE(app().db.DbConnection->connectionString(), previous);
    // An open flag alone does not prove that the connection works, so a query is run through it.
    // The test catalogue has 193 resistor rows.
    QCOMPARE(WorkingDatabase().openRecordset(QStringLiteral("SELECT COUNT(*) FROM Resistors")).field(0).toInt(), 193);

    QVERIFY(window->leave(byFrame));
    QVERIFY(unloaded(window));
    // The count is still one, the retry question from before: going back to the previous database
    // succeeds without a further message.
    QCOMPARE(folder.dialogs().shown.size(), 1);
    QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
    QCOMPARE(app().db.DbConnection->connectionString(), previous);
}

// The user ends the program at the retry question of a failed connection:
// the settings record still holds the connection that worked, so the next
// start opens it.
void tst_frmDatabase::endingAfterFailedConnectionKeepsTheSettings()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    QCOMPARE(rtnOpenNetworkDatabase(), 0);
    const QString stored = storedConnection(folder);
    // The provider number is stored beside the connection string. Both are noted, because a new
    // number next to the old string would not describe the same database.
    const int provider = folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("ProviderIndex")).toInt();
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 2);
    field(window, "txtDataSource")->setText(folder.file(QStringLiteral("missing.cfg")));
    folder.dialogs().answers = {Msg::AnswerCancel};
    // CANCEL ends the program from inside makeConnection. endsProgram runs the call and reports
    // whether that ending was asked for, so the test itself can go on to read the settings.
    QVERIFY(endsProgram([&] { window->makeConnection(); }));
    QCOMPARE(storedConnection(folder), stored);
    QCOMPARE(folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("ProviderIndex")).toInt(), provider);
    delete window;
}

// The program's own catalogue is chosen again by its file alone: the user
// need not know the password it is kept with.
void tst_frmDatabase::ownCatalogueNeedsNoPassword()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    QTemporaryDir other;
    const QString copy = other.filePath(QStringLiteral("Shared.cfg"));
    QVERIFY(QFile::copy(folder.databaseFile(), copy));
    // The program first works on a copy in another folder, so that choosing its own catalogue
    // afterwards is a real change of database and not a reopening of the current one.
    app().db.CurrentConnect = BuildConnectionString(2, copy, folder.password(), {}, {});
    QCOMPARE(rtnOpenConnection(), 0L);
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 2);
    field(window, "txtDataSource")->setText(folder.databaseFile());
    // The password field has been left empty on purpose: the window has to supply the password for
    // this one file.
    window->makeConnection();
    // QVERIFY2 evaluates its description even when the check passes, so shown[0] must not be
    // touched while the list is empty.
    QVERIFY2(folder.dialogs().shown.isEmpty(), folder.dialogs().shown.isEmpty() ? "" : qPrintable(folder.dialogs().shown[0].text));
    QVERIFY(unloaded(window));
    // In memory the path is complete, while the stored string, checked below, holds the bare file
    // name.
    QCOMPARE(app().db.DatabasePath, folder.databaseFile());
    QCOMPARE(WorkingDatabase().openRecordset(QStringLiteral("SELECT COUNT(*) FROM Resistors")).field(0).toInt(), 193);
    // Stored without the password, as the catalogue beside the program always is.
    QCOMPARE(connectionValue(storedConnection(folder), QStringLiteral("Data Source")), QStringLiteral("Kelvane.cfg"));
    Connection::releaseSharedConnections();
}

// The previous database has gone too: the window says so and stays; closed
// by its frame it closes after the message all the same.
void tst_frmDatabase::previousDatabaseGoneTooStays()
{
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    // The connection to return to names a file that does not exist, so both the new attempt and
    // the way back fail.
    app().db.CurrentConnect = BuildConnectionString(2, folder.file(QStringLiteral("gone.cfg")), folder.password(), {}, {});
    choose(window, 2);
    field(window, "txtDataSource")->setText(folder.file(QStringLiteral("missing.cfg")));
    // Sets the answer for every message without a scripted one, so the test does not depend on how
    // many questions the two failures raise.
    folder.dialogs().otherwise = Msg::AnswerOk;
    window->makeConnection();
    // leave returns whether the window may go. After CANCEL it stays, so the user can still enter
    // a working location; closing by the frame, tried below, is let through although no database
    // was opened.
    QVERIFY(!window->leave(false));
    QVERIFY(window && window->isVisible());
    QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("You must specify a valid database location"));
    QCOMPARE(folder.dialogs().shown.last().title, app().program.ProgramTitle);
    QVERIFY(window->leave(true));
    QVERIFY(unloaded(window));
    QVERIFY(folder.endings.isEmpty());
}

// A real shared database: the socket path as the server name.
void tst_frmDatabase::connectsToMariaDb()
{
    // Skips the test when there is no server, and so has to come before ServerDatabase, which
    // needs one.
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    const QString connect = server.connectString();
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 5);
    field(window, "txtDataSource")->setText(server.name());
    // The fields are filled from the parts of the test server's own connection string, so the
    // window has to put an equivalent string together again from what a user would type.
    field(window, "txtServer")->setText(connectionValue(connect, QStringLiteral("SOCKET")));
    field(window, "txtLoginID")->setText(connectionValue(connect, QStringLiteral("UID")));
    field(window, "txtPassword")->setText(connectionValue(connect, QStringLiteral("PWD")));
    window->makeConnection();
    QVERIFY2(folder.dialogs().shown.isEmpty(), folder.dialogs().shown.isEmpty() ? "" : qPrintable(folder.dialogs().shown[0].text));
    QVERIFY(unloaded(window));
    QCOMPARE(app().db.DbType, 5);
    QCOMPARE(app().db.DatabasePath, server.name());
    QCOMPARE(app().db.DatabaseVersion, QStringLiteral("1.00.0000"));
    // The statement is written in the program's own style and passed through CleanSQL first, so
    // the query tests that conversion against the server as well as the connection.
    Recordset rs = WorkingDatabase().openRecordset(
        CleanSQL(QStringLiteral("SELECT COUNT (ReportName) as RCNT FROM REPORTS WHERE ReportForm = 'MainMenu' AND IsActive = TRUE")));
    QCOMPARE(rs.field(0).toInt(), 3);
}

// Two program folders point at the same shared database, one after the
// other: each keeps its own settings row with the connection, and the shared
// database's rows stay as they were.
void tst_frmDatabase::twoFoldersShareOneServerDatabase()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    const QString connect = server.connectString();
    // Does for one folder what connectsToMariaDb does step by step. The checks return from the
    // lambda only, so a failure in here does not stop the test at the call.
    const auto pointAtServer = [&](ProgramFolder &folder) {
        QCOMPARE(OpenControlDatabase(), 0);
        QPointer<frmDatabase> window = new frmDatabase;
        window->show();
        choose(window, 5);
        field(window, "txtDataSource")->setText(server.name());
        field(window, "txtServer")->setText(connectionValue(connect, QStringLiteral("SOCKET")));
        field(window, "txtLoginID")->setText(connectionValue(connect, QStringLiteral("UID")));
        field(window, "txtPassword")->setText(connectionValue(connect, QStringLiteral("PWD")));
        window->makeConnection();
        QVERIFY(unloaded(window));
        QVERIFY(folder.dialogs().shown.isEmpty());
    };
    // The first folder is kept alive until the end, because its settings are read again after the
    // second one has connected.
    auto first = std::make_unique<ProgramFolder>();
    pointAtServer(*first);
    // Noted before the second folder exists, so the comparison further down shows whether the
    // second connection changed the first folder's record.
    const QString firstStored = storedConnection(*first);
    ProgramFolder second;
    pointAtServer(second);
    QCOMPARE(app().db.DbType, 5);
    for (const ProgramFolder *folder : {first.get(), &second}) {
        const QString stored = storedConnection(*folder);
        QCOMPARE(connectionValue(stored, QStringLiteral("DATABASE")), server.name());
        Recordset row = folder->open()->openRecordset(QStringLiteral("INIFile"));
        QCOMPARE(row.field(QStringLiteral("ProviderIndex")).toInt(), 5);
        QCOMPARE(row.field(QStringLiteral("ProgramName")).toString(), QStringLiteral("Kelvane"));
    }
    QCOMPARE(storedConnection(*first), firstStored);
    // Reads the settings table of the server itself. It must still have its single row with an
    // empty dbConnect: each folder writes its connection to its own file, never to the shared
    // database.
    Recordset shared = server.open()->openRecordset(QStringLiteral("SELECT ID, ProgramName, Version, dbConnect FROM INIFile"));
    QCOMPARE(shared.recordCount(), 1L);
    QCOMPARE(shared.field(QStringLiteral("Version")).toString(), QStringLiteral("1.00.0000"));
    QVERIFY(shared.field(QStringLiteral("dbConnect")).isNull());
}

void tst_frmDatabase::wrongLoginNeverShowsThePassword_data()
{
    // Names the one entry that is made wrong. The other entries keep their usual values, so each
    // row tests a single cause of failure.
    QTest::addColumn<QString>("what");
    QTest::newRow("wrong password") << "password";
    QTest::newRow("unknown host") << "host";
    QTest::newRow("unknown database") << "database";
}

// Each failure gives the driver's reason with the retry question; the
// password appears nowhere, neither in the messages nor in the log.
void tst_frmDatabase::wrongLoginNeverShowsThePassword()
{
    KV_REQUIRE_MARIADB();
    QFETCH(QString, what);
    ProgramFolder folder;
    QCOMPARE(OpenControlDatabase(), 0);
    const QString connect = ServerDatabase::serverConnectString();
    // In the first row the wrong password is the one searched for later; in the other rows it is
    // the server's real one. Either way it is the text that was typed into the window.
    const QString password = what == QLatin1String("password") ? QStringLiteral("Wr0ng-Secret") : connectionValue(connect, QStringLiteral("PWD"));
    QPointer<frmDatabase> window = new frmDatabase;
    window->show();
    choose(window, 5);
    field(window, "txtDataSource")->setText(what == QLatin1String("database") ? QStringLiteral("kelvane_nowhere") : QStringLiteral("kelvane"));
    // The ending .invalid is reserved and never resolves, so the unknown host fails in every
    // network.
    field(window, "txtServer")->setText(what == QLatin1String("host") ? QStringLiteral("no-such-host.invalid")
                                                                        : connectionValue(connect, QStringLiteral("SOCKET")));
    field(window, "txtLoginID")->setText(connectionValue(connect, QStringLiteral("UID")));
    field(window, "txtPassword")->setText(password);
    folder.dialogs().answers = {Msg::AnswerOk};
    window->makeConnection();
    QCOMPARE(folder.dialogs().shown.size(), 1);
    const QString text = folder.dialogs().shown[0].text;
    QVERIFY2(text.endsWith(QLatin1String("Respond 'OK' to try again, or 'CANCEL' to exit program")), qPrintable(text));
    // The closing sentence has 54 characters, so a text longer than 60 must have something in
    // front of it.
    QVERIFY2(text.size() > 60, qPrintable(text));  // the driver's reason comes first
    QVERIFY2(!text.contains(password), qPrintable(text));
    QVERIFY(window && window->isVisible());
    QVERIFY(!storedConnection(folder).contains(password));
    // The log is read as well as the message, since a driver's error text could carry the
    // connection string into either.
    const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
    QVERIFY(!log.contains(password));
}

QTEST_MAIN(tst_frmDatabase)
#include "tst_frmDatabase.moc"
