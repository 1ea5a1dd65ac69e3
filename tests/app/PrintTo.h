// Readable test failure output for the settings value types.
#pragma once

#include "app/Settings.h"

#include <ostream>

namespace qm {

// Renders the value through QDebug into a QString, then writes it as UTF-8 to gtest's stream, so
// any type with a QDebug operator prints the same way.
template <typename T>
void PrintWithQDebug(const T &value, std::ostream *os)
{
    QString text;
    QDebug(&text) << value;
    *os << text.toStdString();
}
inline void PrintTo(const Settings &value, std::ostream *os) { PrintWithQDebug(value, os); }
inline void PrintTo(const WindowPlacement &value, std::ostream *os) { PrintWithQDebug(value, os); }
// Lets EXPECT_EQ failure messages stream a WindowPlacement directly.
inline std::ostream &operator<<(std::ostream &os, const WindowPlacement &value)
{
    PrintTo(value, &os);
    return os;
}

} // namespace qm
