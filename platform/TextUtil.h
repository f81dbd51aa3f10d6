#pragma once
// Number and text helpers with the exact semantics that stored projects and generated
// files rely on. Every layer uses these; none uses QString::toInt/number or stdio for them.

#include <QString>

#include <cstdint>

// The blanks _wtoi and "%f" skip before a number.
bool IsWtoiBlank(char16_t c);
// The text without those blanks before and after it.
QStringView WithoutWtoiBlanks(QStringView text);

// Leading integer as _wtoi reads it: blanks skipped, optional sign, digits up to the first
// non-digit; 0 when there are none; saturates at the int32 limits.
int32_t Wtoi(const QString& text);

// "%d"
QString FormatInt(int64_t value);

// "%f" in the C locale: fixed notation, six decimals.
QString FormatFloat(double value);

// swscanf("%f") in the C locale: blanks skipped, then the longest float prefix.
// Returns false (value untouched) when no number starts there.
bool ScanFloat(const QString& text, double& value);

// Upper-casing of identifiers: 'a' to 'z' only.
QString ToUpperAscii(const QString& text);

// 32-bit results of sums and differences computed in 64 bits, wrapped as the device does.
inline int32_t Wrap32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
