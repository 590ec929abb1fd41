#include "bridge/rawoutput.h"

QString TrimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankCode(text.at(begin).unicode()))
        ++begin;
    while (end > begin && IsBlankCode(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

void TrimControlInPlace(QByteArray &bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && static_cast<unsigned char>(bytes.at(end - 1)) <= 32)
        --end;
    bytes.truncate(end);
    qsizetype begin = 0;
    while (begin < end && static_cast<unsigned char>(bytes.at(begin)) <= 32)
        ++begin;
    bytes.remove(0, begin);
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QStringList SplitAtTabs(const QString &line)
{
    return line.split(u'\t', Qt::KeepEmptyParts);
}

QString RemoveFirst(QString text, const QString &part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
    return text;
}
