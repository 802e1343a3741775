// The field helpers: status messages, Enter and Backspace, type-ahead, list
// values, lists filled from queries, clearing fields.
#include "core/ControlDatabase.h"
#include "core/RunLog.h"
#include "forms/FieldHelpers.h"
#include "forms/FormSetup.h"
#include "forms/FormWindow.h"
#include "platform/Clock.h"
#include "platform/RegistryStore.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// A small window with a status bar and a few fields.
class TestWindow : public FormWindow
{
public:
    // The controls are created and named before rtnFormSetup runs as the last step, so that call
    // meets the complete window. The names count: edit() and the field rules in clearFields refer
    // to controls by them.
    TestWindow()
    {
        setObjectName(QStringLiteral("frmTest"));
        auto *central = new QWidget(this);
        auto *layout = new QVBoxLayout(central);
        for (const char *name : {"txtFirst", "txtSecond"}) {
            auto *edit = new QLineEdit(central);
            edit->setObjectName(QLatin1String(name));
            layout->addWidget(edit);
            // The status text is built from the control's name, so a test can tell which field put
            // its text in the bar, as in "Status of txtSecond".
            wireField(edit, QStringLiteral("Status of ") + QLatin1String(name));
        }
        combo = new QComboBox(central);
        combo->setObjectName(QStringLiteral("cboParts"));
        layout->addWidget(combo);
        wireTypeAhead(combo);
        check = new QCheckBox(central);
        check->setObjectName(QStringLiteral("chkOption"));
        layout->addWidget(check);
        setCentralWidget(central);
        auto *bar = new QStatusBar(this);
        bar->setObjectName(QStringLiteral("StatusBar1"));
        setStatusBar(bar);
        rtnFormSetup(this, 0);
    }
    // findChild gives null for a name no line edit carries, and callers use the result unchecked,
    // so pass only the two names created in the constructor.
    QLineEdit *edit(const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *combo;
    QCheckBox *check;
};

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data runs before its namesake and
// supplies rows, and the namesake then runs once per row, reading the columns with QFETCH. The
// tests work on the state behind app(), so each one sets the values it depends on before calling a
// helper.
class tst_FieldHelpers : public QObject
{
    Q_OBJECT

private slots:
    // The rows pin down two steps: a line end (CR LF as a pair, or either character alone) becomes
    // one blank, and then pairs of blanks become one blank in a single pass.
    void statusTextCleaning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two lines") << "Enter the voltage\r\nin volts" << "Enter the voltage in volts";
        QTest::newRow("lone line ends") << "a\nb\rc" << "a b c";
        // The two blanks after a are one pair and become one. The three after b are a pair and a
        // single one, so two remain; repeating the replacement until nothing changes would break
        // this row.
        QTest::newRow("double blanks, one pass") << "a  b   c" << "a b  c";
        // The line end first turns into a blank, giving two in a row, which the pass over pairs
        // then reduces to one. With the steps swapped, two blanks would remain.
        QTest::newRow("line end beside a blank") << "a \r\nb" << "a b";
    }

