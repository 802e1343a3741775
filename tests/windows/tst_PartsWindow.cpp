// The parts window as used: each table changed through it and the change
// computed with at once; entries refused with the field named; find, undo and
// a series fill; the shared catalogue read-only below the administrator's level
// and a second user's change refused.
#include "calc/Catalogue.h"
#include "calc/LedResistor.h"
#include "core/ControlDatabase.h"
#include "core/ProgramValues.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"
#include "windows/frmParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace kv;
using namespace kv::test;

Q_DECLARE_METATYPE(kv::PartsTable)

namespace {

// The row of the shown page whose first column reads `text`; -1 when none.
int shownRowOf(const frmParts &window, const QString &text)
{
    for (int r = 0; r < window.shownRows(); ++r)
        if (window.shownText(r, 0) == text)
            return r;
    return -1;
}

void setField(PartEditor &editor, const QString &column, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor.field(column)))
        edit->setText(text);
}

}  // namespace

class tst_PartsWindow : public QObject
{
    Q_OBJECT

    ProgramFolder *m_folder = nullptr;
    QPointer<frmParts> m_window;

private slots:
    void init()
    {
        m_folder = new ProgramFolder;
        OpenControlDatabase();  // the windows read their field rules from it
        app().db.CurrentConnect = m_folder->connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
        m_window = new frmParts;
        m_window->show();
    }

    void cleanup()
    {
        delete m_window;
        app().reports.CurrentUserLevel = 0;
        delete m_folder;
        m_folder = nullptr;
    }

    // A row entered in the editor as a user types it, in each table; the
    // calculators' catalogue gives the new figure at once.
    void editedRowIsCalculatedWith_data()
    {
        QTest::addColumn<PartsTable>("table");
        QTest::addColumn<QString>("row");      // first-column text of the row changed; empty: a new row
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("resistor added") << PartsTable::Resistors << "" << "Value" << "4k99";
        QTest::newRow("capacitor added") << PartsTable::Capacitors << "" << "Value" << "5.1u";
        QTest::newRow("wattage added") << PartsTable::Wattage << "" << "Value" << "7 W";
        QTest::newRow("LED current changed") << PartsTable::LEDs << "5 mm Red, generic (2.0 V, 20 mA)" << "Amps" << "15 mA";
        QTest::newRow("supply factor changed") << PartsTable::PowerSupplies << "Full-Wave Bridge Rectifier" << "RMSMultiplier" << "1.41";
        QTest::newRow("regulator dropout changed") << PartsTable::Regulators << "LM317T" << "Dropout" << "3";
        QTest::newRow("timer duty changed") << PartsTable::Timers << "1 kΩ" << "DutyMax" << "95 %";
    }

    void editedRowIsCalculatedWith()
    {
        QFETCH(PartsTable, table);
        QFETCH(QString, row);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        m_window->showTable(table);
        PartsRow start;
        if (!row.isEmpty()) {
            const int shown = shownRowOf(*m_window, row);
            QVERIFY2(shown >= 0, qPrintable(row));
            m_window->selectShownRow(shown);
            start = *m_window->selectedPart();
        }
        PartEditor editor(table, start, {});
        if (table == PartsTable::Wattage)
            setField(editor, QStringLiteral("Description"), QStringLiteral("7 Watt"));
        setField(editor, column, typed);
        const std::optional<PartsRow> entered = editor.enteredRow();
        QVERIFY(entered);
        QVERIFY(row.isEmpty() ? m_window->addPart(*entered) : m_window->changeSelected(*entered));

        const DbCatalogue catalogue;
        switch (table) {
        case PartsTable::Resistors: QCOMPARE(catalogue.standardResistor(4990, true).toString(), QStringLiteral("4.99 K Ohms")); break;
        case PartsTable::Capacitors: QCOMPARE(float(catalogue.standardCapacitor(5.0, 0, false).toDouble()), 5.1f); break;
        case PartsTable::Wattage: QCOMPARE(catalogue.standardWattage(6.5, true).toString(), QStringLiteral("7 Watt")); break;
        case PartsTable::LEDs: QCOMPARE(catalogue.led(int(start.id))->amps.toDouble(), 0.015); break;
        case PartsTable::PowerSupplies: QCOMPARE(catalogue.arrangement(int(start.id))->rmsMultiplier.toDouble(), 1.41); break;
        case PartsTable::Regulators: QCOMPARE(catalogue.regulator(int(start.id))->Dropout.toDouble(), 3.0); break;
        case PartsTable::Timers: QCOMPARE(catalogue.timerLimits()->DutyMax.toDouble(), 0.95); break;
        }
    }

