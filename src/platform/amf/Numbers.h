#pragma once

#include <QString>

#include <compare>
#include <limits>

// The conversions of our dynamically typed peers. Behaviour depends on their details, so use no others.
namespace parlobox {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// Trimmed; "" is 0, "0x1F" is 31, "12x" is NaN.
double toNumber(QStringView text);

/// Cut toward zero; NaN and the infinities are 0; wraps at 32 bits.
int toInt(double number);

/// The shortest form that reads back the same, without a locale, and without an exponent below 1e21.
QString numberToText(double number);

/// A total order for sorting: NaN comes after every number.
std::weak_ordering compareNumbers(double a, double b);

} // namespace parlobox
