// The standard frame of a window: size and position, caption, status panels,
// Help and web menu entries, the run log entry, the toolbar's buttons and their
// switching by editing mode.
#include "windows/frmLED.h"
#include "windows/frmOhms.h"
#include "windows/frmPower.h"
#include "windows/frmRegulator.h"
#include "windows/frmCapacitors.h"
#include "windows/frmResistors.h"
#include "app/MainMenu.h"
#include "core/ProgramValues.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "forms/Help.h"
#include "platform/Desktop.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

using namespace kv;

namespace {

// A window named frmTest with a status bar, a toolbar and the standard menus.
class TestWindow : public QMainWindow
{
public:
    // With furnished false the window gets a name and a central widget but no status bar, toolbar
    // or menus. That bare form serves to check that the set-up routines cope when the parts they
    // look for are absent.
    explicit TestWindow(bool furnished = true)
    {
        setObjectName(QStringLiteral("frmTest"));
        setCentralWidget(new QWidget);
        if (!furnished)
            return;
        auto *bar = new QStatusBar;
        bar->setObjectName(QStringLiteral("StatusBar1"));
        setStatusBar(bar);
        addToolBar(QStringLiteral("Toolbar"))->setObjectName(QStringLiteral("Toolbar1"));
        QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
        for (const char *name : {"mnuNew", "mnuOpen", "mnuSave", "mnuCancel", "mnuPrint", "mnuPreview", "mnuReturn"})
            entry(file, name);
        QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        // The title of a menu is an action of its own, owned by the QMenu. Naming that action, not
        // the menu, lets menu("mnuEdit") find it with the same QAction search as the plain
        // entries.
        edit->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
        for (const char *name : {"mnuCut", "mnuCopy", "mnuPaste"})
            entry(edit, name);
        QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
        for (const char *name : {"mnuContents", "mnuIndex", "mnuSearchHelp", "mnuD30", "mnuAbout", "mnuD31", "mnuWeb1", "mnuWeb2"})
            entry(help, name);
    }

    // The search goes down through the menus, because the entries are children of their QMenu. An
    // unknown name gives null, which the tests dereference, so names must match those given in the
    // constructor.
    QAction *menu(const QString &name) const { return findChild<QAction *>(name); }

    // The toolbar button with this key.
    QAction *button(const QString &key) const
    {
        // Buttons are told apart by their "key" property, which must be present on the action. A
        // separator without one yields an empty string, so it matches no real key. The loop runs
        // over toolbar(), which is null on a bare window, so this method needs a furnished one.
        for (QAction *a : toolbar()->actions())
            if (a->property("key").toString() == key)
                return a;
        return nullptr;
    }

    QToolBar *toolbar() const { return findChild<QToolBar *>(QStringLiteral("Toolbar1")); }

