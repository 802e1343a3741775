// What a calculation gives back to whoever shows it (a window, kelvane-calc):
// the messages to show, the texts to write into the fields in order, and the
// numbers it computed.
#pragma once

#include "platform/Dialogs.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace kv {

// A text as a window writes it into one of its fields.
struct FieldValue
{
    QString field;  // "txtLoadResistor"; element n of an array is "txtCurrent_1"
    QString text;   // exactly as the window shows it
};

using FieldValues = QVector<FieldValue>;

// A message of a calculation, shown with the exclamation icon unless it says
// otherwise.
struct Notice
{
    QString text;
    QString focusField;      // the field that gets the focus after the message; empty: none
    bool clearField = false;  // the field is emptied before it gets the focus
    int style = Msg::Exclamation;
    bool programTitle = false;  // under the program's title instead of the window's
};

struct Outcome
{
    // A refusal (the entries cannot be used) is the one message and nothing is
    // written; a warning about an entry comes before the texts that were still
    // worked out.
    QVector<Notice> messages;
    FieldValues written;            // the fields to write, in order
    // The values computed, by name; empty when the calculation stopped before them.
    QMap<QString, double> numbers;
    // The calculation ended quietly, without a message, before its last field:
    // the fields written before the stop stay written.
    bool stopped = false;
    // The texts are written before the messages are shown (a message about a
    // result the user should see behind it).
    bool fieldsFirst = false;

    // Refuses the entries: the message, then the focus on `field`.
    Outcome &refuse(const QString &text, const QString &field)
    {
        messages.push_back({text, field});
        return *this;
    }
    bool hasMessage() const { return !messages.isEmpty(); }
    // The first message and its field: a refusal's only one.
    QString message() const { return messages.isEmpty() ? QString() : messages.first().text; }
    QString focusField() const { return messages.isEmpty() ? QString() : messages.first().focusField; }
    void write(const QString &field, const QString &text) { written.push_back({field, text}); }
    double number(const QString &name) const { return numbers.value(name); }
};

// The texts of `fields` by field name; a field written twice keeps its last text.
inline QMap<QString, QString> FieldTexts(const FieldValues &fields)
{
    QMap<QString, QString> texts;
    for (const FieldValue &value : fields)
        texts[value.field] = value.text;
    return texts;
}

}  // namespace kv
