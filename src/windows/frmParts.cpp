/*
 * Edits the parts catalogue, with one tab for each editable table. A tab keeps its rows as read, a
 * model built from them and a proxy that sorts and filters; a selected line leads back to its row
 * through the index stored under RowRole. Adding, changing, removing, undoing and series filling
 * go through write(), which reports a failure and rereads the current tab either way. The last
 * single change stays in m_last for one step of undo. PartEditor turns typed text into a checked
 * row, and openEditor() passes it on to be stored.
 */
#include "windows/frmParts.h"

#include "calc/StandardSeries.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/Quantity.h"
#include "core/WorkingConnection.h"
#include "forms/FieldHelpers.h"
#include "forms/FormSetup.h"
#include "platform/Dialogs.h"
#include "ui_frmParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace kv {

namespace {

constexpr int RowRole = Qt::UserRole + 1;  // the row's place in Page::rows
constexpr int SortRole = Qt::UserRole + 2;  // numbers sort as numbers

// A quantity not listed gives an empty symbol, which makes PartFieldText() write a bare number.
QString unitSymbol(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Voltage: return QStringLiteral("V");
    case Quantity::Current: return QStringLiteral("A");
    case Quantity::Resistance: return QStringLiteral("Ω");
    case Quantity::Capacitance: return QStringLiteral("F");
    case Quantity::Frequency: return QStringLiteral("Hz");
    case Quantity::Power: return QStringLiteral("W");
    default: return {};
    }
}

// Every dialect but Local counts as the shared catalogue, where changing parts takes the
// administrator's level.
bool shared()
{
    return WorkingDatabase().dialect() != SqlDialect::Local;
}

// The administrator's level, which may change the shared catalogue.
constexpr short AdministratorLevel = 9;

}  // namespace

// Writes a stored value for the grid, the editor and the series dialog. The last two read the text
// back with ReadQuantity(), so a changed format must stay readable there.
QString PartFieldText(const PartsColumn &column, const QVariant &value)
{
    // Without this test a null number would show as 0 instead of an empty cell.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    const QLocale locale;
    switch (column.kind) {
    case PartsColumn::Kind::Text: return value.toString();
    // Any value other than 0 counts as set, so -1 and 1 both show as Yes.
    case PartsColumn::Kind::Flag: return value.toDouble() != 0 ? QStringLiteral("Yes") : QString();
    case PartsColumn::Kind::Whole: return locale.toString(value.toLongLong());
    case PartsColumn::Kind::Number: break;
    }
    const double v = value.toDouble();
    // The scale is a power of ten applied to the stored number: 5 with a scale of 0 gives 5 * 1
    // and is written as "5 %".
    if (column.unit.quantity == Quantity::Percent)
        return locale.toString(v * std::pow(10.0, column.unit.scale), 'g', 4) + QStringLiteral(" %");
    const QString symbol = unitSymbol(column.unit.quantity);
    if (symbol.isEmpty())
        return locale.toString(v, 'g', 6);
    // The scale brings the stored number to the base unit before it is formatted: 4.7 with a scale
    // of -6 becomes 0.0000047, written with the symbol F.
    return QuantityText(v * std::pow(10.0, column.unit.scale), symbol, locale);
}

// ---------------------------------------------------------------------------
// The editor of one row