    // Separators as "|", buttons by key, from the left.
    QString toolbarLayout() const
    {
        // A missing button or an extra separator changes the joined text, so one string comparison
        // covers presence, order and grouping. Button set 136, for instance, is expected to read
        // "|,|,print,|,return".
        QStringList items;
        for (QAction *a : toolbar()->actions())
            items << (a->isSeparator() ? QStringLiteral("|") : a->property("key").toString());
        return items.join(QLatin1Char(','));
    }

private:
    // Names beginning with "mnuD", here mnuD30 and mnuD31, become separators; the others become
    // entries whose caption is their own name. The object name is set on both kinds, so separators
    // can be looked up and hidden too.
    static void entry(QMenu *menu, const char *name)
    {
        const QString text = QLatin1String(name);
        QAction *a = text.startsWith(QLatin1String("mnuD")) ? menu->addSeparator() : menu->addAction(text);
        a->setObjectName(text);
    }
};

void verifyQuiet(test::ProgramFolder &folder)
{
    // A QVERIFY that fails here leaves this helper, not the calling test, which is why the tests
    // call it last or have little left to do. On an empty list value(0) yields a default element,
    // so building the message does no harm when no dialog was shown.
    QVERIFY2(folder.dialogs().shown.isEmpty(), qPrintable(folder.dialogs().shown.value(0).text));
    QVERIFY(folder.endings.isEmpty());
}

// A window of the program by name, loaded as its button or menu entry loads it.
FormWindow *loadWindow(const QString &name)
{
    // The caller receives a new window without a parent, or null for a name not listed. "MainMenu"
    // is not listed, since that window comes from startToMainMenu().
    if (name == QLatin1String("frmLED"))
        return new frmLED;
    if (name == QLatin1String("frmPower"))
        return new frmPower;
    if (name == QLatin1String("frmOhms"))
        return new frmOhms;
    if (name == QLatin1String("frmRegulator"))
        return new frmRegulator;
    if (name == QLatin1String("frmResistors"))
        return new frmResistors;
    if (name == QLatin1String("frmCapacitors"))
        return new frmCapacitors;
    return nullptr;
}

// The entries a menu draws, from the top: separators as "-" (with their text
// when they have one), hidden and collapsed entries left out.
QStringList drawnEntries(QMenu *menu)
{
    QStringList drawn;
    // The menu is not popped up, so its style has to be applied by hand before its entries are
    // measured; otherwise the geometry could be computed with the wrong style.
    menu->ensurePolished();
    for (QAction *entry : menu->actions()) {
        // Qt gives an empty rectangle to hidden entries and to separators it collapses, so this
        // one test drops both. Checking isVisible() alone would keep the collapsed separators.
        if (menu->actionGeometry(entry).isEmpty())
            continue;
        // Text on a separator stays in the result: one captioned "-" comes out as "--" and a plain
        // one as "-", which lets the caller tell them apart.
        drawn << (entry->isSeparator() ? QStringLiteral("-") + entry->text() : entry->text());
    }
    return drawn;
}

// Where every named control of the window is and how big it is.
QMap<QString, QRect> placesOf(QWidget *window)
{
    // Layout changes are posted as events, so positions read at once could be out of date. The
    // second pass handles what the first may have left in the queue.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QMap<QString, QRect> places;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Names beginning with "qt_" belong to the inner parts of Qt's own widgets. Hidden
        // controls are skipped because their geometry need not be current.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisible())
            continue;
        if (w->objectName() == QLatin1String("StatusBar1") || qobject_cast<QStatusBar *>(w->parentWidget()))
            continue;  // the status panels follow the messages and the clock
        // Positions are taken relative to the window, so moving the window itself does not count
        // as a change. The map is keyed by name, so of two controls with the same name the later
        // one replaces the earlier.
        places.insert(w->objectName(), QRect(w->mapTo(window, QPoint()), w->size()));
    }
    return places;
}

// Gives the names for a failure message. A control gone from the second map reads there as a null
// rectangle and so is listed; one found in the second map alone is not listed, though comparing
// the maps themselves still reveals it.
QString movedBetween(const QMap<QString, QRect> &before, const QMap<QString, QRect> &after)
{
    QStringList moved;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        if (after.value(it.key()) != it.value())
            moved << it.key();
    return moved.join(QStringLiteral(", "));
}

// An empty startsWith selects the first row; otherwise the first row beginning with that text is
// taken. If no row matches, findText returns -1 and the check records a failure and leaves the
// list as it was.
void choose(QWidget *window, const char *list, const QString &startsWith)
{
    auto *combo = window->findChild<QComboBox *>(QLatin1String(list));
    const int index = startsWith.isEmpty() ? 0 : combo->findText(startsWith, Qt::MatchStartsWith);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
}

// setText emits textChanged but not textEdited and sends no key events, so a window reacts here
// just through what it has tied to textChanged.
void type(QWidget *window, const char *field, const QString &text)
{
    window->findChild<QLineEdit *>(QLatin1String(field))->setText(text);
}

}  // namespace

// Qt Test pairs each test with the function of the same name ending in _data and runs it once per
// row, fetching columns by name. A column name and type must therefore agree with its QFETCH.
class tst_FormSetup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void standardWindowSize_data();
    void standardWindowSize();
    void sizeAndPosition_data();
    void sizeAndPosition();
    void captionPanelsAndLog();
    void bareWindowSetsUpQuietly();
    void helpMenu_data();
    void helpMenu();
    void webMenus_data();
    void webMenus();

    void menusDrawNoStraySeparator_data();
    void menusDrawNoStraySeparator();
    void calculatorsShareOneLook_data();
    void calculatorsShareOneLook();

    void toolbarLayout_data();
    void toolbarLayout();
    void toolTips_data();
    void toolTips();
    void emptyModeKeepsRecordButtonsOff_data();
    void emptyModeKeepsRecordButtonsOff();
    void toolbarMode_data();
    void toolbarMode();
};

