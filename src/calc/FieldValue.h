// A result of a calculation as a window writes it: the field's name and its text.
#pragma once

#include <QString>
#include <QVector>

namespace kv {

struct FieldValue
{
    QString field;  // "txtLoadResistor"; element n of an array is "txtCurrent_1"
    QString text;   // exactly as the window shows it
};

using FieldValues = QVector<FieldValue>;

}  // namespace kv
