/*
 * Shows the standard resistors around a given or typed value, each as a text with a drawing of its
 * colour bands, beside a legend of the colours. Activating the window or pressing Show leads to
 * ShowStandardResistors, which hides the old rows, reads the field and passes the rows found to
 * StandardRowsView. That class fills the text fields and hands the bands to the BandDrawing
 * widgets, which paint themselves. StandardRowsView must be bound to a window before its other
 * methods are called, because they index the lists that bind() fills.
 */
#include "windows/frmResistors.h"

#include "windows/frmParts.h"

#include "core/WorkingConnection.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/Quantity.h"
#include "forms/FieldHelpers.h"
#include "forms/FieldMetadata.h"
#include "forms/FieldState.h"
#include "forms/FormSetup.h"
#include "platform/Desktop.h"
#include "ui_frmResistors.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kv {

namespace {

// The body of a banded part (&H00C0E0FF&) and the field colour of a value the
// calling window gave (&H00FFFFC0&).
const QColor BodyColor(0xFF, 0xE0, 0xC0);
// The constants quoted above hold blue in the high byte and red in the low one, so &H00FFFFC0&
// becomes red C0, green FF, blue FF.
const QColor GivenValueColor(0xC0, 0xFF, 0xFF);

// Where the three bands sit along the body (fractions of its length).
constexpr double BandCentres[3] = {0.25, 0.41, 0.57};
// With centres 0.16 apart, bands of 0.10 leave gaps of 0.06; the first covers 0.20 to 0.30 of the
// body.
constexpr double BandWidth = 0.10;

// Draws in logical units on a bitmap of device size: at scale 2 the 22 by 14 swatch has 44 by 28
// pixels. The ratio is set before the painter starts, so the coordinates below need no scaling.
QPixmap swatch(const QColor &color, qreal scale)
{
    const QSizeF size(22, 14);
    QPixmap picture((size * scale).toSize());
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A darkened edge would hardly show around a pale colour, so those above lightness 200 get a
    // fixed grey.
    painter.setPen(QPen(color.lightness() > 200 ? QColor(0x9A, 0x9A, 0x9A) : color.darker(150), 1));
    painter.setBrush(color);
    // Inset by half a unit so that the pen, one unit wide, lies wholly inside the picture.
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 3, 3);
    return picture;
}

}  // namespace

// ---------------------------------------------------------------------------
// The drawing of a banded part

