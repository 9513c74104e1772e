#include "toolkit/oneline.h"

#include <QLineEdit>

#include <algorithm>

namespace mq {

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

} // namespace

QString lineBreaksAsSpaces(QString text)
{
    // Most values have none: no copy of a long value at every key.
    if (std::none_of(text.cbegin(), text.cend(), isLineBreak))
        return text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : text)
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    return text;
}

QValidator::State OneLineValidator::validate(QString &text, int &position) const
{
    const qsizetype before = text.size();
    // Where the cursor stood counts the characters a CR LF lost before it.
    const qsizetype pairsBefore = QStringView(text).first(qBound(0, position, int(before))).count(u"\r\n");
    text = lineBreaksAsSpaces(std::move(text));
    if (text.size() != before)
        position -= int(pairsBefore);
    return Acceptable;
}

void OneLineValidator::fixup(QString &text) const
{
    text = lineBreaksAsSpaces(std::move(text));
}

void keepOneLine(QLineEdit *e)
{
    e->setValidator(new OneLineValidator(e));
}

void setLineText(QLineEdit *e, const QString &text)
{
    // The validator would turn the line breaks of a stored value into spaces.
    const QValidator *v = e->validator();
    e->setValidator(nullptr);
    e->setText(text);
    e->setValidator(v);
}

} // namespace mq
