// A document described as text, paragraph by paragraph and run by run, so tests compare documents whole.
#pragma once

#include "richtext/RtfFormat.h"

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace qmtest {

// Gives the first font family, the point size, then b, i, u and s for the styles present. Colours
// and the charset appear only where the format sets them, for example "Arial 10 b fg#ff0000".
inline QString DescribeRun(const QTextCharFormat &f)
{
    QStringList parts;
    parts << f.fontFamilies().toStringList().value(0) << QString::number(f.fontPointSize());
    // Any weight from DemiBold up counts as bold.
    if (f.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("b");
    if (f.fontItalic())
        parts << QStringLiteral("i");
    if (f.fontUnderline())
        parts << QStringLiteral("u");
    if (f.fontStrikeOut())
        parts << QStringLiteral("s");
    // Checking the property rather than the colour keeps an unset foreground out of the text. A
    // run set to black shows fg#000000, while a run with no colour shows nothing.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("fg") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("bg") + f.background().color().name();
    if (f.hasProperty(qm::kRtfCharsetProperty))
        parts << QStringLiteral("cs%1").arg(f.intProperty(qm::kRtfCharsetProperty));
    return parts.join(QLatin1Char(' '));
}

// One line per paragraph: alignment and lengths in twips, then each run as «text» {format}.
inline QString Describe(const QTextDocument &doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // The mask drops the vertical flags. Any alignment other than right, centre or justify,
        // including none, reads as left.
        const auto align = bf.alignment() & Qt::AlignHorizontal_Mask;
        // Margins and indent are converted from pixels to twips so they read like RTF values such
        // as li720.
        QString line = QStringLiteral("%1 li%2 ri%3 fi%4 sb%5 sa%6:")
                           .arg(align == Qt::AlignRight     ? QStringLiteral("right")
                                : align == Qt::AlignHCenter ? QStringLiteral("center")
                                : align == Qt::AlignJustify ? QStringLiteral("justify")
                                                            : QStringLiteral("left"))
                           .arg(qm::PixelsToTwips(bf.leftMargin()))
                           .arg(qm::PixelsToTwips(bf.rightMargin()))
                           .arg(qm::PixelsToTwips(bf.textIndent()))
                           .arg(qm::PixelsToTwips(bf.topMargin()))
                           .arg(qm::PixelsToTwips(bf.bottomMargin()));
        // A block with no fragments, such as an empty last paragraph, keeps only its header ending
        // in a colon.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            QString text = fr.text();
            // Line separators and tabs are made visible so they cannot be confused with paragraph
            // ends or spaces.
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            text.replace(QLatin1Char('\t'), QStringLiteral("<tab>"));
            line += QStringLiteral(" «%1» {%2}").arg(text, DescribeRun(fr.charFormat()));
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace qmtest
