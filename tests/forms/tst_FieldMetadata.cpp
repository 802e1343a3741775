// Field rules kept in FormFieldsDisabled: loading them (help topics, tool tips,
// maximum lengths), applying the state codes by editing mode, switching one
// control, and the validation messages.
#include "core/ControlDatabase.h"
#include "core/ProgramValues.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace kv;

namespace {

// A window named frmTest; controls are added by name, in control order.
class TestWindow : public QMainWindow
{
public:
    TestWindow()
    {
        setObjectName(QStringLiteral("frmTest"));
        auto *central = new QWidget(this);
        // add() puts its controls into this layout through centralWidget(), so it has to exist
        // before the first call.
        central->setLayout(new QVBoxLayout);
        setCentralWidget(central);
    }

    // T needs a constructor taking a parent widget. The central widget owns the control, so the
    // returned pointer is valid only as long as the window.
    template <typename T>
    T *add(const QString &name)
    {
        auto *control = new T(centralWidget());
        control->setObjectName(name);
        centralWidget()->layout()->addWidget(control);
        return control;
    }
};

// One FormFieldsDisabled row of frmTest; an invalid QVariant is Null.
struct Row
{
    // The tests fill this struct with designated initialisers, which must follow the order of
    // declaration. Moving a member breaks those calls.
    QString field;
    QVariant disableOn = 0;
    QVariant tabNumber = 0;
    // Null is the default, and it means neither a maximum length nor validation. A test that wants
    // a field validated has to give a size.
    QVariant fieldSize = {};
    double sequence = 0;
    QString description = {};
    QVariant help = {};
    QVariant tip = {};
};

// The values are bound by position, so their order has to match the column list. The form name is
// fixed, so only a window with the object name frmTest gets these rows. Call this before
// LoadFieldsDisabled or ValidFields, which work from the table.
void insertRows(const test::ProgramFolder &folder, const QList<Row> &rows)
{
    auto db = folder.open();
    for (const Row &r : rows)
        db->executeNative(QStringLiteral("INSERT INTO FormFieldsDisabled (FormName, FieldName, DisableOn, TabNumber, FieldSize, "
                                         "FieldSequence, Description, HelpContextID, ToolTipText) "
                                         "VALUES ('frmTest', ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {r.field, r.disableOn, r.tabNumber, r.fieldSize, r.sequence, r.description, r.help, r.tip});
}

// Rows name a colour by these values instead of holding a QColor, because the program's colours
// are looked up only when the test body runs. Other is put on a control beforehand to show whether
// a call has repainted it.
enum Colour { Normal, Locked, Highlight, Other };

QColor backColour(int which)
{
    const ProgramValues &p = app().program;
    switch (which) {
    case Normal: return p.NormalBackColor;
    case Locked: return p.LockedBackColor;
    case Highlight: return p.HighlightBackColor;
    default: return QColor(Qt::magenta);
    }
}

// Nothing went wrong: no message and no ending.
void verifyQuiet(test::ProgramFolder &folder)
{
    // value(0) gives an empty request when the list has no entry, where an index would be out of
    // range. A failure here leaves only this helper, so the calling test goes on to its next line.
    QVERIFY2(folder.dialogs().shown.isEmpty(), qPrintable(folder.dialogs().shown.value(0).text));
    QVERIFY(folder.endings.isEmpty());
}

}  // namespace

// The tests that work from rows share one order: insert the rows, open the control database, build
// the window, and set FormMode before the call under test. The rules and modes live in app().form,
// not in the window, so a value left out is not supplied by the window.
class tst_FieldMetadata : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsFieldList();
    void formRowSetsWindowTopic();
    void maxLength_data();
    void maxLength();
    void arrayRule_data();
    void arrayRule();
    void tableWithoutToolTipColumn();

    void enableDisable_data();
    void enableDisable();
    void checkBoxSwitchedByEnabled_data();
    void checkBoxSwitchedByEnabled();
    void enableDisableField_data();
    void enableDisableField();

    void validFields_data();
    void validFields();
    void validationStopsAtFirstFailureInSequence();
};

void tst_FieldMetadata::loadFillsFieldList()
{
    test::ProgramFolder folder;
    insertRows(folder, {{.field = "txtA", .disableOn = 1, .tabNumber = 0},
                        {.field = "txtB", .disableOn = 12, .tabNumber = -1},
                        {.field = "cboC", .disableOn = 3, .tabNumber = 2}});
    OpenControlDatabase();
    TestWindow w;
    LoadFieldsDisabled(&w);
    const FormState &form = app().form;
    QCOMPARE(form.FieldCount, 3);
    QCOMPARE(form.FieldNames, (QStringList{"txtA", "txtB", "cboC"}));
    // FieldNames, FieldDisableOn and FieldTabNumbers are parallel: index 1 gives txtB, code 12 and
    // tab number -1. Whatever changes one list has to change the others in step.
    QCOMPARE(form.FieldDisableOn, (QList<short>{1, 12, 3}));
    QCOMPARE(form.FieldTabNumbers, (QList<short>{0, -1, 2}));
    verifyQuiet(folder);

    // A window without rows empties the list.
    TestWindow other;
    // Rows are chosen by object name, and none carries this one. Loading replaces the one shared
    // list, so the rules of the first window are gone after this call.
    other.setObjectName(QStringLiteral("frmNoRows"));
    LoadFieldsDisabled(&other);
    QCOMPARE(app().form.FieldCount, 0);
    QVERIFY(app().form.FieldNames.isEmpty());
    verifyQuiet(folder);
}

void tst_FieldMetadata::formRowSetsWindowTopic()
{
    test::ProgramFolder folder;
    // The row named "<form>" belongs to the window itself and not to a control, so its topic 120
    // must land on the window while txtA gets 121.
    insertRows(folder, {{.field = "<form>", .disableOn = 8, .help = 120}, {.field = "txtA", .disableOn = 8, .help = 121}});
    OpenControlDatabase();
    TestWindow w;
    auto *txtA = w.add<QLineEdit>("txtA");
    LoadFieldsDisabled(&w);
    QCOMPARE(HelpTopic(&w), 120);
    QCOMPARE(HelpTopic(txtA), 121);
    verifyQuiet(folder);
}

void tst_FieldMetadata::maxLength_data()
{
    QTest::addColumn<QVariant>("fieldSize");
    QTest::addColumn<int>("maxLength");
    // The default is read from a fresh line edit instead of being written as a number, so the rows
    // stay right whatever Qt uses as its own limit.
    const int none = QLineEdit().maxLength();
    QTest::newRow("size 8") << QVariant(8) << 8;
    // Size 0 has to be treated like Null. Passed on as a length, it would leave a field that
    // accepts no text.
    QTest::newRow("size 0: no maximum") << QVariant(0) << none;
    QTest::newRow("Null: no maximum") << QVariant() << none;
}

void tst_FieldMetadata::maxLength()
{
    QFETCH(QVariant, fieldSize);
    QFETCH(int, maxLength);
    test::ProgramFolder folder;
    insertRows(folder, {{.field = "txtA", .fieldSize = fieldSize}});
    OpenControlDatabase();
    TestWindow w;
    auto *txtA = w.add<QLineEdit>("txtA");
    LoadFieldsDisabled(&w);
    QCOMPARE(txtA->maxLength(), maxLength);
}

void tst_FieldMetadata::arrayRule_data()
{
    // Controls in control order, the row's field name, and the controls the row
    // governs: every routine (tool tip, help topic, maximum length, enabling,
    // clearing) applies it to them and to no other.
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("governed");

    QTest::newRow("plain control") << QStringList{"txtPlain", "txtOther"} << "txtPlain" << QStringList{"txtPlain"};
    // Elements of an array are named after it with an underscore and an index. txtArray only
    // begins with the same letters and must stay untouched, so comparing the start of the name is
    // not enough.
    QTest::newRow("array from 0: every element")
        << QStringList{"txtArr_0", "txtArr_1", "txtArr_2", "txtArray"} << "txtArr" << QStringList{"txtArr_0", "txtArr_1", "txtArr_2"};
    // No element has index 0 here, so the array has to be recognised from whichever elements
    // exist.
    QTest::newRow("array from 1: every element")
        << QStringList{"txtArr_1", "txtArr_2", "txtArr_3"} << "txtArr" << QStringList{"txtArr_1", "txtArr_2", "txtArr_3"};
    QTest::newRow("name in another case") << QStringList{"txtArr_0", "txtArr_1"} << "TXTARR" << QStringList{"txtArr_0", "txtArr_1"};
    // A row may also name a single element in full, and its neighbours in the array then remain
    // without a rule.
    QTest::newRow("one element named: that element only")
        << QStringList{"txtArr_0", "txtArr_1", "txtArr_2"} << "txtArr_1" << QStringList{"txtArr_1"};
}

void tst_FieldMetadata::arrayRule()
{
    QFETCH(QStringList, controls);
    QFETCH(QString, field);
    QFETCH(QStringList, governed);
    test::ProgramFolder folder;
    insertRows(folder, {{.field = field, .disableOn = 1, .tabNumber = 0, .fieldSize = 8, .help = 55, .tip = "The tip"}});
    OpenControlDatabase();
    TestWindow w;
    // Every control starts locked, in a foreign colour and with text. A governed control must lose
    // all three and the others must keep them, so both a missed control and one wrongly included
    // show up. The text has four characters, so a maximum length of 8 does not cut it.
    for (const QString &name : controls) {
        auto *control = w.add<QLineEdit>(name);
        control->setText(QStringLiteral("kept"));
        SetLocked(control, true);
        SetBackColor(control, backColour(Other));
    }
    const int noMaximum = QLineEdit().maxLength();
    LoadFieldsDisabled(&w);
    // Mode 1 with code 1 makes a field editable, so EnableDisableFormFields has to unlock the
    // governed controls and give them the normal colour.
    app().form.FormMode[0] = 1;
    EnableDisableFormFields(&w, true, 0, false);
    ClearFormFields(&w, 0);
    for (const QString &name : controls) {
        auto *control = w.findChild<QLineEdit *>(name);
        const bool expected = governed.contains(name);
        // The table holds a single row, so a governed control has rule index 0, and -1 stands for
        // no rule.
        QCOMPARE(FieldRuleIndex(control), expected ? 0 : -1);
        QCOMPARE(control->toolTip(), expected ? QStringLiteral("The tip") : QString());
        QCOMPARE(HelpTopic(control), expected ? 55 : 0);
        QCOMPARE(control->maxLength(), expected ? 8 : noMaximum);
        QCOMPARE(IsLocked(control), !expected);
        QCOMPARE(BackColor(control), backColour(expected ? Normal : Other));
        QCOMPARE(control->text(), expected ? QString() : QStringLiteral("kept"));
    }
    verifyQuiet(folder);

    // A tool tip already present is kept; a help topic is replaced.
    SetToolTipText(&w, governed.first(), QStringLiteral("Another tip"));
    SetHelpContextID(&w, governed.first(), 56);
    QCOMPARE(w.findChild<QLineEdit *>(governed.first())->toolTip(), QStringLiteral("The tip"));
    QCOMPARE(HelpTopic(w.findChild<QLineEdit *>(governed.first())), 56);
}

void tst_FieldMetadata::tableWithoutToolTipColumn()
{
    test::ProgramFolder folder;
    // The tip is stored first and then lost with the old table, so nothing may show it later,
    // while size and help topic must survive the copy.
    insertRows(folder, {{.field = "txtA", .disableOn = 1, .fieldSize = 8, .help = 77, .tip = "Never shown"}});
    {
        // The inner block ends the life of this connection before the control database is opened
        // on the changed table.
        auto db = folder.open();
        db->executeNative(QStringLiteral("CREATE TABLE FormFieldsNew (ID INTEGER PRIMARY KEY, FormName TEXT NOT NULL, "
                                         "FieldName TEXT NOT NULL, DisableOn INTEGER, TabNumber INTEGER, FieldSize INTEGER, "
                                         "FieldSequence DOUBLE, Description TEXT, HelpContextID INTEGER)"));
        // INSERT without a column list fills by position, so this SELECT must name the columns in
        // the order of the new table.
        db->executeNative(QStringLiteral("INSERT INTO FormFieldsNew SELECT ID, FormName, FieldName, DisableOn, TabNumber, FieldSize, "
                                         "FieldSequence, Description, HelpContextID FROM FormFieldsDisabled"));
        db->executeNative(QStringLiteral("DROP TABLE FormFieldsDisabled"));
        db->executeNative(QStringLiteral("ALTER TABLE FormFieldsNew RENAME TO FormFieldsDisabled"));
    }
    OpenControlDatabase();
    TestWindow w;
    auto *txtA = w.add<QLineEdit>("txtA");
    LoadFieldsDisabled(&w);
    verifyQuiet(folder);
    // The missing column costs only the tool tips: the rule itself, its help topic and its maximum
    // length are still loaded, and no message appears.
    QCOMPARE(app().form.FieldCount, 1);
    QVERIFY(txtA->toolTip().isEmpty());
    QCOMPARE(HelpTopic(txtA), 77);
    QCOMPARE(txtA->maxLength(), 8);
}

// Code 1 leaves a field editable in mode 1 only, code 2 in mode 2 only and code 3 in neither,
// while code 12 keeps it editable and highlighted in both. An editable field always gets its tab
// stop; a locked one keeps it only if tabStopWhenDisabled asks for it.
void tst_FieldMetadata::enableDisable_data()
{
    QTest::addColumn<QString>("kind");  // "txt" text box, "cbo" drop-down list
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("tabStopWhenDisabled");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("tabStop");

    QTest::newRow("mode 1, code 1: editable") << "txt" << 1 << 1 << false << false << int(Normal) << true;
    QTest::newRow("mode 1, code 2: locked") << "txt" << 1 << 2 << false << true << int(Locked) << false;
    QTest::newRow("mode 1, code 2: locked, tab stop asked") << "txt" << 1 << 2 << true << true << int(Locked) << true;
    QTest::newRow("mode 2, code 1: locked") << "txt" << 2 << 1 << false << true << int(Locked) << false;
    QTest::newRow("mode 2, code 1: locked, tab stop asked") << "txt" << 2 << 1 << true << true << int(Locked) << true;
    QTest::newRow("mode 2, code 2: editable") << "txt" << 2 << 2 << false << false << int(Normal) << true;
    QTest::newRow("mode 1, code 3: locked") << "txt" << 1 << 3 << false << true << int(Locked) << false;
    QTest::newRow("mode 2, code 3: locked") << "txt" << 2 << 3 << true << true << int(Locked) << true;
    QTest::newRow("mode 1, code 12: highlighted") << "txt" << 1 << 12 << false << false << int(Highlight) << true;
    QTest::newRow("mode 2, code 12: highlighted") << "txt" << 2 << 12 << false << false << int(Highlight) << true;
    QTest::newRow("list, mode 1, code 1: editable") << "cbo" << 1 << 1 << false << false << int(Normal) << true;
    QTest::newRow("list, mode 2, code 1: locked") << "cbo" << 2 << 1 << false << true << int(Locked) << false;
    QTest::newRow("list, mode 1, code 12: highlighted") << "cbo" << 1 << 12 << false << false << int(Highlight) << true;
}

void tst_FieldMetadata::enableDisable()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(bool, tabStopWhenDisabled);
    QFETCH(bool, locked);
    QFETCH(int, colour);
    QFETCH(bool, tabStop);

