/*
 * Lets the user pick a provider, say where its database is, and connect to it. The constructor
 * wires the controls, then LoadFields shows the connection in use and has providerSelected fit the
 * fields to its provider, whose number is kept in m_providerType for the checks in makeConnection.
 * m_savedConnect is the shared thread between connecting and leaving: it holds the previous
 * connect text during an attempt and keeps it after a failed one, which makes leave open the
 * earlier connection again before the window goes. DatabasePath and CurrentProvider change only
 * after SetDatabaseConnection has returned 0.
 */
#include "windows/dbadmin/frmDatabase.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/WorkingConnection.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldState.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "ui_frmDatabase.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

namespace kv {

namespace {

// What the local provider opens: the program's own encrypted catalogue file
// (made by kelvane-db), not an Access file.
const char *LocalFileNote =
    "The local database is an encrypted catalogue file (.cfg) made with kelvane-db; "
    "Access files (.mdb) cannot be opened.";
// Shown for provider 5 only; for providers 3 and 4 the note is empty and its label hidden.
const char *ServerNote =
    "Server Name: the server's host name. For a server on this computer the path of its socket file "
    "may be given instead.";

// Providers 1 and 2 open a file: they get the Browse button, have no server field and cannot do
// without a data source.
bool isLocalProvider(int provider) { return provider == 1 || provider == 2; }

}  // namespace

frmDatabase::frmDatabase(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmDatabase>())
{
    Guarded(QStringLiteral("frmDatabase:Form_Load"), [this] {
        ui->setupUi(this);
        beginLoad(QStringLiteral("Select Database"), 0);
        wireTypeAhead(ui->cboDataProvider, QStringLiteral("Select a Provider Name from the List"), OnFocus::StatusOnly);
        wireField(ui->txtDataSource, QStringLiteral("Enter the Database Name (and location as necessary)"));
        wireField(ui->txtLoginID, QStringLiteral("Enter the User Login ID, if any"));
        wireField(ui->txtPassword, QStringLiteral("Enter the User Password, if any"));
        wireField(ui->txtServer, QStringLiteral("Enter the Server Name"));
        pressOnEnter(ui->cmdBrowse);
        pressOnEnter(ui->cmdBuildConnection);
        pressOnEnter(ui->cmdReturn);
        wireStandardMenus();
        // No provider is chosen yet, so the parts that depend on one start hidden. This has to
        // precede LoadFields, whose call of providerSelected may show them again.
        ui->cmdBrowse->setVisible(false);
        ui->lblServer->setVisible(false);
        ui->txtServer->setVisible(false);
        SetBackColor(ui->txtLoginID, app().program.HighlightBackColor);
        SetBackColor(ui->txtPassword, app().program.HighlightBackColor);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex.
        // Code that selects an entry itself must therefore call providerSelected, as LoadFields
        // does.
        handle(ui->cboDataProvider, &QComboBox::activated, "cboDataProvider_Click", [this] { providerSelected(); });
        handle(ui->cmdBrowse, &QPushButton::clicked, "cmdBrowse_Click", [this] { browse(); });
        handle(ui->cmdBuildConnection, &QPushButton::clicked, "cmdBuildConnection_Click", [this] { makeConnection(); });
        handle(ui->cmdReturn, &QPushButton::clicked, "cmdReturn_Click", [this] { leave(false); });
        LoadFields();
        endLoad();
    });
}

frmDatabase::~frmDatabase() = default;

void frmDatabase::LoadFields()
{
    Guarded(QStringLiteral("frmDatabase:LoadFields"), [this] {
        const DatabaseState &db = app().db;
        {
            // Clearing and filling move the current index; with the signals blocked nothing
            // listening to the list takes that for a choice.
            const QSignalBlocker quiet(ui->cboDataProvider);
            ui->cboDataProvider->clear();
        }
        Recordset rs = OpenControlDatabaseHandle().openRecordset(QStringLiteral("SELECT ID, Description FROM DataProviders ")
                                                                 + QStringLiteral("WHERE IsSupported ")
                                                                 + QStringLiteral("ORDER BY Description"));
        {
            const QSignalBlocker quiet(ui->cboDataProvider);
            for (; !rs.eof(); rs.moveNext()) {
                const QString description = rs.field(QStringLiteral("Description")).toString();
                // A row without a description would be a blank entry and is left out. The ID
                // travels as the entry's data, which providerSelected and makeConnection read back
                // as the provider number.
                if (!description.isEmpty())
                    ui->cboDataProvider->addItem(description, rs.field(QStringLiteral("ID")).toInt());
            }
            // Adding the first entry to an empty combo box selects it; -1 takes that back, so no
            // provider appears chosen unless it is the one in use.
            ui->cboDataProvider->setCurrentIndex(-1);
        }
        rs.close();
        // The provider comes before the texts below: on the first load m_providerType is still 0,
        // so providerSelected sees a change and empties all four fields.
        if (SetComboElement(ui->cboDataProvider, db.CurrentProvider, 0) == 0 && ui->cboDataProvider->currentIndex() >= 0)
            providerSelected();
        ui->txtDataSource->setText(db.DatabasePath);
        // A server on this computer reached through its socket shows the socket's path.
        const QString socket = ParseDBConnect(db.CurrentConnect, QStringLiteral("Socket="));
        ui->txtServer->setText(socket.isEmpty() ? ParseDBConnect(db.CurrentConnect, QStringLiteral("Server=")) : socket);
        ui->txtLoginID->setText(ParseDBConnect(db.CurrentConnect, QStringLiteral("UID=")));
        // The password is never filled in.
        ui->txtPassword->clear();
        const bool one = ui->cboDataProvider->count() == 1;
        // The only provider is chosen for the user when the connection in use did not select it.
        // If its number differs from m_providerType, providerSelected also empties the texts
        // filled in above, which belong to another provider.
        if (one && ui->cboDataProvider->currentIndex() != 0) {
            ui->cboDataProvider->setCurrentIndex(0);
            providerSelected();
        }
        // With a single provider there is nothing to choose, so the list goes and
        // focusListOrLocation uses the location field instead.
        ui->cboDataProvider->setVisible(!one);
        ui->lblDataProvider->setVisible(!one);
    });
}

void frmDatabase::providerSelected()
{
    // An empty selection counts as 0 and so ends in the refusal below.
    const int t = ui->cboDataProvider->currentIndex() < 0 ? 0 : ui->cboDataProvider->currentData().toInt();
    // Picking the same provider again keeps what was typed. A change, say from 1 to 5, empties the
    // fields, since a file path or login of one provider means nothing to the other.
    if (t != m_providerType) {
        for (QLineEdit *field : {ui->txtDataSource, ui->txtLoginID, ui->txtPassword, ui->txtServer})
            field->clear();
    }
    // Stored even when the number is refused below, so the next supported choice counts as a
    // change and starts with empty fields.
    m_providerType = t;
    if (t < 1 || t > 5) {
        app().program.MsgResponse = MsgBox(QStringLiteral("The selected Database Type is not currently supported") + QLatin1Char('\n')
                                               + QStringLiteral("Please make another selection"),
                                           Msg::Information, app().program.MessageTitle);
        // Back to no selection, which makeConnection refuses with its first check.
        const QSignalBlocker quiet(ui->cboDataProvider);
        ui->cboDataProvider->setCurrentIndex(-1);
        return;
    }
    const bool local = isLocalProvider(t);
    SetBackColor(ui->txtLoginID, local ? app().program.HighlightBackColor : app().program.NormalBackColor);
    // Provider 4 is reached through the server alone and has no data source. So 1 shows data
    // source and Browse, 4 shows the server, and 5 shows data source, server and the note.
    ui->lblDataSource->setVisible(t != 4);
    ui->txtDataSource->setVisible(t != 4);
    ui->lblServer->setVisible(!local);
    ui->txtServer->setVisible(!local);
    ui->cmdBrowse->setVisible(local);
    ui->lblNote->setText(local ? QString::fromLatin1(LocalFileNote) : t == 5 ? QString::fromLatin1(ServerNote) : QString());
    ui->lblNote->setVisible(!ui->lblNote->text().isEmpty());
}

void frmDatabase::browse()
{
    ui->txtDataSource->setText(GetDirectory());
    ui->txtDataSource->setFocus();
    repaint();
}

QString frmDatabase::GetDirectory()
{
    QString chosen;
    // The working folder is noted before the dialog and set again after it, so relative paths
    // elsewhere keep their meaning should the dialog change it.
    const QString current = QDir::currentPath();
    Guarded(QStringLiteral("frmDatabase:GetDirectory"), [&] {
        const QString path = app().db.DatabasePath;
        FileDialogRequest request;
        request.title = QStringLiteral("Open a Database");
        // DatabasePath may name a file or something else. For a file the dialog opens in the
        // folder holding it, so /data/a.cfg gives /data; otherwise the path is passed on as it
        // stands.
        request.folder = QFileInfo(path).isFile() ? QFileInfo(path).absolutePath() : path;
        request.fileName = app().program.ConfigFileName;
        request.filter = QStringLiteral("Catalogue Files (*.cfg)|*.cfg|All Files (*)|*");
        request.defaultSuffix = QStringLiteral("cfg");
        chosen = dialogs().fileName(request);
    });
    QDir::setCurrent(current);
    return chosen;
}

void frmDatabase::focusListOrLocation()
{
    // isVisibleTo asks whether the list would show once the window does, so the answer is right
    // even before the window is on the screen.
    if (ui->cboDataProvider->isVisibleTo(this))
        ui->cboDataProvider->setFocus();
    else
        ui->txtDataSource->setFocus();
}

void frmDatabase::makeConnection()
{
    ProgramValues &p = app().program;
    DatabaseState &db = app().db;
    if (ui->cboDataProvider->currentIndex() < 0) {
        p.MsgResponse = MsgBox(QStringLiteral("You must select a Provider Name"), Msg::Exclamation, p.MessageTitle);
        ui->cboDataProvider->setFocus();
        return;
    }
    // Only provider 3 insists on a server name; 4 and 5 go on without one.
    if (ui->txtServer->text().isEmpty() && m_providerType == 3) {
        p.MsgResponse = MsgBox(QStringLiteral("You must enter a SQL Server Name"), Msg::Exclamation, p.MessageTitle);
        ui->txtServer->setFocus();
        return;
    }
    // Providers 3 and 4 pass with an empty data source; for 4 the field is not even shown.
    if (ui->txtDataSource->text().isEmpty() && (isLocalProvider(m_providerType) || m_providerType == 5)) {
        p.MsgResponse = MsgBox(QStringLiteral("You must enter a Datasource"), Msg::Exclamation, p.MessageTitle);
        ui->txtDataSource->setFocus();
        return;
    }
    // Taken before the attempt, as this is the text a failure puts back.
    m_savedConnect = db.CurrentConnect;
    const int provider = ui->cboDataProvider->currentData().toInt();
    QString database = ui->txtDataSource->text();
    // A failure keeps the connection in use open and the settings record as it was.
    const long r = SetDatabaseConnection(provider, database, ui->txtPassword->text(), ui->txtServer->text(), ui->txtLoginID->text(),
                                         nullptr, 0);
    // The window stays open for another try. m_savedConnect is deliberately not cleared here: it
    // tells leave that the earlier connection must be opened again.
    if (r != 0) {
        db.CurrentConnect = m_savedConnect;
        focusListOrLocation();
        return;
    }
    // Cleared before leave is called, which would otherwise reopen a connection although the new
    // one has just been made.
    m_savedConnect.clear();
    db.DatabasePath = database;
    db.CurrentProvider = provider;
    leave(false);
}

bool frmDatabase::leave(bool fromFrame)
{
    // A return inside the lambda ends only the lambda, so the wish to stay is carried out in this
    // flag. It is set only when reopening reports a failure and the request did not come from the
    // window frame.
    bool stay = false;
    ErrorBoundary(IgnoreError, [&] {
        if (!m_savedConnect.isEmpty()) {
            if (rtnOpenConnection() != 0) {
                MsgBox(QStringLiteral("You must specify a valid database location"), Msg::Exclamation, app().program.ProgramTitle);
                focusListOrLocation();
                stay = !fromFrame;
                return;
            }
            m_savedConnect.clear();
        }
    });
    if (stay)
        return false;
    DefaultCursor();
    unload();
    return true;
}

void frmDatabase::returnToMainMenu() { leave(false); }

void frmDatabase::userClose() { leave(true); }

void ShowDatabaseWindow(QWidget *parent)
{
    ShowModalWindow(new frmDatabase(parent));
}

namespace {

class DatabaseWindowChooser : public DatabaseChooser
{
public:
    bool canChoose() const override { return true; }
    void choose() override { ShowDatabaseWindow(); }
};

}  // namespace

void InstallDatabaseWindow()
{
    // Static, because app().installed keeps the bare pointer for the rest of the run; a second
    // call installs the same object again.
    static DatabaseWindowChooser chooser;
    app().installed.databaseChooser = &chooser;
}

}  // namespace kv