    // What cannot be read, or breaks a rule, is said naming the field, which
    // gets the focus; nothing is written.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a current in a voltage") << "Volts" << "10 mA" << "Please enter the Forward voltage as a number of volts";
        QTest::newRow("zero current") << "Amps" << "0" << "The Forward current must be above zero.";
        QTest::newRow("no description") << "Description" << "" << "Please enter the Description.";
    }

    void refusedEntries()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        m_window->showTable(PartsTable::LEDs);
        m_window->selectShownRow(0);
        const PartsRow before = *m_window->selectedPart();
        PartEditor editor(PartsTable::LEDs, before, {});
        editor.show();
        setField(editor, column, typed);
        m_folder->dialogs().shown.clear();
        editor.accept();
        QVERIFY(editor.isVisible());
        QCOMPARE(m_folder->dialogs().shown.size(), 1);
        QVERIFY2(m_folder->dialogs().shown.first().text.startsWith(message), qPrintable(m_folder->dialogs().shown.first().text));
        QCOMPARE(editor.focusWidget(), editor.field(column));
        for (const PartsRow &stored : ReadParts(WorkingDatabase(), PartsTable::LEDs))
            if (stored.id == before.id)
                QCOMPARE(stored.values, before.values);
    }

    // Find narrows every page; undo takes back an addition, a change and a removal.
    void findAndUndo()
    {
        m_window->showTable(PartsTable::Resistors);
        const int all = m_window->shownRows();
        m_window->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("4.7"));
        QVERIFY(m_window->shownRows() >= 2 && m_window->shownRows() < all);
        for (int r = 0; r < m_window->shownRows(); ++r)
            QVERIFY2(m_window->shownText(r, 0).contains(QLatin1String("4.7")), qPrintable(m_window->shownText(r, 0)));
        m_window->findChild<QLineEdit *>(QStringLiteral("txtFind"))->clear();
        QCOMPARE(m_window->shownRows(), all);

        PartsRow row;
        row.values[QStringLiteral("Value")] = 4990.0;
        QVERIFY(m_window->addPart(row));
        QCOMPARE(m_window->shownRows(), all + 1);
        QVERIFY(m_window->undoLastChange());
        QCOMPARE(m_window->shownRows(), all);
        QVERIFY(!m_window->canUndo());

        m_window->selectShownRow(shownRowOf(*m_window, QStringLiteral("4.7 kΩ")));
        QVERIFY(m_window->removeSelected());
        QCOMPARE(DbCatalogue().standardResistor(4700, false).toDouble(), 4300.0);  // 4300 and 5100 tie: the lower
        QVERIFY(m_window->undoLastChange());
        QCOMPARE(DbCatalogue().standardResistor(4700, false).toDouble(), 4700.0);
    }

    // A series fill from the window adds what is missing and says so.
    void seriesFill()
    {
        m_window->showTable(PartsTable::Resistors);
        QCOMPARE(m_window->fillSeries(QStringLiteral("E96"), 1000, 10000, {}), QStringLiteral("90 added, 7 already there."));
        QVERIFY(shownRowOf(*m_window, QStringLiteral("4.99 kΩ")) >= 0);
        m_window->showTable(PartsTable::Capacitors);
        QCOMPARE(m_window->fillSeries(QStringLiteral("E6"), 1, 10, QStringLiteral("Ceramic")),
                 QStringLiteral("0 added, 4 already there, 3 marked as ceramic."));
    }

    // On the shared database only the administrator changes the list, and a
    // change over another user's is refused with the row shown as it now is.
    void sharedCatalogue()
    {
        KV_REQUIRE_MARIADB();
        delete m_window;
        ServerDatabase server;
        app().db.CurrentConnect = server.connectString();
        QCOMPARE(rtnOpenConnection(), 0L);
        m_window = new frmParts;
        QVERIFY(!m_window->editable());
        QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->isEnabled());
        delete m_window;

        app().reports.CurrentUserLevel = 9;
        m_window = new frmParts;
        m_window->show();
        QVERIFY(m_window->editable());
        m_window->showTable(PartsTable::LEDs);
        m_window->selectShownRow(0);
        PartsRow mine = *m_window->selectedPart();
        server.open()->executeNative(QStringLiteral("UPDATE LEDs SET Volts = 1.95 WHERE ID = %1").arg(mine.id));
        mine.values[QStringLiteral("Volts")] = 2.05;
        m_folder->dialogs().shown.clear();
        QVERIFY(!m_window->changeSelected(mine));
        QCOMPARE(m_folder->dialogs().shown.size(), 1);
        QVERIFY(m_folder->dialogs().shown.first().text.startsWith(QLatin1String("Another user changed this part")));
        QCOMPARE(DbCatalogue().led(int(mine.id))->volts.toDouble(), 1.95);
    }
};

QTEST_MAIN(tst_PartsWindow)
#include "tst_PartsWindow.moc"