PartEditor::PartEditor(PartsTable table, const PartsRow &row, QVector<PartsRow> others, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row), m_others(std::move(others))
{
    // An id of 0 marks a row that is not in the catalogue yet, and only the title depends on it
    // here.
    setWindowTitle(row.id ? QStringLiteral("Change %1").arg(PartsTableCaption(table)) : QStringLiteral("Add to %1").arg(PartsTableCaption(table)));
    auto *form = new QFormLayout;
    // Makes one field for each column, in column order. enteredRow() pairs m_fields[i] with
    // columns[i], so a column skipped here would shift all the fields after it.
    for (const PartsColumn &c : PartsColumns(table)) {
        QWidget *field;
        if (c.kind == PartsColumn::Kind::Flag) {
            auto *box = new QCheckBox(c.caption, this);
            box->setChecked(row.value(c.name).toDouble() != 0);
            form->addRow(QString(), box);
            field = box;
        } else {
            auto *edit = new QLineEdit(PartFieldText(c, row.value(c.name)), this);
            edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 36);
            if (c.kind == PartsColumn::Kind::Number && c.unit.quantity != Quantity::Number)
                edit->setPlaceholderText(UnitExample(c.unit));
            auto *label = new QLabel(c.caption + (c.required ? QStringLiteral(":*") : QStringLiteral(":")), this);
            label->setBuddy(edit);
            form->addRow(label, edit);
            field = edit;
        }
        // The column's name doubles as the object name, by which field() finds the widget that a
        // refusal is about.
        field->setObjectName(c.name);
        m_fields << field;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PartEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PartEditor::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("* must be filled in"), this));
    layout->addWidget(buttons);
}

// Gives nullptr for a name that no field carries; enteredRow() then shows the refusal without
// moving the focus.
QWidget *PartEditor::field(const QString &column) const
{
    for (QWidget *f : m_fields)
        if (f->objectName() == column)
            return f;
    return nullptr;
}

// Builds the row from the fields, starting from a copy of the one the editor was opened with, so
// its id is kept. It stops at the first number that cannot be read, and CheckPart() sees the row
// only when all fields have been read. Each refusal shows a message, moves the focus to the field
// where it can and returns nothing.
std::optional<PartsRow> PartEditor::enteredRow()
{
    PartsRow row = m_row;
    const QVector<PartsColumn> &columns = PartsColumns(m_table);
    for (int i = 0; i < columns.size(); ++i) {
        const PartsColumn &c = columns[i];
        if (auto *box = qobject_cast<QCheckBox *>(m_fields[i])) {
            row.values[c.name] = box->isChecked() ? 1 : 0;
            continue;
        }
        auto *edit = qobject_cast<QLineEdit *>(m_fields[i]);
        const QString text = edit->text().trimmed();
        // An empty field becomes a null value whatever its kind, so a number left out is not
        // stored as 0.
        if (text.isEmpty() || c.kind == PartsColumn::Kind::Text) {
            row.values[c.name] = text.isEmpty() ? QVariant() : QVariant(text);
            continue;
        }
        // Whole numbers come this way too, so they enter the row as a double like the others.
        const std::optional<double> value = ReadQuantity(text, c.unit);
        if (!value) {
            MsgBox(QuantityRefusal(c.caption, c.unit), Msg::Exclamation, windowTitle());
            edit->setFocus();
            edit->selectAll();
            return std::nullopt;
        }
        row.values[c.name] = *value;
    }
    if (const std::optional<PartsRefusal> refusal = CheckPart(m_table, row, m_others)) {
        MsgBox(refusal->message, Msg::Exclamation, windowTitle());
        if (QWidget *f = field(refusal->column))
            f->setFocus();
        return std::nullopt;
    }
    return row;
}

// Keeps the dialog open until the entries make a valid row, so a refused entry can be corrected in
// place. The row itself is not stored; openEditor() calls enteredRow() again for it.
void PartEditor::accept()
{
    if (enteredRow())
        QDialog::accept();
}

// ---------------------------------------------------------------------------
// The window

