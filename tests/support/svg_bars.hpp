#pragma once
// Reading a picture's SVG back: does it parse, and how many rectangles does
// it fill in a colour.

#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

namespace tool_support {

struct svg_contents {
    bool parsed = false;
    std::map<QString, int> rectangles_by_fill;  // "#4682b4" -> count
};

// The fill of a rectangle is its own or that of the nearest group around it.
inline svg_contents read_svg(const std::string& text)
{
    svg_contents contents;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    std::vector<QString> fills{QString()};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString fill = reader.attributes().hasAttribute(QStringLiteral("fill"))
                                     ? reader.attributes().value(QStringLiteral("fill")).toString().toLower()
                                     : fills.back();
            if (reader.name() == QStringLiteral("rect")) {
                ++contents.rectangles_by_fill[fill];
            }
            fills.push_back(fill);
        } else if (reader.isEndElement()) {
            fills.pop_back();
        }
    }
    contents.parsed = !reader.hasError();
    return contents;
}

}  // namespace tool_support