    test::ProgramFolder folder;
    insertRows(folder, {{.field = "fldA", .disableOn = code, .tabNumber = 0}});
    OpenControlDatabase();
    TestWindow w;
    // One branch is cast to QWidget because the two branches of the conditional need a common
    // pointer type.
    QWidget *field = kind == QLatin1String("cbo") ? static_cast<QWidget *>(w.add<QComboBox>("fldA")) : w.add<QLineEdit>("fldA");
    // Start from the opposite of what is expected, so every property must change.
    SetLocked(field, !locked);
    SetBackColor(field, backColour(Other));
    SetTabStop(field, !tabStop);
    LoadFieldsDisabled(&w);
    // The mode is kept per page, and index 0 is the page passed to the next call and stored as the
    // row's tab number.
    app().form.FormMode[0] = short(mode);
    EnableDisableFormFields(&w, true, 0, tabStopWhenDisabled);

    QCOMPARE(IsLocked(field), locked);
    QCOMPARE(BackColor(field), backColour(colour));
    QCOMPARE(TabStop(field), tabStop);
    // Text boxes and lists are locked, not disabled, so they must stay enabled even in the rows
    // where they cannot be edited.
    QVERIFY(field->isEnabled());
    verifyQuiet(folder);
}

// The codes mean the same as for text boxes, but the outcome shows in the Enabled property: code 1
// in mode 2 gives a disabled box, code 12 an enabled one.
void tst_FieldMetadata::checkBoxSwitchedByEnabled_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("mode 1, code 1") << 1 << 1 << true;
    QTest::newRow("mode 2, code 1") << 2 << 1 << false;
    QTest::newRow("mode 1, code 2") << 1 << 2 << false;
    QTest::newRow("mode 2, code 2") << 2 << 2 << true;
    QTest::newRow("code 3") << 1 << 3 << false;
    QTest::newRow("code 12") << 2 << 12 << true;
}