frmParts::frmParts(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmParts>())
{
    Guarded(QStringLiteral("frmParts:Form_Load"), [this] {
        ui->setupUi(this);
        beginLoad(QStringLiteral("Parts"), 2);
        const bool onServer = shared();
        // A local catalogue may be changed at any level. The result is read by the buttons, the
        // double click and openEditor().
        m_editable = !onServer || app().reports.CurrentUserLevel >= AdministratorLevel;
        ui->lblSource->setText(onServer ? (m_editable ? QStringLiteral("The shared catalogue: your changes reach every user.")
                                                      : QStringLiteral("The shared catalogue: only its administrator may change it."))
                                        : QStringLiteral("Your own catalogue file."));
        for (const PartsTable table : EditablePartsTables()) {
            Page p;
            p.table = table;
            // Both models belong to the window and the view goes to the tab widget, so a Page only
            // refers to them and can be copied into m_pages.
            p.model = new QStandardItemModel(this);
            p.found = new QSortFilterProxyModel(this);
            p.found->setSourceModel(p.model);
            // Sorting by the shown text would put "10 kΩ" before "2 Ω"; SortRole holds the plain
            // number instead.
            p.found->setSortRole(SortRole);
            p.found->setFilterCaseSensitivity(Qt::CaseInsensitive);
            // With -1 the filter searches all columns, not just the first.
            p.found->setFilterKeyColumn(-1);
            p.view = new QTableView;
            p.view->setObjectName(QStringLiteral("grd") + PartsTableName(table));
            p.view->setModel(p.found);
            p.view->setSortingEnabled(true);
            p.view->setSelectionBehavior(QAbstractItemView::SelectRows);
            p.view->setSelectionMode(QAbstractItemView::SingleSelection);
            p.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            p.view->setAlternatingRowColors(true);
            p.view->verticalHeader()->hide();
            p.view->verticalHeader()->setDefaultSectionSize(p.view->fontMetrics().height() + 8);
            p.view->horizontalHeader()->setStretchLastSection(true);
            ui->tabTables->addTab(p.view, PartsTableCaption(table));
            m_pages << p;
            connect(p.view, &QTableView::doubleClicked, this, [this] {
                if (m_editable)
                    runHandler("grdParts_DblClick", [this] { openEditor(false); });
            });
        }
        for (Page &p : m_pages) {
            fill(p);
            p.view->sortByColumn(0, Qt::AscendingOrder);
            // fill() refills the same model later on and does not set a new one, so the view keeps
            // this selection model and one connection is enough.
            connect(p.view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
        }
        wireField(ui->txtFind, QStringLiteral("Type part of a value or name to show only the rows that hold it"));
        // All pages are filtered, so the search still holds after a change of tab. The text is
        // matched literally, without wildcards. Filtering can take away the selected row, hence
        // the button update.
        connect(ui->txtFind, &QLineEdit::textChanged, this, [this](const QString &text) {
            for (Page &p : m_pages)
                p.found->setFilterFixedString(text.trimmed());
            updateButtons();
        });
        connect(ui->tabTables, &QTabWidget::currentChanged, this, [this] { updateButtons(); });
        handle(ui->cmdAdd, &QPushButton::clicked, "cmdAdd_Click", [this] { openEditor(true); });
        handle(ui->cmdEdit, &QPushButton::clicked, "cmdEdit_Click", [this] { openEditor(false); });
        handle(ui->cmdDelete, &QPushButton::clicked, "cmdDelete_Click", [this] {
            const std::optional<PartsRow> row = selectedPart();
            // The selection is tested first, so the question does not appear when there is nothing
            // to remove.
            if (row && MsgBox(QStringLiteral("Remove this part from the catalogue?"), Msg::YesNo | Msg::Question, messageTitle()) == Msg::AnswerYes)
                removeSelected();
        });
        handle(ui->cmdUndo, &QPushButton::clicked, "cmdUndo_Click", [this] { undoLastChange(); });
        handle(ui->cmdSeries, &QPushButton::clicked, "cmdSeries_Click", [this] { openSeriesDialog(); });
        handle(ui->cmdClose, &QPushButton::clicked, "cmdClose_Click", [this] { returnToMainMenu(); });
        wireStandardMenus();
        updateButtons();
        endLoad();
    });
}

frmParts::~frmParts() = default;

// Tabs and pages are added together, so a tab's index is also its page's. The lower limit turns
// the -1 of a tab widget without a current tab into 0; m_pages must still hold a page.
frmParts::Page &frmParts::page()
{
    return m_pages[std::max(0, ui->tabTables->currentIndex())];
}

const frmParts::Page &frmParts::page() const
{
    return m_pages[std::max(0, ui->tabTables->currentIndex())];
}

// Rereads the table and builds the model anew. The model's cells point into p.rows by index, so
// the two must be replaced together. Clearing the model also ends the selection in the view.
void frmParts::fill(Page &p)
{
    p.rows = ReadParts(WorkingDatabase(), p.table);
    const QVector<PartsColumn> &columns = PartsColumns(p.table);
    p.model->clear();
    QStringList headings;
    for (const PartsColumn &c : columns)
        headings << c.caption;
    p.model->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < p.rows.size(); ++r) {
        QList<QStandardItem *> items;
        for (const PartsColumn &c : columns) {
            const QVariant value = p.rows[r].value(c.name);
            auto *item = new QStandardItem(PartFieldText(c, value));
            // Text is lowered so that upper and lower case sort together; everything else sorts by
            // its stored number, with null as 0.
            item->setData(c.kind == PartsColumn::Kind::Text ? QVariant(value.toString().toLower()) : QVariant(value.toDouble()), SortRole);
            item->setData(r, RowRole);
            if (c.kind == PartsColumn::Kind::Flag)
                item->setTextAlignment(Qt::AlignCenter);
            else if (c.kind != PartsColumn::Kind::Text)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        p.model->appendRow(items);
    }
    p.view->resizeColumnsToContents();
}

// Rereads the current tab only, so a caller that changes another table has to switch to it first,
// as undoLastChange() does.
void frmParts::reload()
{
    fill(page());
    updateButtons();
}

// A table without a tab leaves the current one open.
void frmParts::showTable(PartsTable table)
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].table == table)
            ui->tabTables->setCurrentIndex(i);
}

