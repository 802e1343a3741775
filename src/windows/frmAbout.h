// The About window: the program's name, version and build date, the database
// in use, the copyright and company text of the build, a legal warning, the
// licence agreement and the system information program.
#pragma once

#include "forms/FormWindow.h"

#include <QString>
#include <memory>

namespace Ui {
class frmAbout;
}

namespace kv {

// What the program box of the About window shows.
struct AboutFacts
{
    QString programName;
    QString programTitle;
    QString version;          // "1.02.0000"
    QString buildDate;        // MM/DD/YYYY
    QString databaseVersion;  // "2.3.7"
    QString databasePath;
};

// The program and database lines of the About window.
QString AboutText(const AboutFacts &facts);
// The copyright lines ("; " starts a new line), an empty line, then company
// lines 1 to 5 of the company text, each on a line of its own (empty when the
// text has fewer). Sets CompanyShortName and CompanyLines from the company text.
QString AboutCopyrightText(const QString &copyright, const QString &companyText);

// The desktop's system information program: the first of the known ones found
// on the search path (PATH when empty); empty when none is installed.
QString SystemInformationProgram(const QStringList &searchPaths = {});

// Opens the About window over `caller`; modal waits until it is closed.
void ShowAbout(QWidget *caller, bool modal);

class frmAbout : public FormWindow
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // Starts the system information program, or says it is unavailable.
    void StartSysInfo();

protected:
    void userClose() override;

private:
    void viewLicence();

    std::unique_ptr<Ui::frmAbout> ui;
};

}  // namespace kv
