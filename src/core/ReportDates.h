// The date ranges of the report menu: the fiscal year of the settings row, the
// dates each date-range code gives, and the words and labels that go with them.
// Dates are date values throughout; weeks start on Monday.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

// The first day of the fiscal year that holds `date`: the 1st of the settings
// row's FYStartMonth in that year, or in the year before when `date` lies
// before that month. Without an FYStartMonth column, 1 January of the year.
QDate GetFYStartDate(const QDate &date);

// The same as month/01/year text ("07/01/2023").
QString FYStartDateText(const QDate &date);

// The dates shown on the start and end calendars.
struct CalendarDates
{
    QDate start;
    QDate end;
    bool operator==(const CalendarDates &) const = default;
};

// The first date the report menu ever offers (1 January 1900).
QDate EarliestReportDate();

// The period word of a date-range code: "Date", "Week", "Month", "Year",
// "Fiscal Year", or empty.
QString PeriodWord(int dateRange);

// The calendar labels for a date-use code (1 start only, 2 end only, 3 both);
// none for any other code (the labels stay as they are).
struct CalendarLabels
{
    QString start;
    QString end;
};
std::optional<CalendarLabels> CalendarLabelTexts(int dateRange, int dateUse);

// The dates a date-range code sets from `today`; a code without a rule keeps
// `current`.
CalendarDates DateRangeDates(int dateRange, const QDate &today, const CalendarDates &current);

// The dates prepared before DateRangeDates when a report is selected: they
// decide the dates of the codes DateRangeDates leaves alone.
CalendarDates ResetDates(int dateRange, int dateUse, bool startShown, const CalendarDates &current, const QDate &today);

}  // namespace kv
