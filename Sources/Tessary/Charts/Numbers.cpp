/*
 * Writes numbers as text in the current QLocale, through ICU for skeletons and through QLocale for
 * whole counts. A call settles digit grouping first, then finds or opens the formatter for that
 * skeleton and locale, and copies the result out of a fixed buffer. When ICU fails at either
 * stage, the failure is logged and QLocale writes the plain value instead.
 */
#include "Charts/Numbers.h"

#include "Base/Log.h"
#include "Text/ValueDisplay.h"

#include <QHash>
#include <QLocale>

#include <unicode/unumberformatter.h>

#include <memory>

namespace {

struct Closer {
    void operator()(UNumberFormatter *formatter) const { unumf_close(formatter); }
    void operator()(UFormattedNumber *result) const { unumf_closeResult(result); }
};
using Formatter = std::unique_ptr<UNumberFormatter, Closer>;
using Result = std::unique_ptr<UFormattedNumber, Closer>;

// Formatters are made once per skeleton and locale; the interface asks from its one thread.
UNumberFormatter *formatter(QStringView skeleton, const QByteArray &locale)
{
    static QHash<QString, std::shared_ptr<UNumberFormatter>> made;
    // The locale is part of the key, so after a change of locale a new formatter is opened beside
    // the old one.
    const QString key = QString::fromLatin1(locale) + u'|' + skeleton.toString();
    if (const auto found = made.constFind(key); found != made.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormatter *opened =
        unumf_openForSkeletonAndLocale(reinterpret_cast<const UChar *>(skeleton.utf16()),
                                       int32_t(skeleton.size()), locale.constData(), &status);
    if (U_FAILURE(status)) {
        qCWarning(lcViews) << "number skeleton refused:" << skeleton << u_errorName(status);
        if (opened)
            unumf_close(opened);
        // A refusal is not remembered: the same skeleton is tried, and logged, again at the next
        // call.
        return nullptr;
    }
    made.insert(key, std::shared_ptr<UNumberFormatter>(opened, Closer()));
    return opened;
}

// The skeleton has no say here: a value asked for as a percentage comes out as the bare number.
QString fallback(double value, bool grouping)
{
    QLocale locale;
    if (!grouping)
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

} // namespace

QByteArray Numbers::locale()
{
    const QLocale current;
    if (current.language() == QLocale::C)
        return QByteArrayLiteral("en_US");
    return current.name().toLatin1();
}

QString Numbers::format(double value, QStringView skeleton)
{
    const bool grouping = ValueDisplay::groupsDigits.load(std::memory_order_relaxed);
    // A skeleton that names its own grouping keeps it. Otherwise, with grouping off, "percent .#"
    // becomes "percent .# group-off", which also gives it its own cached formatter.
    const QString asked = grouping || skeleton.contains(u"group-")
                              ? skeleton.toString()
                              : skeleton.toString() + QStringLiteral(" group-off");
    UNumberFormatter *numbers = formatter(asked, locale());
    if (!numbers)
        return fallback(value, grouping);
    // ICU calls do nothing once the status holds a failure, so the one check after the last call
    // covers all three.
    UErrorCode status = U_ZERO_ERROR;
    const Result result(unumf_openResult(&status));
    unumf_formatDouble(numbers, value, result.get(), &status);
    UChar buffer[128];
    const int32_t length = unumf_resultToString(result.get(), buffer, 128, &status);
    if (U_FAILURE(status) || length > 128) {
        qCWarning(lcViews) << "number not formatted:" << value << u_errorName(status);
        return fallback(value, grouping);
    }
    return QString(reinterpret_cast<const QChar *>(buffer), length);
}

QString Numbers::count(qint64 value)
{
    QLocale locale;
    if (!ValueDisplay::groupsDigits.load(std::memory_order_relaxed))
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value);
}
