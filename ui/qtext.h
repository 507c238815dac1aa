// The calculation core's UTF-8 texts to and from Qt.
#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace kelmu {

inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace kelmu
