/*
 * Builds the printouts of the zener, amplifier, capacitor and timer windows and hands them to the
 * presenter. Each builder starts from a prepared layout, copies the window's texts into report
 * controls of the same name, fills in what needs converting or composing, and sets the title last.
 * Some captions are composed only while the detail section is formatted, from the texts already
 * stored in the report.
 */
#include "windows/Printouts.h"

#include "calc/Amplifier.h"
#include "calc/CapacitorFormulas.h"
#include "calc/Catalogue.h"
#include "calc/StandardValues.h"
#include "core/NumberFormat.h"
#include "reports/Report.h"
#include "reports/ReportPresenter.h"
#include "reports/StandardReport.h"
#include "windows/frmCapCalc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace kv {

namespace {

// The text of the window's text box `name`, or empty text when it has none.
QString fieldText(const QWidget &window, const QString &name)
{
    // The search goes by object name through all nested children, so a box inside a frame is found
    // too. A misspelt name gives empty text rather than an error.
    const auto *field = window.findChild<QLineEdit *>(name);
    return field ? field->text() : QString();
}

// A fresh, prepared instance of a printout layout with the events every
// printout shares: the company logo at the start, the page number in the footer.
std::shared_ptr<Report> newPrintout(const QString &layout)
{
    // The layout is prepared before its controls are touched and before the events are set;
    // callers then add their own onDetailFormat if they need one.
    auto report = std::make_shared<Report>(layout);
    PrepareReport(*report, 720, 720);
    report->control(QStringLiteral("lblReportPeriod")).setCaption(QString());
    report->onReportStart = LoadCompanyLogo;
    report->onPageFooterFormat = ShowPageNumber;
    return report;
}

// Each report field of `names` gets the text of the window's field of the same name.
void copyFields(Report &report, const QWidget &window, const QStringList &names)
{
    // One name serves both sides, so renaming a text box in a window means renaming the control in
    // the report layout as well.
    for (const QString &name : names)
        report.control(name).text = fieldText(window, name);
}

// The header and footer texts from the window's title.
std::shared_ptr<Report> titled(std::shared_ptr<Report> report, const QWidget &window)
{
    // The same report is handed back, which lets each builder end with this call.
    SetReportTitle(*report, window.windowTitle());
    return report;
}

}  // namespace

std::shared_ptr<Report> ZenerPrintout(QWidget &window)
{
    auto report = newPrintout(QStringLiteral("rptZener01"));
    // These texts are a snapshot: later changes in the window do not reach the report. The
    // captions below are composed from them.
    copyFields(*report, window,
               {QStringLiteral("txtC1"), QStringLiteral("txtC1WVDC"), QStringLiteral("txtR1"), QStringLiteral("txtR1Watts"),
                QStringLiteral("txtVcc"), QStringLiteral("txtVz"), QStringLiteral("txtImax")});
    // The zener's wattage is not copied: it is read from the window while the
    // detail is formatted, and is empty once the window has closed.
    report->onDetailFormat = [zenerWindow = QPointer<QWidget>(&window)](Report &r) {
        // Reads from the report passed to the event, not from a captured pointer; a shared pointer
        // to the report held in its own handler would keep it alive for ever.
        const auto text = [&r](const char *name) { return r.control(QLatin1String(name)).text; };
        // With "10" in txtC1 and "25" in txtC1WVDC the caption reads "10 MFD @ 25 WVDC".
        r.control(QStringLiteral("lblC1")).setCaption(text("txtC1") + QStringLiteral(" MFD @ ") + text("txtC1WVDC") + QStringLiteral(" WVDC"));
        r.control(QStringLiteral("lblR1")).setCaption(text("txtR1") + QStringLiteral(" Ohms @ ") + text("txtR1Watts") + QStringLiteral(" Watts"));
        r.control(QStringLiteral("lblVcc")).setCaption(text("txtVcc") + QStringLiteral(" Volts"));
        r.control(QStringLiteral("lblVz")).setCaption(text("txtVz") + QStringLiteral(" Volts @ ") + text("txtImax") + QStringLiteral(" Milliamps"));
        // The QPointer turns null when the window is destroyed, so this test must come before the
        // window is used.
        const QString wattage = zenerWindow ? fieldText(*zenerWindow, QStringLiteral("txtWz")) : QString();
        // The zener voltage appears in two captions: with the current in lblVz, and here with the
        // wattage.
        r.control(QStringLiteral("lblD1")).setCaption(text("txtVz") + QStringLiteral(" Volts @ ") + wattage + QStringLiteral(" Milliwatts"));
    };
    return titled(report, window);
}

