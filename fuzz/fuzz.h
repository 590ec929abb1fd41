#pragma once

// What every fuzz target shares: a check that ends the run on a broken rule, so libFuzzer keeps
// the input, and the step from raw bytes to the text a reader gets.

#include "core/rawoutput.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "broken rule at %s:%d: %s\n", __FILE__, __LINE__, #condition);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The input as a captured run hands it over: trimmed as bytes, without a byte order mark at its
// start and the blanks after it, then read as UTF-8 with each byte that is not UTF-8 kept.
inline QString CapturedText(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TrimControlInPlace(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        TrimControlInPlace(bytes);
    }
    return DecodeKeepingBytes(bytes);
}

inline QString Utf8(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

inline bool HasLineOrFieldEnd(const QString &field)
{
    return field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r');
}

// A reader handed an earlier read, whose strings the rows that did not change take, gives the
// same texts as a first read: with itself as the earlier read, and with the reads of either
// half of the output, whose rows stand elsewhere or hold other texts.
template <typename TRecord, typename TRead>
void CheckReadAgain(TRead read, const QString &output, const QList<TRecord> &first,
                    std::initializer_list<QString TRecord::*> fields)
{
    const qsizetype half = output.size() / 2;
    for (const QList<TRecord> &earlier : {first, read(output.first(half), QList<TRecord>()),
                                          read(output.sliced(half), QList<TRecord>())}) {
        const QList<TRecord> again = read(output, earlier);
        FUZZ_CHECK(again.size() == first.size());
        for (qsizetype i = 0; i < again.size(); ++i) {
            for (QString TRecord::*field : fields)
                FUZZ_CHECK(again.at(i).*field == first.at(i).*field);
        }
    }
}
