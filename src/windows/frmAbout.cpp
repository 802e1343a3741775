/*
 * Builds and shows the About window, and keeps the texts in free functions that work without it.
 * The constructor does all the filling: controls and handlers are set up first, outside the error
 * boundary, so the window can be used and closed even when gathering the facts fails. Inside the
 * boundary it collects an AboutFacts, turns it into text and fills the boxes, and the size and
 * position are settled last, once the contents are known. The buttons then lead to the licence
 * text and to the desktop's system information program.
 */
#include "windows/frmAbout.h"

#include "BuildSettings.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "forms/FieldState.h"
#include "forms/Help.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "ui_frmAbout.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>

namespace kv {

namespace {

// The system information programs of the common desktops, in the order they
// are looked for.
const char *const SystemInformationPrograms[] = {"kinfocenter", "hardinfo2", "hardinfo", "gnome-system-monitor", "xfce4-taskmanager"};

// The window's page of the help book.
constexpr int AboutHelpTopic = 2700;

const char *const UnavailableText = "System Information Is Unavailable At This Time";

const char *const WarningText =
    "Warning: this computer program is protected by copyright law and international treaties. "
    "Unauthorised reproduction or distribution of this program, or any part of it, may result in "
    "severe civil and criminal penalties, and will be prosecuted to the maximum extent possible under the law.";

}  // namespace

// Everything comes from `facts`, with no look at the program's state, so the caller must have
// filled each member; an empty one leaves its label with nothing behind it.
QString AboutText(const AboutFacts &facts)
{
    // The database's version is what it records; no date of its last change is
    // known, so none is claimed.
    return facts.programName + QStringLiteral(" - ") + facts.programTitle + QLatin1Char('\n') + QStringLiteral("Version ") + facts.version
           + QStringLiteral(" (") + facts.buildDate + QStringLiteral(")") + QLatin1Char('\n') + QStringLiteral("Database version: ")
           + facts.databaseVersion + QLatin1Char('\n') + QStringLiteral("Database location:     ") + facts.databasePath;
}

QString AboutCopyrightText(const QString &copyright, const QString &companyText)
{
    // Works on a copy, as QString::replace changes the string it is called on. "A; B" becomes two
    // lines, and the two closing line breaks end the last of them and add the empty line.
    QString text = QString(copyright).replace(QStringLiteral("; "), QStringLiteral("\n")) + QStringLiteral("\n\n");
    // Has to run before the loop, since CompanyLine reads what this call stores.
    SetCompanyInfo(companyText);
    for (int line = 1; line <= 5; ++line)
        text += CompanyLine(line) + QLatin1Char('\n');
    return text;
}

QString SystemInformationProgram(const QStringList &searchPaths)
{
    for (const char *name : SystemInformationPrograms) {
        // findExecutable gives the full path of the program, which StartSysInfo can start as it
        // is. The order of the table decides: with both hardinfo2 and hardinfo installed,
        // hardinfo2 is taken.
        const QString program = QStandardPaths::findExecutable(QLatin1String(name), searchPaths);
        if (!program.isEmpty())
            return program;
    }
    return {};
}

void ShowAbout(QWidget *caller, bool modal)
{
    // The parent is the caller's top-level window, so a caller that is just a button or field
    // still puts the dialog over the whole window. Without a caller the window has no parent.
    auto *window = new frmAbout(caller ? caller->window() : nullptr);
    if (!modal) {
        window->show();
        return;
    }
    ShowModalWindow(window);
}

frmAbout::frmAbout(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    // A fixed border without minimise and maximise boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The text boxes on the button-face colour.
    for (QPlainTextEdit *box : {ui->txtAbout, ui->txtCopyright}) {
        QPalette palette = box->palette();
        // The colour is read from the box's own palette and so follows the desktop's theme.
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        box->setPalette(palette);
    }
    ui->lblWarning->setText(QLatin1String(WarningText));
    handle(ui->cmdOkay, &QPushButton::clicked, "cmdOkay_Click", [this] { unload(); });
    handle(ui->cmdEULA, &QPushButton::clicked, "cmdEULA_Click", [this] { viewLicence(); });
    handle(ui->cmdSystem, &QPushButton::clicked, "cmdSystem_Click", [this] { StartSysInfo(); });
    pressOnEnter(ui->cmdOkay);
    pressOnEnter(ui->cmdEULA);
    pressOnEnter(ui->cmdSystem);
    wireStandardMenus();
    SetHelpTopic(this, AboutHelpTopic);

    // Whatever fails ends the load; what was filled stays.
    ErrorBoundary(IgnoreError, [this] {
        const ProgramValues &p = app().program;
        setWindowTitle(QStringLiteral("About ") + p.ProgramTitle);
        // The device pixel ratio keeps the 64 by 64 picture sharp on scaled screens.
        ui->Picture1->setPixmap(QIcon(QStringLiteral(":/pictures/ProgramIcon.svg")).pixmap(QSize(64, 64), devicePixelRatioF()));
        const QString programFile = FindFile(p.ProgramFolder, p.ProgramName);
        // The build date below is read from this file. If it is missing the load ends here, with
        // title and picture set but the text boxes and the files folder not filled.
        if (!QFileInfo::exists(programFile))
            throw AppError(err::FileNotFound, QStringLiteral("File not found"));
        AboutFacts facts;
        facts.programName = p.ProgramName;
        facts.programTitle = p.ProgramTitle;
        facts.version = VersionText(build::VersionMajor, build::VersionMinor, build::VersionRevision);
        facts.buildDate = FormatDateTime(QFileInfo(programFile).lastModified(), QStringLiteral("MM/DD/YYYY"));
        facts.databaseVersion = app().db.DatabaseVersion;
        facts.databasePath = app().db.DatabasePath;
        ui->txtAbout->setPlainText(AboutText(facts));
        ui->lblFilesFolder->setText(QStringLiteral("Files folder: ") + WrittenFilesFolder());
        ui->txtCopyright->setPlainText(AboutCopyrightText(QString::fromUtf8(build::CopyrightText), QString::fromUtf8(build::CompanyText)));
        // viewLicence opens this same file, so the button shows only when it is there.
        ui->cmdEULA->setVisible(FileExists(p.ProgramFolder, QStringLiteral("License.txt")));
    });
    // Sizing follows the filling, so the window fits its texts before the size is fixed.
    adjustSize();
    setFixedSize(size());
    // The available area leaves out panels and taskbars. rect().center() is measured from the
    // window's own corner, so the difference is the new top left: an area centred on (959, 539)
    // and a window of 400 by 300, centred on (199, 149), give (760, 390).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmAbout::~frmAbout() = default;

void frmAbout::userClose()
{
    unload();
}

void frmAbout::viewLicence()
{
    // The program's own text window, so the licence shows whatever the desktop
    // keeps for text files.
    ShowTextFile(QStringLiteral("License Agreement"), FindFile(app().program.ProgramFolder, QStringLiteral("License.txt")));
}

void frmAbout::StartSysInfo()
{
    const QString program = SystemInformationProgram();
    // The search result is tested first, so nothing is started with an empty name. Not found and
    // not startable end in the same message.
    if (program.isEmpty() || !shell().startDetached(program, {}))
        MsgBox(QLatin1String(UnavailableText), Msg::Information, app().program.ProgramTitle);
}

}  // namespace kv
