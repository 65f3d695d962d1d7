#pragma once
// Reading an SVG document back element by element, with each element's
// attributes, its text and its coordinates as numbers, for tests that check
// where and how the charts draw.

#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

namespace tool_support {

struct svg_element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // the character data of a text element

    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    std::string at(const std::string& attribute) const
    {
        const auto found = attributes.find(attribute);
        return found == attributes.end() ? std::string() : found->second;
    }
    double number(const std::string& attribute) const { return std::stod(at(attribute)); }
};

struct svg_document_read {
    bool parsed = false;
    std::string error;
    std::vector<svg_element> elements;  // in document order, the root first

    std::vector<svg_element> named(const std::string& name) const
    {
        std::vector<svg_element> found;
        for (const svg_element& element : elements) {
            if (element.name == name) {
                found.push_back(element);
            }
        }
        return found;
    }
};

inline svg_document_read read_svg_elements(const std::string& text)
{
    svg_document_read read;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    std::vector<std::size_t> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            svg_element element;
            element.name = reader.name().toString().toStdString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                element.attributes[attribute.name().toString().toStdString()] =
                    attribute.value().toString().toStdString();
            }
            open.push_back(read.elements.size());
            read.elements.push_back(element);
        } else if (reader.isCharacters() && !open.empty()) {
            read.elements[open.back()].text += reader.text().toString().toStdString();
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    read.parsed = !reader.hasError();
    read.error = reader.errorString().toStdString();
    return read;
}

}  // namespace tool_support
