// A text file shown read-only in a window of the program's own: the licence
// and the run log always appear, whatever program the desktop keeps for text.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kv {

class TextFileViewer : public QDialog
{
    Q_OBJECT

public:
    // fixedPitch: a log, in a fixed-pitch font with its lines unbroken, shown
    // from its end.
    TextFileViewer(const QString &title, const QString &path, bool fixedPitch, QWidget *parent = nullptr);

    QString text() const;

private:
    void print();

    QPlainTextEdit *m_text;
};

}  // namespace kv
