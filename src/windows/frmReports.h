// The report menu: the reports the calling window offers, the calendars of the
// chosen report's date range, and the ways out to the printer, the screen, a
// PDF file or a text file. Opened modally by ShowReportMenu.
#pragma once

#include "core/ReportDates.h"
#include "forms/FormWindow.h"

#include <QHash>
#include <memory>

class QAction;
class QCalendarWidget;

namespace Ui {
class frmReports;
}

namespace kv {

// Opens the report menu of the window `formName` modally over `caller`:
// true once the user has left it, false when the window has no reports (the
// user is told so) or the menu could not open.
bool ShowReportMenu(const QString &formName, QWidget *caller = nullptr);

class frmReports : public FormWindow
{
    Q_OBJECT

public:
    explicit frmReports(QWidget *parent = nullptr);
    ~frmReports() override;

    // The window unloaded itself while loading (no reports for the calling window).
    bool unloadedAtLoad() const { return m_unloadedAtLoad; }

    // What the report table says of each report number.
    struct ReportFlag
    {
        short dateUse = 0;    // 1 start date + 2 end date
        short dateRange = 0;  // the date-range code
    };

    void SetReportToolbar();
    bool LoadReportList();
    void RunReport();
    // Shows or hides a calendar with its label; false for any other control.
    bool ShowCalendar(QWidget *calendar, bool visible);
    QDate GetCalendarDate(const QCalendarWidget *calendar) const;
    void SetCalendarDates(int dateRange);
    void ResetCalendarDates();

    short currentReport() const { return CurrentReport; }
    bool usesUserLevel() const { return UseUserLevel; }
    bool expanded() const { return m_expanded; }
    // The two heights of the window, in pixels.
    static int collapsedHeight();
    static int expandedHeight();

protected:
    void returnToMainMenu() override;
    void showAbout() override;
    bool event(QEvent *event) override;

private:
    void selectReport();
    void output(short mode, const QString &statusText);
    void setOutputEnabled(bool enabled);
    void setCalendar(QCalendarWidget *calendar, const QDate &date);
    CalendarDates calendarDates() const;
    void setCalendarDates(const CalendarDates &dates);
    void collapse();
    void expand();
    ReportFlag flagsOf(int reportNumber) const;

    std::unique_ptr<Ui::frmReports> ui;
    QHash<int, ReportFlag> ReportFlags;
    short CurrentReport = -1;
    bool UseUserLevel = false;
    QString ListFormName;
    bool m_unloadedAtLoad = false;
    bool m_filling = false;
    bool m_expanded = false;
};

}  // namespace kv