void tst_FieldMetadata::checkBoxSwitchedByEnabled()
{
    QFETCH(int, mode);
    QFETCH(int, code);
    QFETCH(bool, enabled);
    test::ProgramFolder folder;
    insertRows(folder, {{.field = "chkA", .disableOn = code}, {.field = "cmdB", .disableOn = code}});
    OpenControlDatabase();
    TestWindow w;
    auto *chkA = w.add<QCheckBox>("chkA");
    auto *cmdB = w.add<QPushButton>("cmdB");
    // Both controls start in the opposite state, so a call that skipped one of them would fail the
    // row.
    chkA->setEnabled(!enabled);
    cmdB->setEnabled(!enabled);
    LoadFieldsDisabled(&w);
    app().form.FormMode[0] = short(mode);
    EnableDisableFormFields(&w, true, 0, false);
    QCOMPARE(chkA->isEnabled(), enabled);
    QCOMPARE(cmdB->isEnabled(), enabled);
    QCOMPARE(TabStop(chkA), enabled);
    verifyQuiet(folder);
}

// The code goes straight to rtnEnableDisableField here, without rules or mode, and it has its own
// meanings: 4 highlights, and 16 locks and hides.
void tst_FieldMetadata::enableDisableField_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("startVisible");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("tabStop");
    QTest::newRow("0: editable, shown") << 0 << false << int(Normal) << false << true << true;
    QTest::newRow("4: highlighted, shown") << 4 << false << int(Highlight) << false << true << true;
    QTest::newRow("3: locked, shown") << 3 << true << int(Locked) << false << true << false;
    QTest::newRow("16: locked and hidden") << 16 << true << int(Locked) << true << false << false;
    // An unknown code still locks the field and takes away its tab stop. It starts hidden and in
    // the foreign colour and must come out the same way.
    QTest::newRow("other: locked, colour and visibility kept") << 7 << true << int(Other) << false << false << false;
}