void tst_FormSetup::cleanup()
{
    // Qt Test calls cleanup after each data row, even when a check has failed and the test
    // returned early, so the cursor is put back without every test having to do it.
    DefaultCursor();
}

void tst_FormSetup::standardWindowSize_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("size");
    // A default QSize is invalid (-1 x -1), which stands for "no size prescribed". The other rows
    // divide twips by 15: 9630 / 15 = 642 and 7260 / 15 = 484.
    QTest::newRow("0: the window's own") << 0 << QSize();
    QTest::newRow("1: 9630 x 7260 twips") << 1 << QSize(642, 484);
    QTest::newRow("2: 12030 x 9060 twips") << 2 << QSize(802, 604);
    QTest::newRow("3: 15390 x 11580 twips") << 3 << QSize(1026, 772);
}

void tst_FormSetup::standardWindowSize()
{
    QFETCH(int, code);
    QFETCH(QSize, size);
    QCOMPARE(StandardWindowSize(code), size);
}

void tst_FormSetup::sizeAndPosition_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QSize>("size");
    QTest::newRow("code 0 keeps the size") << 0 << false << QSize(500, 300);
    QTest::newRow("code 1") << 1 << false << QSize(642, 484);
    QTest::newRow("code 1 under DebugMode: top at 1110 twips") << 1 << true << QSize(642, 484);
}

