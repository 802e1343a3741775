/*
 * Translates the platform layer's dialog requests into Qt Widgets dialogs and their results back
 * into the seam's own answers. Installing hands one dialog object to the platform layer, which
 * then routes message boxes, file choices and text viewing to it. Each request runs its dialog to
 * the end before returning, and nothing is kept between calls. In the start-up benchmark's mode a
 * request goes to standard error and to the end of the program before a dialog is built. Install
 * before the first dialog is wanted: until then the platform's console dialogs answer.
 */
#include "forms/WidgetSeams.h"

#include "forms/TextFileViewer.h"
#include "platform/Desktop.h"
#include "platform/Termination.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace kv {
namespace {

// Parts are read in pairs, so an empty filter gives an empty text and a last description without a
// pattern is dropped. Qt separates patterns with spaces: "Pictures|*.png;*.jpg" becomes "Pictures
// (*.png *.jpg)".
QString qtFilter(const QString &pipeFilter)
{
    // "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)"
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        // A label with a parenthesis is taken to carry its pattern already: "All Files (*.*)|*.*"
        // stays "All Files (*.*)".
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (%1)").arg(QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
        out << label;
    }
    return out.join(QStringLiteral(";;"));
}

// The start-up benchmark's mode waits for no answer: the dialog's text goes to
// standard error and the program ends with status 2.
void endInsteadOfWaiting(const QString &title, const QString &text)
{
    std::fprintf(stderr, "start-up benchmark: a dialog would wait for an answer: %s: %s\n", qUtf8Printable(title),
                 qUtf8Printable(text));
    EndProgram(2);
}

class WidgetDialogs : public DialogSeam
{
public:
    int message(const MessageRequest &request) override
    {
        if (StartupBenchMode())
            endInsteadOfWaiting(request.title, request.text);
        // A widget cannot be built without a QApplication, so the answer is Cancel even for a
        // style that has no Cancel button.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return Msg::AnswerCancel;
        QMessageBox box;
        box.setWindowTitle(request.title);
        // Plain text always: a message may carry text from outside (an update
        // site's notes, a driver's error), which must never become links.
        box.setTextFormat(Qt::PlainText);
        box.setText(request.text);
        // The icon sits in bits of its own: style 36 is 4 + 32, YesNo buttons with the Question
        // icon. A style without icon bits leaves the box plain.
        switch (request.icon()) {
        case Msg::Critical: box.setIcon(QMessageBox::Critical); break;
        case Msg::Question: box.setIcon(QMessageBox::Question); break;
        case Msg::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Msg::Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        // The order of this list matters: captions, default button and escape button below all go
        // by position in it, wherever the desktop's style places the buttons on screen.
        struct Choice { QMessageBox::StandardButton button; int answer; };
        QList<Choice> choices;
        switch (request.buttons()) {
        case Msg::OkCancel: choices = {{QMessageBox::Ok, Msg::AnswerOk}, {QMessageBox::Cancel, Msg::AnswerCancel}}; break;
        case Msg::AbortRetryIgnore:
            choices = {{QMessageBox::Abort, Msg::AnswerAbort}, {QMessageBox::Retry, Msg::AnswerRetry}, {QMessageBox::Ignore, Msg::AnswerIgnore}};
            break;
        case Msg::YesNoCancel:
            choices = {{QMessageBox::Yes, Msg::AnswerYes}, {QMessageBox::No, Msg::AnswerNo}, {QMessageBox::Cancel, Msg::AnswerCancel}};
            break;
        case Msg::YesNo: choices = {{QMessageBox::Yes, Msg::AnswerYes}, {QMessageBox::No, Msg::AnswerNo}}; break;
        case Msg::RetryCancel: choices = {{QMessageBox::Retry, Msg::AnswerRetry}, {QMessageBox::Cancel, Msg::AnswerCancel}}; break;
        default: choices = {{QMessageBox::Ok, Msg::AnswerOk}}; break;
        }
        // Captions are matched by position; buttons beyond the end of buttonTexts keep their
        // standard ones.
        for (qsizetype i = 0; i < choices.size(); ++i) {
            QPushButton *button = box.addButton(choices[i].button);
            if (i < request.buttonTexts.size())
                button->setText(request.buttonTexts[i]);
        }
        // The style can ask for a button the box lacks: DefaultButton3 on a YesNo box gives index
        // 2, cut to 1, which is No.
        const int def = qMin(request.defaultButton(), int(choices.size()) - 1);
        box.setDefaultButton(choices[def].button);
        // Escape and closing the window count as the last button: Cancel where there is one, but
        // No for YesNo and Ignore for AbortRetryIgnore.
        box.setEscapeButton(choices.last().button);
        const auto pressed = QMessageBox::StandardButton(box.exec());
        for (const Choice &c : choices)
            if (c.button == pressed)
                return c.answer;
        return choices.last().answer;
    }

    QString fileName(const FileDialogRequest &request) override
    {
        if (StartupBenchMode())
            endInsteadOfWaiting(request.title, QStringLiteral("a file dialog"));
        QFileDialog dialog(nullptr, request.title, request.folder, qtFilter(request.filter));
        dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        // Qt takes the suffix without its dot, so ".txt" is passed as "txt"; it is added to a
        // typed name that has no suffix.
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(QString(request.defaultSuffix).remove(QLatin1Char('.')));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }

    void textFile(const TextFileRequest &request) override
    {
        if (StartupBenchMode())
            endInsteadOfWaiting(request.title, request.path);
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        // The active window becomes the parent, so the viewer stays above it; exec() returns when
        // the user closes the viewer, as the seam promises.
        TextFileViewer viewer(request.title, request.path, request.fixedPitch, QApplication::activeWindow());
        viewer.exec();
    }
};

}  // namespace

std::unique_ptr<DialogSeam> makeWidgetDialogs()
{
    return std::make_unique<WidgetDialogs>();
}

void InstallWidgetSeams()
{
    // This fills the standard slot, not the scripted one, so a test's scripted dialogs still come
    // first.
    setStandardDialogs(makeWidgetDialogs());
    setBeepSound([] { QApplication::beep(); });
}

}  // namespace kv
