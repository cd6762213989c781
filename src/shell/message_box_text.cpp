#include "shell/message_box_text.h"

#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

namespace {

// The room drawing may take beyond a line's measured width (rounding of the glyphs' positions).
constexpr int Slack = 2;

int LinesHeight(const QStringList& lines, const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')))
        .height();
}

int WidestLine(const QStringList& lines, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

QStringList WrapMessageText(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal room = std::max(1, width - Slack);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            // A break at a blank leaves the blank at the line's end, where the centred line
            // would be pushed aside by it.
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
            lines << shown;
        }
        layout.endLayout();
    }
    return lines;
}

MessageTextFit FitMessageText(const QString& text, const QFont& font, int boxWidth, int margin, int textHeight, int maxWidth)
{
    MessageTextFit fit;
    fit.width = boxWidth;
    fit.lines = WrapMessageText(text, font, boxWidth - 2 * margin);
    fit.textHeight = LinesHeight(fit.lines, font);
    if (fit.textHeight > textHeight && maxWidth > boxWidth) {
        const QStringList wide = WrapMessageText(text, font, maxWidth - 2 * margin);
        fit.lines = wide;
        fit.width = std::clamp(WidestLine(wide, font) + 2 * margin + Slack, boxWidth, maxWidth);
        // The narrower box may break the lines otherwise than the widest one.
        fit.lines = WrapMessageText(text, font, fit.width - 2 * margin);
        fit.textHeight = LinesHeight(fit.lines, font);
    }
    return fit;
}