void tst_FormSetup::sizeAndPosition()
{
    QFETCH(int, code);
    QFETCH(bool, debug);
    QFETCH(QSize, size);
    test::ProgramFolder folder(false);
    app().program.DebugMode = debug;
    TestWindow w;
    // The starting size equals the size expected for code 0, so that row shows the size was left
    // alone. The corner position is far from centred, so a set-up that did not move the window
    // would fail.
    w.resize(500, 300);
    w.move(3, 5);
    rtnFormSetup(&w, code);
    QCOMPARE(w.size(), size);
    if (debug) {
        // 1110 twips / 15 = 74 pixels. The horizontal position is not checked under DebugMode.
        QCOMPARE(w.y(), 74);
    } else {
        const QPoint centre = w.screen()->availableGeometry().center();
        // The frame is centred, including the title bar. Integer centres can be off by one pixel
        // on each axis, and manhattanLength adds the two: 1 across and 1 down gives 2 and passes,
        // 3 in one direction fails.
        QVERIFY2((w.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                                .arg(w.frameGeometry().center().x())
                                .arg(w.frameGeometry().center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }
    verifyQuiet(folder);
}

void tst_FormSetup::captionPanelsAndLog()
{
    test::ProgramFolder folder(false);
    // Title and status text must be in place before the set-up runs, because it copies them into
    // the caption and the first panel.
    app().program.MessageTitle = QStringLiteral("Ohm's Law Calculator");
    app().form.DefaultStatusText = QStringLiteral("Press 'F1' for help on this Form or Highlighted Field");
    TestWindow w;
    rtnFormSetup(&w, 1);
    rtnFormSetup(&w, 1);  // a second set-up adds no panels

    QCOMPARE(w.windowTitle(), QStringLiteral("Kelvane Circuit Desk - Ohm's Law Calculator"));
    auto *bar = w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    for (int n = 1; n <= 5; ++n) {
        const QString name = QStringLiteral("Panel%1").arg(n);
        // Counting by name shows a repeated set-up: panels added twice would give 2 here, which
        // findChild alone would not reveal.
        QCOMPARE(bar->findChildren<QLabel *>(name).size(), 1);
    }
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("Panel1"))->text(), app().form.DefaultStatusText);
    QCOMPARE(test::statusText(&w), app().form.DefaultStatusText);
    QCOMPARE(bar->font().pointSize(), 8);
    QVERIFY(!bar->font().bold());

    // The log names the window by its object name, not its caption. The check asks for presence,
    // so the two set-ups may each have written an entry.
    QVERIFY(test::readText(folder.file(QStringLiteral("Kelvane.log"))).contains(QStringLiteral("Form Loaded: frmTest")));
    verifyQuiet(folder);
}

void tst_FormSetup::bareWindowSetsUpQuietly()
{
    test::ProgramFolder folder(false);
    // A web name is set although the window has no mnuWeb2 entry to carry it, so the set-up has a
    // caption to place and nowhere to put it.
    app().settings.WebName2 = QStringLiteral("Parts Corner");
    TestWindow w(false);
    rtnFormSetup(&w, 2);
    SetToolbars(&w, 136, 32);
    app().form.FormMode[0] = 1;
    RefreshToolbarMode(&w, true, 0);
    // 0x7ffe sets bits 1 to 14, the values 2 to 16384, and so takes in the button values used by
    // the other tests in one call. The size checked next shows that the set-up still did its work
    // without the other parts.
    EnableDisableToolbars(&w, true, 0x7ffe, 0);
    QCOMPARE(w.size(), QSize(802, 604));
    QVERIFY(test::statusText(&w).isEmpty());
    verifyQuiet(folder);
}

void tst_FormSetup::helpMenu_data()
{
    // helpFile: "" none, "missing.chm" named but absent, "Kelvane.chm" existing,
    // "Kelvane.hlp" found by rtnSetHelpFile beside the program.
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<bool>("contents");
    QTest::newRow("no help file") << "" << false;
    QTest::newRow("help file missing") << "missing.chm" << false;
    QTest::newRow("help file exists") << "Kelvane.chm" << true;
    QTest::newRow("old help file beside the program") << "Kelvane.hlp" << true;
}

void tst_FormSetup::helpMenu()
{
    QFETCH(QString, helpFile);
    QFETCH(bool, contents);
    test::ProgramFolder folder(false);
    // The old format is not assigned directly: rtnSetHelpFile has to find the file, so it must be
    // written first. endsWith is case-sensitive by default, so the stored name must end in
    // capitals although the file was written as Kelvane.hlp.
    if (helpFile == QLatin1String("Kelvane.hlp")) {
        test::writeText(folder.file(helpFile), QStringLiteral("help"));
        rtnSetHelpFile();
        QVERIFY(app().form.HelpFile.endsWith(QLatin1String(".HLP")));
    } else if (!helpFile.isEmpty()) {
        // For missing.chm the path is stored but no file is written, which separates "a name is
        // set" from "the file exists".
        if (helpFile != QLatin1String("missing.chm"))
            test::writeText(folder.file(helpFile), QStringLiteral("help"));
        app().form.HelpFile = folder.file(helpFile);
    }
    TestWindow w;
    // Start from the opposite state, so that every entry must be switched.
    for (const char *name : {"mnuContents", "mnuIndex", "mnuSearchHelp", "mnuD30"})
        w.menu(QLatin1String(name))->setVisible(!contents);
    w.menu(QStringLiteral("mnuContents"))->setText(QStringLiteral("Contents"));

    rtnFormSetup(&w, 0);
    // An action reports its own visible flag, so this works although the window is not shown. When
    // help exists, just mnuContents and the separator are required to appear; without it, mnuIndex
    // and mnuSearchHelp must be hidden as well.
    QCOMPARE(w.menu(QStringLiteral("mnuContents"))->isVisible(), contents);
    QCOMPARE(w.menu(QStringLiteral("mnuD30"))->isVisible(), contents);
    if (contents) {
        QCOMPARE(w.menu(QStringLiteral("mnuContents"))->text(), QStringLiteral("&Contents..."));
    } else {
        QVERIFY(!w.menu(QStringLiteral("mnuIndex"))->isVisible());
        QVERIFY(!w.menu(QStringLiteral("mnuSearchHelp"))->isVisible());
    }
    QVERIFY(w.menu(QStringLiteral("mnuAbout"))->isVisible());
    verifyQuiet(folder);
}

void tst_FormSetup::webMenus_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("webName");
    QTest::addColumn<bool>("web1");
    const QString site = QStringLiteral("https://www.kelvane.example/");
    // The first web entry needs both a name and an address, so each of the other rows empties one
    // of them and expects the entry hidden.
    QTest::newRow("both set") << site << "Kelvane" << true;
    QTest::newRow("empty WebName") << site << "" << false;
    QTest::newRow("empty Website") << "" << "Kelvane" << false;
}