void tst_FieldMetadata::enableDisableField()
{
    QFETCH(int, code);
    QFETCH(bool, locked);
    QFETCH(int, colour);
    QFETCH(bool, startVisible);
    QFETCH(bool, visible);
    QFETCH(bool, tabStop);
    test::ProgramFolder folder(false);
    TestWindow w;
    auto *txtA = w.add<QLineEdit>("txtA");
    // isVisible() is true only when the window is visible too, so the window has to be shown
    // before the field's own visibility can be tested.
    w.show();
    txtA->setVisible(startVisible);
    SetBackColor(txtA, backColour(Other));
    SetTabStop(txtA, !tabStop);
    rtnEnableDisableField(&w, txtA, code);
    QCOMPARE(IsLocked(txtA), locked);
    QCOMPARE(BackColor(txtA), backColour(colour));
    QCOMPARE(txtA->isVisible(), visible);
    QCOMPARE(TabStop(txtA), tabStop);
    verifyQuiet(folder);
}

void tst_FieldMetadata::validFields_data()
{
    // kind: "txt" text box (content is its text), "cbo" drop-down list and "lst"
    // list box (content empty: nothing selected), "chk" check box, "cmd" button.
    // fieldSize -1 is Null.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("fieldSize");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("everyPage");  // TabNumber Null
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("valid");

    // Three blanks must count as no entry, so the text is judged without its surrounding blanks.
    const QString blanks = QStringLiteral("   ");
    const QString text25 = QString(25, QLatin1Char('x'));
    QTest::newRow("blanks in required text") << "txt" << blanks << "Part Number" << 20 << 1 << 1 << int(Normal) << false << false
                                             << false << "Part Number is a required field" << false;
    QTest::newRow("25 characters in 20") << "txt" << text25 << "Part Number" << 20 << 1 << 1 << int(Normal) << false << false
                                         << false << "Part Number must be 20 characters or less" << false;
    // Code 2 in mode 1 does not require an entry, yet the length is still checked: 25 characters
    // against a size of 20 fail.
    QTest::newRow("too long, not required") << "txt" << text25 << "Part Number" << 20 << 2 << 1 << int(Normal) << false << false
                                            << false << "Part Number must be 20 characters or less" << false;
    QTest::newRow("filled text") << "txt" << " abc " << "Part Number" << 20 << 1 << 1 << int(Normal) << false << false << false
                                 << "" << true;
    // The article follows the first letter of the description: "an Output Voltage" here, "a
    // Capacitor" in the next row.
    QTest::newRow("list: an") << "cbo" << "" << "Output Voltage" << 10 << 1 << 1 << int(Normal) << false << false << false
                              << "Please select an Output Voltage" << false;
    QTest::newRow("list: a") << "cbo" << "" << "Capacitor" << 10 << 2 << 2 << int(Normal) << false << false << false
                             << "Please select a Capacitor" << false;
    QTest::newRow("list box: an") << "lst" << "" << "Input Current" << 10 << 1 << 1 << int(Normal) << false << false << false
                                  << "Please select an Input Current" << false;
    QTest::newRow("list box selected") << "lst" << "x" << "Input Current" << 10 << 1 << 1 << int(Normal) << false << false << false
                                       << "" << true;
    QTest::newRow("list selected") << "cbo" << "x" << "Capacitor" << 10 << 1 << 1 << int(Normal) << false << false << false << ""
                                   << true;
    QTest::newRow("mode 2, code 1: not required") << "txt" << "" << "Part Number" << 20 << 1 << 2 << int(Normal) << false << false
                                                  << false << "" << true;
    // Codes 8 and 0 also leave a field required, each shown in one mode here, unlike code 1 in
    // mode 2 just above.
    QTest::newRow("mode 1, code 8: required") << "txt" << "" << "Part Number" << 20 << 8 << 1 << int(Normal) << false << false
                                              << false << "Part Number is a required field" << false;
    QTest::newRow("mode 2, code 0: required") << "txt" << "" << "Part Number" << 20 << 0 << 2 << int(Normal) << false << false
                                              << false << "Part Number is a required field" << false;
    // The colour the field has at the time counts as well as its code. With the highlight or
    // locked colour an empty field passes, although code 1 in mode 1 would require it; a colour
    // unknown to the program exempts nothing.
    QTest::newRow("highlighted: not required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Highlight) << false << false
                                               << false << "" << true;
    QTest::newRow("locked colour: not required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Locked) << false << false
                                                 << false << "" << true;
    QTest::newRow("other colour: required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Other) << false << false
                                            << false << "Part Number is a required field" << false;
    QTest::newRow("hidden: never required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Normal) << true << false
                                            << false << "" << true;
    QTest::newRow("hidden list: never required") << "cbo" << "" << "Capacitor" << 10 << 1 << 1 << int(Normal) << true << false
                                                 << false << "" << true;
    QTest::newRow("Null size: not validated") << "txt" << "" << "Part Number" << -1 << 1 << 1 << int(Normal) << false << false
                                              << false << "" << true;
    // A lock exempts a field only when it belongs to every page. The next row has the same lock on
    // a field of this page, and there the entry is still required.
    QTest::newRow("every page, locked: not required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Normal) << false
                                                      << true << true << "" << true;
    QTest::newRow("this page, locked: required") << "txt" << "" << "Part Number" << 20 << 1 << 1 << int(Normal) << false << false
                                                 << true << "Part Number is a required field" << false;
    QTest::newRow("check box passes") << "chk" << "" << "Shielded" << 1 << 1 << 1 << int(Normal) << false << false << false << ""
                                      << true;
    // The message appears but the result stays true, so a control of a kind that cannot be
    // validated does not stop the user.
    QTest::newRow("button cannot be validated") << "cmd" << "" << "Go" << 1 << 1 << 1 << int(Normal) << false << false << false
                                                << "Unable to Validate Data for fldA" << true;
}

void tst_FieldMetadata::validFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, content);
    QFETCH(QString, description);
    QFETCH(int, fieldSize);
    QFETCH(int, code);
    QFETCH(int, mode);
    QFETCH(int, colour);
    QFETCH(bool, hidden);
    QFETCH(bool, everyPage);
    QFETCH(bool, locked);
    QFETCH(QString, message);
    QFETCH(bool, valid);

    test::ProgramFolder folder;
    // The flags become database values here: everyPage gives a Null tab number and a size of -1
    // gives a Null size.
    insertRows(folder, {{.field = "fldA",
                         .disableOn = code,
                         .tabNumber = everyPage ? QVariant() : QVariant(0),
                         .fieldSize = fieldSize < 0 ? QVariant() : QVariant(fieldSize),
                         .sequence = 1,
                         .description = description}});
    OpenControlDatabase();
    app().program.MessageTitle = QStringLiteral("Field Test");
    TestWindow w;
    QWidget *field = nullptr;
    if (kind == QLatin1String("txt")) {
        auto *edit = w.add<QLineEdit>("fldA");
        edit->setText(content);
        field = edit;
    } else if (kind == QLatin1String("cbo")) {
        auto *combo = w.add<QComboBox>("fldA");
        combo->addItems({"x", "y"});
        combo->setCurrentIndex(content.isEmpty() ? -1 : combo->findText(content));
        field = combo;
    } else if (kind == QLatin1String("lst")) {
        auto *list = w.add<QListWidget>("fldA");
        list->addItems({"x", "y"});
        // Adding items may leave a current row, so it is removed explicitly; otherwise the rows
        // with nothing selected would not test what they say.
        list->setCurrentRow(-1);
        if (!content.isEmpty())
            list->setCurrentRow(0);
        field = list;
    } else if (kind == QLatin1String("chk")) {
        field = w.add<QCheckBox>("fldA");
    } else {
        field = w.add<QPushButton>("fldA");
    }
    w.add<QLineEdit>("txtOther");
    // Colour and lock are set by hand because EnableDisableFormFields is not called.
    // LoadFieldsDisabled is not called either, so ValidFields has to find the rule without a list
    // loaded by this test.
    SetBackColor(field, backColour(colour));
    SetLocked(field, locked);
    app().form.FormMode[0] = short(mode);
    // The window is shown first, so the hidden flag alone decides whether the field is visible.
    w.show();
    field->setHidden(hidden);

    QCOMPARE(ValidFields(&w, 0), valid);
    const auto &shown = folder.dialogs().shown;
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
    } else {
        // The message is checked apart from the result, because the button row expects a message
        // together with a result of true.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(shown[0].icon(), Msg::Exclamation);
        QCOMPARE(shown[0].title, QStringLiteral("Field Test"));
    }
    QVERIFY(folder.endings.isEmpty());
}

void tst_FieldMetadata::validationStopsAtFirstFailureInSequence()
{
    test::ProgramFolder folder;
    // Rows arrive out of sequence; txtB (sequence 2) is the first failing field.
    insertRows(folder, {{.field = "txtC", .disableOn = 1, .fieldSize = 10, .sequence = 3, .description = "Charlie"},
                        {.field = "txtA", .disableOn = 1, .fieldSize = 10, .sequence = 1, .description = "Alpha"},
                        {.field = "txtB", .disableOn = 1, .fieldSize = 10, .sequence = 2, .description = "Bravo"}});
    OpenControlDatabase();
    TestWindow w;
    auto *txtA = w.add<QLineEdit>("txtA");
    auto *txtB = w.add<QLineEdit>("txtB");
    auto *txtC = w.add<QLineEdit>("txtC");
    txtA->setText(QStringLiteral("filled"));
    // Code 1 in mode 1 makes all three fields required, and only txtA is filled, so txtB and txtC
    // are left to fail in that order.
    app().form.FormMode[0] = 1;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus starts on txtC, so finding it on txtB afterwards proves that ValidFields moved it
    // to the failing field.
    txtC->setFocus();
    QTRY_VERIFY(txtC->hasFocus());

    QVERIFY(!ValidFields(&w, 0));
    // One message although two fields are empty: checking stops at the first failure. It is txtB
    // with sequence 2, not txtC, whose row was inserted first.
    QCOMPARE(folder.dialogs().shown.size(), 1);
    QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("Bravo is a required field"));
    QTRY_VERIFY(txtB->hasFocus());

    // Filled in, the next failing field is reported; then everything passes.
    txtB->setText(QStringLiteral("filled"));
    QVERIFY(!ValidFields(&w, 0));
    QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Charlie is a required field"));
    QTRY_VERIFY(txtC->hasFocus());
    txtC->setText(QStringLiteral("filled"));
    QVERIFY(ValidFields(&w, 0));
    // The count stays at 2, one for each failed call, so the passing call showed nothing.
    QCOMPARE(folder.dialogs().shown.size(), 2);
}

QTEST_MAIN(tst_FieldMetadata)
#include "tst_FieldMetadata.moc"