PartsTable frmParts::currentTable() const
{
    return page().table;
}

// Counts the rows that pass the filter, not those in the table.
int frmParts::shownRows() const
{
    return page().found->rowCount();
}

// The row is a position on screen, after sorting and filtering, not an index into the page's rows.
void frmParts::selectShownRow(int row)
{
    page().view->selectRow(row);
}

// Gives the row as it was last read, or nothing without a selection. The chosen index belongs to
// the proxy, so its row number is not the place in p.rows; RowRole is. Example: the fourth row
// read carries 3 and still yields p.rows[3] when sorting puts it first.
std::optional<PartsRow> frmParts::selectedPart() const
{
    const Page &p = page();
    const QModelIndexList chosen = p.view->selectionModel() ? p.view->selectionModel()->selectedRows() : QModelIndexList();
    if (chosen.isEmpty())
        return std::nullopt;
    const int r = p.found->data(chosen.first(), RowRole).toInt();
    return r >= 0 && r < p.rows.size() ? std::optional(p.rows[r]) : std::nullopt;
}

QString frmParts::shownText(int row, int column) const
{
    return page().found->index(row, column).data().toString();
}

// The buttons depend on the selection, the tab, the right to edit and m_last, so this has to run
// after each change of one of them.
void frmParts::updateButtons()
{
    const bool chosen = selectedPart().has_value();
    const PartsTable table = currentTable();
    ui->cmdAdd->setEnabled(m_editable);
    ui->cmdEdit->setEnabled(m_editable && chosen);
    // The timer limits are one row the calculator needs: changed, not removed.
    ui->cmdDelete->setEnabled(m_editable && chosen && table != PartsTable::Timers);
    ui->cmdAdd->setVisible(table != PartsTable::Timers);
    ui->cmdDelete->setVisible(table != PartsTable::Timers);
    ui->cmdUndo->setEnabled(m_editable && m_last.has_value());
    ui->cmdSeries->setVisible(table == PartsTable::Resistors || table == PartsTable::Capacitors);
    ui->cmdSeries->setEnabled(m_editable);
}