void tst_FormSetup::webMenus()
{
    QFETCH(QString, website);
    QFETCH(QString, webName);
    QFETCH(bool, web1);
    test::ProgramFolder folder(false);
    SettingsRecord &s = app().settings;
    s.Website = website;
    s.WebName = webName;
    // The second site is complete in every row, so its entry and the separator mnuD31 must appear
    // whatever happens to the first.
    s.WebSite2 = QStringLiteral("https://parts.example/");
    s.WebName2 = QStringLiteral("Parts Corner");
    TestWindow w;
    // Start from the opposite state, so that every entry must be switched.
    w.menu(QStringLiteral("mnuWeb1"))->setVisible(!web1);
    w.menu(QStringLiteral("mnuWeb2"))->setVisible(false);
    w.menu(QStringLiteral("mnuD31"))->setVisible(false);
    rtnFormSetup(&w, 0);

    QAction *mnuWeb1 = w.menu(QStringLiteral("mnuWeb1"));
    QAction *mnuWeb2 = w.menu(QStringLiteral("mnuWeb2"));
    QCOMPARE(mnuWeb1->isVisible(), web1);
    if (web1)
        QCOMPARE(mnuWeb1->text(), QStringLiteral("Kelvane on the Web"));
    QVERIFY(mnuWeb2->isVisible());
    QVERIFY(w.menu(QStringLiteral("mnuD31"))->isVisible());
    QCOMPARE(mnuWeb2->text(), QStringLiteral("Parts Corner on the Web"));

    // The shell record grows with each call. mnuWeb2 is triggered first, so its address stands
    // first in the list compared after mnuWeb1.
    mnuWeb2->trigger();
    QCOMPARE(folder.shell().documents, QStringList{s.WebSite2});
    if (web1) {
        mnuWeb1->trigger();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(folder.shell().documents, (QStringList{s.WebSite2, website}));
    }
    verifyQuiet(folder);
}

void tst_FormSetup::menusDrawNoStraySeparator_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"MainMenu", "frmLED", "frmPower", "frmOhms", "frmRegulator", "frmResistors", "frmCapacitors"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

// A separator draws a line, never its caption "-"; hidden entries around a
// separator leave none at the top or bottom of a menu and never two together.
void tst_FormSetup::menusDrawNoStraySeparator()
{
    QFETCH(QString, window);
    test::ProgramFolder folder;
    MainMenu *menu = folder.startToMainMenu();
    // The main menu already exists once the program has started, so it is examined as it is; the
    // other windows are created here without being shown.
    QWidget *w = window == QLatin1String("MainMenu") ? menu : loadWindow(window);
    QVERIFY(w);
    const QList<QMenu *> menus = w->findChildren<QMenu *>();
    // Without this check a window with no menus would pass, as the loop below would have nothing
    // to examine.
    QVERIFY(!menus.isEmpty());
    for (QMenu *m : menus) {
        const QStringList drawn = drawnEntries(m);
        const QString shown = m->objectName() + QStringLiteral(": ") + drawn.join(QStringLiteral(" | "));
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            if (!drawn[i].startsWith(QLatin1Char('-')))
                continue;
            QVERIFY2(drawn[i] == QLatin1String("-"), qPrintable(shown));
            // For "Open", "-" the separator has i = 1 and size - 1 = 1, so it fails as the last
            // entry. Passing this check also guarantees that drawn[i + 1] exists for the next one.
            QVERIFY2(i > 0 && i < drawn.size() - 1, qPrintable(shown));
            QVERIFY2(!drawn[i + 1].startsWith(QLatin1Char('-')), qPrintable(shown));
        }
    }
    verifyQuiet(folder);
}

void tst_FormSetup::calculatorsShareOneLook_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"frmLED", "frmPower", "frmOhms", "frmRegulator"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

