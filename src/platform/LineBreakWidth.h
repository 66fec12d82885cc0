#pragma once
#include <QFont>
#include <QString>
#include <QTextLine>
#include <functional>

namespace ui {

// The narrowest width at which a laid-out line breaks as it did. The line breaker counts the ink of a line's
// last glyph beyond its advance (an "A" leans out by about a point), but the line's natural width leaves that ink
// out when spaces follow the glyph: re-broken at its own natural width, the glyph went to the next line.
// `fontAt` names the font of a character of `text`.
double lineBreakWidth(const QTextLine& line, const QString& text, const std::function<QFont(qsizetype)>& fontAt);

}  // namespace ui