    void statusTextCleaning()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(CleanStatusText(text), shown);
    }

    void statusMessages()
    {
        ProgramFolder folder(false);
        app().form.DefaultStatusText = QStringLiteral("Press 'F1' for help");
        TestWindow window;
        // The raw message holds a line break, so this also shows that rtnStatusMessage cleans the
        // text before showing it.
        rtnStatusMessage(&window, QStringLiteral("Two\r\nlines"));
        QCOMPARE(statusText(&window), QStringLiteral("Two lines"));
        rtnStatusMessage(&window, QVariant());  // Null: nothing changes
        QCOMPARE(statusText(&window), QStringLiteral("Two lines"));
        // An empty string is not Null: it brings back DefaultStatusText, whereas the Null above
        // leaves the bar as it was.
        rtnStatusMessage(&window, QString(""));
        QCOMPARE(statusText(&window), QStringLiteral("Press 'F1' for help"));
        // The log is closed before it is read, so that the entry is in the file by then. The
        // search text begins with a line end and has no break inside, so the entry must start a
        // line and hold the cleaned message.
        closeRunLog();
        QVERIFY(readText(folder.file(QStringLiteral("Kelvane.log"))).contains(QStringLiteral("\r\nTwo lines: ")));
    }

    void focusSelectsAndExplains()
    {
        ProgramFolder folder(false);
        TestWindow window;
        window.show();
        // Only a field in the active window receives keyboard focus, and both the selection and
        // the status text follow from focus.
        QApplication::setActiveWindow(&window);
        window.edit("txtSecond")->setText(QStringLiteral("12.5"));
        window.edit("txtSecond")->setFocus();
        // QTRY_COMPARE keeps processing events until the values agree or time runs out, because
        // the effects of a focus change may come after setFocus returns.
        QTRY_COMPARE(window.edit("txtSecond")->selectedText(), QStringLiteral("12.5"));
        QTRY_COMPARE(statusText(&window), QStringLiteral("Status of txtSecond"));
    }

    void enterAndBackspace()
    {
        ProgramFolder folder(false);
        TestWindow window;
        window.show();
        QApplication::setActiveWindow(&window);
        QLineEdit *first = window.edit("txtFirst");
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // Return typed in the first field moves the focus to the next one. The check below does
        // not wait, so the move must be complete when keyClick returns.
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(window.edit("txtSecond")->hasFocus());

        // Backspace away from the start deletes the character before the caret.
        int key = 8;
        // With the caret at 3 in "1234" the character before it is the 3, which leaves "124".
        // rtnKeyPress takes the key by reference and sets it to 0 once it has dealt with it, so
        // that the character is not handled a second time.
        first->setText(QStringLiteral("1234"));
        first->setCursorPosition(3);
        rtnKeyPress(key, first);
        QCOMPARE(key, 0);
        QCOMPARE(first->text(), QStringLiteral("124"));
        // At the start (and with the whole text selected) it passes as usual.
        key = 8;
        first->setCursorPosition(0);
        rtnKeyPress(key, first);
        QCOMPARE(key, 8);
        // The key still holds 8 here because the call above left it alone. Had that call consumed
        // it, this step would no longer be testing Backspace.
        first->selectAll();
        rtnKeyPress(key, first);
        QCOMPARE(key, 8);
        key = int('x');
        rtnKeyPress(key, first);
        QCOMPARE(key, int('x'));
    }

    // A window opens over the main menu, wholly on the screen, however large.
    void windowsOpenOnScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget menu;
        menu.setObjectName(QStringLiteral("MainMenu"));
        // The numbers leave room for plain centring: the menu's centre lies about 190 by 130
        // inside the area, so a window of 200 by 100 starts about 90 by 80 inside it and needs no
        // shift.
        menu.setGeometry(area.x() + 40, area.y() + 30, 300, 200);
        menu.show();
        QWidget window;
        window.resize(200, 100);
        rtnCenterForm(&window);
        QCOMPARE(window.frameGeometry().center(), menu.frameGeometry().center());

        // A main menu at the screen's corner: the window stays on the screen.
        menu.move(area.topLeft());
        // Half the screen centred over a small menu in the corner would begin outside it. With an
        // area 1920 wide, a window of 960 centred at 150 would start at -330, so it has to be
        // moved back to the corner.
        window.resize(area.width() / 2, area.height() / 2);
        rtnCenterForm(&window);
        QVERIFY(area.contains(window.frameGeometry()));
        QCOMPARE(window.frameGeometry().topLeft(), area.topLeft());

        // Larger than the screen (a large scale): its caption on the screen.
        menu.hide();
        // No position can hold a window twice the size of the screen. The top left corner is the
        // one that keeps the caption within reach, and with the menu hidden there is nothing to
        // centre over.
        window.resize(area.width() * 2, area.height() * 2);
        rtnCenterForm(&window);
        QCOMPARE(window.frameGeometry().topLeft(), area.topLeft());
    }

    void typeAhead()
    {
        ProgramFolder folder(false);
        TestWindow window;
        window.combo->addItems({QStringLiteral("Power"), QStringLiteral("Pot"), QStringLiteral("Resistor")});
        double seconds = 36000;
        // The clock reads the local variable by reference, so adding to seconds moves the
        // program's time at once and the test need not wait. 36000 seconds after midnight is
        // 10:00.
        setClock([&] { return QDateTime(QDate(2026, 12, 15), QTime(0, 0).addMSecs(int(seconds * 1000))); });
        // Each typed character must come back as 0, which means the search has used it. A failed
        // QCOMPARE in here leaves only this lambda; the test itself goes on.
        const auto type = [&](char c) {
            int key = c;
            rtnComboKeyPress(window.combo, key);
            QCOMPARE(key, 0);
        };
        type('p');
        // 0.2 seconds is within the one-second delay, so the o is added to the p. Both "Power" and
        // "Pot" begin with "po", and the first in the list is taken, whatever the case of the
        // letters.
        seconds += 0.2;
        type('o');
        QCOMPARE(window.combo->currentText(), QStringLiteral("Power"));
        type('t');  // "pot" continues the search
        QCOMPARE(window.combo->currentText(), QStringLiteral("Pot"));
        seconds += 2;  // longer than the one-second delay: a new search
        // The clock stands still between this key and the next, which is why the z is added to the
        // r instead of starting a search of its own.
        type('r');
        QCOMPARE(window.combo->currentText(), QStringLiteral("Resistor"));
        type('z');  // nothing begins with "rz": the selection stays
        QCOMPARE(window.combo->currentText(), QStringLiteral("Resistor"));
    }

    void keyPressTime()
    {
        ProgramFolder folder(false);
        QCOMPARE(GetKeyPressTime(0), 1);  // missing: created with 1
        QString stored;
        app().program.CompanyShortName = QStringLiteral("Kelvane");
        // A positive argument stores that delay and returns it, while 0 asks for the stored one,
        // so the next line must give 3 again.
        QCOMPARE(GetKeyPressTime(3), 3);
        QCOMPARE(GetKeyPressTime(0), 3);
        // Where the user cannot write, the delay is 1 and nothing fails.
        writeText(folder.file(QStringLiteral("plain-file")), QStringLiteral("x"));
        // The path runs through an ordinary file as though it were a folder, so the registry file
        // can be neither read nor created there, whatever rights the user running the test has.
        setRegistryFile(RegRoot::LocalMachine, folder.file(QStringLiteral("plain-file/registry.ini")));
        QCOMPARE(GetKeyPressTime(0), 1);
        QVERIFY(folder.endings.isEmpty());
    }

    // The value is compared with the data of the entries, not with their text. Result and
    // selection vary independently: Null clears and gives 0, text that is no number clears and
    // gives -1, and an unknown number gives -1 but keeps the selection.
    void comboValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("selected");
        QTest::newRow("number as text") << QVariant(QStringLiteral("12")) << 0 << "twelve";
        QTest::newRow("number") << QVariant(7) << 0 << "seven";
        QTest::newRow("not a number clears") << QVariant(QStringLiteral("abc")) << -1 << "";
        QTest::newRow("null clears") << QVariant() << 0 << "";
        QTest::newRow("no entry carries it: kept") << QVariant(99) << -1 << "seven";
    }

    void comboValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, result);
        QFETCH(QString, selected);
        ProgramFolder folder(false);
        QComboBox combo;
        combo.addItem(QStringLiteral("seven"), 7);
        combo.addItem(QStringLiteral("twelve"), 12);
        // Starting on "seven" lets the rows tell a cleared selection from a kept one.
        combo.setCurrentIndex(0);
        app().form.FormMode[3] = 2;
        // -1 marks that the signal never came. Rows that leave "seven" selected do not change the
        // index, so there is nothing to check for them below.
        short seen = -1;
        // The mode is recorded at the moment the index changes. It has to be 0 then, so that
        // change handlers do not take the program's choice for an edit, and it must be back at 2
        // after the call.
        connect(&combo, &QComboBox::currentIndexChanged, &combo, [&] { seen = app().form.FormMode[3]; });
        QCOMPARE(SetComboElement(&combo, value, 3), result);
        QCOMPARE(combo.currentText(), selected);
        QCOMPARE(app().form.FormMode[3], short(2));  // kept
        if (seen >= 0)
            QCOMPARE(seen, short(0));  // the program's own change is no user edit
        // With nothing selected GetComboValue gives an invalid QVariant, which the next line reads
        // as 0.
        QCOMPARE(GetComboValue(&combo), selected.isEmpty() ? QVariant() : combo.currentData());
        QCOMPARE(GetComboValue(&combo).toInt(), selected == QLatin1String("twelve") ? 12 : selected.isEmpty() ? 0 : 7);
    }

    // A first entry beginning with "<" carries -1 as its data and any other carries 0, while a
    // Null first entry adds no line at all.
    void loadCombo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("idColumn");
        QTest::addColumn<QVariant>("firstEntry");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QVariantList>("data");
        QTest::newRow("first entry with <") << "SELECT ID, Description FROM DataProviders WHERE ID <= 2 ORDER BY ID" << QVariant("ID")
                                            << QVariant("<All>") << 0
                                            << QStringList{"<All>", "Access database file (Jet 3.51)", "Access database file (Jet 4.0)"}
                                            << QVariantList{-1, 1, 2};
        QTest::newRow("other first entry") << "SELECT ID, Description FROM DataProviders WHERE ID = 5" << QVariant("ID")
                                           << QVariant("Any") << 0 << QStringList{"Any", "MySQL or MariaDB database (ODBC driver)"}
                                           << QVariantList{0, 5};
        QTest::newRow("no first entry, no id") << "SELECT Value FROM Wattage WHERE Value < 0.2 ORDER BY Value" << QVariant()
                                               << QVariant() << 0 << QStringList{"0.0625", "0.125"} << QVariantList{QVariant(), QVariant()};
        // The column used as id holds a description here, so its row is left out, yet the query
        // did return something and the result stays 0.
        QTest::newRow("ids that are no numbers are skipped") << "SELECT Description AS Name, ProviderName FROM DataProviders WHERE ID = 1"
                                                             << QVariant("Name") << QVariant() << 0 << QStringList{} << QVariantList{};
        // The first entry is in the list although the result is -1, so a caller must not take -1
        // to mean that the list is empty.
        QTest::newRow("empty result fails") << "SELECT ID, Description FROM DataProviders WHERE ID = 99" << QVariant("ID")
                                            << QVariant("<None>") << -1 << QStringList{"<None>"} << QVariantList{-1};
    }

    void loadCombo()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, idColumn);
        QFETCH(QVariant, firstEntry);
        QFETCH(int, result);
        QFETCH(QStringList, entries);
        QFETCH(QVariantList, data);
        ProgramFolder folder;
        app().db.CurrentConnect = folder.connectString();
        SetSQLGlobals();
        QComboBox combo;
        // No row expects this entry, so every load must empty the list first, including the one
        // whose query finds nothing.
        combo.addItem(QStringLiteral("old entry"));
        // The text column is derived from the query by a plain search, so a new row whose SQL
        // contains "Value" anywhere, even in its condition, is read from that column.
        const QString textColumn = sql.contains(QLatin1String("AS Name")) ? QStringLiteral("ProviderName")
                                   : sql.contains(QLatin1String("Value")) ? QStringLiteral("Value")
                                                                           : QStringLiteral("Description");
        QCOMPARE(rtnLoadCombo(&combo, sql, idColumn, textColumn, firstEntry), result);
        QStringList shown;
        QVariantList itemData;
        for (int i = 0; i < combo.count(); ++i) {
            shown << combo.itemText(i);
            itemData << combo.itemData(i);
        }
        QCOMPARE(shown, entries);
        QCOMPARE(itemData, data);
    }

    // A list that cannot be filled because the query fails says so; an empty
    // result alone (above) says nothing.
    void loadComboFailureIsSaid_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("rekeyed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("query in error") << "SELECT ID, Nope FROM DataProviders" << false << "Nope";
        QTest::newRow("file re-keyed under the running program") << "SELECT ID, Description FROM DataProviders" << true
                                                                 << "Not a valid password";
    }

    void loadComboFailureIsSaid()
    {
        QFETCH(QString, sql);
        QFETCH(bool, rekeyed);
        QFETCH(QString, reason);
        ProgramFolder folder;
        app().db.CurrentConnect = folder.connectString();
        SetSQLGlobals();
        // The connection is held to the end of the test, so in the second row the key changes
        // while the database is in use. CurrentConnect was set before the change and is not
        // updated.
        auto running = folder.open();
        if (rekeyed)
            Connection::rekeyDatabase(folder.databaseFile(), folder.password(), QStringLiteral("changed elsewhere"));
        app().program.MessageTitle = QStringLiteral("Calculate LED Values");
        QComboBox combo;
        // The result is -1 here just as for an empty result, so only the message tells the two
        // cases apart.
        QCOMPARE(rtnLoadCombo(&combo, sql, QVariant("ID"), QStringLiteral("Description"), QVariant()), -1);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        const MessageRequest said = folder.dialogs().shown[0];
        QVERIFY2(said.text.startsWith(QStringLiteral("The list could not be filled from the database:\n")) && said.text.contains(reason),
                 qPrintable(said.text));
        QCOMPARE(said.style, Msg::Critical);
        QCOMPARE(said.title, QStringLiteral("Calculate LED Values"));
    }

    void clearFields()
    {
        ProgramFolder folder(false);
        TestWindow window;
        FormState &form = app().form;
        form.FieldNames = {QStringLiteral("txtFirst"), QStringLiteral("cboParts"), QStringLiteral("chkOption"), QStringLiteral("txtSecond")};
        // Entries at the same position in the two lists belong together: the first three fields
        // are on page 0, and the -1 of txtSecond puts it on every page.
        form.FieldTabNumbers = {0, 0, 0, -1};
        window.edit("txtFirst")->setText(QStringLiteral("a"));
        window.edit("txtSecond")->setText(QStringLiteral("b"));
        window.combo->addItem(QStringLiteral("x"));
        window.combo->setCurrentIndex(0);
        window.check->setChecked(true);
        ClearFormFields(&window, 0);
        QVERIFY(window.edit("txtFirst")->text().isEmpty());
        QCOMPARE(window.combo->currentIndex(), -1);
        QVERIFY(!window.check->isChecked());
        QCOMPARE(window.edit("txtSecond")->text(), QStringLiteral("b"));  // every page: never cleared

        // A window without field rules is left alone.
        form.FieldNames.clear();
        // The two lists are emptied together because they are read by the same index.
        form.FieldTabNumbers.clear();
        window.edit("txtFirst")->setText(QStringLiteral("a"));
        ClearFormFields(&window, 0);
        QCOMPARE(window.edit("txtFirst")->text(), QStringLiteral("a"));
    }

    void menuUnavailable()
    {
        ProgramFolder folder(false);
        app().program.MessageTitle = QStringLiteral("Main Menu");
        // The answer is laid down before the call because the message is answered from this list;
        // the last check finds it again in MsgResponse.
        folder.dialogs().answers = {Msg::AnswerOk};
        rtnMenuUnavailable();
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("This menu selection is not currently available"));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Information);
        QCOMPARE(folder.dialogs().shown[0].title, QStringLiteral("Main Menu"));
        QCOMPARE(app().program.MsgResponse, Msg::AnswerOk);
    }
};

// QTEST_MAIN creates the application object that widgets need before any test runs. The moc output
// is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_FieldHelpers)
#include "tst_FieldHelpers.moc"