// The four calculators: one size, one result colour, numbers right-aligned,
// and nothing moves when the results arrive (nor when the power supply's
// rectifier changes).
void tst_FormSetup::calculatorsShareOneLook()
{
    QFETCH(QString, window);
    test::ProgramFolder folder;
    folder.startToMainMenu();
    FormWindow *w = loadWindow(window);
    w->show();
    // Visibility and final layout are needed from here on, because placesOf and the field loop
    // skip whatever is not visible.
    QVERIFY(QTest::qWaitForWindowExposed(w));

    if (window == QLatin1String("frmLED")) {
        choose(w, "cboLED", {});
        type(w, "txtSupplyVoltage", QStringLiteral("12"));
    } else if (window == QLatin1String("frmPower")) {
        choose(w, "cboPowerSupply", {});
        type(w, "txtSupplyVoltage", QStringLiteral("12"));
        type(w, "txtSupplyCurrent_0", QStringLiteral("1"));
    } else if (window == QLatin1String("frmOhms")) {
        type(w, "txtResistance", QStringLiteral("100"));
        type(w, "txtVoltage", QStringLiteral("12"));
    } else {
        choose(w, "cboRegulator", QStringLiteral("LM317"));
        type(w, "txtSupplyVoltage", QStringLiteral("15"));
        type(w, "txtMaxVOut", QStringLiteral("5"));
    }
    // Taken after the inputs are filled in, so changes caused by choosing from a list do not
    // count, and only the effect of the Calculate button is compared.
    const QMap<QString, QRect> before = placesOf(w);
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCalculate")), Qt::LeftButton);
    // A dialog would mean the calculation did not run through cleanly, so this is checked first
    // and its text becomes the failure message.
    QVERIFY2(folder.dialogs().shown.isEmpty(), qPrintable(folder.dialogs().shown.value(0).text));
    const QMap<QString, QRect> after = placesOf(w);
    QVERIFY2(before == after, qPrintable(movedBetween(before, after)));

    int results = 0;
    for (QLineEdit *field : w->findChildren<QLineEdit *>()) {
        // An editable combo box holds a line edit of its own. That inner field is not one of the
        // number fields and is left out of the alignment rule.
        if (!field->isVisible() || qobject_cast<QComboBox *>(field->parentWidget()))
            continue;
        QVERIFY2(field->alignment() & Qt::AlignRight, qPrintable(field->objectName()));
        // Read-only fields are taken as results. Each must have the result colour, filled or not,
        // but just the filled ones are counted.
        if (field->isReadOnly()) {
            results += field->text().isEmpty() ? 0 : 1;
            QCOMPARE(BackColor(field), ResultBackColor());
        }
    }
    // At least three filled results are demanded, so the comparison of positions is made with real
    // figures on display and not with a calculation that left the fields empty.
    QVERIFY(results >= 3);
    const QSize standard = StandardWindowSize(CalculatorSizeCode);
    // If the content needed more room than the standard size, controls would be squeezed or the
    // window would grow. The hint is checked first so that the message gives the size needed.
    QVERIFY2(w->minimumSizeHint().width() <= standard.width() && w->minimumSizeHint().height() <= standard.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height())));
    QCOMPARE(w->size(), standard);

    if (window == QLatin1String("frmPower")) {
        auto *list = w->findChild<QComboBox *>(QStringLiteral("cboPowerSupply"));
        // Row 0 was chosen before the calculation, so the loop begins at 1 and compares each other
        // rectifier with the positions recorded for row 0.
        for (int i = 1; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            const QMap<QString, QRect> other = placesOf(w);
            QVERIFY2(after == other, qPrintable(list->currentText() + QStringLiteral(": ") + movedBetween(after, other)));
        }
    }
    w->unload();
}

void tst_FormSetup::toolbarLayout_data()
{
    QTest::addColumn<int>("buttonSet");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("menusShown");
    // A button set is a sum of bits: 136 is 128 for print plus 8 for return. Separators between
    // groups remain when a group is empty, hence the two at the left. The last column lists which
    // of the four menu entries tested must become visible.
    QTest::newRow("136: print and return") << 136 << "|,|,print,|,return" << QStringList{"mnuPrint"};
    QTest::newRow("help only") << 2 << "|,|,|,help" << QStringList{};
    QTest::newRow("new, open, save") << (8192 | 4096 | 2048) << "|,new,open,save,|" << QStringList{"mnuNew", "mnuSave"};
    QTest::newRow("navigation and search") << 48 << "|,|,movefirst,moveprior,movenext,movelast,|,search,findnext,|" << QStringList{};
    QTest::newRow("edit and exit") << (256 | 4) << "|,|,cut,copy,paste,|,exit" << QStringList{"mnuEdit"};
    // With no bits set two separators still remain, the same two that open most of the layouts
    // above.
    QTest::newRow("empty set") << 0 << "|,|" << QStringList{};
}

