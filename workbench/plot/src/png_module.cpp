// The PNG writer module: the tool's SVG pictures rendered by Qt Svg into PNG
// bytes, with no display.  Loaded by picture_file.cpp only when a PNG is
// asked for, so that it alone brings the toolkit into the tool.

#include "png_module.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <array>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

// The toolkit's own remarks while it renders (a missing runtime folder of the
// offscreen platform, say) are not the tool's output: they are held back for
// the drawing, and every real failure is reported by the file's own checks.
class quiet_toolkit {
public:
    quiet_toolkit() : previous_(qInstallMessageHandler(&discard)) {}
    quiet_toolkit(const quiet_toolkit&) = delete;
    quiet_toolkit& operator=(const quiet_toolkit&) = delete;
    ~quiet_toolkit() { qInstallMessageHandler(previous_); }

private:
    static void discard(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& /*message*/) {}
    QtMessageHandler previous_;
};

// Rendering text needs a GUI application.  When the caller runs none, one is
// started on the offscreen platform for the rendering and ended after it.
class offscreen_application {
public:
    offscreen_application()
    {
        if (QGuiApplication::instance() == nullptr) {
            application_ = std::make_unique<QGuiApplication>(argc_, arguments_.data());
        }
    }

private:
    std::array<char, 13> name_{"critical-tau"};
    std::array<char, 10> platform_option_{"-platform"};
    std::array<char, 10> platform_{"offscreen"};
    std::array<char*, 4> arguments_{name_.data(), platform_option_.data(), platform_.data(), nullptr};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> application_;
};

// Qt Svg takes the charts' list of fonts for one font's name: the fonts of
// the list stand in for it, the first one found drawing.
void substitute_font_list(const char* font_list)
{
    const QString list = QString::fromUtf8(font_list);
    QStringList families = list.split(QLatin1Char(','));
    for (QString& family : families) {
        family = family.trimmed();
    }
    QFont::insertSubstitutions(list, families);
}

// The SVG rendered at its own size on white, as the bytes of a PNG file;
// nothing when Qt cannot read the drawing or encode the image.
std::optional<QByteArray> png_of(const QByteArray& svg, const char* font_list)
{
    substitute_font_list(font_list);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return std::nullopt;
    }
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return png;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int critical_tau_render_png(const char* svg, std::size_t svg_size,
                                                                              const char* font_list,
                                                                              png_bytes_sink sink, void* context)
{
    static_assert(std::is_same_v<decltype(&critical_tau_render_png), png_render_function>);
    try {
        const quiet_toolkit quiet;
        const offscreen_application application;
        const std::optional<QByteArray> png = png_of(QByteArray(svg, static_cast<qsizetype>(svg_size)), font_list);
        if (!png) {
            return 1;
        }
        sink(context, png->constData(), static_cast<std::size_t>(png->size()));
        return 0;
    } catch (...) {
        // Out of memory inside the toolkit: no picture, and no exception
        // across the module's C interface.
        return 1;
    }
}