std::shared_ptr<Report> AmplifierPrintout(QWidget &window)
{
    auto report = newPrintout(QStringLiteral("rptTransistor01"));
    // Only fields printed as typed are listed. The impedances, the supply voltage and the
    // transistor type are set separately below, because they are converted or do not come from a
    // text box.
    copyFields(*report, window,
               {QStringLiteral("txtBeta"), QStringLiteral("txtC1"), QStringLiteral("txtC2"), QStringLiteral("txtC3"),
                QStringLiteral("txtGain"), QStringLiteral("txtHzLow"), QStringLiteral("txtIc"), QStringLiteral("txtR1"),
                QStringLiteral("txtR2"), QStringLiteral("txtR3"), QStringLiteral("txtR4"), QStringLiteral("txtVb"),
                QStringLiteral("txtVc"), QStringLiteral("txtVe")});
    // The impedances rounded to the nearest catalogue resistor, with their unit.
    for (const QString &name : {QStringLiteral("txtImpedanceIn"), QStringLiteral("txtImpedanceOut")})
        report->control(name).text =
            DbCatalogue().standardResistor(ReadQuantity(fieldText(window, name), AmplifierImpedanceUnit).value_or(0), true).toString();
    // The entry is read as a quantity and formatted again instead of copied. An entry that cannot
    // be read counts as 0, so the report shows the text for 0 volts.
    report->control(QStringLiteral("txtVcc")).text =
        FormatVolts(float(ReadQuantity(fieldText(window, QStringLiteral("txtVcc")), AmplifierVoltageUnit).value_or(0)));
    // The type is a combo box, which fieldText() does not find, as it looks for line edits only.
    const auto *type = window.findChild<QComboBox *>(QStringLiteral("cboTransistorType"));
    report->control(QStringLiteral("txtType")).text = type ? type->currentText() : QString();
    return titled(report, window);
}

// Takes the concrete window class, unlike the other builders, because the schematic's values are
// made from its fieldTexts() and capacitorUnits().
std::shared_ptr<Report> CapacitorPrintout(frmCapCalc &window)
{
    auto report = newPrintout(QStringLiteral("rptCapCalc01"));
    const QStringList fields = {QStringLiteral("txtFrequency"), QStringLiteral("txtC"), QStringLiteral("txtPhaseAngle"),
                                QStringLiteral("txtReactance"), QStringLiteral("txtImpedance"), QStringLiteral("txtResistance"),
                                QStringLiteral("txtDissipationFactor"), QStringLiteral("txtPowerFactor"), QStringLiteral("txtMerit")};
    copyFields(*report, window, fields);
    const auto *units = window.findChild<QComboBox *>(QStringLiteral("cboUnitsFarads_0"));
    // The unit is printed only beside a capacitance: with txtC empty the unit stays empty too,
    // even though the combo box has a selection.
    report->control(QStringLiteral("txtUnits")).text = fieldText(window, QStringLiteral("txtC")).isEmpty() || !units ? QString() : units->currentText();
    // The schematic's values, as the window draws them.
    const QMap<QString, QString> values = CapacitorSchematicValues(window.fieldTexts(), window.capacitorUnits());
    // Pairs a key of the schematic's values with the label that shows it. A key must match the one
    // CapacitorSchematicValues uses, since an unknown key gives an empty caption.
    const std::pair<const char *, const char *> labels[] = {{"F", "lblF"}, {"C", "lblC"}, {"PHASE", "lblPhase"},
                                                            {"XC", "lblXC"}, {"Z", "lblZ"}, {"R", "lblR"}};
    // The captions are set at once and not during formatting, so this report needs nothing from
    // the window later.
    for (const auto &[value, label] : labels)
        report->control(QLatin1String(label)).setCaption(values.value(QLatin1String(value)));
    return titled(report, window);
}

std::shared_ptr<Report> TimerPrintout(QWidget &window)
{
    auto report = newPrintout(QStringLiteral("rptTimer01"));
    copyFields(*report, window,
               {QStringLiteral("txtHz"), QStringLiteral("txtC1"), QStringLiteral("txtR1"), QStringLiteral("txtR2"),
                QStringLiteral("txtDuty"), QStringLiteral("txtTimeHigh"), QStringLiteral("txtTimeLow"),
                QStringLiteral("txtPeriod"), QStringLiteral("txtTolerance")});
    // The supply voltage is a fixed text here; it is not read from the window.
    report->control(QStringLiteral("txtVcc")).text = QStringLiteral("+5V to +15V");
    // Repeats six of the copied fields as captions on the schematic. The handler captures nothing
    // and reads the report's own controls, so it works after the window has closed.
    report->onDetailFormat = [](Report &r) {
        const std::pair<const char *, const char *> onSchematic[] = {
            {"lblC1", "txtC1"}, {"lblPeriod", "txtPeriod"}, {"lblR1", "txtR1"},
            {"lblR2", "txtR2"}, {"lblTimeHigh", "txtTimeHigh"}, {"lblTimeLow", "txtTimeLow"}};
        for (const auto &[label, field] : onSchematic)
            r.control(QLatin1String(label)).setCaption(r.control(QLatin1String(field)).text);
    };
    return titled(report, window);
}

void ShowPrintout(const std::shared_ptr<Report> &report)
{
    report->WindowState = 2;
    // The second call is made only when the first returns false, and its own result is not looked
    // at.
    if (!reportPresenter().show(report, false))
        reportPresenter().show(report, true);
}

}  // namespace kv