void tst_FormSetup::toolbarLayout()
{
    QFETCH(int, buttonSet);
    QFETCH(QString, layout);
    QFETCH(QStringList, menusShown);
    test::ProgramFolder folder(false);
    TestWindow w;
    // Hidden beforehand, an entry that is visible later must have been shown by SetToolbars, and
    // one outside the button set must still be hidden.
    for (const char *name : {"mnuNew", "mnuSave", "mnuPrint", "mnuEdit"})
        w.menu(QLatin1String(name))->setVisible(false);
    SetToolbars(&w, buttonSet, 32);
    QCOMPARE(w.toolbarLayout(), layout);
    QCOMPARE(w.toolbar()->iconSize(), QSize(32, 32));
    for (const char *name : {"mnuNew", "mnuSave", "mnuPrint", "mnuEdit"})
        QCOMPARE(w.menu(QLatin1String(name))->isVisible(), menusShown.contains(QLatin1String(name)));

    // Built again, the toolbar holds the same buttons once.
    SetToolbars(&w, buttonSet, 32);
    QCOMPARE(w.toolbarLayout(), layout);
    verifyQuiet(folder);
}

void tst_FormSetup::toolTips_data()
{
    QTest::addColumn<int>("buttonSet");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tip");
    QTest::newRow("new record") << 8192 << "new" << "New Record";
    // The bit 4096, which adds the open button, also changes the wording: 8192 alone gives "New
    // Record", while 8192 with 4096 gives "New File". The save row uses the same combination.
    QTest::newRow("new file") << (8192 | 4096) << "new" << "New File";
    QTest::newRow("save file") << (2048 | 4096) << "save" << "Save File";
    QTest::newRow("modify record") << 16384 << "modify" << "Modify Record";
    QTest::newRow("print") << 136 << "print" << "Print Reports";
    QTest::newRow("return") << 136 << "return" << "Return";
    QTest::newRow("exit") << 4 << "exit" << "Exit Kelvane Circuit Desk";
    QTest::newRow("find next") << 16 << "findnext" << "Find Next Record";
}

void tst_FormSetup::toolTips()
{
    QFETCH(int, buttonSet);
    QFETCH(QString, key);
    QFETCH(QString, tip);
    test::ProgramFolder folder(false);
    TestWindow w;
    SetToolbars(&w, buttonSet, 16);
    QAction *button = w.button(key);
    // Stops the test when no button has this key, before the null pointer would be used.
    QVERIFY(button);
    QCOMPARE(button->toolTip(), tip);
}

void tst_FormSetup::emptyModeKeepsRecordButtonsOff_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("printEnabled");
    QTest::newRow("mode 4: stays off") << 4 << false;
    QTest::newRow("mode 0: enabled") << 0 << true;
    QTest::newRow("mode 1: enabled") << 1 << true;
}

void tst_FormSetup::emptyModeKeepsRecordButtonsOff()
{
    QFETCH(int, mode);
    QFETCH(bool, printEnabled);
    test::ProgramFolder folder(false);
    TestWindow w;
    SetToolbars(&w, 128 | 64 | 8, 32);
    // EnableDisableToolbars receives the index 0 but no mode, so the mode has to be stored in
    // FormMode[0] as well as passed to SetToolbarMode.
    app().form.FormMode[0] = short(mode);
    SetToolbarMode(&w, mode, 0);
    // Everything is switched off and then on again. In mode 4 the second call must leave print and
    // preview off, while return comes back in every mode.
    EnableDisableToolbars(&w, false, 128 | 64 | 8, 0);
    EnableDisableToolbars(&w, true, 128 | 64 | 8, 0);
    QCOMPARE(w.button(QStringLiteral("print"))->isEnabled(), printEnabled);
    QCOMPARE(w.menu(QStringLiteral("mnuPrint"))->isEnabled(), printEnabled);
    QCOMPARE(w.button(QStringLiteral("preview"))->isEnabled(), printEnabled);
    QCOMPARE(w.menu(QStringLiteral("mnuPreview"))->isEnabled(), printEnabled);
    QVERIFY(w.button(QStringLiteral("return"))->isEnabled());
    QVERIFY(w.menu(QStringLiteral("mnuReturn"))->isEnabled());
}

