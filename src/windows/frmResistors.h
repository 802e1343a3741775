// The standard resistor window (frmResistors): the catalogue resistors near a
// specified value, each with a drawing of its colour bands, beside the legend of
// the band colours. Also the pieces the standard capacitor window shares with
// it: the banded drawing, the legend and the nine rows.
#pragma once

#include "calc/ResistorBands.h"
#include "forms/FormWindow.h"

#include <QList>
#include <QWidget>
#include <memory>

class QGroupBox;
class QLineEdit;

namespace Ui {
class frmResistors;
}

namespace kv {

// A small drawing of a banded part: leads, body and three colour bands.
class BandDrawing : public QWidget
{
    Q_OBJECT

public:
    explicit BandDrawing(QWidget *parent = nullptr);

    void setBands(const Bands &bands);
    Bands bands() const { return m_bands; }
    // The colour of band 0, 1 or 2; invalid for a band without a colour.
    QColor bandColor(int band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bands m_bands;
};

// Fills a legend frame with the twelve band colours: a swatch and "0 - Black" each.
void FillBandLegend(QGroupBox *frame);

// The nine rows of a standard value window: a value text and a drawing each.
class StandardRowsView
{
public:
    // Finds the rows `textName`_0..8 and `drawingName`_0..8 of the window.
    void bind(QWidget *window, const QString &textName, const QString &drawingName);
    void hideAll();
    // Shows the first rows.size() rows (at most nine).
    void show(const QList<StandardRow> &rows);

private:
    QList<QLineEdit *> m_texts;
    QList<BandDrawing *> m_drawings;
};

class frmResistors : public FormWindow
{
    Q_OBJECT

public:
    explicit frmResistors(QWidget *parent = nullptr);
    ~frmResistors() override;

    // What a calling window writes into the specified value field.
    void setSpecifiedValue(const QString &text);
    // Free entry (Tools menu): the Show button and an editable value field.
    void openForEntry();

    void HideResistorRows();
    // Reads the specified value and shows the standard values around it; a
    // value that cannot be read, or a failing query, ends the display quietly.
    void ShowStandardResistors();

protected:
    void changeEvent(QEvent *event) override;
    // "Return to Calling Form": the calling window is still there.
    void returnToMainMenu() override;

private:
    void activated();

    std::unique_ptr<Ui::frmResistors> ui;
    StandardRowsView m_rows;
};

}  // namespace kv
