#include "platform/amf/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace parlobox {

double toNumber(QStringView text) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    text = text.trimmed();
    if (text.isEmpty())
        return 0;
    if (text == u"Infinity" || text == u"+Infinity")
        return infinity;
    if (text == u"-Infinity")
        return -infinity;

    bool ok = false;
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        const auto number = text.toULongLong(&ok, 16);
        return ok ? static_cast<double>(number) : NaN;
    }
    // Qt would also read "inf" and "nan".
    if (!std::ranges::all_of(text, [](QChar c) { return QStringView(u"0123456789+-.eE").contains(c); }))
        return NaN;
    const double number = text.toDouble(&ok);
    return ok || std::isinf(number) ? number : NaN;
}

int toInt(double number) {
    if (!std::isfinite(number))
        return 0;
    const auto wrapped = static_cast<std::int64_t>(std::fmod(number, 4294967296.0));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped));
}

QString numberToText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0)
        return "0";

    const bool plain = std::abs(number) >= 1e-6 && std::abs(number) < 1e21;
    std::array<char, 64> digits{};
    const auto* end = std::to_chars(digits.begin(), digits.end(), number,
                                    plain ? std::chars_format::fixed : std::chars_format::scientific)
                          .ptr;
    return QString::fromLatin1(digits.data(), end - digits.data()).replace("e-0", "e-");
}

std::weak_ordering compareNumbers(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) <=> std::isnan(b);
    return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

} // namespace parlobox
