/*
 * Routes dialog requests to one of two replaceable slots: the scripted one while it is filled,
 * else the standard one, which starts out printing to standard error. MsgBox and ShowTextFile pack
 * their arguments into a request and send it through dialogs(). The setters take ownership and
 * destroy what the slot held, so a reference from dialogs() must not be kept across them.
 */
#include "platform/Dialogs.h"

#include "platform/Termination.h"

#include <cstdio>

namespace kv {
namespace {

// Without a windowing system (the command-line tools) nobody can answer: the
// message goes to standard error and the answer is Cancel; no file is chosen.
// The start-up benchmark's mode ends the program with status 2 instead.
class ConsoleDialogs : public DialogSeam
{
public:
    int message(const MessageRequest &request) override
    {
        report(request.title, request.text);
        return Msg::AnswerCancel;
    }

    QString fileName(const FileDialogRequest &request) override
    {
        report(request.title, QStringLiteral("a file dialog"));
        return {};
    }

    void textFile(const TextFileRequest &request) override { report(request.title, QStringLiteral("see the file ") + request.path); }

private:
    static void report(const QString &title, const QString &text)
    {
        if (StartupBenchMode()) {
            std::fprintf(stderr, "start-up benchmark: a dialog would wait for an answer: %s: %s\n", qUtf8Printable(title),
                         qUtf8Printable(text));
            EndProgram(2);
        }
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
};

// Made on first use, so a dialog asked for while other static objects are being set up still finds
// one.
std::unique_ptr<DialogSeam> &standard()
{
    static std::unique_ptr<DialogSeam> seam = std::make_unique<ConsoleDialogs>();
    return seam;
}

std::unique_ptr<DialogSeam> &scripted()
{
    static std::unique_ptr<DialogSeam> seam;
    return seam;
}

}  // namespace

DialogSeam &dialogs()
{
    return scripted() ? *scripted() : *standard();
}

void setDialogs(std::unique_ptr<DialogSeam> seam)
{
    scripted() = std::move(seam);
}

void setStandardDialogs(std::unique_ptr<DialogSeam> seam)
{
    // dialogs() dereferences this slot without a check, so it must never be left null.
    standard() = seam ? std::move(seam) : std::make_unique<ConsoleDialogs>();
}

int MsgBox(const QString &text, int style, const QString &title)
{
    // The empty list of captions keeps the standard ones.
    return dialogs().message(MessageRequest{text, style, title, {}});
}

void ShowTextFile(const QString &title, const QString &path, bool fixedPitch)
{
    dialogs().textFile(TextFileRequest{title, path, fixedPitch});
}

int MsgBox(const QString &text, int style, const QString &title, const QStringList &buttonTexts)
{
    return dialogs().message(MessageRequest{text, style, title, buttonTexts});
}

}  // namespace kv