// Runs one change and turns a conflict or an AppError into a message and false. The tab is reread
// after a failure too, so the list shows what the database holds. Rereading ends the selection, so
// callers must fetch the selected row before they call this.
bool frmParts::write(const std::function<void()> &change)
{
    try {
        change();
    } catch (const PartsConflict &conflict) {
        // A conflict that carries a current row means the part still exists with other values;
        // without one it is gone.
        MsgBox(conflict.current ? QStringLiteral("Another user changed this part after it was shown here; nothing was written. "
                                                 "The list now shows the part as it is.")
                                : QStringLiteral("Another user removed this part after it was shown here; nothing was written."),
               Msg::Exclamation, messageTitle());
        reload();
        return false;
    } catch (const AppError &e) {
        MsgBox(e.description(), Msg::Exclamation, messageTitle());
        reload();
        return false;
    }
    reload();
    return true;
}

bool frmParts::addPart(const PartsRow &row)
{
    const PartsTable table = currentTable();
    // The copy takes the id that AddPart() returns, because undo hands this row to RemovePart()
    // and needs to name the stored part.
    PartsRow added = row;
    if (!write([&] { added.id = AddPart(WorkingDatabase(), table, row); }))
        return false;
    m_last = Change{Change::Kind::Added, table, {}, added};
    // write() has already updated the buttons, but before m_last was set; without this second call
    // Undo could stay grey.
    updateButtons();
    return true;
}

bool frmParts::changeSelected(const PartsRow &row)
{
    const std::optional<PartsRow> before = selectedPart();
    if (!before)
        return false;
    PartsRow after = row;
    // The selected row's id replaces whatever the argument carries, so the change cannot land on
    // another part.
    after.id = before->id;
    const PartsTable table = currentTable();
    // The row as shown goes along with the new one; a part that has changed in the meantime ends
    // in the conflict message of write().
    if (!write([&] { ChangePart(WorkingDatabase(), table, *before, after); }))
        return false;
    m_last = Change{Change::Kind::Changed, table, *before, after};
    updateButtons();
    return true;
}

bool frmParts::removeSelected()
{
    const std::optional<PartsRow> before = selectedPart();
    if (!before)
        return false;
    const PartsTable table = currentTable();
    if (!write([&] { RemovePart(WorkingDatabase(), table, *before); }))
        return false;
    // The whole removed row is kept, since RestorePart() has nothing else to rebuild it from.
    m_last = Change{Change::Kind::Removed, table, *before, {}};
    updateButtons();
    return true;
}

// Carries out the opposite of the last change: an added row is removed, a changed one is changed
// back with its new state as the expected one, a removed one is restored. A failed undo keeps
// m_last for another try; a successful one clears it, so there is no redo.
bool frmParts::undoLastChange()
{
    if (!m_last)
        return false;
    const Change last = *m_last;
    // The tab is switched before writing because write() rereads the current page, which has to be
    // the changed one.
    showTable(last.table);
    const bool undone = write([&] {
        switch (last.kind) {
        case Change::Kind::Added: RemovePart(WorkingDatabase(), last.table, last.after); break;
        case Change::Kind::Changed: ChangePart(WorkingDatabase(), last.table, last.after, last.before); break;
        case Change::Kind::Removed: RestorePart(WorkingDatabase(), last.table, last.before); break;
        }
    });
    if (undone)
        m_last.reset();
    updateButtons();
    return undone;
}

// Returns a summary for the status line, or an empty text when the series or kind is unknown, the
// range holds no value or the write failed. The kind has no effect on the resistor table.
QString frmParts::fillSeries(const QString &series, double from, double to, const QString &kind)
{
    const std::optional<ESeries> named = SeriesNamed(series);
    const QVector<double> values = named ? SeriesValues(*named, from, to) : QVector<double>();
    if (values.isEmpty())
        return {};
    SeriesFill done;
    const bool resistors = currentTable() == PartsTable::Resistors;
    const std::optional<CapacitorKind> capacitorKind = CapacitorKindNamed(kind);
    // Any table other than Resistors is filled as capacitors here; updateButtons() shows the
    // series button on those two tabs only.
    if (!resistors && !capacitorKind)
        return {};
    // The last argument is false to write; the preview in openSeriesDialog() passes true to learn
    // the outcome without writing.
    if (!write([&] {
            done = resistors ? FillResistors(WorkingDatabase(), values, false) : FillCapacitors(WorkingDatabase(), values, *capacitorKind, false);
        }))
        return {};
    // A fill is undone by hand (it may be hundreds of rows): the last single change is forgotten.
    m_last.reset();
    updateButtons();
    // Example for resistors: 15 rows added and 5 found give "15 added, 5 already there."; for
    // capacitors the number marked with the kind is put before the full stop.
    return QStringLiteral("%1 added, %2 already there%3.")
        .arg(done.added.size())
        .arg(done.present.size())
        .arg(resistors ? QString() : QStringLiteral(", %1 marked as %2").arg(done.marked.size()).arg(kind.toLower()));
}

