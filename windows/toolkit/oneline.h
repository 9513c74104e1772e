#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace mq {

// text with each line break (CR LF, CR, LF, U+2028, U+2029) turned into one space, the
// way a one-line entry shows it.
QString lineBreaksAsSpaces(QString text);

// Keeps what is typed, pasted or committed by an input method into a one-line entry on
// one line: the line breaks it brings become spaces, as the entry showed them. A value
// put in by the program is left as it is until the entry is edited.
class OneLineValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &text, int &position) const override;
    void fixup(QString &text) const override;
};

// e keeps one line from the next edit on, as OneLineValidator does.
void keepOneLine(QLineEdit *e);

// Puts text into e as it is, line breaks and all: a value the program holds.
void setLineText(QLineEdit *e, const QString &text);

} // namespace mq