BandDrawing::BandDrawing(QWidget *parent) : QWidget(parent)
{
    // Fixed both ways, so a layout keeps the drawing at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BandDrawing::setBands(const Bands &bands)
{
    m_bands = bands;
    update();
}

QColor BandDrawing::bandColor(int band) const
{
    // The range test guards the array access. An index outside 0 to 2 gives an invalid colour,
    // which paintEvent draws as a dotted outline.
    const int digits[3] = {m_bands.first, m_bands.second, m_bands.multiplier};
    return band >= 0 && band < 3 ? BandColorOf(digits[band]).color : QColor();
}

QSize BandDrawing::sizeHint() const
{
    return QSize(136, 28);
}

QSize BandDrawing::minimumSizeHint() const
{
    return sizeHint();
}

void BandDrawing::paintEvent(QPaintEvent *)
{
    // Painted from back to front: leads, body, bands, shading, outline. The body hides the middle
    // of the wire, and the outline covers the cut edges of the bands.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the pen widths; at the hinted size of 136 by 28 the area is 132
    // by 22.
    const QRectF area = QRectF(rect()).adjusted(2, 3, -2, -3);
    const double middle = area.center().y();

    // The leads, tinned wire through the whole width.
    painter.setPen(QPen(QColor(0x9A, 0xA1, 0xAB), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(area.left() + 1, middle), QPointF(area.right() - 1, middle));

    // The body: a capsule, wider at its two ends.
    const QRectF body(area.left() + area.width() * 0.17, area.top(), area.width() * 0.66, area.height());
    // At the hinted size the body is about 87 by 22, so `end` is about 17.4 and `waist` about 3.1.
    const double end = body.width() * 0.2;
    const double waist = body.height() * 0.14;
    // Runs clockwise from the upper left: along the narrower top, around the right end, back along
    // the bottom and around the left end.
    QPainterPath outline;
    outline.moveTo(body.left() + end * 0.5, body.top());
    outline.cubicTo(body.left() + end, body.top(), body.left() + end, body.top() + waist, body.left() + end * 1.3, body.top() + waist);
    outline.lineTo(body.right() - end * 1.3, body.top() + waist);
    outline.cubicTo(body.right() - end, body.top() + waist, body.right() - end, body.top(), body.right() - end * 0.5, body.top());
    // The control points lie 0.1 of `end` beyond the body, but the curve itself stops 0.05 of
    // `end` short of its edge, so the capsule stays within the rectangle.
    outline.cubicTo(body.right() + end * 0.1, body.top(), body.right() + end * 0.1, body.bottom(), body.right() - end * 0.5, body.bottom());
    outline.cubicTo(body.right() - end, body.bottom(), body.right() - end, body.bottom() - waist, body.right() - end * 1.3,
                    body.bottom() - waist);
    outline.lineTo(body.left() + end * 1.3, body.bottom() - waist);
    outline.cubicTo(body.left() + end, body.bottom() - waist, body.left() + end, body.bottom(), body.left() + end * 0.5, body.bottom());
    outline.cubicTo(body.left() - end * 0.1, body.bottom(), body.left() - end * 0.1, body.top(), body.left() + end * 0.5, body.top());
    outline.closeSubpath();

    painter.setPen(Qt::NoPen);
    painter.setBrush(BodyColor);
    painter.drawPath(outline);

    // The bands, each in its colour; a band without a colour is left as an outline.
    painter.save();
    // Cuts bands and shading to the capsule's shape. The save before it and the restore after the
    // shading keep the clip away from the final outline.
    painter.setClipPath(outline);
    for (int band = 0; band < 3; ++band) {
        const double width = body.width() * BandWidth;
        const QRectF stripe(body.left() + body.width() * BandCentres[band] - width / 2, body.top(), width, body.height());
        const QColor color = bandColor(band);
        if (color.isValid()) {
            // A slightly darker edge keeps pale bands (white, silver) apart from the body.
            painter.setPen(QPen(color.darker(125), 0.8));
            painter.setBrush(color);
            // One unit taller than the body at top and bottom, so the clip removes the horizontal
            // edges and only the darker side edges remain.
            painter.drawRect(stripe.adjusted(0.4, -1, -0.4, 1));
            painter.setPen(Qt::NoPen);
        } else {
            painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(stripe.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(Qt::NoPen);
        }
    }
    // Light from above: the body and its bands read as a cylinder.
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    // White fades out over the upper 35 percent, the middle stays clear, and black grows in from
    // 75 percent to the bottom.
    shade.setColorAt(0.0, QColor(255, 255, 255, 120));
    shade.setColorAt(0.35, QColor(255, 255, 255, 0));
    shade.setColorAt(0.75, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 60));
    // Fills the whole rectangle, so it has to happen while the clip is still set.
    painter.fillRect(body, shade);
    painter.restore();

    // Drawn after the restore, since the clip would cut off the outer half of this line.
    painter.setPen(QPen(BodyColor.darker(135), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// ---------------------------------------------------------------------------
// The legend and the rows

void FillBandLegend(QGroupBox *frame)
{
    // The cast gives null when the frame has no grid layout. A new grid attaches itself to the
    // frame through its constructor argument.
    auto *grid = qobject_cast<QGridLayout *>(frame->layout());
    if (!grid) {
        grid = new QGridLayout(frame);
    }
    const qreal scale = frame->devicePixelRatioF();
    int row = 0;
    for (const BandColor &entry : BandColors()) {
        auto *picture = new QLabel(frame);
        picture->setObjectName(QStringLiteral("imgBandColor_%1").arg(row));
        picture->setPixmap(swatch(entry.color, scale));
        auto *text = new QLabel(BandLegendText(entry), frame);
        text->setObjectName(QStringLiteral("lblBandColor_%1").arg(row));
        grid->addWidget(picture, row, 0);
        grid->addWidget(text, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // After the loop `row` is one past the last entry, so this empty row takes the spare height
    // and the legend stays together at the top.
    grid->setRowStretch(row, 1);
}

// Adds an entry for every index, null where the window has no such child. Both lists thus hold
// StandardRowCount entries, and the other methods test each pointer. Binding again replaces the
// earlier widgets.
void StandardRowsView::bind(QWidget *window, const QString &textName, const QString &drawingName)
{
    m_texts.clear();
    m_drawings.clear();
    for (int i = 0; i < StandardRowCount; ++i) {
        m_texts << window->findChild<QLineEdit *>(textName + QStringLiteral("_%1").arg(i));
        m_drawings << window->findChild<BandDrawing *>(drawingName + QStringLiteral("_%1").arg(i));
    }
}

void StandardRowsView::hideAll()
{
    for (int i = 0; i < StandardRowCount; ++i) {
        if (m_texts[i])
            m_texts[i]->hide();
        if (m_drawings[i])
            m_drawings[i]->hide();
    }
}

// Touches only the rows it fills: with four rows given, indexes 4 to 8 stay as they were. The
// caller therefore uses hideAll() first. Rows beyond StandardRowCount are ignored.
void StandardRowsView::show(const QList<StandardRow> &rows)
{
    for (int i = 0; i < StandardRowCount && i < rows.size(); ++i) {
        if (m_texts[i]) {
            m_texts[i]->setText(rows[i].text);
            // Puts the cursor at the front, so a text longer than the field shows its beginning.
            m_texts[i]->setCursorPosition(0);
            m_texts[i]->show();
        }
        if (m_drawings[i]) {
            m_drawings[i]->setBands(rows[i].bands);
            m_drawings[i]->setToolTip(BandNames(rows[i].bands).join(QStringLiteral(", ")));
            m_drawings[i]->show();
        }
    }
}

// ---------------------------------------------------------------------------
// The window

frmResistors::frmResistors(QWidget *parent) : FormWindow(parent), ui(std::make_unique<Ui::frmResistors>())
{
    Guarded(QStringLiteral("frmResistors:Form_Load"), [this] {
        ui->setupUi(this);
        beginLoad(QStringLiteral("Display Standard Resistor Values"), 0);
        // Must precede HideResistorRows below, which works on the lists filled here.
        m_rows.bind(this, QStringLiteral("txtResistor"), QStringLiteral("fraResistor"));
        FillBandLegend(ui->Frame1);
        // A value from a calling window is shown, not edited.
        SetLocked(ui->txtCalculatedResistor, true);
        SetBackColor(ui->txtCalculatedResistor, GivenValueColor);
        wireField(ui->txtCalculatedResistor, QStringLiteral("Entered desired resistor value in Ohms"));
        wireStandardMenus();
        handle(ui->mnuParts, &QAction::triggered, "mnuParts_Click", [this] { OpenPartsWindow(this, PartsTable::Resistors); });
        handle(ui->cmdShow, &QPushButton::clicked, "cmdShow_Click", [this] {
            // A value typed here that is no resistance is refused, not searched.
            const QString typed = ui->txtCalculatedResistor->text();
            // An empty field passes this test and goes on to ShowStandardResistors; only text that
            // cannot be read as a resistance is refused.
            if (!typed.trimmed().isEmpty() && !ReadQuantity(typed, Ohms)) {
                // Otherwise the rows of an earlier value would remain beside the refused text.
                HideResistorRows();
                MsgBox(QuantityRefusal(QStringLiteral("Resistance"), Ohms), Msg::Exclamation, messageTitle());
                ui->txtCalculatedResistor->setFocus();
                return;
            }
            ShowStandardResistors();
            rtnStatusMessage(this, QString(""));
        });
        HideResistorRows();
        endLoad();
    });
}

frmResistors::~frmResistors() = default;

// Only writes the text; the search follows when the window is activated or Show is pressed.
void frmResistors::setSpecifiedValue(const QString &text)
{
    ui->txtCalculatedResistor->setText(text);
}

// Undoes the lock and the colour that the constructor gave the field.
void frmResistors::openForEntry()
{
    ui->cmdShow->setVisible(true);
    ui->txtCalculatedResistor->setEnabled(true);
    SetLocked(ui->txtCalculatedResistor, false);
    // Falls back to the palette's base colour when the program has no valid field colour set.
    const QColor normal = app().program.NormalBackColor;
    SetBackColor(ui->txtCalculatedResistor, normal.isValid() ? normal : palette().color(QPalette::Base));
}

void frmResistors::HideResistorRows()
{
    m_rows.hideAll();
}

void frmResistors::ShowStandardResistors()
{
    // The rows of an earlier search go first: a value that cannot be read shows none.
    HideResistorRows();
    ErrorBoundary(IgnoreError, [this] {
        const double specified = SpecifiedValue(ui->txtCalculatedResistor->text(), StandardPart::Resistor);
        // Reading the value and querying both come before the rows are shown, so a failure in
        // either leaves them all hidden.
        m_rows.show(FindStandardRows(WorkingDatabase(), StandardPart::Resistor, specified));
    });
}

void frmResistors::changeEvent(QEvent *event)
{
    FormWindow::changeEvent(event);
    // This event comes both when the window gains and when it loses activation, hence the second
    // test. The call is queued so that the search runs after the event has been handled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(this, [this] { activated(); }, Qt::QueuedConnection);
}

void frmResistors::activated()
{
    // The window may have been hidden or begun to unload between the queuing of the call and its
    // arrival.
    if (!isVisible() || unloadingFromProgram())
        return;
    runHandler("Form_Activate", [this] {
        ErrorBoundary(IgnoreError, [this] {
            ui->txtCalculatedResistor->setFocus();
            // Each activation searches again with the text then in the field, for example on
            // return from the parts window. Unlike the Show button, this path gives no message for
            // unreadable text.
            ShowStandardResistors();
        });
    });
}

void frmResistors::returnToMainMenu()
{
    ErrorBoundary(IgnoreError, [this] {
        DefaultCursor();
        unload();
    });
}

}  // namespace kv
