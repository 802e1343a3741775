// Message boxes and file dialogs behind one seam, so tests can script the answers.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

// Style flags of a message box (buttons + icon + default button), and answers.
namespace Msg {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int AnswerOk = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerAbort = 3;
inline constexpr int AnswerRetry = 4;
inline constexpr int AnswerIgnore = 5;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;
}

struct MessageRequest
{
    QString text;
    int style = Msg::OkOnly;
    QString title;
    QStringList buttonTexts;  // the buttons' own captions, in order; empty keeps the standard ones

    int buttons() const { return style & 0x0f; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return (style & 0x300) >> 8; }  // 0 first, 1 second, 2 third
};

struct FileDialogRequest
{
    QString title;
    QString folder;
    QString fileName;
    QString filter;          // "Description|*.ext|All Files (*.*)|*.*"
    QString defaultSuffix;
    bool forSaving = false;
};

// A text file shown read-only in a window of the program's own.
struct TextFileRequest
{
    QString title;
    QString path;
    bool fixedPitch = false;  // a log: columns line up, its end in view
};

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    // Shows the message and returns the answer (Msg::Answer...).
    virtual int message(const MessageRequest &request) = 0;
    // Returns the chosen file, or empty text when the user cancelled.
    virtual QString fileName(const FileDialogRequest &request) = 0;
    // Shows the text file and returns when the user has closed it.
    virtual void textFile(const TextFileRequest &request) = 0;
};

// The dialogs in use: a scripted one when set, else the standard one. The standard
// dialogs without a windowing system write the message to standard error and
// answer Cancel; the program installs the Widgets ones at start (forms/WidgetSeams.h).
// No standard dialog waits in the start-up benchmark's mode (Termination.h): it
// writes its text to standard error and ends the program with status 2.
DialogSeam &dialogs();
// Replaces the dialog implementation (tests install a scripted one); null restores the standard one.
void setDialogs(std::unique_ptr<DialogSeam> seam);
// Sets the standard dialogs; null restores the ones on standard error.
void setStandardDialogs(std::unique_ptr<DialogSeam> seam);

// Shows a message box; the answer is returned.
int MsgBox(const QString &text, int style, const QString &title);
// Shows a text file read-only (the licence, the run log) until the user closes it.
void ShowTextFile(const QString &title, const QString &path, bool fixedPitch = false);

// The same with captions of its own for the buttons of `style`, in their order.
int MsgBox(const QString &text, int style, const QString &title, const QStringList &buttonTexts);

}  // namespace kv
