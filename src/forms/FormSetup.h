// The standard frame of every window: caption, size, position, the five-panel
// status bar, the Help and web menu entries, and the toolbar with its buttons
// switched by the window's editing mode.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QGridLayout;
class QWidget;

namespace kv {

// Button groups of a toolbar (bit masks).
namespace Toolbar {
inline constexpr int Modify = 16384;
inline constexpr int New = 8192;
inline constexpr int Open = 4096;
inline constexpr int Save = 2048;
inline constexpr int Cancel = 1024;
inline constexpr int Delete = 512;
inline constexpr int Edit = 256;
inline constexpr int Print = 128;
inline constexpr int Preview = 64;
inline constexpr int Navigation = 32;
inline constexpr int Search = 16;
inline constexpr int Return = 8;
inline constexpr int Exit = 4;
inline constexpr int Help = 2;
}

// Sets up the window: size code 0 keeps its size, 1 to 3 are the standard sizes.
void rtnFormSetup(QWidget *window, int sizeCode);

// The window size of a size code, in pixels (code 0: invalid size).
QSize StandardWindowSize(int sizeCode);

// The size code of every calculator window: one size for all of them, large
// enough for the fullest (the regulator with its model data and pictures).
inline constexpr int CalculatorSizeCode = 2;

// Lines up the label and field columns of grids stacked in one window (an
// entry box above a result box), so that their labels and fields sit in one
// grid: each of the first two columns is as wide as its widest cell in any of
// them, and room to spare goes to the right of the last column.
void LineUpGrids(const QList<QGridLayout *> &grids);

// Builds the window's toolbar (Toolbar1) from the button groups in buttonSet.
void SetToolbars(QWidget *window, int buttonSet, int imageSize);

// Enables the toolbar buttons and menu entries of the groups in mask.
void EnableDisableToolbars(QWidget *window, bool enabled, int mask, int slot);

// The toolbar state of an editing mode.
void SetToolbarMode(QWidget *window, int mode, int slot);

// Remembers whether there are changes and follows the page's editing mode.
void RefreshToolbarMode(QWidget *window, bool changed, int slot);

// The program's icon store: 24 toolbar pictures (desktop theme first, our own
// drawings otherwise). Unused numbers give an empty icon.
QIcon StoreIcon(int number);

}  // namespace kv