void tst_FormSetup::toolbarMode_data()
{
    // Expected states: 1 on, 0 off, -1 unchanged. viaRefresh goes through
    // RefreshToolbarMode with Changed = pending.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("viaRefresh");
    QTest::addColumn<int>("save");
    QTest::addColumn<int>("cancel");
    QTest::addColumn<int>("print");
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("newRecord");

    QTest::newRow("0 viewing") << 0 << false << false << 0 << 0 << 1 << 0 << 1;
    // In modes 1 and 2 save follows the pending changes while cancel stays on. Modes 3 and 4 are
    // given pending changes too, and save must be off all the same.
    QTest::newRow("1 new, changes pending") << 1 << true << false << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("1 new, no changes") << 1 << false << false << 0 << 1 << 0 << 1 << 0;
    QTest::newRow("2 modify, changes pending") << 2 << true << false << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("2 modify, no changes") << 2 << false << false << 0 << 1 << 0 << 1 << 0;
    QTest::newRow("1 new, refreshed as changed") << 1 << true << true << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("1 new, refreshed as unchanged") << 1 << false << true << 0 << 1 << 0 << 1 << 0;
    QTest::newRow("3 locked") << 3 << true << false << 0 << 1 << 0 << 0 << 0;
    QTest::newRow("4 empty") << 4 << true << false << 0 << 0 << 0 << 0 << 1;
    QTest::newRow("5: nothing switched") << 5 << true << false << -1 << -1 << -1 << -1 << -1;
}

void tst_FormSetup::toolbarMode()
{
    QFETCH(int, mode);
    QFETCH(bool, pending);
    QFETCH(bool, viaRefresh);
    QFETCH(int, save);
    QFETCH(int, cancel);
    QFETCH(int, print);
    QFETCH(int, cut);
    QFETCH(int, newRecord);

    const QList<QPair<QString, int>> expected = {{"save", save}, {"cancel", cancel}, {"print", print}, {"cut", cut}, {"new", newRecord}};
    const QHash<QString, QString> menuOf = {
        {"save", "mnuSave"}, {"cancel", "mnuCancel"}, {"print", "mnuPrint"}, {"cut", "mnuCut"}, {"new", "mnuNew"}};

    // From both starting states, so that "on", "off" and "unchanged" all show.
    for (const bool start : {true, false}) {
        test::ProgramFolder folder(false);
        TestWindow w;
        // The bits stand for new, save, cancel, the edit group, print and return, so every button
        // looked up below exists.
        SetToolbars(&w, 8192 | 2048 | 1024 | 256 | 128 | 8, 32);
        for (QAction *a : w.toolbar()->actions())
            a->setEnabled(start);
        for (const auto &[key, state] : expected)
            w.menu(menuOf[key])->setEnabled(start);
        // Return starts disabled in both passes, whatever start says, so a mode that wrongly
        // switched it on would show in the check at the end.
        w.button(QStringLiteral("return"))->setEnabled(false);

        // RefreshToolbarMode is not given the mode, so it must be stored beforehand. It also
        // records the pending flag itself, whereas the direct path has to set that flag before
        // SetToolbarMode runs.
        app().form.FormMode[0] = short(mode);
        if (viaRefresh) {
            RefreshToolbarMode(&w, pending, 0);
            QCOMPARE(app().form.ChangesPending, pending);
        } else {
            app().form.ChangesPending = pending;
            SetToolbarMode(&w, mode, 0);
        }
        for (const auto &[key, state] : expected) {
            // A state of -1 expects the starting value: in mode 5 the buttons stay on in the first
            // pass and off in the second. A state of 0 expects off in both, so the first pass is
            // the one that proves the switching.
            const bool want = state < 0 ? start : state == 1;
            QVERIFY2(w.button(key)->isEnabled() == want, qPrintable(QStringLiteral("button %1, start %2").arg(key).arg(start)));
            QVERIFY2(w.menu(menuOf[key])->isEnabled() == want, qPrintable(QStringLiteral("menu of %1, start %2").arg(key).arg(start)));
        }
        // Return is in none of the masks.
        QVERIFY(!w.button(QStringLiteral("return"))->isEnabled());
        verifyQuiet(folder);
    }
}

// Supplies main() with the application object that widgets need. The moc file is included because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_FormSetup)
#include "tst_FormSetup.moc"
