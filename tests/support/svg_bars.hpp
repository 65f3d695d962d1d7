#pragma once
// Reading a picture's SVG back: does it parse, how many rectangles does it
// fill in a colour, and how many lines does it draw in a colour.

#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

namespace tool_support {

struct svg_contents {
    bool parsed = false;
    std::map<QString, int> rectangles_by_fill;  // "#4682b4" -> count
    std::map<QString, int> lines_by_stroke;     // straight lines and polylines
    std::map<QString, int> dashed_lines_by_stroke;
};

// An attribute of the element, or (inherited) of the nearest group around it.
inline QString inherited(const QXmlStreamReader& reader, const QString& name, const std::vector<QString>& outer)
{
    return reader.attributes().hasAttribute(name) ? reader.attributes().value(name).toString().toLower() : outer.back();
}

// The fill of a rectangle and the stroke of a line are their own or those
// of the nearest group around them.
inline svg_contents read_svg(const std::string& text)
{
    svg_contents contents;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    std::vector<QString> fills{QString()};
    std::vector<QString> strokes{QString()};
    std::vector<QString> dashes{QString()};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString fill = inherited(reader, QStringLiteral("fill"), fills);
            const QString stroke = inherited(reader, QStringLiteral("stroke"), strokes);
            const QString dash = inherited(reader, QStringLiteral("stroke-dasharray"), dashes);
            if (reader.name() == QStringLiteral("rect")) {
                ++contents.rectangles_by_fill[fill];
            }
            if (reader.name() == QStringLiteral("polyline") || reader.name() == QStringLiteral("line")) {
                ++contents.lines_by_stroke[stroke];
                if (!dash.isEmpty() && dash != QStringLiteral("none")) {
                    ++contents.dashed_lines_by_stroke[stroke];
                }
            }
            fills.push_back(fill);
            strokes.push_back(stroke);
            dashes.push_back(dash);
        } else if (reader.isEndElement()) {
            fills.pop_back();
            strokes.pop_back();
            dashes.pop_back();
        }
    }
    contents.parsed = !reader.hasError();
    return contents;
}

}  // namespace tool_support
