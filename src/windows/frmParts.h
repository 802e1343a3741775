// The parts window (frmParts): the catalogue tables the calculators read, one
// page each, to search, add to, change, remove from and fill with a standard
// series; the last change can be undone. The local catalogue file is the
// user's own; the shared database may be changed by its administrator (user
// level 9) only, and is shown read-only to everyone else.
#pragma once

#include "calc/PartsTables.h"
#include "forms/FormWindow.h"

#include <QDialog>
#include <QVector>

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace Ui {
class frmParts;
}

namespace kv {

// A field's text as the window shows and edits it: quantities with their
// prefix and unit ("4.99 kΩ", "100 nF"), fractions as percentages ("50 %"),
// other numbers in the locale's form; empty for Null.
QString PartFieldText(const PartsColumn &column, const QVariant &value);

// The dialog that adds or changes one row: a field per column. Accepting it
// reads every field as the calculators read entries and checks the row's rules;
// what cannot be read or breaks a rule is said in a message naming the field,
// which gets the focus, and the dialog stays open.
class PartEditor : public QDialog
{
    Q_OBJECT

public:
    PartEditor(PartsTable table, const PartsRow &row, QVector<PartsRow> others, QWidget *parent = nullptr);

    // The row as entered; none (after the message) when it cannot be written.
    std::optional<PartsRow> enteredRow();
    QWidget *field(const QString &column) const;

    void accept() override;

private:
    PartsTable m_table;
    PartsRow m_row;
    QVector<PartsRow> m_others;
    QVector<QWidget *> m_fields;  // per column: a QLineEdit, or a QCheckBox for a flag
};

class frmParts : public FormWindow
{
    Q_OBJECT

public:
    explicit frmParts(QWidget *parent = nullptr);
    ~frmParts() override;

    // The page of a table, and the table of the page shown.
    void showTable(PartsTable table);
    PartsTable currentTable() const;
    // Whether this user may change the catalogue in use.
    bool editable() const { return m_editable; }

    // The rows of the current page as shown (sorted and found), and selecting one.
    int shownRows() const;
    void selectShownRow(int row);
    std::optional<PartsRow> selectedPart() const;
    QString shownText(int row, int column) const;

    // What the buttons do once a row is entered: each writes in one
    // transaction and says why when it did not. True when written.
    bool addPart(const PartsRow &row);
    bool changeSelected(const PartsRow &row);
    bool removeSelected();
    bool undoLastChange();
    bool canUndo() const { return m_last.has_value(); }
    // Adds the missing values of a series to the current page (resistors or
    // capacitors, of `kind`); a summary of what it did, empty when it did nothing.
    QString fillSeries(const QString &series, double from, double to, const QString &kind);

    // Reads the current page again from the catalogue.
    void reload();

protected:
    void returnToMainMenu() override;

private:
    struct Page
    {
        PartsTable table;
        QTableView *view = nullptr;
        QStandardItemModel *model = nullptr;
        QSortFilterProxyModel *found = nullptr;
        QVector<PartsRow> rows;
    };
    struct Change
    {
        enum class Kind { Added, Changed, Removed } kind;
        PartsTable table;
        PartsRow before, after;
    };

    Page &page();
    const Page &page() const;
    void fill(Page &page);
    void updateButtons();
    // Runs a write; a refusal or another user's change is said, not thrown.
    bool write(const std::function<void()> &change);
    void openEditor(bool adding);
    void openSeriesDialog();

    std::unique_ptr<Ui::frmParts> ui;
    QVector<Page> m_pages;
    std::optional<Change> m_last;
    bool m_editable = false;
};

// Opens the parts window at the page of `table`: over `caller` (a window that
// waits for it) or, with none, on its own.
void OpenPartsWindow(QWidget *caller = nullptr, PartsTable table = PartsTable::Resistors);

}  // namespace kv