void frmParts::openEditor(bool adding)
{
    if (!m_editable)
        return;
    const std::optional<PartsRow> chosen = selectedPart();
    if (!adding && !chosen)
        return;
    QVector<PartsRow> others = page().rows;
    // The edited row is left out of the comparison rows, or an unchanged part would be checked
    // against itself.
    if (!adding)
        others.removeIf([&](const PartsRow &r) { return r.id == chosen->id; });
    PartEditor editor(currentTable(), adding ? PartsRow{} : *chosen, others, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // accept() kept no row, so the fields are read once more. changeSelected() works on the
    // present selection, which the modal editor has left as it was.
    if (const std::optional<PartsRow> row = editor.enteredRow())
        adding ? addPart(*row) : changeSelected(*row);
}

// Asks for a series and a range, previews the effect and calls fillSeries() on Fill. The lambdas
// hold local variables by reference, which works because exec() keeps this function running while
// the dialog is in use.
void frmParts::openSeriesDialog()
{
    const bool resistors = currentTable() == PartsTable::Resistors;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Fill with a standard series"));
    auto *series = new QComboBox(&dialog);
    for (const ESeries s : {ESeries::E3, ESeries::E6, ESeries::E12, ESeries::E24, ESeries::E48, ESeries::E96, ESeries::E192})
        series->addItem(SeriesName(s));
    series->setCurrentText(QStringLiteral("E24"));
    auto *kind = new QComboBox(&dialog);
    for (const CapacitorKind k : {CapacitorKind::Electrolytic, CapacitorKind::Ceramic, CapacitorKind::Polypropylene})
        kind->addItem(CapacitorKindColumn(k));
    const Unit unit = resistors ? Ohms : Microfarads;
    // The table's first column serves as the value column, and its format is used for the range
    // and the preview.
    const PartsColumn valueColumn = PartsColumns(currentTable()).first();
    auto *from = new QLineEdit(&dialog);
    auto *to = new QLineEdit(&dialog);
    // Puts in the usual range of the chosen kind, or of resistors. It overwrites a range already
    // typed, so choosing another kind discards it.
    const auto usual = [&] {
        const SeriesRange range = UsualSeriesRange(resistors ? std::nullopt : CapacitorKindNamed(kind->currentText()));
        from->setText(PartFieldText(valueColumn, range.from));
        to->setText(PartFieldText(valueColumn, range.to));
    };
    // Called before the range fields are connected to look(), because the preview label that
    // look() writes to does not exist yet.
    usual();
    auto *preview = new QLabel(&dialog);
    preview->setWordWrap(true);
    preview->setMinimumWidth(360);
    auto *form = new QFormLayout;
    auto *seriesLabel = new QLabel(QStringLiteral("&Series:"), &dialog);
    seriesLabel->setBuddy(series);
    form->addRow(seriesLabel, series);
    if (!resistors) {
        auto *kindLabel = new QLabel(QStringLiteral("&Kind:"), &dialog);
        kindLabel->setBuddy(kind);
        form->addRow(kindLabel, kind);
        // Connected ahead of look() below: slots run in the order of connection, so the last
        // preview after a change of kind sees both new limits.
        connect(kind, &QComboBox::currentTextChanged, &dialog, usual);
    }
    auto *fromLabel = new QLabel(QStringLiteral("&From:"), &dialog);
    fromLabel->setBuddy(from);
    form->addRow(fromLabel, from);
    auto *toLabel = new QLabel(QStringLiteral("&To:"), &dialog);
    toLabel->setBuddy(to);
    form->addRow(toLabel, to);
    // What the fill would do, said before anything is written.
    const auto look = [&]() -> std::optional<std::pair<double, double>> {
        const std::optional<double> low = ReadQuantity(from->text(), unit), high = ReadQuantity(to->text(), unit);
        // Written as "not greater than 0" so that a value that is not a number is refused too.
        // Equal limits pass: 10 to 10 asks for that one value.
        if (!low || !high || !(*low > 0) || *high < *low) {
            preview->setText(QStringLiteral("Please enter the range as two %1, the smaller first.").arg(UnitName(unit)));
            return std::nullopt;
        }
        // Relies on SeriesNamed() knowing each text that SeriesName() put into the list; a series
        // added there must be known to both.
        const QVector<double> values = SeriesValues(*SeriesNamed(series->currentText()), *low, *high);
        const SeriesFill would = resistors ? FillResistors(WorkingDatabase(), values, true)
                                           : FillCapacitors(WorkingDatabase(), values, *CapacitorKindNamed(kind->currentText()), true);
        QStringList added;
        // At most twelve values are named. With 20 to add, the first 12 appear, followed by "..."
        // for the rest.
        for (const double v : would.added.mid(0, 12))
            added << PartFieldText(valueColumn, v);
        preview->setText(QStringLiteral("%1 values from %2 to %3: %4 to add%5, %6 already there%7. Nothing is removed.")
                             .arg(values.size())
                             .arg(values.isEmpty() ? QString() : PartFieldText(valueColumn, values.first()),
                                  values.isEmpty() ? QString() : PartFieldText(valueColumn, values.last()))
                             .arg(would.added.size())
                             .arg(added.isEmpty() ? QString() : QStringLiteral(" (") + added.join(QStringLiteral(", "))
                                                                    + (would.added.size() > added.size() ? QStringLiteral(" ...)") : QStringLiteral(")")))
                             .arg(would.present.size())
                             .arg(resistors ? QString() : QStringLiteral(", %1 to mark as %2").arg(would.marked.size()).arg(kind->currentText().toLower())));
        return std::pair{*low, *high};
    };
    for (QLineEdit *edit : {from, to})
        connect(edit, &QLineEdit::textChanged, &dialog, [&] { look(); });
    connect(series, &QComboBox::currentTextChanged, &dialog, [&] { look(); });
    connect(kind, &QComboBox::currentTextChanged, &dialog, [&] { look(); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton *fillButton = buttons->addButton(QStringLiteral("&Fill"), QDialogButtonBox::AcceptRole);
    fillButton->setDefault(true);
    // With an unusable range the dialog stays open, and look() has already put the request for a
    // proper one into the preview.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (look())
            dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(preview);
    layout->addWidget(buttons);
    // Gives the first preview; the starting range was set before any of the connections existed.
    look();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Called for the range it returns, which is read from the fields again now that the dialog has
    // closed.
    if (const auto range = look()) {
        const QString done = fillSeries(series->currentText(), range->first, range->second, kind->currentText());
        // An empty text means nothing was filled in, and write() has already shown its own message
        // if the database refused.
        if (!done.isEmpty())
            rtnStatusMessage(this, done);
    }
}

void frmParts::returnToMainMenu()
{
    ErrorBoundary(IgnoreError, [this] { unload(); });
}

// Opens the window on the given table's tab, chosen before it is shown. With a caller it is modal
// and belongs to the caller's window; with a null caller it stands alone and the function returns
// at once.
void OpenPartsWindow(QWidget *caller, PartsTable table)
{
    auto *window = new frmParts(caller ? caller->window() : nullptr);
    window->showTable(table);
    if (caller)
        ShowModalWindow(window);
    else
        window->show();
}

}  // namespace kv
