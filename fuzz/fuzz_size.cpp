// The size rule: powers of 1024, GB with one decimal and MB with none rounded half away from
// zero on the double product, KB cut; and the reading of the size field.
#include "core/models_text.h"
#include "fuzz.h"

#include <cmath>

namespace {

// The rule worked out on the exact product: double(bytes) scaled by a power of two is exact,
// and long double holds ten times it exactly too.
QString ReferenceSize(qint64 bytes)
{
    const long double value = static_cast<long double>(static_cast<double>(bytes));
    if (bytes >= (qint64(1) << 30)) {
        const long long tenths = std::llroundl(value * 10.0L / 1073741824.0L);
        return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) +
               QStringLiteral(" GB");
    }
    if (bytes >= (qint64(1) << 20))
        return QString::number(std::llroundl(value / 1048576.0L)) + QStringLiteral(" MB");
    if (bytes >= 1)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QStringLiteral("-");
}

bool IsDecimal(const std::string &field)
{
    size_t i = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
    if (i == field.size() || field.size() > 18)
        return false; // longer numbers may not fit, and their reading is not checked here
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const qint64 bytes = input.ConsumeIntegral<qint64>();
    const QString text = ModelSizeText(bytes);
    if (text != ReferenceSize(bytes)) {
        std::fprintf(stderr, "%lld bytes: %s, not %s\n", static_cast<long long>(bytes),
                     qPrintable(text), qPrintable(ReferenceSize(bytes)));
        FUZZ_CHECK(false);
    }

    const std::string field = input.ConsumeRemainingBytesAsString();
    const qint64 read = ModelSizeBytes(Utf8(field));
    if (IsDecimal(field))
        FUZZ_CHECK(read == std::stoll(field));
    bool digit = false;
    bool other = false;
    for (const char c : field) {
        digit = digit || (c >= '0' && c <= '9');
        other = other || !((c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ' ||
                           (c >= '\t' && c <= '\r'));
    }
    if (!digit || other)
        FUZZ_CHECK(read == 0); // not a whole decimal number
    return 0;
}
